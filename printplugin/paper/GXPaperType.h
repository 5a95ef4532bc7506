// One paper type (medium) of the plug-in's table: the group print projects' templates name
// it by, its media name and the printer engine's media item ID.
#pragma once

#include <QString>

class GXPaperType {
public:
    GXPaperType(const QString& groupName, const QString& mediaName, quint32 itemID);

    QString groupName() const { return m_groupName; }
    void setGroupName(const QString& name) { m_groupName = name; }
    QString mediaName() const { return m_mediaName; }
    void setMediaName(const QString& name) { m_mediaName = name; }
    quint32 itemID() const { return m_itemID; }
    void setItemID(quint32 itemID) { m_itemID = itemID; }

    QString description() const;

private:
    QString m_groupName;
    QString m_mediaName;
    quint32 m_itemID = 0;
};
