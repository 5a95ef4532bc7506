/*
 * Holds a pop-up's entries and signals each replacement, even one by equal content.
 */
#include "printplugin/tree/PrinterSettingArrayController.h"

#include <QVariantMap>

PrinterSettingArrayController::PrinterSettingArrayController(QObject* parent)
    : QObject(parent)
{
}

void PrinterSettingArrayController::setContent(const QVariantList& entries)
{
    m_entries = entries;
    emit contentChanged();
}

QList<quint32> PrinterSettingArrayController::itemIDs() const
{
    QList<quint32> ids;
    // An entry without "ItemID", such as a plain printer name, counts as 0.
    for (const QVariant& entry : m_entries)
        ids.append(quint32(entry.toMap().value(QStringLiteral("ItemID")).toULongLong()));
    return ids;
}
