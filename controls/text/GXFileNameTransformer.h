// Converts between the file-system form of a file name and the form shown to the user, for
// fields that show and edit names.
#pragma once

#include <QString>

class GXFileNameTransformer {
public:
    GXFileNameTransformer() = delete;

    static bool allowsReverseTransformation() { return true; }
    // File-system name to display name.
    static QString transformedValue(const QString& systemName);
    // Display name to file-system name.
    static QString reverseTransformedValue(const QString& displayName);
};
