// The sensing service on a catalog context and a person service alone, the facade's domains
// stood in for, on real photos with faces: a batch becomes faces with thumbnails, one person
// for two copies of one man's photo and two for the two people of one frame; a face dictionary that
// cannot be opened stops the sensing with its reason and makes nothing; a picture whose
// writes the catalog refuses leaves no face, thumbnail or dictionary feature behind.
#include "CatalogFixtures.h"

#include "catalog/db/CorvexFileObjectExtension.h"
#include "catalog/db/CorvexUtilWrapper.h"
#include "catalog/db/PersonService.h"
#include "catalog/db/SensingService.h"
#include "catalog/objects/CorvexFileObject.h"
#include "common/settings/ViewSettings.h"
#include "wrappers/mnl/MNLHelper.h"

#include <QDir>

using namespace fixtures;

namespace {

class SensingServiceTest : public ContextTest {
protected:
    void SetUp() override
    {
        ContextTest::SetUp();
        if (!faceSamplesInstalled())
            GTEST_SKIP() << "opencv-doc's samples are not installed";
        ASSERT_TRUE(QDir().mkpath(library()));
        ASSERT_TRUE(QDir().mkpath(thumbnails()));
        MNLHelper::setFolderPath(dictionaryFolder());
        m_mnl = MNLHelper::instance();
        ASSERT_TRUE(m_mnl);

        PersonService::Domains p;
        p.deleteFaceThumbnailFile = [](const QString& path) { return QFile::remove(path); };
        p.mnlHelper = [this] { return m_mnl; };
        p.isCatalogOpen = [this] { return m_context->isOpen(); };
        p.storeFaceDetailInfo = [this](const QImage* image, int orientation, const CorvexObjectPtr& face,
                                       const FacePosition* position, const QByteArray& feature, bool isManual,
                                       bool fresh, CorvexObjectList* updateFaces, CorvexObjectList* updateFaceDetails,
                                       UpdateCorvexObjects* updates) {
            return m_sensing->storeFaceDetailInfo(image, orientation, face, position, feature, isManual, fresh,
                                                  updateFaces, updateFaceDetails, updates);
        };
        p.markUnreadableFiles = [](const CorvexObjectList&) {};
        p.stopBackgroundRegistering = [] {};
        p.startBackgroundRegistering = [] {};
        m_persons = std::make_unique<PersonService>(*m_context, std::move(p));

        SensingService::Domains d;
        d.registerAnalysisInformationToDB = [] { return true; };
        d.useFaceDetection = [] { return true; };
        // The shipped precision, on the dictionary's scale of 255 as the preferences hand it over.
        d.personGroupingPrecision = [] { return ViewSettings().personGroupingPrecision() * 255.0 / 100.0; };
        d.mnlHelper = [this] { return m_dictionaryOpens ? m_mnl : nullptr; };
        d.faceDicFolderPath = [this] { return dictionaryFolder(); };
        d.faceThumFolderPath = [this] { return thumbnails(); };
        d.deleteFaceThumbnailFile = [](const QString& path) { return QFile::remove(path); };
        d.setImageInfoWithPath = [](const QString&, const std::shared_ptr<DetailInfoCorvexObject>&, const QByteArray&,
                                    UpdateCorvexObjects*) { return 0u; };
        d.writeTogether = [this](const std::function<quint32()>& body) {
            return CorvexUtilWrapper::runInOneTransaction([&] {
                const quint32 rc = body();
                return rc == 0 && m_catalogRefuses ? 5u : rc;
            });
        };
        d.setLastRegistrationError = [this](const QString& what) { m_registrationErrors.append(what); };
        d.delayNextPass = [this](qint32 ticks) { m_delays.append(ticks); };
        m_sensing = std::make_unique<SensingService>(*m_context, *m_persons, std::move(d));
    }
    void TearDown() override
    {
        m_sensing.reset();
        m_persons.reset();
        if (m_mnl)
            m_mnl->terminate();
        m_mnl.reset();
        MNLHelper::releaseFolderPath();
        ContextTest::TearDown();
    }

    QString library() const { return m_dir.filePath(QStringLiteral("library")); }
    QString thumbnails() const { return m_dir.filePath(QStringLiteral("Fthumb")); }
    QString dictionaryFolder() const { return m_dir.filePath(QStringLiteral("MNL")); }

    // A photo made from a sample, recorded as an image whose detail information is in.
    CorvexObjectPtr photo(const char* name, const char* which)
    {
        EXPECT_TRUE(writeFacePhoto(QDir(library()).filePath(QString::fromLatin1(name)), QString::fromLatin1(which)));
        const CorvexObjectPtr file = addFileRecord(library(), QString::fromLatin1(name));
        CorvexFileObjectExtension::setFileStateEx(*as<CorvexFileObject>(file), QVariant::fromValue(qint64(20)),
                                                  nullptr);
        EXPECT_EQ(CorvexUtilWrapper::updateObjects({file}, kCorvexFileObjectType, nullptr), 0u);
        return file;
    }
    quint32 sense(const CorvexObjectList& files)
    {
        return m_sensing->registSensingInfos(files, &m_running, true);
    }
    CorvexObjectList facesOf(const CorvexObjectPtr& file)
    {
        OptionalCorvexObjectList faces;
        EXPECT_EQ(m_persons->getFaceObjectsWithFile(file, &faces), 0u);
        return faces.value_or(CorvexObjectList{});
    }
    qint64 personOf(const CorvexObjectPtr& face)
    {
        CorvexObjectPtr person;
        EXPECT_EQ(m_persons->getPersonObject(face, &person), 0u);
        return idOf(person);
    }
    static qint64 state(const CorvexObjectPtr& file) { return intOf(as<CorvexFileObject>(file)->fileState()); }
    void expectNothingMade(const CorvexObjectPtr& file)
    {
        EXPECT_EQ(state(file), 20); // sensed again at the next pass
        OptionalCorvexObjectList all;
        EXPECT_EQ(CorvexUtilWrapper::getObjects(&all, kCorvexFaceObjectType), 0u);
        EXPECT_TRUE(!all || all->empty()) << "a face was left behind";
        EXPECT_EQ(CorvexUtilWrapper::getObjects(&all, kCorvexPersonObjectType), 0u);
        EXPECT_TRUE(!all || all->empty()) << "a person was left behind";
        EXPECT_TRUE(QDir(thumbnails()).entryList(QDir::Files).isEmpty());
        int32_t features = -1;
        EXPECT_EQ(MNLHelper::allFeatureCount(&features), 0u);
        EXPECT_EQ(features, 0);
    }

    std::shared_ptr<MNLHelper> m_mnl;
    std::unique_ptr<PersonService> m_persons;
    std::unique_ptr<SensingService> m_sensing;
    SensingService::CancelWord m_running{SensingService::kPassRunning};
    bool m_dictionaryOpens = true;
    bool m_catalogRefuses = false;
    QStringList m_registrationErrors;
    QList<qint32> m_delays;
};

TEST_F(SensingServiceTest, ABatchBecomesFacesWithThumbnailsAndPersons)
{
    const CorvexObjectPtr a = photo("messi-a.jpg", "messi"), b = photo("messi-b.jpg", "messi-shifted");
    const CorvexObjectPtr frame = photo("mm10.jpg", "megamind10");
    ASSERT_EQ(sense({frame, b, a}), 0u);
    EXPECT_TRUE(m_sensing->lastSensingError().isEmpty()) << m_sensing->lastSensingError().toStdString();
    for (const CorvexObjectPtr& f : {a, b, frame})
        EXPECT_EQ(state(f), 40);
    const CorvexObjectList facesA = facesOf(a), facesB = facesOf(b), two = facesOf(frame);
    ASSERT_EQ(facesA.size(), 1u);
    ASSERT_EQ(facesB.size(), 1u);
    ASSERT_EQ(two.size(), 2u);
    EXPECT_EQ(personOf(facesA[0]), personOf(facesB[0]));
    EXPECT_NE(personOf(two[0]), personOf(two[1]));
    EXPECT_NE(personOf(two[0]), personOf(facesA[0]));
    EXPECT_EQ(QDir(thumbnails()).entryList(QDir::Files).size(), 4);
    EXPECT_FALSE(m_persons->getFaceThumbnailFilePath(facesA[0]).isEmpty());
    EXPECT_TRUE(m_registrationErrors.isEmpty());
    EXPECT_TRUE(m_delays.isEmpty());
}

TEST_F(SensingServiceTest, ADictionaryThatCannotBeOpenedStopsWithItsReasonAndMakesNothing)
{
    const CorvexObjectPtr file = photo("messi.jpg", "messi");
    m_dictionaryOpens = false;
    EXPECT_EQ(sense({file}), quint32(kCatalogFaceDictionaryError));
    EXPECT_TRUE(m_sensing->lastSensingError().contains(dictionaryFolder())) << m_sensing->lastSensingError().toStdString();
    EXPECT_EQ(m_delays, QList<qint32>{SensingService::kFaceDictionaryRetryTicks});
    expectNothingMade(file);

    // Once it opens, the next pass makes the face, and the reason goes.
    m_dictionaryOpens = true;
    EXPECT_EQ(sense({file}), 0u);
    EXPECT_EQ(facesOf(file).size(), 1u);
    EXPECT_TRUE(m_sensing->lastSensingError().isEmpty());
}

TEST_F(SensingServiceTest, APictureTheCatalogRefusesLeavesNoFaceThumbnailOrFeature)
{
    const CorvexObjectPtr file = photo("mm10.jpg", "megamind10");
    m_catalogRefuses = true;
    EXPECT_EQ(sense({file}), 5u);
    expectNothingMade(file);
    ASSERT_EQ(m_registrationErrors.size(), 1);
    EXPECT_TRUE(m_registrationErrors[0].contains(QLatin1String("could not be stored")));
    EXPECT_TRUE(m_delays.isEmpty()); // the dictionary is fine: no longer wait than usual
}

} // namespace
