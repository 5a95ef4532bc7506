/*
 * Keeps one paper type's names and item ID as given, and formats them with the object's address in
 * hexadecimal for description().
 */
#include "printplugin/paper/GXPaperType.h"

GXPaperType::GXPaperType(const QString& groupName, const QString& mediaName, quint32 itemID)
    : m_groupName(groupName)
    , m_mediaName(mediaName)
    , m_itemID(itemID)
{
}

QString GXPaperType::description() const
{
    return QStringLiteral("GXPaperType(0x%1){ groupName=%2, mediaName=%3, itemID=%4 }")
        .arg(quintptr(this), 0, 16)
        .arg(m_groupName, m_mediaName)
        .arg(m_itemID);
}
