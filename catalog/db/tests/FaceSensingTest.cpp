// Face sensing on real photos with faces (opencv-doc's samples): the registration pass finds
// the faces, stores face rows, thumbnails and features, groups the faces into unnamed
// persons with a primary face; sensing a picture again keeps its faces' ids; faces drawn by
// hand or of named persons survive; a failing face dictionary stops the sensing without
// leaving half-made records; the features are built again when the face model changes; and at
// the shipped settings one person's faces from separate shots come together while different
// people stay apart.
#include "CatalogFixtures.h"

#include "catalog/db/CorvexFaceObjectExtension.h"
#include "catalog/db/CorvexFileObjectExtension.h"
#include "catalog/db/CorvexPersonObjectExtension.h"
#include "catalog/db/CorvexUtilWrapper.h"
#include "catalog/db/FaceInfo.h"
#include "catalog/db/SensingPicture.h"
#include "catalog/objects/CorvexFaceObject.h"
#include "catalog/objects/CorvexFaceObjectInfo.h"
#include "catalog/objects/CorvexFileObject.h"
#include "catalog/objects/CorvexImageObjectInfo.h"
#include "catalog/objects/CorvexPersonObject.h"
#include "common/image/FacePosition.h"
#include "platform/core/PropertyList.h"
#include "platform/facenet/FaceDetectorNet.h"
#include "platform/tqv/SensingBlob.h"
#include "platform/testsupport/TestSupport.h"
#include "wrappers/mnl/MNLHelper.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QMap>

#include <cmath>
#include <QImage>
#include <QPainter>

#include <optional>

#include <sqlite3.h>
#include <turbojpeg.h>

using namespace fixtures;

namespace {

class FaceSensing : public FaceCatalogTest {
protected:
    void photo(const char* name, const char* which)
    {
        ASSERT_TRUE(writeFacePhoto(libraryFile(QString::fromLatin1(name)), QString::fromLatin1(which))) << name;
    }

    CorvexObjectPtr file(const char* name) { return fileAt(libraryFile(QString::fromLatin1(name))); }

    // One real portrait twice side by side, as a mirror or a collage shows a person.
    void portraitTwice(const char* name)
    {
        const QImage portrait(QStringLiteral(LUMENO_REAL_PEOPLE) + QStringLiteral("/img45.jpg"));
        ASSERT_FALSE(portrait.isNull());
        QImage twice(portrait.width() * 2, portrait.height(), QImage::Format_RGB32);
        QPainter painter(&twice);
        painter.drawImage(0, 0, portrait);
        painter.drawImage(portrait.width(), 0, portrait);
        painter.end();
        ASSERT_TRUE(twice.save(libraryFile(QString::fromLatin1(name)), "JPEG", 90)) << name;
    }

    CorvexObjectList facesOf(const CorvexObjectPtr& f)
    {
        OptionalCorvexObjectList faces;
        EXPECT_EQ(m_helper->getFaceObjectsWithFile(f, &faces), 0u);
        return faces ? *faces : CorvexObjectList();
    }

    // The first face of a photo; a photo without one fails the test rather than the program.
    CorvexObjectPtr firstFace(const char* name)
    {
        const CorvexObjectList faces = facesOf(file(name));
        if (faces.empty())
            ADD_FAILURE() << name << " holds no face";
        return faces.empty() ? nullptr : faces.front();
    }

    CorvexObjectPtr personOf(const CorvexObjectPtr& face)
    {
        CorvexObjectPtr person;
        m_helper->getPersonObject(face, &person);
        return person;
    }

    CorvexObjectList persons()
    {
        OptionalCorvexObjectList all;
        m_helper->getPersonObjects(&all);
        return all ? *all : CorvexObjectList();
    }

    std::unique_ptr<FaceInfo> infoOf(const CorvexObjectPtr& face, QString* thumbnail = nullptr)
    {
        if (!as<CorvexFaceObject>(face))
            return nullptr;
        const CorvexObjectList one{face};
        m_helper->loadDetailInfoObjects(&one, kCorvexFaceObjectType);
        std::unique_ptr<FaceInfo> info;
        if (const auto record = as<CorvexFaceObject>(face)->faceObjectInfo()) {
            info = FaceInfo::decodeFaceInfo(record->faceSensingData().toByteArray());
            if (thumbnail)
                *thumbnail = record->faceThumbnailFilePath().toString();
        }
        m_helper->releaseDetailInfoObjects(&one, kCorvexFaceObjectType);
        return info;
    }

    qint64 state(const char* name) { return intOf(as<CorvexFileObject>(file(name))->fileState()); }

    // Senses one file again on this thread, as the pass does after a database migration
    // (which stores the state it sets).
    quint32 senseAgain(const char* name)
    {
        auto f = as<CorvexFileObject>(file(name));
        CorvexFileObjectExtension::setFileStateEx(*f, QVariant::fromValue(qint64(20)), nullptr);
        EXPECT_EQ(CorvexUtilWrapper::updateObjects({f}, kCorvexFileObjectType, nullptr), 0u);
        auto updates = std::make_shared<UpdateCorvexObjects>();
        return m_helper->detectFaceAndRegistPersonInfo({f}, nullptr, updates.get());
    }
};

TEST_F(FaceSensing, FindsFacesMakesThumbnailsAndFeaturesAndGroupsThemIntoPersons)
{
    photo("messi-a.jpg", "messi");
    photo("messi-b.jpg", "messi");
    photo("mm10.jpg", "megamind10");
    photo("mm90.jpg", "megamind90");
    photo("street.jpg", "leuven");
    NotificationLog log;
    registerAndSense();
    for (const char* name : {"messi-a.jpg", "messi-b.jpg", "mm10.jpg", "mm90.jpg", "street.jpg"})
        EXPECT_EQ(state(name), 40) << name;
    EXPECT_EQ(log.states("sensing"), (QStringList{QStringLiteral("sensing info update start"),
                                                  QStringLiteral("sensing info update update"),
                                                  QStringLiteral("sensing info update complete")}));
    EXPECT_TRUE(m_helper->lastSensingError().isEmpty());

    const CorvexObjectList a = facesOf(file("messi-a.jpg")), b = facesOf(file("messi-b.jpg"));
    ASSERT_EQ(a.size(), 1u);
    ASSERT_EQ(b.size(), 1u);
    EXPECT_EQ(facesOf(file("mm10.jpg")).size(), 2u);
    EXPECT_EQ(facesOf(file("mm90.jpg")).size(), 2u);
    EXPECT_TRUE(facesOf(file("street.jpg")).empty());

    // The two copies of one photo are one person; the movie's faces are others.
    const CorvexObjectPtr messi = personOf(a.front());
    ASSERT_TRUE(messi);
    EXPECT_EQ(personOf(b.front()), messi);
    for (const char* name : {"mm10.jpg", "mm90.jpg"})
        for (const CorvexObjectPtr& f : facesOf(file(name)))
            EXPECT_NE(personOf(f), messi) << name;

    QSet<qint64> faceIds;
    for (const CorvexObjectPtr& p : persons()) {
        const auto person = as<CorvexPersonObject>(p);
        EXPECT_EQ(intOf(person->personState()), 1);
        EXPECT_EQ(person->personName().toString(), QString());
        OptionalCorvexObjectList own;
        ASSERT_EQ(m_helper->getFaceObjectsWithPerson(p, &own), 0u);
        ASSERT_TRUE(own && !own->empty());
        const CorvexObjectPtr primary = m_helper->getPrimaryFaceObject(p);
        ASSERT_TRUE(primary);
        EXPECT_TRUE(std::find(own->begin(), own->end(), primary) != own->end());
        const QVariantList dictionary = person->libraryIds().toList();
        ASSERT_EQ(dictionary.size(), 1);
        for (const CorvexObjectPtr& f : *own) {
            faceIds.insert(idOf(f));
            const auto face = as<CorvexFaceObject>(f);
            // The face's feature is in the dictionary under its person's dictionary person.
            const qint32 feature = CorvexFaceObjectExtension::featureIdOf(*face);
            const qint64 external = CorvexFaceObjectExtension::externalPersonIdOf(*face);
            EXPECT_GE(feature, 0);
            EXPECT_EQ(external, intOf(dictionary.front()));
            const auto stored = MNLHelper::getFeatureIdList(external);
            ASSERT_TRUE(stored);
            EXPECT_TRUE(stored->contains(feature));
            QString thumbnail;
            const auto info = infoOf(f, &thumbnail);
            ASSERT_TRUE(info);
            EXPECT_FALSE(info->isManual());
            EXPECT_FALSE(info->feature().isEmpty());
            EXPECT_EQ(thumbnail, QStringLiteral("%1/%2.jpcache").arg(thumbnails()).arg(idOf(f)));
            EXPECT_EQ(QImage(thumbnail, "JPG").size(), QSize(144, 144));
        }
    }
    EXPECT_EQ(faceIds.size(), 6);

    // All of it is in the catalog file.
    const qint64 messiId = idOf(messi);
    const qint64 faceA = idOf(a.front());
    const std::size_t personCount = persons().size();
    reopen();
    const CorvexObjectList again = facesOf(file("messi-a.jpg"));
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(idOf(again.front()), faceA);
    EXPECT_EQ(idOf(personOf(again.front())), messiId);
    EXPECT_EQ(persons().size(), personCount);
}

TEST_F(FaceSensing, SensingAgainKeepsFaceIdsAndKeepsHandDrawnAndNamedFaces)
{
    photo("messi.jpg", "messi");
    registerAndSense();
    const CorvexObjectList found = facesOf(file("messi.jpg"));
    ASSERT_EQ(found.size(), 1u);
    const CorvexObjectPtr face = found.front();
    const CorvexObjectPtr person = personOf(face);
    const auto before = infoOf(face)->facePosition();

    // A face the user drew where the engine finds none.
    FacePosition drawn;
    drawn.setLeftTop({20, 20});
    drawn.setRightTop({120, 20});
    drawn.setLeftBottom({20, 140});
    drawn.setRightBottom({120, 140});
    drawn.setLeftEye({50, 60});
    drawn.setRightEye({90, 60});
    drawn.setMouth({70, 110});
    CorvexObjectPtr drawnPerson, drawnFace;
    ASSERT_EQ(m_helper->registerManualFaceObjectWithName(QStringLiteral("Drawn"), file("messi.jpg"), &drawn,
                                                         &drawnPerson, &drawnFace),
              0u);
    ASSERT_TRUE(infoOf(drawnFace)->isManual());

    // The picture changes a little: the face moves, keeps its record and person.
    ASSERT_TRUE(writeFacePhoto(libraryFile(QStringLiteral("messi.jpg")), QStringLiteral("messi-shifted")));
    ASSERT_EQ(senseAgain("messi.jpg"), 0u);
    CorvexObjectList now = facesOf(file("messi.jpg"));
    ASSERT_EQ(now.size(), 2u);
    EXPECT_TRUE(std::find(now.begin(), now.end(), face) != now.end());
    EXPECT_TRUE(std::find(now.begin(), now.end(), drawnFace) != now.end());
    EXPECT_EQ(personOf(face), person);
    const auto after = infoOf(face)->facePosition();
    EXPECT_NEAR(after->leftTop().x() - before->leftTop().x(), 14, 6);
    EXPECT_NEAR(after->leftTop().y() - before->leftTop().y(), 8, 6);
    EXPECT_EQ(state("messi.jpg"), 40);

    // The face disappears from the picture: a named person's face stays...
    ASSERT_TRUE(writeFacePhoto(libraryFile(QStringLiteral("messi.jpg")), QStringLiteral("leuven")));
    ASSERT_EQ(m_helper->setPersonName(person, QStringLiteral("Lionel")), 0u);
    ASSERT_EQ(senseAgain("messi.jpg"), 0u);
    EXPECT_EQ(facesOf(file("messi.jpg")).size(), 2u);

    // ...an unnamed person's face goes with its thumbnail and feature, and the person
    // left without faces is hidden; the drawn face stays.
    QString thumbnail;
    infoOf(face, &thumbnail);
    ASSERT_TRUE(QFileInfo::exists(thumbnail));
    const qint64 external = CorvexFaceObjectExtension::externalPersonIdOf(*as<CorvexFaceObject>(face));
    ASSERT_EQ(m_helper->setPersonName(person, QString()), 0u);
    ASSERT_EQ(senseAgain("messi.jpg"), 0u);
    now = facesOf(file("messi.jpg"));
    ASSERT_EQ(now.size(), 1u);
    EXPECT_EQ(now.front(), drawnFace);
    EXPECT_FALSE(QFileInfo::exists(thumbnail));
    const auto features = MNLHelper::getFeatureIdList(external);
    EXPECT_TRUE(!features || features->isEmpty());
    EXPECT_EQ(intOf(as<CorvexPersonObject>(person)->personState()), -2);
    const CorvexObjectList left = persons();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left.front(), drawnPerson);
}

// A library photo replaced by another copy (a new modification time, as an editor's save
// gives) keeps its record at the next start: its rating stays, it is sensed again and its
// faces come back to their persons, the named one's by name; nothing goes to a new person.
TEST_F(FaceSensing, APhotoRewrittenOnDiskKeepsItsRecordAndItsFacesPersons)
{
    photo("messi.jpg", "messi");
    photo("mm10.jpg", "megamind10");
    registerAndSense();
    const CorvexObjectList messiFaces = facesOf(file("messi.jpg"));
    CorvexObjectList movieFaces = facesOf(file("mm10.jpg"));
    ASSERT_EQ(messiFaces.size(), 1u);
    ASSERT_EQ(movieFaces.size(), 2u);
    const CorvexObjectPtr lionel = personOf(messiFaces.front());
    ASSERT_TRUE(lionel);
    ASSERT_EQ(m_helper->setPersonName(lionel, QStringLiteral("Lionel")), 0u);
    ASSERT_EQ(m_helper->setRating({file("messi.jpg")}, QVariant::fromValue(qint64(4))), 0u);
    QMap<qint64, qint64> personOfFace; // face id -> person id, both photos
    for (const CorvexObjectList& list : {messiFaces, movieFaces})
        for (const CorvexObjectPtr& f : list)
            personOfFace.insert(idOf(f), idOf(personOf(f)));
    const qint64 messiId = idOf(file("messi.jpg")), movieId = idOf(file("mm10.jpg"));
    const std::size_t personCount = persons().size();

    // Both photos saved again elsewhere and moved over the old ones, a minute later.
    for (const char* name : {"messi.jpg", "mm10.jpg"}) {
        const QString path = libraryFile(QString::fromLatin1(name));
        const QString copy = m_dir.filePath(QStringLiteral("copy.jpg"));
        QFile::remove(copy);
        ASSERT_TRUE(QFile::copy(path, copy));
        QFile f(copy);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTimeUtc().addSecs(60), QFileDevice::FileModificationTime));
        f.close();
        ASSERT_TRUE(QFile::remove(path));
        ASSERT_TRUE(QFile::rename(copy, path));
    }
    reopen();
    registerAndSense();

    EXPECT_EQ(idOf(file("messi.jpg")), messiId);
    EXPECT_EQ(idOf(file("mm10.jpg")), movieId);
    EXPECT_EQ(intOf(as<CorvexFileObject>(file("messi.jpg"))->rating()), 4);
    EXPECT_EQ(state("messi.jpg"), 40);
    QMap<qint64, qint64> after;
    for (const char* name : {"messi.jpg", "mm10.jpg"})
        for (const CorvexObjectPtr& f : facesOf(file(name)))
            after.insert(idOf(f), idOf(personOf(f)));
    EXPECT_EQ(after, personOfFace);
    const auto named = as<CorvexPersonObject>(personOf(firstFace("messi.jpg")));
    ASSERT_TRUE(named);
    EXPECT_EQ(named->personName().toString(), QStringLiteral("Lionel"));
    EXPECT_EQ(persons().size(), personCount);
    // The next start finds the records as the files are now: nothing to examine again.
    reopen();
    m_helper->baseInfoRegister();
    EXPECT_EQ(state("messi.jpg"), 40);
    EXPECT_EQ(idOf(file("mm10.jpg")), movieId);
}

TEST_F(FaceSensing, ImagesAreSensedInBatchesOfTen)
{
    const QImage plain = QImage(64, 48, QImage::Format_RGB32);
    for (int i = 0; i < 25; ++i) {
        QImage img = plain;
        img.fill(QColor(i * 10, 100, 200 - i * 5));
        ASSERT_TRUE(img.save(libraryFile(QStringLiteral("p%1.jpg").arg(i, 2, 10, QLatin1Char('0'))), "JPG"));
    }
    NotificationLog log;
    registerAndSense();
    EXPECT_EQ(log.states("sensing"), (QStringList{QStringLiteral("sensing info update start"),
                                                  QStringLiteral("sensing info update update"),
                                                  QStringLiteral("sensing info update update"),
                                                  QStringLiteral("sensing info update update"),
                                                  QStringLiteral("sensing info update complete")}));
    std::vector<std::size_t> sizes;
    const QStringList entries = log.entries();
    const auto sets = log.changeSets();
    for (qsizetype i = 0; i < entries.size(); ++i) {
        if (entries[i] == QLatin1String("sensing|sensing info update update"))
            sizes.push_back(sets[std::size_t(i)]->updateFiles().size());
    }
    EXPECT_EQ(sizes, (std::vector<std::size_t>{10, 10, 5}));
}

TEST_F(FaceSensing, WithFaceDetectionOffOnlyTheLayoutSensingIsStoredAndFacesComeWhenItIsOn)
{
    photo("messi.jpg", "messi");
    // The layout's blob as the catalog stores it.
    auto storedBlob = [&]() -> std::optional<tqv::SensingBlob> {
        const CorvexObjectList one{file("messi.jpg")};
        m_helper->loadDetailInfoObjects(&one, kCorvexFileObjectType);
        const auto image = as<CorvexImageObjectInfo>(as<CorvexFileObject>(one.front())->fileDetailInfoObject());
        const QByteArray bytes = image ? image->sensingData().toByteArray() : QByteArray();
        m_helper->releaseDetailInfoObjects(&one, kCorvexFileObjectType);
        return tqv::SensingBlob::decode(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size()));
    };
    setPreferences(true);
    uint64_t before = facenet::FaceDetectorNet::passes();
    registerAndSense();
    EXPECT_EQ(facenet::FaceDetectorNet::passes() - before, 0u) << "the face detector ran with faces off";
    EXPECT_EQ(state("messi.jpg"), 30);
    EXPECT_TRUE(facesOf(file("messi.jpg")).empty());
    std::optional<tqv::SensingBlob> blob = storedBlob();
    ASSERT_TRUE(blob) << "no layout data stored";
    EXPECT_FALSE(blob->flags & tqv::SensingBlob::kFlagFacesSought);
    EXPECT_TRUE(blob->faces.empty());

    // On again: the picture is sensed again, with its faces and a layout blob that has them.
    setFacePreferences();
    before = facenet::FaceDetectorNet::passes();
    registerAndSense();
    EXPECT_GT(facenet::FaceDetectorNet::passes() - before, 0u);
    EXPECT_EQ(state("messi.jpg"), 40);
    EXPECT_EQ(facesOf(file("messi.jpg")).size(), 1u);
    blob = storedBlob();
    ASSERT_TRUE(blob);
    EXPECT_TRUE(blob->flags & tqv::SensingBlob::kFlagFacesSought);
    EXPECT_EQ(blob->faces.size(), 1u);
}

TEST_F(FaceSensing, AFailingFaceDictionaryStopsTheSensingAndLeavesNothingHalfMade)
{
    photo("messi.jpg", "messi");
    // The dictionary opens, but can no longer be written: no file may grow by a dictionary
    // record's size any more (the catalog's few pages and a thumbnail still fit).
    ASSERT_TRUE(m_helper->mnlHelper());
    std::optional<FileSizeCap> cap;
    cap.emplace(largestFileIn(data()) + (256 << 10));
    NotificationLog log;
    registerAndSense();
    EXPECT_TRUE(log.states("sensing").contains(QStringLiteral("sensing info update stop")));
    EXPECT_FALSE(m_helper->lastSensingError().isEmpty());
    EXPECT_FALSE(m_helper->backgroundProcessComplete());
    // Not retried at the next tick.
    EXPECT_EQ(m_helper->backgroundProcStartDelayTime(), CORVEXHelper::kFaceDictionaryRetryTicks);
    OptionalCorvexObjectList all;
    CorvexUtilWrapper::getObjects(&all, kCorvexFaceObjectType);
    EXPECT_FALSE(all && !all->empty()) << "a face was left behind";
    EXPECT_TRUE(persons().empty());
    EXPECT_TRUE(QDir(thumbnails()).entryList(QDir::Files).isEmpty());
    EXPECT_EQ(state("messi.jpg"), 20); // its faces were not made: it is sensed again

    // Once the dictionary works again the next pass makes the face.
    cap.reset();
    m_helper->terminateMNL();
    m_helper->initializeMNLWithPath(QDir(data()).filePath(QStringLiteral("MNL")));
    registerAndSense();
    EXPECT_EQ(state("messi.jpg"), 40);
    EXPECT_EQ(facesOf(file("messi.jpg")).size(), 1u);
    EXPECT_TRUE(m_helper->lastSensingError().isEmpty());
}

TEST_F(FaceSensing, AFaceMatchingADictionaryPersonNoCatalogPersonOwnsIsKept)
{
    photo("messi-a.jpg", "messi");
    registerAndSense();
    const CorvexObjectPtr first = firstFace("messi-a.jpg");
    const auto owner = as<CorvexPersonObject>(personOf(first));
    ASSERT_TRUE(owner);
    const qint64 stale = intOf(owner->libraryIds().toList().front());
    // The catalog forgets the dictionary person (as older catalogs did), the dictionary not.
    CorvexPersonObjectExtension::setLibraryIdsEx(*owner, QVariant(), nullptr);
    ASSERT_EQ(CorvexUtilWrapper::updateObjects({owner}, kCorvexPersonObjectType, nullptr), 0u);

    photo("messi-b.jpg", "messi");
    registerAndSense();
    const CorvexObjectList faces = facesOf(file("messi-b.jpg"));
    ASSERT_EQ(faces.size(), 1u);
    const auto adopter = as<CorvexPersonObject>(personOf(faces.front()));
    ASSERT_TRUE(adopter);
    EXPECT_NE(adopter, owner);
    EXPECT_EQ(adopter->libraryIds().toList(), QVariantList{QVariant::fromValue(stale)});
    EXPECT_EQ(m_helper->getPrimaryFaceObject(adopter), faces.front());
}

TEST_F(FaceSensing, APictureDeclaringTooManyPixelsIsNotOpened)
{
    QByteArray jpeg = jpegWithExif(32, 32, {});
    // The frame header declares 20000 x 20000 pixels.
    const qsizetype sof = jpeg.indexOf("\xFF\xC0");
    ASSERT_GT(sof, 0);
    jpeg[sof + 5] = char(20000 >> 8);
    jpeg[sof + 6] = char(20000 & 0xFF);
    jpeg[sof + 7] = char(20000 >> 8);
    jpeg[sof + 8] = char(20000 & 0xFF);
    ASSERT_TRUE(testsupport::writeFile(libraryFile(QStringLiteral("bomb.jpg")), jpeg));
    registerAndSense();
    EXPECT_EQ(state("bomb.jpg"), 40);
    EXPECT_TRUE(facesOf(file("bomb.jpg")).empty());
}

TEST_F(FaceSensing, FeaturesAreBuiltAgainWhenTheFaceModelOrTheDictionaryChanges)
{
    photo("messi-a.jpg", "messi");
    photo("messi-b.jpg", "messi");
    photo("mm10.jpg", "megamind10");
    registerAndSense();
    const CorvexObjectPtr messi = personOf(firstFace("messi-a.jpg"));
    const QString folder = QDir(data()).filePath(QStringLiteral("MNL"));
    auto reopenDictionary = [&] {
        m_helper->terminateMNL();
        m_helper->initializeMNLWithPath(folder);
        ASSERT_TRUE(m_helper->mnlHelper());
    };
    auto featuresRegistered = [&] {
        OptionalCorvexObjectList faces;
        CorvexUtilWrapper::getObjects(&faces, kCorvexFaceObjectType);
        ASSERT_TRUE(faces);
        for (const CorvexObjectPtr& f : *faces) {
            const auto face = as<CorvexFaceObject>(f);
            const auto person = as<CorvexPersonObject>(personOf(f));
            const auto stored = MNLHelper::getFeatureIdList(CorvexFaceObjectExtension::externalPersonIdOf(*face));
            ASSERT_TRUE(stored) << idOf(f);
            EXPECT_TRUE(stored->contains(CorvexFaceObjectExtension::featureIdOf(*face))) << idOf(f);
            EXPECT_TRUE(person->libraryIds().toList().contains(
                QVariant::fromValue(CorvexFaceObjectExtension::externalPersonIdOf(*face))));
        }
    };

    // Another face model made the stored features.
    const QString info = QDir(folder).filePath(QString::fromLatin1(MNLHelper::kInfoName));
    platform::PropertyList::writeFile(info, QVariantMap{{QStringLiteral("ModelVersion"),
                                                        qlonglong(MNLHelper::currentModelVersion() + 1)}});
    reopenDictionary();
    ASSERT_EQ(MNLHelper::featureRebuildNeeded(), MNLHelper::FeatureRebuild::ModelVersionChanged);
    ASSERT_EQ(m_helper->rebuildFaceFeaturesIfNeeded(), 0u);
    EXPECT_EQ(MNLHelper::featureRebuildNeeded(), MNLHelper::FeatureRebuild::None);
    featuresRegistered();
    // The rebuilt dictionary still recognises the person in a new picture.
    photo("messi-c.jpg", "messi");
    registerAndSense();
    const CorvexObjectList later = facesOf(file("messi-c.jpg"));
    ASSERT_EQ(later.size(), 1u);
    EXPECT_EQ(personOf(later.front()), messi);

    // The store is damaged and set aside: the stored feature bytes are registered again.
    m_helper->terminateMNL();
    ASSERT_TRUE(testsupport::writeFile(QDir(folder).filePath(QStringLiteral("MNL.dat")), QByteArray(64, '\x7f')));
    reopenDictionary();
    ASSERT_EQ(MNLHelper::featureRebuildNeeded(), MNLHelper::FeatureRebuild::DictionaryReplaced);
    ASSERT_EQ(m_helper->rebuildFaceFeaturesIfNeeded(), 0u);
    featuresRegistered();
    EXPECT_EQ(MNLHelper::featureRebuildNeeded(), MNLHelper::FeatureRebuild::None);
}

// A catalog made before the face model changed (catalog-face-model-4: made by catalogctl of a
// build with face model 4, four people of the test data and two group photos, named, merged
// and one face ignored by hand) opens with its persons, names and faces as they were; every
// face's stored feature is the one the model in use makes of it, and new photos of two named
// people go to them.
TEST_F(FaceSensing, ACatalogOfTheFormerFaceModelKeepsItsPersonsNamesAndFaces)
{
    const QString fixture = QStringLiteral(LUMENO_FACE_MODEL_4_CATALOG);
    const QStringList photos{"img26.jpg", "img27.jpg", "img28.jpg", "img3.jpg", "img12.jpg", "img53.jpg",
                             "img16.jpg", "img17.jpg", "img18.jpg", "img19.jpg"};
    auto copy = [](const QString& from, const QString& to) {
        QFile::remove(to);
        return QFile::copy(from, to) && QFile::setPermissions(to, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    };
    bool copied = false;
    // The catalog's library and face thumbnails were somewhere else when it was made.
    const QByteArray moved = QStringLiteral("UPDATE files SET folderPath = replace(folderPath, '/LIBRARY', '%1'); "
                                            "UPDATE face_info SET faceThumbnailFilePath = "
                                            "replace(faceThumbnailFilePath, '/DATA/Fthumb', '%2');")
                                 .arg(library(), thumbnails())
                                 .toUtf8();
    reopen(moved.constData(), [&] {
        copied = QDir().mkpath(QDir(data()).filePath(QStringLiteral("MNL")))
                 && copy(fixture + QStringLiteral("/Database/imgdata"), QDir(data()).filePath(QStringLiteral("imgdata")));
        for (const char* name : {"MNL.dat", "MNLInfo.plist"})
            copied = copied && copy(fixture + QStringLiteral("/MNL/") + QLatin1String(name),
                                    QDir(data()).filePath(QStringLiteral("MNL/") + QLatin1String(name)));
        for (const QString& thumb : QDir(fixture + QStringLiteral("/Fthumb")).entryList(QDir::Files))
            copied = copied && copy(fixture + QStringLiteral("/Fthumb/") + thumb, QDir(thumbnails()).filePath(thumb));
        for (const QString& name : photos)
            copied = copied && copy(QStringLiteral(LUMENO_REAL_PEOPLE "/") + name, libraryFile(name));
        for (const char* name : {"couple.jpg", "selfie.jpg"})
            copied = copied && copy(QStringLiteral(LUMENO_STRANGERS "/") + QLatin1String(name), libraryFile(QLatin1String(name)));
        // The photos as they were when the catalog took them in: a file changed since is
        // registered and sensed anew.
        sqlite3* db = nullptr;
        // The copy is read, not the test data (a reader of a catalog in write-ahead mode leaves
        // files beside it).
        copied = copied && sqlite3_open_v2(QFile::encodeName(QDir(data()).filePath(QStringLiteral("imgdata"))).constData(),
                                           &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK;
        sqlite3_stmt* rows = nullptr;
        copied = copied && sqlite3_prepare_v2(db, "SELECT fileName, updateDateTime FROM files", -1, &rows, nullptr) == SQLITE_OK;
        while (copied && sqlite3_step(rows) == SQLITE_ROW) {
            QFile photo(libraryFile(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(rows, 0)))));
            copied = photo.open(QIODevice::ReadWrite)
                     && photo.setFileTime(QDateTime::fromMSecsSinceEpoch(sqlite3_column_int64(rows, 1)),
                                          QFileDevice::FileModificationTime);
        }
        sqlite3_finalize(rows);
        sqlite3_close(db);
    });
    ASSERT_TRUE(copied) << "the catalog of face model 4 and its photos";
    ASSERT_TRUE(m_helper->mnlHelper());

    // Each person by its name (or number) and state, with the photos its faces are in.
    auto snapshot = [&] {
        QMap<QString, QStringList> persons;
        QStringList all = photos;
        all << QStringLiteral("couple.jpg") << QStringLiteral("selfie.jpg");
        for (const QString& name : all)
            for (const CorvexObjectPtr& face : facesOf(file(name.toLatin1().constData()))) {
                const auto person = as<CorvexPersonObject>(personOf(face));
                const QString who = person ? QStringLiteral("%1 %2 (%3)")
                                                 .arg(idOf(person))
                                                 .arg(person->personName().toString())
                                                 .arg(intOf(person->personState()))
                                           : QStringLiteral("none");
                persons[who].append(name);
            }
        for (QStringList& files : persons)
            files.sort();
        return persons;
    };
    const QMap<QString, QStringList> before = snapshot();
    const QStringList named = before.keys().filter(QRegularExpression(QStringLiteral(" (Ann|Bea|Dan|Fay) ")));
    ASSERT_EQ(named.size(), 4) << QStringList(before.keys()).join(QStringLiteral("; ")).toStdString();
    EXPECT_EQ(before.value(named.filter(QStringLiteral("Dan")).value(0)),
              (QStringList{"img12.jpg", "img3.jpg", "img53.jpg"}))
        << "the merged person";

    // As the catalog opens: the folder scan, then the features' rebuild.
    ASSERT_EQ(MNLHelper::featureRebuildNeeded(), MNLHelper::FeatureRebuild::ModelVersionChanged);
    m_helper->baseInfoRegister();
    ASSERT_EQ(m_helper->rebuildFaceFeaturesIfNeeded(), 0u);
    EXPECT_EQ(MNLHelper::featureRebuildNeeded(), MNLHelper::FeatureRebuild::None);
    EXPECT_EQ(snapshot(), before);

    // Every sensed face's feature is the model's in use: the same as one made of it now.
    int checked = 0;
    for (const QString& name : photos) {
        const QImage picture(libraryFile(name));
        for (const CorvexObjectPtr& face : facesOf(file(name.toLatin1().constData()))) {
            const auto info = infoOf(face);
            ASSERT_TRUE(info) << name.toStdString();
            QByteArray now;
            ASSERT_EQ(MNLHelper::featureWithImage(&picture, info->facePosition().get(), &now), 0u) << name.toStdString();
            int32_t similarity = 0;
            ASSERT_EQ(MNLHelper::featureSimilarity(info->feature(), now, &similarity), 0u) << name.toStdString();
            EXPECT_GE(similarity, 95) << name.toStdString() << ": a feature of the former model was kept";
            ++checked;
        }
    }
    EXPECT_EQ(checked, int(photos.size()));

    // New photos of Bea and Dan go to them.
    for (const char* name : {"img42.jpg", "img54.jpg"})
        ASSERT_TRUE(copy(QStringLiteral(LUMENO_REAL_PEOPLE "/") + QLatin1String(name), libraryFile(QLatin1String(name))));
    registerAndSense();
    for (const auto& [name, who] : {std::pair{"img42.jpg", "Bea"}, std::pair{"img54.jpg", "Dan"}}) {
        const CorvexObjectList found = facesOf(file(name));
        ASSERT_EQ(found.size(), 1u) << name;
        const auto person = as<CorvexPersonObject>(personOf(found.front()));
        ASSERT_TRUE(person) << name;
        EXPECT_EQ(person->personName().toString(), QLatin1String(who)) << name;
    }
}

TEST_F(FaceSensing, AFaceThatCannotBeRemovedKeepsThePictureUnsensed)
{
    photo("messi.jpg", "messi");
    registerAndSense();
    ASSERT_EQ(facesOf(file("messi.jpg")).size(), 1u);
    // The database refuses to remove face records, and the face leaves the picture.
    reopen("CREATE TRIGGER refuse_face_removal BEFORE DELETE ON faces BEGIN SELECT RAISE(ABORT, 'refused'); END;");
    m_helper->baseInfoRegister();
    ASSERT_TRUE(file("messi.jpg"));
    ASSERT_EQ(facesOf(file("messi.jpg")).size(), 1u);
    photo("messi.jpg", "leuven");
    EXPECT_NE(senseAgain("messi.jpg"), 0u);
    EXPECT_NE(state("messi.jpg"), 40) << "a picture whose lost face stayed was called sensed";
}

// The catalog refuses the last write of a picture's sensing, its state, as a disk that fills
// up does: the picture's faces, persons, thumbnails and dictionary features all go back
// with it, the pass ends with the reason, and the next pass makes them.
TEST_F(FaceSensing, APictureTheCatalogCannotStoreLeavesNoFaceBehind)
{
    photo("mm10.jpg", "megamind10");
    reopen("CREATE TRIGGER full BEFORE UPDATE OF fileState ON files WHEN NEW.fileState = 40 "
           "BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END;");
    NotificationLog log;
    registerAndSense();
    auto nothingMade = [&] {
        EXPECT_EQ(state("mm10.jpg"), 20);
        OptionalCorvexObjectList all;
        CorvexUtilWrapper::getObjects(&all, kCorvexFaceObjectType);
        EXPECT_FALSE(all && !all->empty()) << "a face was left behind";
        EXPECT_TRUE(persons().empty());
        EXPECT_TRUE(QDir(thumbnails()).entryList(QDir::Files).isEmpty());
        int32_t features = -1;
        // The dictionary is there once the catalog hands out its helper.
        ASSERT_TRUE(m_helper->mnlHelper());
        EXPECT_EQ(MNLHelper::allFeatureCount(&features), 0u);
        EXPECT_EQ(features, 0);
    };
    nothingMade();
    EXPECT_TRUE(m_helper->lastRegistrationError().contains(QLatin1String("could not be stored")))
        << m_helper->lastRegistrationError().toStdString();
    EXPECT_TRUE(log.states("sensing").contains(QStringLiteral("sensing info update stop")));
    EXPECT_FALSE(m_helper->backgroundProcessComplete());
    reopen();
    nothingMade();

    reopen("DROP TRIGGER full;");
    registerAndSense();
    EXPECT_EQ(state("mm10.jpg"), 40);
    EXPECT_EQ(facesOf(file("mm10.jpg")).size(), 2u);
    EXPECT_EQ(persons().size(), 2u);
    EXPECT_TRUE(m_helper->lastRegistrationError().isEmpty());
}

// What a program killed in the middle of sensing could leave (a face in no file with its
// information, thumbnail and dictionary feature, its unnamed person, a thumbnail of no face)
// goes when the catalog opens; sensed faces, named persons and their thumbnails stay.
TEST_F(FaceSensing, LeftoversOfAnInterruptedSensingGoWhenTheCatalogOpens)
{
    photo("messi.jpg", "messi");
    registerAndSense();
    const CorvexObjectList kept = facesOf(file("messi.jpg"));
    ASSERT_EQ(kept.size(), 1u);
    const qint64 keptPerson = idOf(personOf(kept.front()));

    const QByteArray feature = infoOf(kept.front())->feature();
    const CorvexObjectPtr strayPerson = m_helper->createPersonObject(nullptr);
    const CorvexObjectPtr strayFace = m_helper->createFaceObject(nullptr);
    ASSERT_EQ(CorvexUtilWrapper::addObjects({strayFace}, kCorvexFaceObjectType, nullptr), 0u);
    ASSERT_EQ(CorvexUtilWrapper::addObjects({strayPerson}, kCorvexPersonObjectType, nullptr), 0u);
    ASSERT_EQ(m_helper->registerFeature(strayPerson, strayFace, feature, nullptr), 0u);
    ASSERT_EQ(CorvexUtilWrapper::updateObjects({strayFace}, kCorvexFaceObjectType, nullptr), 0u);
    ASSERT_EQ(CorvexUtilWrapper::updateObjects({strayPerson}, kCorvexPersonObjectType, nullptr), 0u);
    const qint64 strayExternal = CorvexFaceObjectExtension::externalPersonIdOf(*as<CorvexFaceObject>(strayFace));
    ASSERT_TRUE(MNLHelper::getFeatureIdList(strayExternal));
    const CorvexObjectPtr info = m_helper->createFaceObjectInfo(as<CorvexFaceObject>(strayFace).get(), nullptr);
    ASSERT_EQ(CorvexUtilWrapper::addObjects({info}, kCorvexFaceInfoObjectType, nullptr), 0u);
    const QString strayThumbnail = QStringLiteral("%1/%2.jpcache").arg(thumbnails()).arg(idOf(strayFace));
    const QString orphanThumbnail = thumbnails() + QStringLiteral("/99999.jpcache");
    ASSERT_TRUE(testsupport::writeFile(strayThumbnail, "a thumbnail whose path was never stored"));
    ASSERT_TRUE(testsupport::writeFile(orphanThumbnail, "a thumbnail of a face never stored"));
    const CorvexObjectPtr named = m_helper->createPersonObject(nullptr);
    ASSERT_EQ(CorvexUtilWrapper::addObjects({named}, kCorvexPersonObjectType, nullptr), 0u);
    ASSERT_EQ(m_helper->setPersonName(named, QStringLiteral("Ann")), 0u);
    const qint64 namedId = idOf(named), strayPersonId = idOf(strayPerson);

    reopen();
    OptionalCorvexObjectList faces;
    CorvexUtilWrapper::getObjects(&faces, kCorvexFaceObjectType);
    ASSERT_TRUE(faces);
    ASSERT_EQ(faces->size(), 1u);
    EXPECT_EQ(idOf(faces->front()), idOf(kept.front()));
    QSet<qint64> personIds;
    for (const CorvexObjectPtr& p : persons())
        personIds.insert(idOf(p));
    EXPECT_EQ(personIds, (QSet<qint64>{keptPerson, namedId}));
    EXPECT_FALSE(personIds.contains(strayPersonId));
    EXPECT_FALSE(QFileInfo::exists(strayThumbnail));
    EXPECT_FALSE(QFileInfo::exists(orphanThumbnail));
    QString keptThumbnail;
    ASSERT_TRUE(infoOf(firstFace("messi.jpg"), &keptThumbnail));
    EXPECT_TRUE(QFileInfo::exists(keptThumbnail));
    const auto left = MNLHelper::getFeatureIdList(strayExternal);
    EXPECT_TRUE(!left || left->isEmpty()) << "the stray face's feature stayed in the dictionary";
}

// Registration as a user's: real pictures, the shipped precision. The woman and the man of
// Megamind.avi each in two separate shots, two real men in photos of their own; the faces
// are found by where hand-labelled boxes put them (bench/faceid/identity-set.txt). Each
// one's shots come together.
TEST_F(FaceSensing, OnePersonsShotsComeTogetherAndDifferentPeopleStayApart)
{
    const QString html = QFileInfo(sampleFolder() + QStringLiteral("/../../opencv4/html")).canonicalFilePath();
    const struct {
        const char* name;
        const char* source; // a frame of the movie, or a photo of opencv-doc's
        QPointF centre;     // of the labelled face box
        double side;
        const char* person;
    } pictures[] = {
        {"mm18.jpg", "megamind18", {354, 285}, 165, "woman"},
        {"mm168.jpg", "megamind168", {282, 238}, 207, "woman"},
        {"mm108.jpg", "megamind108", {463, 215}, 180, "man"},
        {"mm216.jpg", "megamind216", {387, 233}, 359, "man"},
        {"smiling.jpg", "227943776_1.jpg", {201, 186}, 181, "smiling"},
        {"bearded.jpg", "230501201_1.jpg", {301, 398}, 372, "bearded"},
    };
    for (const auto& p : pictures) {
        if (QString::fromLatin1(p.source).endsWith(QLatin1String(".jpg")))
            ASSERT_TRUE(QFile::copy(html + QLatin1Char('/') + QLatin1String(p.source), libraryFile(QLatin1String(p.name))))
                << p.source;
        else
            photo(p.name, p.source);
    }
    registerAndSense();

    QMap<QString, CorvexObjectPtr> personOfLabel;
    QSet<const CorvexObject*> labelled;
    for (const auto& p : pictures) {
        CorvexObjectPtr face;
        double nearest = p.side / 2;
        for (const CorvexObjectPtr& f : facesOf(file(p.name))) {
            const auto position = infoOf(f)->facePosition();
            const QPointF centre = (position->leftTop() + position->rightTop() + position->leftBottom() + position->rightBottom()) / 4;
            const double d = std::hypot(centre.x() - p.centre.x(), centre.y() - p.centre.y());
            if (d < nearest)
                nearest = d, face = f;
        }
        ASSERT_TRUE(face) << p.name << ": the labelled face was not found";
        labelled.insert(face.get());
        const CorvexObjectPtr person = personOf(face);
        ASSERT_TRUE(person) << p.name;
        const QString who = QString::fromLatin1(p.person);
        if (personOfLabel.contains(who))
            EXPECT_EQ(person, personOfLabel[who]) << p.name << ": not put with the " << p.person << "'s other shot";
        else
            personOfLabel[who] = person;
    }
    // Four people, four persons; nobody else sensed in these pictures (the people behind
    // the woman) joins any of them.
    const QList<CorvexObjectPtr> found = personOfLabel.values();
    EXPECT_EQ(QSet<CorvexObjectPtr>(found.begin(), found.end()).size(), 4);
    for (const auto& p : pictures)
        for (const CorvexObjectPtr& f : facesOf(file(p.name)))
            EXPECT_TRUE(labelled.contains(f.get()) || !found.contains(personOf(f)))
                << p.name << ": another face joined a labelled person";
}

// The labelled photos of real people that the grouping's calibration never saw (six
// people, two to eight photos each, years, light and cameras apart), registered at the
// shipped settings: of the pairs put into one person at least 0.97 are one person, and at
// least 0.9 of one person's pairs are put together.
TEST_F(FaceSensing, RealPeoplesPhotosAreGroupedAtTheShippedSettings)
{
    const QString folder = QStringLiteral(LUMENO_REAL_PEOPLE);
    QFile list(folder + QStringLiteral("/identities.tsv"));
    ASSERT_TRUE(list.open(QIODevice::ReadOnly));
    QMap<QString, QString> personOfPhoto;
    for (const QByteArray& line : list.readAll().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() < 2 || line.startsWith('#'))
            continue;
        const QString name = QString::fromLatin1(fields[0]);
        personOfPhoto[name] = QString::fromLatin1(fields[1]);
        ASSERT_TRUE(QFile::copy(folder + QLatin1Char('/') + name, libraryFile(name))) << name.toStdString();
    }
    ASSERT_GE(personOfPhoto.size(), 20);
    registerAndSense();

    // Each photo's labelled face is its largest.
    QList<std::pair<QString, CorvexObjectPtr>> labelled;
    for (auto it = personOfPhoto.cbegin(); it != personOfPhoto.cend(); ++it) {
        CorvexObjectPtr largest;
        double widest = 0;
        for (const CorvexObjectPtr& f : facesOf(file(it.key().toLatin1().constData()))) {
            const auto p = infoOf(f)->facePosition();
            const double side = std::hypot(p->rightTop().x() - p->leftTop().x(), p->rightTop().y() - p->leftTop().y());
            if (side > widest)
                widest = side, largest = personOf(f);
        }
        ASSERT_TRUE(largest) << it.key().toStdString() << ": no face found";
        labelled.append({it.value(), largest});
    }
    int together = 0, right = 0, samePairs = 0;
    for (qsizetype i = 0; i < labelled.size(); ++i)
        for (qsizetype j = i + 1; j < labelled.size(); ++j) {
            const bool same = labelled[i].first == labelled[j].first, joined = labelled[i].second == labelled[j].second;
            together += joined;
            samePairs += same;
            right += same && joined;
        }
    ASSERT_GT(samePairs, 0);
    EXPECT_GE(together ? double(right) / together : 1.0, 0.97) << right << " of " << together << " pairs put together";
    EXPECT_GE(double(right) / samePairs, 0.9) << right << " of " << samePairs << " pairs of one person put together";
}

// One person's photos sensed in two passes (the catalog tests' copies of person B): two
// photos far apart (0.57, no match) come first and start a person each, a third near both
// comes in a later pass and joins one of them; another person's photo comes in the first.
class SplitByArrival : public FaceSensing {
protected:
    // The person of a photo's one face, -1 for none.
    qint64 personOfPhoto(const char* name)
    {
        const CorvexObjectList found = facesOf(file(name));
        return found.size() == 1 && personOf(found.front()) ? idOf(personOf(found.front())) : -1;
    }
    bool copy(const char* name)
    {
        return QFile::copy(QStringLiteral(LUMENO_REAL_PEOPLE "/") + QLatin1String(name), libraryFile(QLatin1String(name)));
    }
    // The first pass; the persons of the two far photos, apart.
    void senseFirstPass(qint64* first, qint64* second)
    {
        ASSERT_TRUE(copy("img28.jpg") && copy("img46.jpg") && copy("img3.jpg"));
        registerAndSense();
        *first = personOfPhoto("img28.jpg"), *second = personOfPhoto("img46.jpg");
        ASSERT_NE(*first, -1);
        ASSERT_NE(*second, -1);
        ASSERT_NE(*first, *second) << "the two photos far apart were one person already";
    }
    // The second pass; the person of the photo near both.
    void senseSecondPass(qint64* third)
    {
        ASSERT_TRUE(copy("img44.jpg"));
        registerAndSense();
        EXPECT_TRUE(m_helper->lastSensingError().isEmpty()) << m_helper->lastSensingError().toStdString();
        *third = personOfPhoto("img44.jpg");
        ASSERT_NE(*third, -1);
        EXPECT_NE(personOfPhoto("img3.jpg"), *third) << "another person's photo joined them";
    }
};

// After the pass the unnamed persons are compared by all their faces and the two become one.
TEST_F(SplitByArrival, IsOnePersonAfterThePass)
{
    qint64 first = -1, second = -1, third = -1;
    ASSERT_NO_FATAL_FAILURE(senseFirstPass(&first, &second));
    ASSERT_NO_FATAL_FAILURE(senseSecondPass(&third));
    EXPECT_EQ(personOfPhoto("img28.jpg"), third);
    EXPECT_EQ(personOfPhoto("img46.jpg"), third);
}

// A person the user named is never joined so: the faces near it that went to an unnamed
// person stay there.
TEST_F(SplitByArrival, ANamedPersonIsNotJoinedWithAnUnnamedOne)
{
    qint64 first = -1, second = -1, third = -1;
    ASSERT_NO_FATAL_FAILURE(senseFirstPass(&first, &second));
    ASSERT_EQ(m_helper->setPersonName(personOf(firstFace("img28.jpg")), QStringLiteral("Bea")), 0u);
    ASSERT_NO_FATAL_FAILURE(senseSecondPass(&third));
    EXPECT_EQ(personOfPhoto("img28.jpg"), first);
    EXPECT_EQ(personOfPhoto("img46.jpg"), third);
    EXPECT_NE(third, first) << "the named person took in an unnamed one";
}

// Group photos of strangers, registered with held-out people's photos: a couple, a selfie of
// seven, and two group photos made of portraits of four more people, two of whom look much
// alike (the nearest different people of the labelled set). No person holds faces of two
// people; the couple's woman is found again in the selfie (its man, turned and smaller
// there, may stay a person of his own: one person split is the lesser error).
TEST_F(FaceSensing, GroupPhotosOfStrangersPutNoTwoPeopleIntoOnePerson)
{
    const QString strangers = QStringLiteral(LUMENO_STRANGERS), people = QStringLiteral(LUMENO_REAL_PEOPLE);
    struct Label {
        QString file;
        QPointF centre;
        QString person;
    };
    QList<Label> labels;
    QFile list(strangers + QStringLiteral("/faces.tsv"));
    ASSERT_TRUE(list.open(QIODevice::ReadOnly));
    for (const QByteArray& line : list.readAll().split('\n')) {
        const QList<QByteArray> f = line.simplified().split(' ');
        if (f.size() >= 4 && !line.startsWith('#'))
            labels.append({QString::fromLatin1(f[0]), QPointF(f[1].toDouble(), f[2].toDouble()), QString::fromLatin1(f[3])});
    }
    for (const char* name : {"couple.jpg", "selfie.jpg"})
        ASSERT_TRUE(QFile::copy(strangers + QLatin1Char('/') + QLatin1String(name), libraryFile(QLatin1String(name)))) << name;
    // Two portraits side by side make a group photo; each face is the person of its half.
    const struct {
        const char* name;
        QString left, right;
        const char *leftPerson, *rightPerson;
    } made[] = {
        {"group-1.jpg", people + QStringLiteral("/img35.jpg"), people + QStringLiteral("/img16.jpg"), "H", "F"},
        {"group-2.jpg", strangers + QStringLiteral("/img30.jpg"), people + QStringLiteral("/img3.jpg"), "G", "D"},
    };
    for (const auto& m : made) {
        const QImage left(m.left), right(m.right);
        ASSERT_FALSE(left.isNull() || right.isNull()) << m.name;
        QImage both(left.width() + right.width(), std::max(left.height(), right.height()), QImage::Format_RGB32);
        both.fill(Qt::gray);
        QPainter painter(&both);
        painter.drawImage(0, 0, left);
        painter.drawImage(left.width(), 0, right);
        painter.end();
        ASSERT_TRUE(both.save(libraryFile(QLatin1String(m.name)), "JPEG", 90));
        labels.append({QLatin1String(m.name), QPointF(left.width() / 2.0, left.height() / 2.0), QLatin1String(m.leftPerson)});
        labels.append({QLatin1String(m.name), QPointF(left.width() + right.width() / 2.0, right.height() / 2.0),
                       QLatin1String(m.rightPerson)});
    }
    // The held-out people's own photos, so that the strangers meet persons of many faces too.
    for (const char* name : {"img34.jpg", "img36.jpg", "img17.jpg", "img59.jpg", "img12.jpg", "img53.jpg"})
        ASSERT_TRUE(QFile::copy(people + QLatin1Char('/') + QLatin1String(name), libraryFile(QLatin1String(name)))) << name;
    registerAndSense();

    // Who each face of the group photos is: the nearest label of its picture within the
    // face's side; a face nobody labelled is someone of its own.
    QMap<CorvexObjectPtr, QSet<QString>> peopleOfPerson;
    QMap<QString, QSet<CorvexObjectPtr>> personsOfLabel;
    int faces = 0;
    for (const char* name : {"couple.jpg", "selfie.jpg", "group-1.jpg", "group-2.jpg"}) {
        const CorvexObjectList found = facesOf(file(name));
        for (qsizetype k = 0; k < qsizetype(found.size()); ++k) {
            const auto p = infoOf(found[size_t(k)])->facePosition();
            const QPointF centre = (p->leftTop() + p->rightTop() + p->leftBottom() + p->rightBottom()) / 4;
            const double side = std::hypot(p->rightTop().x() - p->leftTop().x(), p->rightTop().y() - p->leftTop().y());
            QString who = QStringLiteral("%1#%2").arg(QLatin1String(name)).arg(k);
            double nearest = side;
            for (const Label& l : labels)
                if (l.file == QLatin1String(name)) {
                    const double d = std::hypot(centre.x() - l.centre.x(), centre.y() - l.centre.y());
                    if (d < nearest)
                        nearest = d, who = l.person;
                }
            const CorvexObjectPtr person = personOf(found[size_t(k)]);
            ASSERT_TRUE(person) << name;
            peopleOfPerson[person].insert(who);
            personsOfLabel[who].insert(person);
            ++faces;
        }
    }
    EXPECT_GE(faces, 9) << "faces of the group photos found";
    for (const char* who : {"H", "F", "G", "D"})
        EXPECT_TRUE(personsOfLabel.contains(QLatin1String(who))) << who << "'s face was not found";
    for (auto it = peopleOfPerson.cbegin(); it != peopleOfPerson.cend(); ++it)
        EXPECT_EQ(it.value().size(), 1) << "one person holds " << QStringList(it.value().values()).join(QStringLiteral(", ")).toStdString();
}

// The demo photos of the face networks' package are six real group photos of young women,
// nobody in two of them: reduced to the size a group photo gives faces (about 20 to 30
// pixels from eye to eye), every face is a face seen once, and no two of them may become one
// person, however alike small faces of different people look.
TEST_F(FaceSensing, FacesSeenOnceInDifferentGroupPhotosStayApart)
{
    const QString demo = QStringLiteral(LUMENO_FACEAPI_DEMO);
    for (int k = 1; k <= 6; ++k) {
        const QString name = QStringLiteral("sample%1.jpg").arg(k);
        const QImage photo(demo + QLatin1Char('/') + name);
        if (photo.isNull())
            GTEST_SKIP() << "the face networks' demo photos are not installed (" << demo.toStdString() << ")";
        ASSERT_TRUE(photo.scaledToWidth(720, Qt::SmoothTransformation).save(libraryFile(name), "JPEG", 85)) << k;
    }
    registerAndSense();
    int faces = 0;
    for (int k = 1; k <= 6; ++k)
        faces += int(facesOf(file(QStringLiteral("sample%1.jpg").arg(k).toLatin1().constData())).size());
    EXPECT_GE(faces, 18) << "faces of the group photos found";
    for (const CorvexObjectPtr& p : persons()) {
        OptionalCorvexObjectList own;
        ASSERT_EQ(m_helper->getFaceObjectsWithPerson(p, &own), 0u);
        EXPECT_LE(own ? own->size() : 0u, 1u) << "person " << idOf(p) << " holds faces of two photos";
    }
}

// The process's memory: resident now, and the most it held since the last reset (kB); false
// where the system does not tell.
bool residentKilobytes(qint64* now, qint64* peak)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return false;
    *now = *peak = -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        const QList<QByteArray> f = line.simplified().split(' ');
        if (f.size() >= 2 && f[0] == "VmRSS:")
            *now = f[1].toLongLong();
        if (f.size() >= 2 && f[0] == "VmHWM:")
            *peak = f[1].toLongLong();
    }
    return *now > 0 && *peak > 0;
}

bool resetPeakMemory()
{
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    return refs.open(QIODevice::WriteOnly) && refs.write("5") == 1;
}

// A 100-megapixel picture is sensed from a reduced decode, not whole (which takes 400 MB as
// RGBA, twice that with its canvas), and its face is stored in the picture's own pixels,
// where it is, with a thumbnail of it. A progressive one too: libjpeg would keep all its
// coefficients for any decode, 600 MB in 4:4:4.
TEST_F(FaceSensing, AHundredMegapixelPictureIsSensedReducedAndItsFaceStoredInItsOwnPixels)
{
    const QRect portraitAt(4000, 3000, 1600, 2400);
    const struct {
        const char* file;
        bool progressive;
    } cases[] = {{"large.jpg", false}, {"large-progressive.jpg", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const QString path = libraryFile(QString::fromLatin1(c.file));
        {
            QImage big(10000, 10000, QImage::Format_Grayscale8);
            big.fill(140);
            const QImage portrait = QImage(QStringLiteral(LUMENO_REAL_PEOPLE "/img26.jpg"))
                                        .scaled(portraitAt.size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)
                                        .convertToFormat(QImage::Format_Grayscale8);
            ASSERT_FALSE(portrait.isNull());
            QPainter painter(&big);
            painter.drawImage(portraitAt.topLeft(), portrait);
            painter.end();
            if (!c.progressive) {
                ASSERT_TRUE(big.save(path, "JPEG", 85));
            } else {
                // Three components at full resolution, as a colour photograph's may be.
                tjhandle tj = tjInitCompress();
                unsigned char* jpeg = nullptr;
                unsigned long size = 0;
                const QImage colour = big.convertToFormat(QImage::Format_RGB888);
                const int made = tjCompress2(tj, colour.constBits(), colour.width(), int(colour.bytesPerLine()),
                                             colour.height(), TJPF_RGB, &jpeg, &size, TJSAMP_444, 85, TJFLAG_PROGRESSIVE);
                const QByteArray bytes = made == 0 ? QByteArray(reinterpret_cast<const char*>(jpeg), qsizetype(size)) : QByteArray();
                tjFree(jpeg);
                tjDestroy(tj);
                ASSERT_FALSE(bytes.isEmpty());
                ASSERT_TRUE(testsupport::writeFile(path, bytes));
            }
        }
        qint64 before = 0, peak = 0;
        if (!resetPeakMemory() || !residentKilobytes(&before, &peak))
            GTEST_SKIP() << "the system does not tell a process's peak memory";
        registerAndSense();
        qint64 now = 0;
        ASSERT_TRUE(residentKilobytes(&now, &peak));
        EXPECT_LT(peak - before, 200 * 1024) << "kB more at the peak of the sensing";

        const CorvexObjectList faces = facesOf(file(c.file));
        ASSERT_EQ(faces.size(), 1u);
        QString thumbnail;
        const auto info = infoOf(faces.front(), &thumbnail);
        ASSERT_TRUE(info);
        const auto p = info->facePosition();
        const QPointF centre = (p->leftTop() + p->rightTop() + p->leftBottom() + p->rightBottom()) / 4;
        EXPECT_TRUE(portraitAt.contains(centre.toPoint())) << centre.x() << ", " << centre.y();
        EXPECT_GT(std::hypot(p->rightEye().x() - p->leftEye().x(), p->rightEye().y() - p->leftEye().y()), 100);
        const QImage shown(thumbnail);
        ASSERT_FALSE(shown.isNull()) << thumbnail.toStdString();
        // The thumbnail shows the face, not the plain grey around the portrait.
        int darkest = 255, lightest = 0;
        for (int y = 0; y < shown.height(); y += 4)
            for (int x = 0; x < shown.width(); x += 4) {
                darkest = std::min(darkest, qGray(shown.pixel(x, y)));
                lightest = std::max(lightest, qGray(shown.pixel(x, y)));
            }
        EXPECT_GT(lightest - darkest, 60);
    }
}

// Two faces of one picture are two people, even when they look alike: a picture that shows
// one portrait twice (a mirror, a collage) gives two persons, and a photo of the same person
// sensed earlier draws one of them.
TEST_F(FaceSensing, TwoFacesOfOnePictureNeverShareAPerson)
{
    const QString folder = QStringLiteral(LUMENO_REAL_PEOPLE);
    ASSERT_TRUE(QFile::copy(folder + QStringLiteral("/img44.jpg"), libraryFile(QStringLiteral("a-earlier.jpg"))));
    portraitTwice("b-twice.jpg");
    registerAndSense();

    const CorvexObjectList earlier = facesOf(file("a-earlier.jpg")), both = facesOf(file("b-twice.jpg"));
    ASSERT_EQ(earlier.size(), 1u);
    ASSERT_EQ(both.size(), 2u);
    ASSERT_TRUE(personOf(both[0]) && personOf(both[1]));
    EXPECT_NE(personOf(both[0]), personOf(both[1]));
    EXPECT_TRUE(personOf(both[0]) == personOf(earlier[0]) || personOf(both[1]) == personOf(earlier[0]))
        << "neither face joined the earlier photo";
}

// The faces' features are described beside the pass, while it matches the pictures before:
// every stored face holds, in the catalog and in the face dictionary, the very feature that
// its own photo gives at its own place when the face is described there and then (a face put
// with another photo, or a descriptor made of anything else, would not), and the pictures
// hold the faces the sensing finds.
TEST_F(FaceSensing, EveryFaceHoldsTheFeatureItsOwnPhotoGivesAtItsPlace)
{
    photo("a-messi.jpg", "messi");
    photo("b-mm10.jpg", "megamind10");
    photo("c-mm90.jpg", "megamind90");
    photo("d-shifted.jpg", "messi-shifted");
    portraitTwice("e-twice.jpg");
    m_helper->sensing().setSensingWorkers(3);
    registerAndSense();

    const std::pair<const char*, std::size_t> expected[] = {
        {"a-messi.jpg", 1}, {"b-mm10.jpg", 2}, {"c-mm90.jpg", 2}, {"d-shifted.jpg", 1}, {"e-twice.jpg", 2}};
    for (const auto& [name, count] : expected) {
        SCOPED_TRACE(name);
        EXPECT_EQ(state(name), 40);
        const CorvexObjectList faces = facesOf(file(name));
        ASSERT_EQ(faces.size(), count);
        const SensingPicture picture = SensingPicture::open(libraryFile(QString::fromLatin1(name)));
        ASSERT_FALSE(picture.image.isNull());
        for (const CorvexObjectPtr& f : faces) {
            CorvexObjectPtr owner;
            ASSERT_EQ(CorvexFaceObjectExtension::getFileObjectEx(*as<CorvexFaceObject>(f), &owner), 0u);
            EXPECT_EQ(owner, file(name));
            const auto info = infoOf(f);
            ASSERT_TRUE(info);
            QByteArray own;
            ASSERT_EQ(MNLHelper::featureWithImage(&picture.image, scaledFacePosition(*info->facePosition(), picture.scale).get(),
                                                  &own),
                      0u);
            EXPECT_EQ(info->feature(), own) << "face " << idOf(f);
            const auto face = as<CorvexFaceObject>(f);
            const auto stored = MNLHelper::getFeatures(CorvexFaceObjectExtension::externalPersonIdOf(*face));
            ASSERT_TRUE(stored);
            EXPECT_TRUE(stored->contains(own)) << "face " << idOf(f) << " in the dictionary";
        }
        MNLHelper::releasePreparedPicture();
    }
}

} // namespace
