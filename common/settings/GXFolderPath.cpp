/*
 * Builds paths by appending fixed components to base folders from platform::StandardFolders. Each
 * method goes through join(), directly or on top of another method here, so an unknown base gives
 * a null path all the way up. There is no state, and the order of calls does not matter. Shipped
 * files hang off the application folder, user files off the platform's per-user folders.
 */
#include "common/settings/GXFolderPath.h"

#include "platform/core/StandardFolders.h"

#include <QDir>

namespace {

// Component joining: null stays null, and no slash is doubled or missing.
QString join(const QString& base, std::initializer_list<QString> parts)
{
    // Without this test an unknown base would turn into a path at the file system root, such as
    // "/Library".
    if (base.isEmpty())
        return {};
    QString path = base;
    for (const QString& part : parts)
        path += QLatin1Char('/') + part;
    // With base "/opt/app/" and part "Library" the loop makes "/opt/app//Library" and cleanPath
    // gives "/opt/app/Library". An empty part list just normalizes the base.
    return QDir::cleanPath(path);
}

using SF = platform::StandardFolders;

} // namespace

QString GXFolderPath::companyFolderPath()
{
    // Resolves through two more joins: the application folder, then "Library", then these two
    // components.
    return join(localLibraryFolderPath(), { QStringLiteral("Application Support"), QStringLiteral("Ralvo") });
}

QString GXFolderPath::appFolderPath()
{
    return join(SF::applicationFolder(), {});
}

QString GXFolderPath::appAddOnFolderPath()
{
    return join(appFolderPath(), { QStringLiteral("AddOn") });
}

QString GXFolderPath::usersCommonFolderPath()
{
    return join(SF::dataFolder(), { QStringLiteral("Common") });
}

QString GXFolderPath::usersAddOnFolderPath()
{
    return join(SF::dataFolder(), { QStringLiteral("AddOn") });
}

QString GXFolderPath::usersShowcaseFolderPath()
{
    return join(SF::dataFolder(), { QStringLiteral("Showcase") });
}

QString GXFolderPath::usersTempFolderPath()
{
    return join(SF::cacheFolder(), { QStringLiteral("Temp") });
}

QString GXFolderPath::usersTempCommonFolderPath()
{
    return join(SF::cacheFolder(), { QStringLiteral("Temp"), QStringLiteral("Common") });
}

QString GXFolderPath::usersTempAddOnFolderPath()
{
    return join(SF::cacheFolder(), { QStringLiteral("Temp"), QStringLiteral("AddOn") });
}

QString GXFolderPath::usersDocumentsFolderPath()
{
    return join(SF::documentsFolder(), {});
}

QString GXFolderPath::usersMoviesFolderPath()
{
    return join(SF::moviesFolder(), {});
}

QString GXFolderPath::usersPicturesFolderPath()
{
    return join(SF::picturesFolder(), {});
}

QString GXFolderPath::usersDeskTopFolderPath()
{
    return join(SF::desktopFolder(), {});
}

QString GXFolderPath::usersLibraryFolderPath()
{
    return join(SF::configFolder(), {});
}

QString GXFolderPath::usersTrashFolderPath()
{
    return join(SF::trashFolder(), {});
}

QString GXFolderPath::localLibraryFolderPath()
{
    return join(appFolderPath(), { QStringLiteral("Library") });
}

QString GXFolderPath::appInfoPlistFilePath()
{
    // Gives Library/Preferences/org.lumeno.Lumeno.plist inside the application folder;
    // usersAppInfoPlistFilePath() uses the same name under the user's settings folder.
    return join(localLibraryFolderPath(), { QStringLiteral("Preferences"), applicationIdentifier() + QLatin1String(".plist") });
}

QString GXFolderPath::appDefaultRegionPlistFilePath()
{
    return join(localLibraryFolderPath(),
                { QStringLiteral("Preferences"), makerDomain() + QLatin1String(".LMQ.AreaAndResidence.plist") });
}

QString GXFolderPath::appDefaultSettingsPlistFilePath()
{
    return join(appFolderPath(), { QStringLiteral("DiraVudeDefaultSettings.plist") });
}

QString GXFolderPath::usersRegionPlistFilePath()
{
    // Shares its file name with appDefaultRegionPlistFilePath(); just the base differs.
    // PreferenceSettings reads this one first and writes its region here, leaving the shipped one
    // alone.
    return join(usersLibraryFolderPath(),
                { QStringLiteral("Preferences"), makerDomain() + QLatin1String(".LMQ.AreaAndResidence.plist") });
}

QString GXFolderPath::usersAppInfoPlistFilePath()
{
    return join(usersLibraryFolderPath(), { QStringLiteral("Preferences"), applicationIdentifier() + QLatin1String(".plist") });
}

// Lies directly in the settings folder, without "Preferences", which keeps it apart from
// usersAppInfoPlistFilePath() although both end in org.lumeno.Lumeno.plist.
QString GXFolderPath::usersAppSettingsPlistFilePath()
{
    // Settings go with the settings, not with the catalog's data in the common folder.
    return join(SF::configFolder(), { applicationIdentifier() + QLatin1String(".plist") });
}

QString GXFolderPath::dudSetupInfoPlistFilePath()
{
    return join(localLibraryFolderPath(),
                { QStringLiteral("Preferences"), makerSetupDomain() + QLatin1String(".VQD.SetupInfo.plist") });
}
