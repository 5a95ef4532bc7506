// The data folder and the database version, in a private home.
#include "CatalogFixtures.h"

#include "catalog/db/CorvexUtilWrapper.h"
#include "catalog/db/DBManager.h"
#include "catalog/objects/CorvexFileObject.h"
#include "common/settings/GXFolderPath.h"
#include "common/settings/PreferenceSettings.h"
#include "common/settings/ViewSettings.h"
#include "platform/core/PropertyList.h"
#include "platform/testsupport/TestSupport.h"
#include "wrappers/mnl/MNLHelper.h"

#include <QDir>
#include <QFileInfo>

#include <sys/stat.h>

using namespace fixtures;

namespace {

class DataFolder : public ::testing::Test {
protected:
    void TearDown() override { DBManager::terminate(); }

    QString common() const { return GXFolderPath::usersCommonFolderPath(); }
    QString settingsFile() const { return common() + QStringLiteral("/Database/DatabaseSettings.plist"); }

    void writeVersion(const QString& version)
    {
        ASSERT_TRUE(platform::PropertyList::writeFile(settingsFile(), QVariantMap{{QStringLiteral("DatabaseVersion"), version}}));
    }

    // Adds images in the given states to the open catalog.
    void addImages(std::initializer_list<int> states)
    {
        CorvexObjectList made;
        for (int s : states) {
            auto f = std::make_shared<CorvexFileObject>();
            f->setFileType(QVariant::fromValue(qint64(1)));
            f->setFileState(QVariant::fromValue(qint64(s)));
            made.push_back(f);
        }
        ASSERT_EQ(CorvexUtilWrapper::addObjects(made, 1, nullptr), kCatalogSuccess);
    }

    QList<qint64> states()
    {
        OptionalCorvexObjectList all;
        CorvexUtilWrapper::getObjects(&all, 1);
        QList<qint64> out;
        for (const auto& f : *all)
            out.append(intOf(std::static_pointer_cast<CorvexFileObject>(f)->fileState()));
        std::sort(out.begin(), out.end());
        return out;
    }

    testsupport::TempHome m_home;
};

TEST_F(DataFolder, TheLayoutIsMadePerUserAndTheCatalogOpened)
{
    ASSERT_TRUE(common().startsWith(m_home.path()));
    DBManager* manager = DBManager::instance();
    manager->initializeWithCommonFolder(QString());
    EXPECT_FALSE(manager->corvexHelper());
    manager->initializeWithCommonFolder(common());
    for (const char* sub : {"Database", "MNL", "Fthumb"}) {
        const QFileInfo info(common() + QLatin1Char('/') + QLatin1String(sub));
        EXPECT_TRUE(info.isDir()) << sub;
        struct stat st;
        ASSERT_EQ(::stat(QFile::encodeName(info.filePath()).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 077, 0u) << sub;
    }
    ASSERT_TRUE(manager->corvexHelper());
    EXPECT_TRUE(manager->corvexHelper()->isCatalogOpen());
    EXPECT_TRUE(QFileInfo::exists(common() + QStringLiteral("/Database/imgdata")));
    EXPECT_EQ(manager->corvexHelper()->faceThumFolderPath(), common() + QStringLiteral("/Fthumb"));
    EXPECT_EQ(manager->corvexHelper()->faceDicFolderPath(), common() + QStringLiteral("/MNL"));
    EXPECT_TRUE(manager->corvexHelper()->mnlHelper());
}

TEST_F(DataFolder, TheFaceDictionaryOpensWhenStartedOrAskedForAndNotOtherwise)
{
    const struct {
        const char* name;
        bool start;
        bool ask;
    } cases[] = {
        {"asked for before its opening is started", false, true},
        {"asked for after its opening is started", true, true},
        {"ended while its opening runs", true, false},
        {"never started nor asked for", false, false},
    };
    for (const auto& c : cases) {
        testsupport::TempHome home;
        const QString store = common() + QStringLiteral("/MNL/MNL.dat");
        DBManager* manager = DBManager::instance();
        manager->initializeWithCommonFolder(common());
        EXPECT_FALSE(QFileInfo::exists(store)) << c.name;
        if (c.start)
            manager->startOpeningFaceDictionary();
        if (c.ask) {
            const auto dictionary = manager->corvexHelper()->mnlHelper();
            EXPECT_TRUE(dictionary) << c.name;
            // Asking again, or starting after it opened, keeps the same one.
            manager->startOpeningFaceDictionary();
            EXPECT_EQ(manager->corvexHelper()->mnlHelper(), dictionary) << c.name;
        }
        DBManager::terminate();
        EXPECT_EQ(QFileInfo::exists(store), c.start || c.ask) << c.name;

        // The next catalog opens its own dictionary.
        manager = DBManager::instance();
        manager->initializeWithCommonFolder(common());
        manager->startOpeningFaceDictionary();
        EXPECT_TRUE(manager->corvexHelper()->mnlHelper()) << c.name;
        DBManager::terminate();
    }
}

TEST_F(DataFolder, AFirstVersionCheckSendsSensedImagesBackToSensing)
{
    DBManager* manager = DBManager::instance();
    manager->initializeWithCommonFolder(common());
    addImages({0, 20, 30, 40});
    manager->checkLastVersionAndUpdateApplicationData();
    EXPECT_EQ(states(), (QList<qint64>{0, 20, 20, 20}));
    EXPECT_EQ(manager->recordedDatabaseVersion(), QLatin1String("2.0"));
}

TEST_F(DataFolder, OnlyKnownVersionsMigrateAndAnEmptyCatalogRecordsNothing)
{
    const struct {
        const char* recorded;
        bool images;
        const char* after;
        bool migrated;
    } cases[] = {
        {"2.0", true, "2.0", false},
        {"1.0", false, "1.0", false}, // empty catalog: tried again next time
        {"1.0", true, "2.0", true},
        {"3.7", true, "3.7", false},
    };
    for (const auto& c : cases) {
        testsupport::TempHome home;
        DBManager* manager = DBManager::instance();
        manager->initializeWithCommonFolder(common());
        writeVersion(QString::fromLatin1(c.recorded));
        const QByteArray before = testsupport::readFile(settingsFile());
        if (c.images)
            addImages({40});
        manager->checkLastVersionAndUpdateApplicationData();
        EXPECT_EQ(manager->recordedDatabaseVersion(), QLatin1String(c.after)) << c.recorded;
        if (c.images) {
            EXPECT_EQ(states(), QList<qint64>{c.migrated ? 20 : 40}) << c.recorded;
        }
        if (!c.migrated) {
            EXPECT_EQ(testsupport::readFile(settingsFile()), before) << c.recorded;
        }
        DBManager::terminate();
    }
}

TEST_F(DataFolder, UserActivityDoesNotLiftAPause)
{
    DBManager* manager = DBManager::instance();
    manager->initializeWithCommonFolder(common());
    CORVEXHelper* helper = manager->corvexHelper();
    manager->registerBaseInfo();
    manager->stopRegisterDBInfo();
    helper->setBackgroundProcessStartRequest(true);
    manager->userInUse();
    EXPECT_EQ(helper->backgroundProcStartDelayTime(), -1);
    manager->startRegisterDBInfoWithWaitTime(5);
    EXPECT_EQ(helper->stopNestCount(), 0);
    manager->userInUse();
    EXPECT_EQ(helper->backgroundProcStartDelayTime(), 15);
}

// The rebuild is made with the analysis: after the scan when the analysis is on, else at the
// first start of the registration once it is on; either way the registration starts when it
// is over.
TEST_F(DataFolder, AFeatureRebuildOnAWorkerIsMadeAndTheRegistrationStartsWhenItIsOver)
{
    for (const bool onWorker : {false, true}) {
        for (const bool analysedAtScan : {true, false}) {
            const std::string what = std::string(onWorker ? "on a worker" : "at once") + (analysedAtScan ? ", analysis on" : ", analysis off");
            testsupport::TempHome home;
            DBManager* manager = DBManager::instance();
            manager->initializeWithCommonFolder(common());
            auto analysis = [&](bool on) {
                PreferenceSettings settings;
                auto view = std::make_shared<ViewSettings>();
                view->setRegisterAnalysisInformationToDB(on);
                settings.setViewSettings(view);
                manager->setPreferenceSettings(&settings);
            };
            analysis(analysedAtScan);
            // Another face model made the stored features: the dictionary asks for a rebuild.
            ASSERT_TRUE(platform::PropertyList::writeFile(
                QDir(manager->faceDicFolderPath()).filePath(QString::fromLatin1(MNLHelper::kInfoName)),
                QVariantMap{{QStringLiteral("ModelVersion"), qlonglong(MNLHelper::currentModelVersion() + 1)}}));
            manager->startOpeningFaceDictionary();
            CORVEXHelper* helper = manager->corvexHelper();
            manager->registerBaseInfo(onWorker);
            if (!analysedAtScan) {
                manager->waitForFeatureRebuild();
                ASSERT_TRUE(helper->mnlHelper()) << what;
                EXPECT_EQ(MNLHelper::featureRebuildNeeded(), MNLHelper::FeatureRebuild::ModelVersionChanged) << what;
                analysis(true);
            }
            manager->startRegisterDBInfoWithWaitTime(5);
            manager->waitForFeatureRebuild();
            EXPECT_EQ(MNLHelper::featureRebuildNeeded(), MNLHelper::FeatureRebuild::None) << what;
            EXPECT_EQ(helper->stopNestCount(), 0) << what;
            EXPECT_TRUE(helper->backgroundProcessStartRequest()) << what;
            EXPECT_GE(helper->backgroundProcStartDelayTime(), 0) << what << ": the registration is started, not left paused";
            DBManager::terminate();
        }
    }
}

} // namespace
