// Texts of the scan add-on, from its main bundle's string table.
#pragma once

#include <QString>

class ScanAddOnUtility {
public:
    ScanAddOnUtility() = delete;
    static QString localizedStringForKey(const QString& key);
};
