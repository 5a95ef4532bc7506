// The arranged entries of one pop-up of the printer-settings tree (choice dictionaries with
// "ItemID" and "ItemName", or printer names), replaced whole, telling its pop-up after each
// change.
#pragma once

#include <QList>
#include <QObject>
#include <QVariantList>

class PrinterSettingArrayController : public QObject {
    Q_OBJECT
public:
    explicit PrinterSettingArrayController(QObject* parent = nullptr);

    QVariantList arrangedObjects() const { return m_entries; }
    void setContent(const QVariantList& entries);
    void removeAll() { setContent({}); }
    bool isEmpty() const { return m_entries.isEmpty(); }
    int count() const { return int(m_entries.size()); }
    // The "ItemID" of each arranged entry.
    QList<quint32> itemIDs() const;
    bool containsItemID(quint32 itemID) const { return itemIDs().contains(itemID); }

signals:
    void contentChanged();

private:
    QVariantList m_entries;
};
