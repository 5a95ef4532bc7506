/*
 * Turns a few configurability flags into the availability flags that show and enable the tree's
 * parts. setPrintMode builds the mode's list of barred flags and the table of governed flags, then
 * switches each configurability flag on through setFlag. setFlag passes such a flag to
 * setConfigurabilityWithName, which calls setFlag again for the availability flags listed, forcing
 * barred ones off. Those are announced by signal, and a changed value also goes to the delegate
 * with its type number.
 */
#include "printplugin/tree/PrinterSettingTreeAvailability.h"

#include <initializer_list>
#include <iterator>

namespace {

// The index is the type number given to the delegate, so entries must keep their places:
// DuplexGroup is 16, the empty slot holds 17, and Scaling is 18.
const char* const kAvailabilityByType[] = {
    "PrinterPropertyGroup", "CartridgeGroup", "Print", "DatePrintTree", "PrintPagesRangeTree",
    "PrintPagesRangeGroup", "GrayscaleTree", "GrayscaleGroup", "GraybalanceGroup", "EdgeToEdgeTree",
    "EdgeToEdgeGroup", "PositioningTree", "PositioningGroup", "DetailGroup", "ImageCorrectionGroup",
    "DuplexTree", "DuplexGroup", nullptr, "Scaling", "EqualizeMargin", "EqualizeMarginGroup"};

// The configurability flags in the order a print-mode change turns them on; the last two are
// not observed and drive nothing.
const char* const kConfigurability[] = {"Default", "Cartridge", "Print", "Grayscale", "Graybalance", "EdgeToEdge",
                                        "Positioning", "DuplexTree", "DuplexGroup", "Scaling", "EqualizeMargin",
                                        "EqualizeMarginGroup"};

QString available(const char* name)
{
    return QStringLiteral("isAvailable") + QLatin1String(name);
}

QStringList availableList(std::initializer_list<const char*> names)
{
    QStringList out;
    for (const char* name : names)
        out.append(available(name));
    return out;
}

} // namespace

PrinterSettingTreeAvailability::PrinterSettingTreeAvailability(QObject* parent)
    : QObject(parent)
{
    // The empty slot is skipped, so no flag maps to type 17.
    for (int type = 0; type < int(std::size(kAvailabilityByType)); ++type) {
        if (kAvailabilityByType[type])
            m_availabilityTypeTable.insert(available(kAvailabilityByType[type]), type);
    }
}

QStringList PrinterSettingTreeAvailability::availabilityNames()
{
    QStringList names;
    for (const char* name : kAvailabilityByType) {
        if (name)
            names.append(available(name));
    }
    return names;
}

QStringList PrinterSettingTreeAvailability::configurabilityNames()
{
    QStringList names;
    for (const char* name : kConfigurability)
        names.append(QStringLiteral("isConfigurable") + QLatin1String(name));
    return names;
}

void PrinterSettingTreeAvailability::arrangeModeUnavailableItems()
{
    // Barred flags stay off whatever the configurability says. A mode other than 0, 1 or 2 bars
    // nothing.
    switch (m_printMode) {
    case 0:
        m_modeUnavailableItems = availableList({"PrintPagesRangeTree", "PositioningTree", "DuplexTree"});
        break;
    case 1:
        m_modeUnavailableItems = availableList({"DatePrintTree", "EqualizeMargin"});
        break;
    case 2:
        m_modeUnavailableItems = availableList({"DatePrintTree", "GrayscaleTree", "EdgeToEdgeTree", "PositioningTree",
                                                "ImageCorrectionGroup", "DuplexTree", "EqualizeMargin"});
        break;
    default:
        m_modeUnavailableItems.clear();
        break;
    }
}

void PrinterSettingTreeAvailability::arrangeAvailabilityTable()
{
    QStringList everything = availabilityNames();
    // Scaling is left out of the default set, so it follows keyScaling alone.
    everything.removeAll(available("Scaling"));
    m_availabilityTable = {
        {QStringLiteral("keyDefault"), everything},
        {QStringLiteral("keyCartridge"), availableList({"CartridgeGroup"})},
        {QStringLiteral("keyPrint"), availableList({"PrinterPropertyGroup", "PrintPagesRangeGroup", "Print", "GrayscaleGroup",
                                                    "EdgeToEdgeGroup", "PositioningGroup", "DetailGroup"})},
        {QStringLiteral("keyGrayscale"), availableList({"GrayscaleTree"})},
        {QStringLiteral("keyGraybalance"), availableList({"GraybalanceGroup"})},
        {QStringLiteral("keyEdgeToEdge"), availableList({"EdgeToEdgeTree"})},
        {QStringLiteral("keyPositioning"), availableList({"PositioningTree"})},
        {QStringLiteral("keyDuplexTree"), availableList({"DuplexTree"})},
        {QStringLiteral("keyDuplexGroup"), availableList({"DuplexGroup"})},
        {QStringLiteral("keyScaling"), availableList({"Scaling"})},
    };
}

void PrinterSettingTreeAvailability::setPrintMode(int mode)
{
    m_printMode = mode;
    // Both tables must be ready before the flags are set, or the flags would follow the previous
    // mode's rules.
    arrangeModeUnavailableItems();
    arrangeAvailabilityTable();
    for (const QString& name : configurabilityNames())
        setFlag(name, true);
}

void PrinterSettingTreeAvailability::setConfigurabilityWithName(const QString& key, bool configurable)
{
    const auto it = m_availabilityTable.constFind(key);
    // An unknown key changes nothing.
    if (it == m_availabilityTable.constEnd())
        return;
    // In mode 0, setting keyPositioning to true still stores false for isAvailablePositioningTree.
    for (const QString& name : it.value())
        setFlag(name, isContainAvailability(name) ? false : configurable);
}

void PrinterSettingTreeAvailability::setFlag(const QString& name, bool value)
{
    const bool old = m_flags.value(name, false);
    // Stored before anything is announced, so an observer that reads flag() gets the new value.
    m_flags.insert(name, value);
    if (name.startsWith(QLatin1String("isConfigurable"))) {
        // "isConfigurablePrint" becomes "keyPrint", whose seven availability flags are then set
        // one by one.
        const QString key = QStringLiteral("key") + name.mid(int(qstrlen("isConfigurable")));
        // The equal-margin flags are not observed.
        if (!key.startsWith(QLatin1String("keyEqualizeMargin")))
            setConfigurabilityWithName(key, value);
        return;
    }
    emit availabilityChanged(name, value);
    // An unset flag counts as false, so a first set to false is announced but not reported to the
    // delegate.
    if (name.startsWith(QLatin1String("isAvailable")) && value != old && m_delegate) {
        const int type = availabilityType(name);
        if (type >= 0)
            m_delegate->treeAvailabilityDidChange(value, type);
    }
}

QString PrinterSettingTreeAvailability::description() const
{
    QString text;
    for (const QString& name : availabilityNames())
        text += name + QStringLiteral(" = ") + (flag(name) ? QStringLiteral("YES") : QStringLiteral("NO")) + QLatin1Char('\n');
    return text;
}
