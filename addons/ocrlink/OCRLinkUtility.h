// Texts of the add-on's string table and the working folder's result file names.
#pragma once

#include <QString>

class OCRLinkUtility {
public:
    OCRLinkUtility() = delete;

    static QString localizedStringForKey(const QString& key);
    static QString localizedStringForKey(const QString& key, const QString& arg1);
    static QString localizedStringForKey(const QString& key, const QString& arg1, const QString& arg2);
    // folder/name_0001.ext, name_0002.ext, ...: the first that does not exist; null when none
    // is free.
    static QString uniqueFilePath(const QString& folder, const QString& name, const QString& extension);
};
