// The engine window's last place, "MendraSettings.plist" in the add-on's data folder.
#pragma once

#include "platform/mendra/MendraApi.h"

#include <QString>

class MendraSettings {
public:
    // False when there is no readable file; the place then stays as it was.
    bool load(const QString& path);
    // False when the file cannot be written (its folder's place is taken by a file, say).
    bool save(const QString& path) const;

    MendraWindowPos mendraFrame { 0, 0, 0, 0 };
};
