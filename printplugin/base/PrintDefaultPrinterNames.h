// The printer a caller asks the next dialog of each print mode to start with (the launch
// option's printer queue): one slot per mode, empty until set, emptied after a successful
// print in that mode and at application termination.
#pragma once

#include <QString>

class PrintDefaultPrinterNames {
public:
    PrintDefaultPrinterNames() = delete;

    static QString name(int printMode);
    // Sets the slots of the three modes.
    static void setForAllModes(const QString& name);
    static void clear(int printMode);
    static void clearAll();
};
