// The sensing service on a catalog context and a person service alone, the facade's domains
// stood in for, on real photos with faces: a batch becomes faces with thumbnails, one person
// for two copies of one man's photo and two for the two people of one frame; a face dictionary that
// cannot be opened stops the sensing with its reason and makes nothing; a picture whose
// writes the catalog refuses, or one of whose face thumbnails cannot be written, leaves no face,
// thumbnail or dictionary feature behind; a pass
// over several pictures gives each the faces the engine finds in it, in the order of its files,
// though the pictures after it are sensed side by side while one's faces are matched, also
// across batches and when they are sensed out of order; a stop while the next ones are sensed,
// or between a picture's faces, leaves each picture whole or as it was, and does not wait for
// the pictures the workers are sensing; a picture sensed ahead and skipped at its turn leaves
// its faces to no other.
#include "CatalogFixtures.h"

#include "catalog/db/CorvexFileObjectExtension.h"
#include "catalog/db/CorvexUtilWrapper.h"
#include "catalog/db/FaceInfo.h"
#include "catalog/db/PersonService.h"
#include "catalog/db/SensingPicture.h"
#include "catalog/db/SensingService.h"
#include "catalog/objects/CorvexFaceObject.h"
#include "catalog/objects/CorvexFaceObjectInfo.h"
#include "catalog/objects/CorvexFileObject.h"
#include "common/settings/ViewSettings.h"
#include "wrappers/mnl/MNLHelper.h"
#include "wrappers/tqv/TQVHelper.h"

#include <QDir>

#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <mutex>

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
        d.mnlHelper = [this] {
            if (m_onDictionary)
                m_onDictionary();
            return m_dictionaryOpens ? m_mnl : nullptr;
        };
        d.faceDicFolderPath = [this] { return dictionaryFolder(); };
        d.faceThumFolderPath = [this] { return m_thumbnailFolder.isEmpty() ? thumbnails() : m_thumbnailFolder; };
        d.deleteFaceThumbnailFile = [](const QString& path) { return QFile::remove(path); };
        d.setImageInfoWithPath = [](const QString&, const std::shared_ptr<DetailInfoCorvexObject>&, const QByteArray&,
                                    UpdateCorvexObjects*) { return 0u; };
        d.writeTogether = [this](const std::function<quint32()>& body) {
            const quint32 written = CorvexUtilWrapper::runInOneTransaction([&] {
                const quint32 rc = body();
                return rc == 0 && m_catalogRefuses ? 5u : rc;
            });
            if (m_onWritten)
                m_onWritten();
            return written;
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

    // What the photo engine finds in the picture, sensed here on its own, as the pass opens it.
    QList<std::shared_ptr<FacePosition>> facesFoundIn(const char* name)
    {
        const QString path = QDir(library()).filePath(QString::fromLatin1(name));
        SensingPicture opened = SensingPicture::open(path);
        EXPECT_FALSE(opened.image.isNull()) << name;
        EXPECT_EQ(opened.scale, 1.0) << name;
        void* exif = TQVHelper::openExifInfoWithPath(path);
        QByteArray blob;
        uint32_t size = 0;
        std::optional<TQVHelper::FacePositionList> faces;
        EXPECT_EQ(TQVHelper::executeSensingWithImage(&opened.image, exif, true, &blob, &size, &faces), 0u) << name;
        TQVHelper::closeExifInfo(exif);
        return faces.value_or(TQVHelper::FacePositionList{});
    }
    std::shared_ptr<FacePosition> storedPosition(const CorvexObjectPtr& face)
    {
        const CorvexObjectList one{face};
        m_context->loadDetailInfoObjects(&one, kCorvexFaceObjectType);
        std::shared_ptr<FacePosition> position;
        if (const auto info = as<CorvexFaceObject>(face)->faceObjectInfo())
            if (const auto decoded = FaceInfo::decodeFaceInfo(info->faceSensingData().toByteArray()))
                position = decoded->facePosition();
        m_context->releaseDetailInfoObjects(&one, kCorvexFaceObjectType);
        return position;
    }
    // Within a pixel at every corner: a picture moved by some pixels has other faces.
    static bool samePlace(const FacePosition& a, const FacePosition& b)
    {
        auto near = [](QPointF p, QPointF q) { return std::abs(p.x() - q.x()) <= 1 && std::abs(p.y() - q.y()) <= 1; };
        return near(a.leftTop(), b.leftTop()) && near(a.rightTop(), b.rightTop())
            && near(a.leftBottom(), b.leftBottom()) && near(a.rightBottom(), b.rightBottom());
    }
    // The faces of the file, by id (the order they were made in).
    CorvexObjectList facesInOrder(const CorvexObjectPtr& file)
    {
        CorvexObjectList faces = facesOf(file);
        std::sort(faces.begin(), faces.end(), [](const auto& a, const auto& b) { return idOf(a) < idOf(b); });
        return faces;
    }
    int thumbnailCount() const { return int(QDir(thumbnails()).entryList(QDir::Files).size()); }
    static int featureCount()
    {
        int32_t features = -1;
        EXPECT_EQ(MNLHelper::allFeatureCount(&features), 0u);
        return features;
    }
    // After a stop: the files before `firstUntouched` (in path order) sensed with their faces,
    // the others as they were; no face, thumbnail, feature or person beyond the sensed files'.
    void expectWholeOrAsItWas(const std::vector<std::pair<CorvexObjectPtr, const char*>>& files,
                              std::size_t firstUntouched)
    {
        int faces = 0;
        for (std::size_t i = 0; i < files.size(); ++i) {
            const auto& [file, name] = files[i];
            SCOPED_TRACE(name);
            if (i < firstUntouched) {
                EXPECT_EQ(state(file), 40);
                const qsizetype found = facesFoundIn(name).size();
                EXPECT_EQ(qsizetype(facesOf(file).size()), found);
                faces += int(found);
            } else {
                EXPECT_EQ(state(file), 20);
                EXPECT_TRUE(facesOf(file).empty());
            }
        }
        OptionalCorvexObjectList all;
        EXPECT_EQ(CorvexUtilWrapper::getObjects(&all, kCorvexFaceObjectType), 0u);
        EXPECT_EQ(all ? int(all->size()) : 0, faces);
        EXPECT_EQ(thumbnailCount(), faces);
        EXPECT_EQ(featureCount(), faces);
        EXPECT_EQ(CorvexUtilWrapper::getObjects(&all, kCorvexPersonObjectType), 0u);
        for (const CorvexObjectPtr& person : all.value_or(CorvexObjectList{})) {
            OptionalCorvexObjectList own;
            EXPECT_EQ(m_persons->getFaceObjectsWithPerson(person, &own), 0u);
            EXPECT_TRUE(own && !own->empty()) << "a person without faces was left behind";
        }
    }

    // Each file (in path order) sensed, holding one face where the engine alone finds each of
    // its faces, made after the faces of the files before it; the man's photos one person,
    // the two faces of a frame two. The number of faces compared.
    int expectOwnFacesInOrder(const CorvexObjectList& files, const std::vector<std::string>& names)
    {
        int total = 0;
        qint64 lastFace = -1;
        qint64 man = -1;
        for (std::size_t i = 0; i < files.size(); ++i) {
            SCOPED_TRACE(names[i]);
            EXPECT_EQ(state(files[i]), 40);
            const auto found = facesFoundIn(names[i].c_str());
            const CorvexObjectList faces = facesInOrder(files[i]);
            EXPECT_EQ(qsizetype(faces.size()), found.size());
            total += int(found.size());
            // A picture's faces are made after those of the pictures before it.
            for (const CorvexObjectPtr& face : faces) {
                EXPECT_GT(idOf(face), lastFace);
                lastFace = idOf(face);
            }
            for (const auto& position : found) {
                const auto stored = std::count_if(faces.begin(), faces.end(), [&](const CorvexObjectPtr& face) {
                    const auto p = storedPosition(face);
                    return p && samePlace(*p, *position);
                });
                EXPECT_EQ(stored, 1) << "a face found in the picture is not where it was found";
            }
            if (faces.size() == 1 && names[i].find("messi") != std::string::npos) {
                if (man == -1)
                    man = personOf(faces[0]);
                EXPECT_EQ(personOf(faces[0]), man) << "the man's photos are one person";
            }
            if (faces.size() == 2) {
                EXPECT_NE(personOf(faces[0]), personOf(faces[1]));
            }
        }
        return total;
    }

    std::shared_ptr<MNLHelper> m_mnl;
    std::unique_ptr<PersonService> m_persons;
    std::unique_ptr<SensingService> m_sensing;
    SensingService::CancelWord m_running{SensingService::kPassRunning};
    bool m_dictionaryOpens = true;
    QString m_thumbnailFolder; // the face-thumbnail folder the pass is given, when not thumbnails()
    bool m_catalogRefuses = false;
    QStringList m_registrationErrors;
    QList<qint32> m_delays;
    // Called where the pass asks for the face dictionary, and after each of its transactions.
    std::function<void()> m_onDictionary;
    std::function<void()> m_onWritten;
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

TEST_F(SensingServiceTest, AThumbnailThatCannotBeWrittenLeavesThePictureAsItWas)
{
    // The "folder" is a file: nothing can be made in it, whoever runs the test.
    m_thumbnailFolder = m_dir.filePath(QStringLiteral("not-a-folder"));
    QFile blocker(m_thumbnailFolder);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const CorvexObjectPtr file = photo("mm10.jpg", "megamind10");
    EXPECT_EQ(sense({file}), 5u);
    expectNothingMade(file);
    ASSERT_EQ(m_registrationErrors.size(), 1);
    EXPECT_TRUE(m_registrationErrors[0].contains(QLatin1String("could not be stored")));

    // With its folder back, the next pass makes the picture's faces and their thumbnails.
    m_thumbnailFolder.clear();
    EXPECT_EQ(sense({file}), 0u);
    EXPECT_EQ(state(file), 40);
    EXPECT_EQ(facesOf(file).size(), 2u);
    EXPECT_EQ(thumbnailCount(), 2);
}

TEST_F(SensingServiceTest, APassGivesEachPictureItsOwnFacesInTheOrderOfItsFiles)
{
    // In path order: one face, none, two, the first photo moved (one face elsewhere), two.
    const char* names[] = {"1-messi.jpg", "2-street.jpg", "3-mm10.jpg", "4-messi.jpg", "5-mm90.jpg"};
    const CorvexObjectList files{photo(names[0], "messi"), photo(names[1], "leuven"), photo(names[2], "megamind10"),
                                 photo(names[3], "messi-shifted"), photo(names[4], "megamind90")};
    ASSERT_EQ(sense({files[3], files[0], files[4], files[2], files[1]}), 0u);
    EXPECT_TRUE(m_sensing->lastSensingError().isEmpty()) << m_sensing->lastSensingError().toStdString();
    ASSERT_EQ(expectOwnFacesInOrder(files, {std::begin(names), std::end(names)}), 6); // else nothing was compared
    EXPECT_EQ(thumbnailCount(), 6);
    EXPECT_EQ(featureCount(), 6);
}

TEST_F(SensingServiceTest, PicturesSensedSideBySideAcrossBatchesAreWrittenAsOnePictureAtATimeWould)
{
    // Two batches (ten and one), sensed with every picture on the pass's thread and then
    // with workers ahead of it (more pictures in flight than a batch's end leaves): each file
    // gets the faces the engine finds in it alone, written in the files' order.
    const char* kinds[] = {"messi", "leuven", "megamind10", "messi-shifted", "megamind90"};
    const int facesOfKind[] = {1, 0, 2, 1, 2};
    int faces = 0;
    for (const int workers : {0, 3}) {
        SCOPED_TRACE(workers);
        m_sensing->setSensingWorkers(workers);
        std::vector<std::string> names;
        CorvexObjectList files;
        int expected = 0;
        for (int i = 0; i < 11; ++i) {
            names.push_back(QStringLiteral("w%1-%2-%3.jpg")
                                .arg(workers)
                                .arg(i, 2, 10, QLatin1Char('0'))
                                .arg(QLatin1String(kinds[i % 5]))
                                .toStdString());
            files.push_back(photo(names.back().c_str(), kinds[i % 5]));
            expected += facesOfKind[i % 5];
        }
        CorvexObjectList shuffled(files.rbegin(), files.rend());
        ASSERT_EQ(sense(shuffled), 0u);
        EXPECT_TRUE(m_sensing->lastSensingError().isEmpty()) << m_sensing->lastSensingError().toStdString();
        const int found = expectOwnFacesInOrder(files, names);
        ASSERT_EQ(found, expected); // the samples' faces: else nothing above was compared
        faces += found;
    }
    // (The dictionary keeps a few features a person: the second round's faces add none.)
    EXPECT_EQ(thumbnailCount(), faces);
}

TEST_F(SensingServiceTest, PicturesSensedOutOfOrderAreEachWrittenWithTheirOwnFaces)
{
    // The second picture's sensing is held back until the two after it are sensed: each is
    // still written with its own faces, in the files' order.
    const char* names[] = {"1-messi.jpg", "2-mm10.jpg", "3-messi.jpg", "4-mm90.jpg"};
    const CorvexObjectList files{photo(names[0], "messi"), photo(names[1], "megamind10"), photo(names[2], "messi-shifted"),
                                 photo(names[3], "megamind90")};
    m_sensing->setSensingWorkers(3);
    std::mutex lock;
    std::condition_variable changed;
    QSet<QString> sensed;
    bool heldBack = false;
    m_sensing->setSensingObserver([&](const QString& path, bool done) {
        std::unique_lock hold(lock);
        if (done) {
            sensed.insert(QFileInfo(path).fileName());
            changed.notify_all();
        } else if (path.endsWith(QLatin1String(names[1]))) {
            // Bounded, so that a pass that never senses them fails instead of hanging.
            heldBack = changed.wait_for(hold, std::chrono::seconds(60), [&] {
                return sensed.contains(QLatin1String(names[2])) && sensed.contains(QLatin1String(names[3]));
            });
        }
    });
    ASSERT_EQ(sense({files[3], files[2], files[1], files[0]}), 0u);
    ASSERT_TRUE(heldBack) << "the pictures after the second were not sensed beside it";
    ASSERT_EQ(expectOwnFacesInOrder(files, {std::begin(names), std::end(names)}), 6);
}

TEST_F(SensingServiceTest, APhotoSensedAheadAndSkippedAtItsTurnLeavesItsFacesToNoOther)
{
    // The second photo (two faces) is sensed on a worker while the first is written, and
    // before its turn its file goes away, or its record is marked sensed by another pass: the
    // pass skips it, and the third photo (no face) gets what the engine finds in it alone,
    // none of the skipped photo's faces.
    struct Case {
        const char* what;
        bool removed; // else marked sensed
    };
    m_sensing->setSensingWorkers(2);
    for (const Case& c : {Case{"removed", true}, Case{"marked sensed", false}}) {
        SCOPED_TRACE(c.what);
        const QString prefix = QString::fromLatin1(c.what).left(1);
        const std::string names[] = {(prefix + "1-messi.jpg").toStdString(), (prefix + "2-mm10.jpg").toStdString(),
                                     (prefix + "3-street.jpg").toStdString()};
        const CorvexObjectList files{photo(names[0].c_str(), "messi"), photo(names[1].c_str(), "megamind10"),
                                     photo(names[2].c_str(), "leuven")};
        ASSERT_EQ(facesFoundIn(names[1].c_str()).size(), 2);
        ASSERT_TRUE(facesFoundIn(names[2].c_str()).isEmpty());
        std::mutex lock;
        std::condition_variable changed;
        bool secondSensed = false;
        m_sensing->setSensingObserver([&](const QString& path, bool done) {
            if (done && path.endsWith(QString::fromStdString(names[1]))) {
                std::lock_guard hold(lock);
                secondSensed = true;
                changed.notify_all();
            }
        });
        bool skippedAhead = false;
        m_onWritten = [&] {
            if (skippedAhead)
                return;
            std::unique_lock hold(lock);
            // Bounded, so that a pass that never senses it ahead fails instead of hanging.
            if (!changed.wait_for(hold, std::chrono::seconds(60), [&] { return secondSensed; }))
                return;
            if (c.removed)
                skippedAhead = QFile::remove(QDir(library()).filePath(QString::fromStdString(names[1])));
            else {
                CorvexFileObjectExtension::setFileStateEx(*as<CorvexFileObject>(files[1]), QVariant::fromValue(qint64(40)),
                                                          nullptr);
                skippedAhead = true;
            }
        };
        const int thumbnailsBefore = thumbnailCount();
        ASSERT_EQ(sense({files[2], files[1], files[0]}), 0u);
        m_onWritten = nullptr;
        m_sensing->setSensingObserver(nullptr);
        ASSERT_TRUE(skippedAhead) << "the second photo was not sensed ahead of its turn";
        EXPECT_EQ(state(files[0]), 40);
        EXPECT_EQ(facesOf(files[0]).size(), 1u);
        EXPECT_EQ(state(files[1]), c.removed ? 20 : 40);
        EXPECT_TRUE(facesOf(files[1]).empty());
        EXPECT_EQ(state(files[2]), 40);
        EXPECT_TRUE(facesOf(files[2]).empty()) << "the photo after the skipped one took its faces";
        EXPECT_EQ(thumbnailCount(), thumbnailsBefore + 1);
    }
}

TEST_F(SensingServiceTest, AStopWhileTheNextPictureIsSensedLeavesItAndTheRestAsTheyWere)
{
    const std::vector<std::pair<CorvexObjectPtr, const char*>> files{
        {photo("1-messi.jpg", "messi"), "1-messi.jpg"}, {photo("2-mm10.jpg", "megamind10"), "2-mm10.jpg"},
        {photo("3-mm90.jpg", "megamind90"), "3-mm90.jpg"}, {photo("4-messi.jpg", "messi-shifted"), "4-messi.jpg"}};
    // The stop comes as the first picture is written, the second being sensed meanwhile.
    int written = 0;
    m_onWritten = [&] {
        if (++written == 1)
            m_running = 0;
    };
    EXPECT_EQ(sense({files[3].first, files[2].first, files[1].first, files[0].first}), 0u);
    EXPECT_EQ(written, 1);
    expectWholeOrAsItWas(files, 1);
}

TEST_F(SensingServiceTest, AStopDoesNotWaitForThePicturesTheWorkersAreSensing)
{
    const std::vector<std::pair<CorvexObjectPtr, const char*>> files{
        {photo("1-messi.jpg", "messi"), "1-messi.jpg"}, {photo("2-mm10.jpg", "megamind10"), "2-mm10.jpg"},
        {photo("3-mm90.jpg", "megamind90"), "3-mm90.jpg"}};
    m_sensing->setSensingWorkers(2);
    // The second picture's sensing is held until the test lets it go (or a minute passes, so
    // that a pass that waits for it fails instead of hanging); the stop comes as the first
    // picture is written. The worker goes on after the pass: what it shares with the test
    // lives as long as either.
    struct Gate {
        std::mutex lock;
        std::condition_variable changed;
        bool holding = false, released = false;
    };
    const auto gate = std::make_shared<Gate>();
    m_sensing->setSensingObserver([gate](const QString& path, bool done) {
        if (done || !path.endsWith(QLatin1String("2-mm10.jpg")))
            return;
        std::unique_lock hold(gate->lock);
        gate->holding = true;
        gate->changed.notify_all();
        gate->changed.wait_for(hold, std::chrono::seconds(60), [&] { return gate->released; });
        gate->holding = false;
    });
    m_onWritten = [&] {
        std::unique_lock hold(gate->lock);
        // The worker has the second picture in hand before the first is written.
        gate->changed.wait_for(hold, std::chrono::seconds(60), [&] { return gate->holding; });
        m_running = 0;
    };
    EXPECT_EQ(sense({files[2].first, files[1].first, files[0].first}), 0u);
    bool heldWhenTheStopReturned = false;
    {
        std::lock_guard hold(gate->lock);
        heldWhenTheStopReturned = gate->holding;
        gate->released = true;
    }
    gate->changed.notify_all();
    EXPECT_TRUE(heldWhenTheStopReturned) << "the stopped pass waited for a worker's picture";
    expectWholeOrAsItWas(files, 1);
}

TEST_F(SensingServiceTest, AStopWhileThePassWaitsForItsFirstPictureEndsTheWaitAtOnce)
{
    const std::vector<std::pair<CorvexObjectPtr, const char*>> files{
        {photo("1-messi.jpg", "messi"), "1-messi.jpg"}, {photo("2-mm10.jpg", "megamind10"), "2-mm10.jpg"}};
    m_sensing->setSensingWorkers(2);
    // The worker that has the first picture stops the pass and holds the picture until the
    // test lets it go (or a minute passes, so that a pass that waits for it fails).
    struct Gate {
        std::mutex lock;
        std::condition_variable changed;
        bool holding = false, released = false;
    };
    const auto gate = std::make_shared<Gate>();
    SensingService::CancelWord* running = &m_running;
    m_sensing->setSensingObserver([gate, running](const QString& path, bool done) {
        if (done || !path.endsWith(QLatin1String("1-messi.jpg")))
            return;
        std::unique_lock hold(gate->lock);
        gate->holding = true;
        running->store(0);
        gate->changed.wait_for(hold, std::chrono::seconds(60), [&] { return gate->released; });
        gate->holding = false;
    });
    EXPECT_EQ(sense({files[1].first, files[0].first}), 0u);
    bool heldWhenTheStopReturned = false;
    {
        std::lock_guard hold(gate->lock);
        heldWhenTheStopReturned = gate->holding;
        gate->released = true;
    }
    gate->changed.notify_all();
    EXPECT_TRUE(heldWhenTheStopReturned) << "the stopped pass waited for its first picture";
    expectWholeOrAsItWas(files, 0);
}

TEST_F(SensingServiceTest, AStopBetweenAPicturesFacesTakesThePictureBackWhole)
{
    const std::vector<std::pair<CorvexObjectPtr, const char*>> files{
        {photo("1-messi.jpg", "messi"), "1-messi.jpg"}, {photo("2-mm10.jpg", "megamind10"), "2-mm10.jpg"},
        {photo("3-mm90.jpg", "megamind90"), "3-mm90.jpg"}};
    // The stop comes as the second picture's first face is matched (the first picture's one
    // face being in the dictionary); its second face is not made.
    bool stoppedInFaces = false;
    m_onDictionary = [&] {
        int32_t features = 0;
        if (!stoppedInFaces && MNLHelper::allFeatureCount(&features) == 0 && features == 1) {
            stoppedInFaces = true;
            m_running = 0;
        }
    };
    EXPECT_EQ(sense({files[2].first, files[1].first, files[0].first}), quint32(kCatalogCancelled));
    EXPECT_TRUE(stoppedInFaces);
    expectWholeOrAsItWas(files, 1);
}

} // namespace
