// The plug-in's paper-size table, read once from the bundle's "PaperSizeInfo" (an array of
// {paperName, width, height (1/100 mm), itemID}) in file order, the order of every list the
// plug-in shows. Image printing offers only the sizes of the residence region's list. The
// table lives until the application quits; lookups after that find nothing. A missing or
// unreadable file gives an empty table.
//
// The class is also registered by name, for callers outside the plug-in (IGXPaperSizeLookup).
#pragma once

#include "printplugin/paper/GXPaperSize.h"
#include "common/contract/IGXPaperSizeLookup.h"

#include "platform/core/Object.h"

#include <QList>

#include <memory>

class GXPaperSizeResources : public platform::Object, public IGXPaperSizeLookup {
public:
    using PaperSizes = QList<std::shared_ptr<GXPaperSize>>;

    static PaperSizes paperSizeList();
    // Image mode (0): the regional list below, read again from the residence at each call;
    // any other mode: the whole list.
    static PaperSizes paperSizesByPrintMode(int printMode);
    static std::shared_ptr<GXPaperSize> paperSizeForPaperName(const QString& paperName);
    static std::shared_ptr<GXPaperSize> paperSizeForItemID(quint32 itemID);
    static bool isContainWithPaperName(const QString& paperName);
    static bool isContainWithItemID(quint32 itemID);
    // The paper names image printing offers in the region ("JP" or any other).
    static QStringList imagePrintPaperNames(bool japan);

    // Reads the table again (after a change of the bundle's resources).
    static void reload();
    // The application's termination: the table is released.
    static void applicationWillTerminate();

    QStringList paperNames(int printMode) const override;
    QString localizedPaperName(const QString& paperName) const override;
    QSizeF paperSizeMM100(const QString& paperName) const override;
};
