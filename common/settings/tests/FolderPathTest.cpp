// The standard folder table on a private home.
#include "SettingsFixture.h"

#include "common/settings/GXFolderPath.h"

// Checks the whole table against paths spelled out by hand, so a changed folder or file name shows
// up here. Application paths must lie under the application folder, the user's under the data,
// cache and config folders of the private home.
TEST_F(SettingsTest, FolderTableFollowsTheUsersXdgFoldersAndTheApplicationFolder)
{
    const QString home = m_home.path();
    const QString app = appFolder();
    struct Row {
        QString path;
        QString expected;
    };
    // Two rows share the file name org.lumeno.Lumeno.plist: the information file lies in
    // "Preferences", the settings file directly in the config folder. Mixing them up would pass a
    // check of the file name alone, so full paths are compared.
    const Row rows[] = {
        { GXFolderPath::appFolderPath(), app },
        { GXFolderPath::appAddOnFolderPath(), app + "/AddOn" },
        { GXFolderPath::appDefaultSettingsPlistFilePath(), app + "/DiraVudeDefaultSettings.plist" },
        { GXFolderPath::localLibraryFolderPath(), app + "/Library" },
        { GXFolderPath::companyFolderPath(), app + "/Library/Application Support/Ralvo" },
        { GXFolderPath::appInfoPlistFilePath(), app + "/Library/Preferences/org.lumeno.Lumeno.plist" },
        { GXFolderPath::appDefaultRegionPlistFilePath(), app + "/Library/Preferences/org.lumeno.LMQ.AreaAndResidence.plist" },
        { GXFolderPath::dudSetupInfoPlistFilePath(), app + "/Library/Preferences/org.lumeno.setup.VQD.SetupInfo.plist" },
        { GXFolderPath::usersCommonFolderPath(), home + "/data/Lumeno/Common" },
        { GXFolderPath::usersAddOnFolderPath(), home + "/data/Lumeno/AddOn" },
        { GXFolderPath::usersShowcaseFolderPath(), home + "/data/Lumeno/Showcase" },
        { GXFolderPath::usersTempFolderPath(), home + "/cache/Lumeno/Temp" },
        { GXFolderPath::usersTempCommonFolderPath(), home + "/cache/Lumeno/Temp/Common" },
        { GXFolderPath::usersTempAddOnFolderPath(), home + "/cache/Lumeno/Temp/AddOn" },
        { GXFolderPath::usersLibraryFolderPath(), home + "/config/Lumeno" },
        { GXFolderPath::usersRegionPlistFilePath(), home + "/config/Lumeno/Preferences/org.lumeno.LMQ.AreaAndResidence.plist" },
        { GXFolderPath::usersAppInfoPlistFilePath(), home + "/config/Lumeno/Preferences/org.lumeno.Lumeno.plist" },
        { GXFolderPath::usersAppSettingsPlistFilePath(), home + "/config/Lumeno/org.lumeno.Lumeno.plist" },
        { GXFolderPath::usersTrashFolderPath(), home + "/data/Trash" },
        { GXFolderPath::usersPicturesFolderPath(), home + "/Pictures" },
        { GXFolderPath::usersMoviesFolderPath(), home + "/Videos" },
        { GXFolderPath::usersDocumentsFolderPath(), home + "/Documents" },
        { GXFolderPath::usersDeskTopFolderPath(), home + "/Desktop" },
    };
    // EXPECT lets the loop go on after a mismatch, so one run reports each wrong row.
    for (const Row& row : rows)
        EXPECT_EQ(row.path, row.expected);
    EXPECT_NE(GXFolderPath::appAddOnFolderPath(), GXFolderPath::usersAddOnFolderPath());
    // Asking for a path must have no side effect; this runs after the whole table has been
    // evaluated.
    EXPECT_FALSE(QFileInfo::exists(GXFolderPath::usersCommonFolderPath())) << "nothing is created";
}

// A path remembered from an earlier call would still point into the old cache folder and fail
// here.
TEST_F(SettingsTest, FolderTableFollowsTheEnvironmentOnEveryCall)
{
    testsupport::ScopedEnv env;
    // The folder need not exist, since only the text of the path is compared.
    env.set("XDG_CACHE_HOME", m_home.path() + QStringLiteral("/elsewhere"));
    EXPECT_EQ(GXFolderPath::usersTempFolderPath(), m_home.path() + QStringLiteral("/elsewhere/Lumeno/Temp"));
}
