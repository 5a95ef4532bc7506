// Finds the maker's scanning application. It registers itself with a settings file,
// "KQVUtilitySetting.plist", in a support folder of its own: the current edition's first (it
// ships with the application: Library/Application Support/Ralvo/KQVUtility2 of the
// application folder), then the older edition's (/usr/share/Ralvo/KQVUtility). In the file,
// "AppInfo" → "ScanUtility" → "AppPath" is the
// program's path. The first folder whose file names an existing program wins.
//
// The program will be started, so a settings file or a program that somebody other than the
// user and root could have written does not count (TrustedPath).
#pragma once

#include <QString>
#include <QStringList>

class ScanUtilityLocator {
public:
    ScanUtilityLocator() = delete;

    static constexpr const char* kSettingsFileName = "KQVUtilitySetting.plist";

    // The support folders in the order they are tried.
    static QStringList supportFolders();
    // Tests point the search elsewhere; an empty list restores the shipped folders.
    static void setSupportFoldersForTesting(const QStringList& folders);

    // The scanning application's path, or empty with the reason in `why`.
    static QString scanUtilityPath(QString* why = nullptr);
};
