// Preferences: shipped defaults, the archive in the user settings plist with its migrations,
// comparisons, the unique temporary folder, the residence chain and the recognition defaults.
#include "SettingsFixture.h"

#include "common/settings/GXFolderPath.h"
#include "common/settings/PreferenceSettings.h"

#include "platform/core/KeyedArchive.h"

#include <QLocale>

namespace {

// A user settings plist holding the given archived view settings fields.
QVariantMap userPlistWithViewArchive(const QVariantMap& viewFields)
{
    // The "$class" entries name the class of each archived object, as in an archive written by the
    // program itself; without them the fields would be a plain dictionary.
    QVariantMap view = viewFields;
    view.insert("$class", "ViewSettings");
    const QVariantMap root { { "$class", "PreferenceSettings" }, { "viewSettings", view } };
    // The archive is a property list of its own, turned into bytes here and stored as one data
    // value in the outer plist. "PreferenceSettings" therefore appears at three levels: as
    // section, as key inside it and as root of the inner archive.
    const auto data = platform::PropertyList::toData(QVariantMap { { "PreferenceSettings", root } });
    EXPECT_TRUE(data.has_value());
    return { { "PreferenceSettings", QVariantMap { { "PreferenceSettings", data.value_or(QByteArray()) } } },
             { "HostKey", "kept" } };
}

// Unwraps the same nesting in the other direction: section, key, bytes, inner property list, root
// object. EXPECT is used because ASSERT cannot return from a function that gives back a value.
QVariantMap archiveIn(const QString& userPlist)
{
    const auto plist = platform::PropertyList::readDictionaryFile(userPlist);
    EXPECT_TRUE(plist.has_value());
    const QByteArray data = plist->value("PreferenceSettings").toMap().value("PreferenceSettings").toByteArray();
    const auto archive = platform::PropertyList::fromData(data);
    EXPECT_TRUE(archive.has_value());
    return archive->toMap().value("PreferenceSettings").toMap();
}

// Changes the default locale of the whole process until the end of the scope. It ends with the C
// locale and not with the one set before, so scopes do not nest.
class LocaleScope {
public:
    explicit LocaleScope(const char* name) { QLocale::setDefault(QLocale(QLatin1String(name))); }
    ~LocaleScope() { QLocale::setDefault(QLocale::c()); }
};

} // namespace

// The expected numbers are those of the shipped defaults: 7.5 for the current engine is 2.5 for
// the older one plus the shift of 5, within the range 5 to 10.
TEST_F(SettingsTest, DefaultsComeFromTheShippedFileAndTheStandardFolders)
{
    const auto settings = PreferenceSettings::initWithDefaultParam(true);
    const auto view = settings->viewSettings();
    EXPECT_TRUE(view->registerAnalysisInformationToDB());
    EXPECT_TRUE(view->useFaceDetection());
    EXPECT_DOUBLE_EQ(view->personGroupingPrecision(), 7.5);
    EXPECT_DOUBLE_EQ(view->personGroupingPrecisionV1(), 2.5);
    EXPECT_DOUBLE_EQ(view->personGroupingPrecisionMin(), 5.0);
    EXPECT_DOUBLE_EQ(view->personGroupingPrecisionMax(), 10.0);
    EXPECT_EQ(view->managedFolderArray(), QStringList { GXFolderPath::usersPicturesFolderPath() });

    const auto scan = settings->scanSettings();
    EXPECT_EQ(scan->displayAppTemporaryPath(), GXFolderPath::usersTempFolderPath());
    // No folder exists at this path yet, so the first number, 0, is free.
    EXPECT_EQ(scan->appTemporaryPath(), GXFolderPath::usersTempFolderPath() + "/LMQ.tmp0");
    EXPECT_EQ(scan->scanTemporaryPath(), GXFolderPath::usersPicturesFolderPath() + "/Lumeno");
    EXPECT_TRUE(scan->ocrCombineText());
    EXPECT_TRUE(settings->generalSettings()->fileNameDisplay());
    EXPECT_EQ(settings->thumbnailCacheMemorySize().toInt(), 128);
    EXPECT_EQ(settings->addOnDataRoot(), GXFolderPath::usersAddOnFolderPath());
    // The add-on folder hangs below the folder in use, not below the folder the user chose.
    EXPECT_EQ(settings->addOnTempDataRoot(), scan->appTemporaryPath() + "/AddOn");
    // No residence file has been written here, so these are the last fallbacks of the region
    // chain.
    EXPECT_EQ(settings->generalSettings()->region(), QStringLiteral("america"));
    EXPECT_EQ(settings->generalSettings()->countryOrArea(), QStringLiteral("Others"));
    EXPECT_FALSE(QFileInfo::exists(scan->appTemporaryPath())) << "the folder is not made here";
}

// Separates what comes from the shipped file from what comes from the standard folders: the former
// falls back to false, 0 or an invalid value, while the managed folder is still the pictures
// folder.
TEST_F(SettingsTest, WithoutTheShippedFileEverythingStartsEmptyButTheFolders)
{
    QFile::remove(appFolder() + "/DiraVudeDefaultSettings.plist");
    const auto settings = PreferenceSettings::initWithDefaultParam(true);
    EXPECT_FALSE(settings->viewSettings()->useFaceDetection());
    EXPECT_DOUBLE_EQ(settings->viewSettings()->personGroupingPrecision(), 0.0);
    EXPECT_FALSE(settings->thumbnailCacheMemorySize().isValid());
    EXPECT_TRUE(settings->scanSettings()->ocrAppPath().isEmpty());
    EXPECT_EQ(settings->viewSettings()->managedFolderArray(), QStringList { GXFolderPath::usersPicturesFolderPath() });
    EXPECT_FALSE(PreferenceSettings::defaultThumbnailCacheMemorySize().isValid());
}

TEST_F(SettingsTest, SavedSettingsComeBackAndTheHostsOtherKeysStay)
{
    const QString userPlist = GXFolderPath::usersAppSettingsPlistFilePath();
    // Written before the first save, so that saving has to merge into an existing file and not
    // replace it.
    writePlist(userPlist, { { "HostKey", "kept" } });
    auto settings = PreferenceSettings::initWithDefaultParam(false);
    const QString elsewhere = m_home.path() + "/elsewhere";
    settings->viewSettings()->setManagedFolderArray({ "/photos/a", "/photos/b" });
    // 9 lies inside the range 5 to 10, so clamping leaves it alone. With 3 as the older value, a
    // loader that ignored the newer key would give 3 + 5 = 8 and be noticed.
    settings->viewSettings()->setPersonGroupingPrecision(9.0);
    settings->viewSettings()->setPersonGroupingPrecisionV1(3.0);
    settings->viewSettings()->setUseFaceDetection(false);
    settings->scanSettings()->setDisplayAppTemporaryPath(elsewhere);
    settings->scanSettings()->setOcrLanguage(49);
    settings->generalSettings()->setFileNameDisplay(false);
    settings->generalSettings()->setRegion("europe");
    settings->generalSettings()->setCountryOrArea("Germany");
    // The rest reads the saved file, so there is no point in going on without it.
    ASSERT_TRUE(settings->savePreferenceSettings());

    const auto plist = platform::PropertyList::readDictionaryFile(userPlist);
    EXPECT_EQ(plist->value("HostKey").toString(), QStringLiteral("kept"));
    const QVariantMap view = archiveIn(userPlist).value("viewSettings").toMap();
    EXPECT_DOUBLE_EQ(view.value("personGroupingPrecision").toDouble(), 3.0) << "the older engine's value";
    EXPECT_DOUBLE_EQ(view.value("personGroupingPrecisionV2").toDouble(), 9.0);
    // The saved file must not be readable by group or others.
    EXPECT_EQ(QFileInfo(userPlist).permissions() & (QFile::ReadGroup | QFile::ReadOther), 0);

    const auto loaded = PreferenceSettings::initWithDefaultParam(false);
    EXPECT_TRUE(loaded->isEqualToPreferenceSettings(*settings));
    EXPECT_EQ(loaded->viewSettings()->managedFolderArray(), (QStringList { "/photos/a", "/photos/b" }));
    // isEqualToViewSetings ignores the older engine's value, so it needs a check of its own.
    EXPECT_DOUBLE_EQ(loaded->viewSettings()->personGroupingPrecisionV1(), 3.0);
    EXPECT_EQ(loaded->scanSettings()->displayAppTemporaryPath(), elsewhere);
    // The folder in use is not in the archive. It is picked again on loading and gets number 0
    // because nothing has created a folder there.
    EXPECT_EQ(loaded->scanSettings()->appTemporaryPath(), elsewhere + "/LMQ.tmp0");
    EXPECT_EQ(loaded->addOnTempDataRoot(), elsewhere + "/LMQ.tmp0/AddOn");
    EXPECT_EQ(loaded->scanSettings()->ocrLanguage(), 49);
    EXPECT_EQ(loaded->thumbnailCacheMemorySize().toInt(), 128) << "the shipped value, not archived";
    // Region and country come from the residence plist that saving wrote.
    EXPECT_EQ(loaded->generalSettings()->region(), QStringLiteral("europe"));
    EXPECT_EQ(loaded->generalSettings()->countryOrArea(), QStringLiteral("Germany"));
}

// Each row gives the archived fields, then the precision expected for the current engine and for
// the older one. The older value must come back unchanged even where the current one is clamped.
TEST_F(SettingsTest, OlderArchivesMigrateAndPrecisionIsClampedToTheShippedRange)
{
    struct Case {
        QVariantMap archived;
        double precision;
        double precisionV1;
    };
    // The last three rows hold both keys, so the shift of 5 must not be applied: 12 is cut to 10,
    // 1 is raised to 5 and 6.5 stays.
    const Case cases[] = {
        { { { "personGroupingPrecision", 2.0 } }, 7.0, 2.0 },              // older engine only: +5
        { { { "personGroupingPrecision", 8.0 } }, 10.0, 8.0 },             // +5 is above the maximum
        { { { "personGroupingPrecision", 2.0 }, { "personGroupingPrecisionV2", 12.0 } }, 10.0, 2.0 },
        { { { "personGroupingPrecision", 2.0 }, { "personGroupingPrecisionV2", 1.0 } }, 5.0, 2.0 },
        { { { "personGroupingPrecision", 2.0 }, { "personGroupingPrecisionV2", 6.5 } }, 6.5, 2.0 },
    };
    for (const Case& c : cases) {
        // Replaces the whole file, so no field of the previous row is left over.
        writePlist(GXFolderPath::usersAppSettingsPlistFilePath(), userPlistWithViewArchive(c.archived));
        const auto settings = PreferenceSettings::initWithDefaultParam(false);
        EXPECT_DOUBLE_EQ(settings->viewSettings()->personGroupingPrecision(), c.precision);
        EXPECT_DOUBLE_EQ(settings->viewSettings()->personGroupingPrecisionV1(), c.precisionV1);
    }
}

// Covers three kinds of bad file: broken XML, a well-formed archive with a class that is refused,
// and text that is no property list. The first two are checked on loading, the third on saving.
TEST_F(SettingsTest, UnreadableUserSettingsGiveTheDefaultsAndAreKeptAside)
{
    const QString userPlist = GXFolderPath::usersAppSettingsPlistFilePath();
    QDir().mkpath(QFileInfo(userPlist).path());
    ASSERT_TRUE(testsupport::writeFile(userPlist, "<plist><dict><key>broken"));
    auto settings = PreferenceSettings::initWithDefaultParam(false);
    EXPECT_DOUBLE_EQ(settings->viewSettings()->personGroupingPrecision(), 7.5);

    // An archive naming a class that is not allowed is refused the same way.
    QVariantMap hostile = userPlistWithViewArchive({ { "personGroupingPrecision", 1.0 } });
    // The bytes form a valid property list, so only the class name of the root object can be the
    // reason for refusing it.
    const auto data = platform::PropertyList::toData(
        QVariantMap { { "PreferenceSettings", QVariantMap { { "$class", "AddOnMainBasic" } } } });
    hostile.insert("PreferenceSettings", QVariantMap { { "PreferenceSettings", *data } });
    // Empties the settings folder, so the later count of files moved aside is not affected by the
    // broken file above.
    QDir(QFileInfo(userPlist).path()).removeRecursively();
    writePlist(userPlist + ".other", hostile);
    QFile::rename(userPlist + ".other", userPlist);
    EXPECT_DOUBLE_EQ(PreferenceSettings::initWithDefaultParam(false)->viewSettings()->personGroupingPrecision(), 7.5);

    // Damaged after `settings` was loaded, so saving is what meets the unreadable file.
    ASSERT_TRUE(testsupport::writeFile(userPlist, "not a plist"));
    ASSERT_TRUE(settings->savePreferenceSettings());
    const QStringList aside = QDir(QFileInfo(userPlist).path()).entryList({ "*.unreadable-*" });
    ASSERT_EQ(aside.size(), 1) << "the unreadable file is moved aside, not overwritten";
    // The content must be kept byte for byte, so the user can still recover something from it.
    EXPECT_EQ(testsupport::readFile(QFileInfo(userPlist).path() + "/" + aside.first()), QByteArray("not a plist"));
    EXPECT_TRUE(platform::PropertyList::readDictionaryFile(userPlist).has_value());
}

// Goes through the setter, since setting the chosen folder is what starts the search for a free
// number.
TEST_F(SettingsTest, TheTemporaryFolderInUseTakesTheFirstFreeNumber)
{
    const QString chosen = m_home.path() + "/temp";
    // Numbers 0 and 1 are taken, so 2 is expected; once 0 is removed the gap is filled again, and
    // the search does not go on from the highest number.
    QDir().mkpath(chosen + "/LMQ.tmp0");
    QDir().mkpath(chosen + "/LMQ.tmp1");
    ScanSettings scan;
    scan.setDisplayAppTemporaryPath(chosen);
    EXPECT_EQ(scan.appTemporaryPath(), chosen + "/LMQ.tmp2");
    QDir(chosen + "/LMQ.tmp0").removeRecursively();
    // The same path is set again on purpose: the number is picked at the time of the call, even if
    // the choice has not changed.
    scan.setDisplayAppTemporaryPath(chosen);
    EXPECT_EQ(scan.appTemporaryPath(), chosen + "/LMQ.tmp0");
    EXPECT_EQ(uniqueDirNamePrefix, QStringLiteral("LMQ.tmp"));
    EXPECT_EQ(ScanSettings::createUniqueueDirectory(chosen, QStringLiteral("x")), QString()) << "no number in the pattern";

    PreferenceSettings settings;
    // "new" does not exist either, so createTemporaryFolder has to make the parent together with
    // the folder in use.
    settings.scanSettings()->setDisplayAppTemporaryPath(chosen + "/new");
    settings.scanSettings()->setScanTemporaryPath(m_home.path() + "/scans");
    EXPECT_TRUE(settings.createTemporaryFolder());
    EXPECT_TRUE(QFileInfo(chosen + "/new/LMQ.tmp0").isDir());
    // The same call also makes the scan folder.
    EXPECT_TRUE(QFileInfo(m_home.path() + "/scans").isDir());
    EXPECT_FALSE(PreferenceSettings::folderExistCheckAndCreate(QString()));
}

TEST_F(SettingsTest, ComparisonsAreSymmetricAndUntouchedSettingsAreEqual)
{
    const auto a = PreferenceSettings::initWithDefaultParam(true);
    const auto b = PreferenceSettings::initWithDefaultParam(true);
    // Neither has found a text application: two missing paths are the same.
    ASSERT_TRUE(a->scanSettings()->ocrAppPath().isEmpty());
    EXPECT_TRUE(a->isEqualToPreferenceSettings(*b));
    // One path is null and the other empty but not null. Both mean that no application is chosen,
    // and the comparison is tried in both directions.
    b->scanSettings()->setOcrAppPath(QString());
    a->scanSettings()->setOcrAppPath(QStringLiteral(""));
    EXPECT_TRUE(a->scanSettings()->isEqualToScanSettings(*b->scanSettings()));
    EXPECT_TRUE(b->scanSettings()->isEqualToScanSettings(*a->scanSettings()));

    struct Case {
        QStringList mine;
        QStringList theirs;
        bool equal;
    };
    // [A, B] against [A, A] is the telling pair: each element of the second is in the first, so a
    // check in one direction alone would call them equal. The pair is listed both ways round, and
    // the loop also swaps the sides.
    const Case cases[] = {
        { { "A", "B" }, { "B", "A" }, true },
        { { "A", "B" }, { "A", "A" }, false },
        { { "A", "A" }, { "A", "B" }, false },
        { { "A", "A" }, { "A", "A" }, true },
        { { "A" }, { "A", "B" }, false },
        { {}, {}, true },
    };
    ViewSettings mine;
    ViewSettings theirs;
    for (const Case& c : cases) {
        mine.setManagedFolderArray(c.mine);
        theirs.setManagedFolderArray(c.theirs);
        EXPECT_EQ(mine.isEqualToManagedFolderArray(theirs), c.equal) << c.mine.join(',').toStdString();
        EXPECT_EQ(theirs.isEqualToManagedFolderArray(mine), c.equal) << c.theirs.join(',').toStdString();
    }

    // A copy must have parts of its own: a changed precision in the copy makes the two unequal and
    // leaves the original at 7.5.
    const auto copy = a->mutableCopy();
    EXPECT_TRUE(copy->isEqualToPreferenceSettings(*a));
    copy->viewSettings()->setPersonGroupingPrecision(6.0);
    copy->generalSettings()->setCountryOrArea("Japan");
    EXPECT_FALSE(copy->isEqualToPreferenceSettings(*a));
    EXPECT_DOUBLE_EQ(a->viewSettings()->personGroupingPrecision(), 7.5) << "the copy is deep";

    // The opposite of mutableCopy: afterwards both objects hold the same parts, so a change
    // through one is seen through the other.
    a->setPreferenceSettings(*copy);
    EXPECT_EQ(a->viewSettings(), copy->viewSettings()) << "the same parts, not copies";
    // The add-on folder has to follow the scan settings that were taken over.
    EXPECT_EQ(a->addOnTempDataRoot(), copy->scanSettings()->appTemporaryPath() + "/AddOn");
}

// Compares two ways of reading the residence files. The chain in loadRegionSettings takes region
// and area together from one file that has both, while the two class functions also accept a file
// that lacks the area.
TEST_F(SettingsTest, RegionChainAndTheTwoClassFunctions)
{
    const QString user = GXFolderPath::usersRegionPlistFilePath();
    const QString machine = GXFolderPath::appDefaultRegionPlistFilePath();
    const QString setup = GXFolderPath::dudSetupInfoPlistFilePath();
    // A null text leaves its key out altogether, which is how a file without "AREA" is made. The
    // setup file has its keys at the top level and so is written without this helper.
    auto region = [](const QString& res, const QString& area) {
        QVariantMap r;
        if (!res.isNull())
            r.insert("RES", res);
        if (!area.isNull())
            r.insert("AREA", area);
        return QVariantMap { { "Region", r } };
    };
    struct Case {
        const char* what;
        // An optional without a value means that the file does not exist in this case.
        std::optional<QVariantMap> user, machine, setup;
        QString chainRegion, chainArea, classRegion, classArea;
    };
    // In "user without AREA" the chain passes over the user's file and takes europe and Germany
    // from the machine's, while the class functions stay with the user's file and give asia and
    // Others. In "setup without AREA" the chain falls through to america, but the class function
    // still turns "japan" into asia.
    const Case cases[] = {
        { "nothing", {}, {}, {}, "america", "Others", "america", "Others" },
        { "user only", region("europe", "France"), {}, {}, "europe", "France", "europe", "France" },
        { "user without AREA", region("asia", QString()), region("europe", "Germany"), {}, "europe", "Germany", "asia",
          "Others" },
        { "machine default", {}, region("oceania", "Australia"), {}, "oceania", "Australia", "oceania", "Australia" },
        { "setup information", {}, {}, QVariantMap { { "RES", "japan" }, { "AREA", "Japan" } }, "asia", "Japan", "asia",
          "Japan" },
        { "setup without AREA", {}, {}, QVariantMap { { "RES", "japan" } }, "america", "Others", "asia", "Others" },
    };
    for (const Case& c : cases) {
        // All three files are removed first; a file left from the previous case would win or fill
        // in and hide a mistake.
        for (const QString& path : { user, machine, setup })
            QFile::remove(path);
        if (c.user)
            writePlist(user, *c.user);
        if (c.machine)
            writePlist(machine, *c.machine);
        if (c.setup)
            writePlist(setup, *c.setup);
        // A new object for each case, so no region set by an earlier one remains.
        PreferenceSettings settings;
        settings.loadRegionSettings();
        EXPECT_EQ(settings.generalSettings()->region(), c.chainRegion) << c.what;
        EXPECT_EQ(settings.generalSettings()->countryOrArea(), c.chainArea) << c.what;
        EXPECT_EQ(PreferenceSettings::regionWithContentsOfResidencePlist(), c.classRegion) << c.what;
        EXPECT_EQ(PreferenceSettings::countryOrAreaWithContentsOfResidencePlist(), c.classArea) << c.what;
    }
    // The translation is case-sensitive: "japan" from the setup file becomes a region, while
    // "Japan", which is also the name of a country, passes unchanged.
    EXPECT_EQ(PreferenceSettings::correctDUDResidence("japan"), QStringLiteral("asia"));
    EXPECT_EQ(PreferenceSettings::correctDUDResidence("Japan"), QStringLiteral("Japan"));
}

TEST_F(SettingsTest, RecognitionLanguageFollowsTheUsersLanguage)
{
    struct Case {
        const char* locale;
        qint32 code;
    };
    // "sv" is not in the table and gives 0, the same number as "en". The country part is dropped,
    // so "pt_BR" must find the row of "pt".
    for (const Case& c : { Case { "fr_FR", 1 }, Case { "ja_JP", 14 }, Case { "zh_CN", 52 }, Case { "pt_BR", 10 },
                           Case { "pl_PL", 88 }, Case { "sv_SE", 0 }, Case { "en_GB", 0 } }) {
        // Lives for one pass of the loop, so the default locale is put back before the next one is
        // set.
        LocaleScope scope(c.locale);
        EXPECT_EQ(ScanSettings::defaultOcrLanguage(), c.code) << c.locale;
    }
}

TEST_F(SettingsTest, TextApplicationIsFoundByNameThenByDisplayName)
{
    const QString applications = m_home.path() + "/data/applications";
    QDir().mkpath(applications);
    testsupport::writeFile(applications + "/org.lumeno.TestEditor.desktop",
                           "[Desktop Entry]\nType=Application\nName=Lumeno Test Editor\nExec=true %F\n");
    // The translated name stands before the plain one, so a reader that took the first line
    // starting with "Name" would be caught.
    testsupport::writeFile(applications + "/other.desktop",
                           "[Desktop Entry]\nType=Application\nName[de]=Lumeno Other\nName=Lumeno Other Editor\n");
    EXPECT_EQ(ScanSettings::defaultOcrAppPath(), applications + "/org.lumeno.TestEditor.desktop");

    QString found;
    // No entry matches "missing" by id or by name, so the second look-up, by display name, has to
    // find it.
    EXPECT_TRUE(ScanSettings::searchOCRAppWithDictionary({ { "Name", "missing" }, { "Display Name", "Lumeno Other Editor" } },
                                                         &found));
    EXPECT_EQ(found, applications + "/other.desktop");
    EXPECT_FALSE(ScanSettings::searchOCRAppWithDictionary({ { "Name", "missing" }, { "Display Name", "Lumeno Other" } },
                                                          &found))
        << "only the untranslated name counts";
}

// Each step changes the folder and looks up again at once, so an answer kept from the step before
// would be wrong. Such recent changes are also the ones after which applicationEntries does not
// keep its list.
TEST_F(SettingsTest, TextApplicationFollowsEntriesInstalledAndRemoved)
{
    const QString applications = m_home.path() + "/data/applications";
    const QString entry = applications + "/org.lumeno.TestEditor.desktop";
    // This look-up stamps the folder as missing; creating it afterwards must be noticed.
    EXPECT_TRUE(ScanSettings::defaultOcrAppPath().isEmpty()) << "no folder of entries yet";
    QDir().mkpath(applications);
    testsupport::writeFile(entry, "[Desktop Entry]\nType=Application\nName=Lumeno Test Editor\n");
    EXPECT_EQ(ScanSettings::defaultOcrAppPath(), entry);
    // Replaced by a hidden entry, as a package update renames its file into place.
    testsupport::writeFile(applications + "/new.tmp", "[Desktop Entry]\nType=Application\nName=Lumeno Test Editor\nHidden=true\n");
    // The new file takes the same name, so the folder lists the same names as before and only the
    // content tells that the application is now hidden.
    ASSERT_TRUE(QFile::remove(entry));
    ASSERT_TRUE(QFile::rename(applications + "/new.tmp", entry));
    EXPECT_TRUE(ScanSettings::defaultOcrAppPath().isEmpty());
    testsupport::writeFile(applications + "/other.desktop", "[Desktop Entry]\nType=Application\nName=Lumeno Test Editor\n");
    // The id "other" matches nothing, so the entry can be found by its name alone.
    EXPECT_EQ(ScanSettings::defaultOcrAppPath(), applications + "/other.desktop") << "found by its display name";
    ASSERT_TRUE(QFile::remove(applications + "/other.desktop"));
    EXPECT_TRUE(ScanSettings::defaultOcrAppPath().isEmpty());

    // A copy holds every value of its original, the temporary folder in use included.
    ScanSettings scan;
    // The setter does not check that the file exists, so an invented path shows that the copy
    // takes the stored value and does not look the application up again.
    scan.setOcrAppPath("/somewhere/ocr.desktop");
    scan.setOcrLanguage(14);
    // The shipped value is true, so false in the copy must come from the original.
    scan.setOcrCombineText(false);
    const auto copy = scan.mutableCopy();
    EXPECT_TRUE(copy->isEqualToScanSettings(scan));
    // isEqualToScanSettings leaves the folder in use out, so it is compared here.
    EXPECT_EQ(copy->appTemporaryPath(), scan.appTemporaryPath());
    EXPECT_EQ(copy->ocrAppPath(), QStringLiteral("/somewhere/ocr.desktop"));
}

// Works without the fixture: it reads the real defaults file from the folder named by
// LUMENO_APP_DIR and checks what the settings classes rely on.
TEST(ShippedDefaults, HoldEveryKeyWithAUsableRange)
{
    const QString path = qEnvironmentVariable("LUMENO_APP_DIR") + "/DiraVudeDefaultSettings.plist";
    const auto plist = platform::PropertyList::readDictionaryFile(path);
    ASSERT_TRUE(plist.has_value()) << path.toStdString();
    const QVariantMap defaults = plist->value("DefaultSettings").toMap();
    const QVariantMap preferences = defaults.value("PreferenceSettings").toMap();
    EXPECT_GT(preferences.value("ThumbnailCacheMemorySize").toInt(), 0);
    const QVariantMap view = preferences.value("ViewSettings").toMap();
    // The stored type is checked, not the value, because toBool would turn a missing key into
    // false without a sign.
    for (const char* key : { "RegisterAnalysisInformationToDB", "UseFaceDetection" })
        EXPECT_EQ(view.value(key).metaType().id(), QMetaType::Bool) << key;
    const double min = view.value("PersonGroupingPrecisionMin").toDouble();
    const double max = view.value("PersonGroupingPrecisionMax").toDouble();
    const double precision = view.value("PersonGroupingPrecision").toDouble();
    // A strict comparison: with equal ends, clamping would turn each archived precision into the
    // same number.
    EXPECT_LT(min, max);
    EXPECT_GE(precision, min);
    EXPECT_LE(precision, max);
    // The same distance of 5 that initWithCoder adds to an older archive, so an untouched older
    // value migrates to exactly the shipped current one.
    EXPECT_DOUBLE_EQ(precision, view.value("PersonGroupingPrecisionV1").toDouble() + 5.0);
    EXPECT_EQ(preferences.value("ScanSettings").toMap().value("OcrCombineText").metaType().id(), QMetaType::Bool);
    EXPECT_EQ(preferences.value("GeneralSettings").toMap().value("FileNameDisplay").metaType().id(), QMetaType::Bool);
    const QVariantMap ocr = defaults.value("Application").toMap().value("OCR").toMap();
    // With both "Name" and "Display Name" empty, searchOCRAppWithDictionary would skip its two
    // look-ups and find nothing.
    for (const char* key : { "Name", "Display Name", "Creator" })
        EXPECT_FALSE(ocr.value(key).toString().isEmpty()) << key;
}
