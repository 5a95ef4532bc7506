// Every folder and settings file the system shares, named in one place. Each call answers an
// absolute path (nothing is created, nothing cached) or null when its base folder is unknown.
//
// Everything a user writes is per user: application data under $XDG_DATA_HOME/Lumeno, settings
// under $XDG_CONFIG_HOME/Lumeno, caches and temporary folders under $XDG_CACHE_HOME/Lumeno.
// What the original system kept machine-wide (the maker's installer's setup information, the
// default residence) is read-only data shipped inside the application folder, under Library/.
#pragma once

#include <QString>

class GXFolderPath {
public:
    GXFolderPath() = delete;

    static QString makerDomain() { return QStringLiteral("org.lumeno"); }
    static QString makerSetupDomain() { return QStringLiteral("org.lumeno.setup"); }
    static QString applicationIdentifier() { return makerDomain() + QLatin1String(".Lumeno"); }

    static QString companyFolderPath();
    // The folder that holds the program, its libraries, plug-ins and add-ons.
    static QString appFolderPath();
    static QString appAddOnFolderPath();
    // The users' common folder: the catalog's data and shared per-user files.
    static QString usersCommonFolderPath();
    // The add-on data root: one sub-folder per add-on.
    static QString usersAddOnFolderPath();
    static QString usersShowcaseFolderPath();
    static QString usersTempFolderPath();
    static QString usersTempCommonFolderPath();
    static QString usersTempAddOnFolderPath();
    static QString usersDocumentsFolderPath();
    static QString usersMoviesFolderPath();
    static QString usersPicturesFolderPath();
    static QString usersDeskTopFolderPath();
    // The user's library: the product's settings folder (its "Preferences" sub-folder holds
    // the user's preference files).
    static QString usersLibraryFolderPath();
    static QString usersTrashFolderPath();
    static QString localLibraryFolderPath();
    static QString appInfoPlistFilePath();
    static QString appDefaultRegionPlistFilePath();
    static QString appDefaultSettingsPlistFilePath();
    static QString usersRegionPlistFilePath();
    static QString usersAppInfoPlistFilePath();
    static QString usersAppSettingsPlistFilePath();
    static QString dudSetupInfoPlistFilePath();
};
