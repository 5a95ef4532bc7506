// Which items and groups of the printer-settings tree are shown and usable. The tree's
// controller sets a few configurability flags from the printer's answers; each one sets the
// availability flags it governs, except those the print mode never allows, which stay off. A
// change of an availability flag's value is reported to the delegate with its type; every
// set of a flag is announced to observers (availabilityChanged), changed or not.
//
// Flags are named as the tree knows them: "isConfigurablePrint", "isAvailablePrint", ...
#pragma once

#include <QHash>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>

class PrinterSettingTreeAvailabilityDelegate {
public:
    virtual ~PrinterSettingTreeAvailabilityDelegate() = default;
    virtual void treeAvailabilityDidChange(bool available, int type) = 0;
};

class PrinterSettingTreeAvailability : public QObject {
    Q_OBJECT
public:
    explicit PrinterSettingTreeAvailability(QObject* parent = nullptr);

    int printMode() const { return m_printMode; }
    // Rebuilds the tables for the mode and turns every configurability flag on.
    void setPrintMode(int mode);

    bool flag(const QString& name) const { return m_flags.value(name, false); }
    // Configurability flags ("isConfigurable...") pass their value on; availability flags
    // ("isAvailable...") are stored, announced, and reported when they changed.
    void setFlag(const QString& name, bool value);

    // Sets the availability flags listed under a configurability key ("keyPrint").
    void setConfigurabilityWithName(const QString& key, bool configurable);
    // The availability flag is one the mode never allows.
    bool isContainAvailability(const QString& availabilityName) const { return m_modeUnavailableItems.contains(availabilityName); }
    QStringList modeUnavailableItems() const { return m_modeUnavailableItems; }
    // The availability type of a flag; -1 for none.
    int availabilityType(const QString& availabilityName) const { return m_availabilityTypeTable.value(availabilityName, -1); }
    static QStringList availabilityNames();
    static QStringList configurabilityNames();
    QString description() const;

    PrinterSettingTreeAvailabilityDelegate* delegate() const { return m_delegate; }
    void setDelegate(PrinterSettingTreeAvailabilityDelegate* delegate) { m_delegate = delegate; }

    // The flags the tree's code sets by name.
    bool isAvailablePrint() const { return flag(QStringLiteral("isAvailablePrint")); }
    bool isAvailableEdgeToEdgeTree() const { return flag(QStringLiteral("isAvailableEdgeToEdgeTree")); }
    void setIsConfigurableCartridge(bool v) { setFlag(QStringLiteral("isConfigurableCartridge"), v); }
    void setIsConfigurablePrint(bool v) { setFlag(QStringLiteral("isConfigurablePrint"), v); }
    void setIsConfigurableGrayscale(bool v) { setFlag(QStringLiteral("isConfigurableGrayscale"), v); }
    void setIsConfigurableGraybalance(bool v) { setFlag(QStringLiteral("isConfigurableGraybalance"), v); }
    void setIsConfigurableEdgeToEdge(bool v) { setFlag(QStringLiteral("isConfigurableEdgeToEdge"), v); }
    void setIsConfigurablePositioning(bool v) { setFlag(QStringLiteral("isConfigurablePositioning"), v); }
    void setIsConfigurableDuplexTree(bool v) { setFlag(QStringLiteral("isConfigurableDuplexTree"), v); }
    void setIsConfigurableDuplexGroup(bool v) { setFlag(QStringLiteral("isConfigurableDuplexGroup"), v); }
    void setIsConfigurableScaling(bool v) { setFlag(QStringLiteral("isConfigurableScaling"), v); }

signals:
    void availabilityChanged(const QString& name, bool value);

private:
    void arrangeModeUnavailableItems();
    void arrangeAvailabilityTable();

    int m_printMode = -1;
    QStringList m_modeUnavailableItems;
    QMap<QString, QStringList> m_availabilityTable;
    QHash<QString, int> m_availabilityTypeTable;
    QHash<QString, bool> m_flags;
    PrinterSettingTreeAvailabilityDelegate* m_delegate = nullptr;
};
