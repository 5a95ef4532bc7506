// The plug-in's paper-type table, read once from the bundle's "PaperTypeInfo" (an array of
// {groupName, paperType, itemID}) in file order, and the media offered with each paper size
// in image printing, from "PaperTypesByPaperSize_JP" for the residence region "JP" and from
// "PaperTypesByPaperSize_NonJP" otherwise (the region read when the tables are read). The
// tables live until the application quits; a missing file gives an empty table.
#pragma once

#include "printplugin/paper/GXPaperType.h"

#include <QList>
#include <QStringList>

#include <memory>

class GXPaperTypeResources {
public:
    GXPaperTypeResources() = delete;

    using PaperTypes = QList<std::shared_ptr<GXPaperType>>;

    static PaperTypes paperTypeList();
    // The entries of a group in file order; empty (none) when the group has no entry.
    static PaperTypes paperTypesForGroupName(const QString& groupName);
    // The entries of all the groups, each entry once.
    static PaperTypes paperTypesForGroupNameList(const QStringList& groupNames);
    static int countOf(const QString& groupName);
    static std::shared_ptr<GXPaperType> paperTypeForItemID(quint32 itemID);
    // The media IDs of the first table entry for the paper-size ID; empty for none.
    static QList<quint32> paperTypesByPaperSize(quint32 paperSizeID);
    static bool isContainWithGroupName(const QString& groupName);
    static bool isContainWithItemID(quint32 itemID);

    static void reload();
    static void applicationWillTerminate();
};
