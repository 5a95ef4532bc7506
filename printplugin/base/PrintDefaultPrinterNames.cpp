/*
 * Holds the printer names in one static array and range-checks the mode wherever a caller passes
 * one.
 */
#include "printplugin/base/PrintDefaultPrinterNames.h"

#include <array>

namespace {

std::array<QString, 3>& defaultNames()
{
    static std::array<QString, 3> names;
    return names;
}

} // namespace

QString PrintDefaultPrinterNames::name(int printMode)
{
    // Modes 0 to 2 have a slot; -1 or 3 gives an empty string, just like an unset slot.
    return printMode >= 0 && printMode < 3 ? defaultNames()[size_t(printMode)] : QString();
}

void PrintDefaultPrinterNames::setForAllModes(const QString& name)
{
    for (QString& slot : defaultNames())
        slot = name;
}

void PrintDefaultPrinterNames::clear(int printMode)
{
    if (printMode >= 0 && printMode < 3)
        defaultNames()[size_t(printMode)].clear();
}

void PrintDefaultPrinterNames::clearAll()
{
    for (QString& slot : defaultNames())
        slot.clear();
}
