// Person benchmark, in one run on one catalog:
//   - opening the unregistered-persons screen (the hub on the unregistered node, shown and laid
//     out) on 20,000 faces in 2,000 clusters, beside the catalog reads it makes (every person,
//     each cluster's faces, their photos and primary face) and the reads it leaves for the
//     stacks it shows (each face's thumbnail, photo and person);
//   - one sensing change set of 50 new faces in existing clusters applied to the open screen;
//   - beside them, once, the same catalog reads with each person's faces found by the filter
//     over every cached face (the catalog's read before its relation index), as the reference.
// The faces are sensed from opencv-doc's sample photos; for scale each cluster gets copies of
// one sensed face (record, face information and its own thumbnail file) through the catalog.
// Targets: open at most 500 ms, the change set within 16 ms (one frame) on the main thread
// (announced on a thread of its own, as the catalog's sensing pass announces it).
//
//   person_bench [FOLDER]
// The catalog is made in FOLDER, or without one made once in the build folder and kept there
// (made again when the generator's parameters change); each run then works on a copy of it.
// With LUMENO_PERSON_BENCH_SHOTS set to a folder, the first run saves pictures of the screen
// there (as opened, a page down, half way down), outside the timings.
#include "bench/BenchTargets.h"
#include "addons/person/data/PersonRecords.h"
#include "addons/person/hub/PersonViewController.h"
#include "addons/person/support/PersonBundle.h"
#include "addons/person/support/PersonViewResource.h"
#include "addons/person/unregistered/UnregisteredPersonViewController.h"

#include "catalog/db/CORVEXHelper.h"
#include "catalog/db/DBManager.h"
#include "catalog/db/CorvexFaceObjectInfoExtension.h"
#include "catalog/db/CorvexPersonObjectExtension.h"
#include "catalog/db/CorvexUtilWrapper.h"
#include "catalog/db/FileFaceRelation.h"
#include "catalog/db/PersonFaceRelation.h"
#include "catalog/db/UpdateCorvexObjects.h"
#include "catalog/objects/CorvexFaceObject.h"
#include "catalog/objects/CorvexFaceObjectInfo.h"
#include "catalog/objects/CorvexPersonObject.h"
#include "catalog/objects/CorvexUtilManager.h"
#include "common/contract/PlaceHolderView.h"
#include "common/image/FaceImageUtility.h"
#include "common/settings/PreferenceSettings.h"
#include "common/settings/ViewSettings.h"
#include "controls/collection/GXThumbnailCacheManager.h"
#include "controls/stack/GXTitleThumbnailStackView.h"

#include "platform/core/Bundle.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QSet>
#include <QVBoxLayout>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <thread>
#include <vector>

namespace {

constexpr int kClusters = 2000;
constexpr int kFacesPerCluster = 10;
constexpr int kUpdateFaces = 50;
constexpr int kRuns = 3;
const QString kSamples = QStringLiteral("/usr/share/doc/opencv-doc/examples/data");

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

template <class T>
std::shared_ptr<T> as(const CorvexObjectPtr& o)
{
    return std::dynamic_pointer_cast<T>(o);
}

qint64 idOf(const QVariant& v)
{
    return v.toLongLong();
}

// Photos with faces: messi enlarged as the detector needs it, three frames of the movie and
// the sample pictures of people.
bool writePhotos(const QString& library)
{
    const QImage messi(kSamples + QStringLiteral("/messi5.jpg"));
    if (messi.isNull())
        return false;
    messi.scaled(messi.size() * 3, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .save(library + QStringLiteral("/messi.jpg"), "JPG", 92);
    for (int frame : {10, 60, 90}) {
        QProcess ffmpeg;
        ffmpeg.start(QStringLiteral("ffmpeg"),
                     {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-y"), QStringLiteral("-i"),
                      kSamples + QStringLiteral("/Megamind.avi"), QStringLiteral("-vf"),
                      QStringLiteral("select=eq(n\\,%1)").arg(frame), QStringLiteral("-vframes"), QStringLiteral("1"),
                      QStringLiteral("-q:v"), QStringLiteral("2"), library + QStringLiteral("/megamind%1.jpg").arg(frame)});
        ffmpeg.waitForFinished(60000);
    }
    for (const char* name : {"basketball1.png", "basketball2.png"}) {
        const QImage picture(kSamples + QLatin1Char('/') + QLatin1String(name));
        if (!picture.isNull())
            picture.scaled(picture.size() * 2, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                .save(library + QLatin1Char('/') + QLatin1String(name).chopped(4) + QStringLiteral(".jpg"), "JPG", 92);
    }
    return true;
}

void sense(CORVEXHelper* helper)
{
    helper->setTickInterval(3600 * 1000);
    helper->baseInfoRegister();
    helper->setBackgroundProcessComplete(false);
    helper->setBackgroundProcessStartRequest(true);
    helper->forceStopRegisteringEntrustIntervalTimer(0);
    helper->checkBackGroundRegisteringStart();
    QElapsedTimer t;
    t.start();
    while ((helper->isAliveBackgroundThread() || helper->backgroundThreadState() != 0) && t.elapsed() < 300000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// A sensed face as the source of copies: its file, sensing data and thumbnail.
struct SensedFace {
    CorvexObjectPtr file;
    QVariant sensingData;
    QString thumbnail;
};

// The sensed faces among the catalog's faces, by id (the copies share their files).
std::vector<SensedFace> sensedFaces(CORVEXHelper* helper, const QSet<qint64>& ids)
{
    std::vector<SensedFace> out;
    OptionalCorvexObjectList files;
    helper->getFileObjects(&files);
    for (const CorvexObjectPtr& file : files.value_or(CorvexObjectList())) {
        OptionalCorvexObjectList all;
        if (helper->getFaceObjectsWithFile(file, &all) != kCatalogSuccess || !all)
            continue;
        CorvexObjectList faces;
        for (const CorvexObjectPtr& f : *all) {
            if (const auto face = as<CorvexFaceObject>(f); face && ids.contains(idOf(face->faceId())))
                faces.push_back(f);
        }
        helper->loadDetailInfoObjects(&faces, kCorvexFaceObjectType);
        for (const CorvexObjectPtr& f : faces) {
            if (const auto info = as<CorvexFaceObject>(f)->faceObjectInfo())
                out.push_back({file, info->faceSensingData(), info->faceThumbnailFilePath().toString()});
        }
        helper->releaseDetailInfoObjects(&faces, kCorvexFaceObjectType);
    }
    return out;
}

// Copies of sensed faces for the persons (count faces each, source chosen per person), written
// through the catalog as sensing writes them; the change set collects into `updates`.
bool addFaceCopies(CORVEXHelper* helper, const std::vector<std::pair<CorvexObjectPtr, int>>& persons, int count,
                   const std::vector<SensedFace>& sources, UpdateCorvexObjects* updates, CorvexObjectList* made)
{
    CorvexObjectList faces;
    std::vector<const SensedFace*> from;
    std::vector<CorvexObjectPtr> owners;
    for (const auto& [person, source] : persons) {
        for (int i = 0; i < count; ++i) {
            faces.push_back(helper->createFaceObject(updates));
            from.push_back(&sources[size_t(source + i / 4) % sources.size()]);
            owners.push_back(person);
        }
    }
    if (CorvexUtilWrapper::addObjects(faces, kCorvexFaceObjectType, updates) != 0)
        return false;
    CorvexObjectList infos;
    for (size_t i = 0; i < faces.size(); ++i) {
        const auto face = as<CorvexFaceObject>(faces[i]);
        auto info = as<CorvexFaceObjectInfo>(helper->createFaceObjectInfo(face.get(), updates));
        const QString path = FaceImageUtility::faceThumbnailPath(helper->faceThumFolderPath(), int(idOf(face->faceId())));
        QFile::remove(path);
        if (!info || !QFile::copy(from[i]->thumbnail, path))
            return false;
        CorvexFaceObjectInfoExtension::setFaceSensingDataEx(*info, from[i]->sensingData, updates);
        CorvexFaceObjectInfoExtension::setFaceThumbnailFilePathEx(*info, path, updates);
        infos.push_back(info);
    }
    if (CorvexUtilWrapper::addObjects(infos, kCorvexFaceInfoObjectType, updates) != 0
        || CorvexUtilWrapper::updateObjects(infos, kCorvexFaceInfoObjectType, updates) != 0)
        return false;
    FileFaceRelationDictionary fileFaces;
    PersonFaceRelationDictionary personFaces;
    for (size_t i = 0; i < faces.size(); ++i) {
        FileFaceRelation::addFace(&fileFaces, from[i]->file, faces[i]);
        PersonFaceRelation::addFace(&personFaces, owners[i], faces[i]);
    }
    if (helper->registFaceRelationSync(&fileFaces, &personFaces, updates) != 0)
        return false;
    if (made)
        *made = faces;
    return true;
}

// How a person's faces are read: through the catalog (from the relation index), or by the
// filter over every cached face that the catalog used before the index, as the reference.
using FacesOf = OptionalCorvexObjectList (*)(CORVEXHelper*, const CorvexObjectPtr&);

OptionalCorvexObjectList indexedFaces(CORVEXHelper* helper, const CorvexObjectPtr& person)
{
    OptionalCorvexObjectList list;
    helper->getFaceObjectsWithPerson(person, &list);
    return list;
}

OptionalCorvexObjectList scannedFaces(CORVEXHelper*, const CorvexObjectPtr& person)
{
    OptionalCorvexObjectList all, list;
    CorvexUtilManager::getAdvancedCorvexObjects(&all, kCorvexFaceObjectType);
    CorvexUtilManager::getCorvexObjectsWithObjectType(&list, kCorvexFaceObjectType, all.value_or(CorvexObjectList()),
                                                      person.get(), true);
    return list;
}

// Whether both reads give every person the same faces in the same order.
bool readsAgree(CORVEXHelper* helper)
{
    OptionalCorvexObjectList persons;
    helper->getPersonObjects(&persons);
    for (const CorvexObjectPtr& person : persons.value_or(CorvexObjectList())) {
        if (indexedFaces(helper, person).value_or(CorvexObjectList())
            != scannedFaces(helper, person).value_or(CorvexObjectList()))
            return false;
    }
    return true;
}

// The reads the screen makes on opening, without the screen: every person, each cluster's
// faces and primary face, and each face's photo (for the order by date); the faces found and
// the primary faces.
int catalogReads(CORVEXHelper* helper, FacesOf facesOf, int* primaries)
{
    *primaries = 0;
    OptionalCorvexObjectList persons;
    helper->getPersonObjects(&persons);
    int faces = 0;
    for (const CorvexObjectPtr& person : persons.value_or(CorvexObjectList())) {
        const OptionalCorvexObjectList list = facesOf(helper, person);
        for (const CorvexObjectPtr& face : list.value_or(CorvexObjectList()))
            faces += PersonRecords::photoOfFace(face) ? 1 : 0;
        *primaries += helper->getPrimaryFaceObject(person) ? 1 : 0;
    }
    return faces;
}

// The reads the screen made for every face on opening, and now makes for the faces of the
// stacks it shows: its photo (with the access check), its person and its thumbnail.
int faceReads(CORVEXHelper* helper, FacesOf facesOf)
{
    OptionalCorvexObjectList persons;
    helper->getPersonObjects(&persons);
    int found = 0;
    for (const CorvexObjectPtr& person : persons.value_or(CorvexObjectList())) {
        const OptionalCorvexObjectList list = facesOf(helper, person);
        for (const CorvexObjectPtr& face : list.value_or(CorvexObjectList())) {
            CorvexObjectPtr owner;
            helper->getPersonObject(face, &owner);
            if (helper->getFaceFileObject(face) && owner && !helper->getFaceThumbnailFilePath(face).isEmpty())
                ++found;
        }
    }
    return found;
}

// The catalog made once is kept in the build folder; each run works on a copy of it in the
// same place (the catalog stores absolute paths), since the change sets write to it.
constexpr char kReadyFile[] = "catalog-ready";

// What a kept catalog was made with, and which of its faces and persons sensing made (the
// sources of the copies) as against the generated clusters.
struct Made {
    QString key;
    QSet<qint64> sensedFaces;
    QSet<qint64> sensedPersons;
};

// The generator's parameters; raise the version when it writes a different catalog.
QString generatorKey()
{
    return QStringLiteral("clusters %1, faces %2, catalog %3, generator 1")
        .arg(kClusters)
        .arg(kFacesPerCluster)
        .arg(QLatin1String(DBManager::kCurrentVersion));
}

QString idsText(const QSet<qint64>& ids)
{
    QList<qint64> sorted(ids.begin(), ids.end());
    std::sort(sorted.begin(), sorted.end());
    QStringList parts;
    for (qint64 id : sorted)
        parts.append(QString::number(id));
    return parts.join(QLatin1Char(' '));
}

QSet<qint64> idsOf(const QString& line)
{
    QSet<qint64> ids;
    for (const QString& part : line.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        ids.insert(part.toLongLong());
    return ids;
}

// The kept catalog's record, when it was made completely with today's parameters.
std::optional<Made> keptCatalog(const QString& folder)
{
    QFile ready(folder + QLatin1Char('/') + QLatin1String(kReadyFile));
    if (!ready.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QStringList lines = QString::fromUtf8(ready.readAll()).split(QLatin1Char('\n'));
    if (lines.size() < 3 || lines[0] != generatorKey())
        return std::nullopt;
    Made made {lines[0], idsOf(lines[1]), idsOf(lines[2])};
    if (made.sensedFaces.isEmpty())
        return std::nullopt;
    return made;
}

// A fresh copy of a folder in place of `to`; false with the reason printed.
bool copyFolder(const QString& from, const QString& to)
{
    QDir(to).removeRecursively();
    std::error_code error;
    std::filesystem::copy(QFile::encodeName(from).toStdString(), QFile::encodeName(to).toStdString(),
                          std::filesystem::copy_options::recursive, error);
    if (error)
        std::fprintf(stderr, "person bench: %s could not be copied: %s\n", qPrintable(from), error.message().c_str());
    return !error;
}

bool keepCatalog(const QString& from, const QString& to, const Made& made)
{
    QFile ready(to + QLatin1Char('/') + QLatin1String(kReadyFile));
    return copyFolder(from, to) && ready.open(QIODevice::WriteOnly)
        && ready.write((made.key + QLatin1Char('\n') + idsText(made.sensedFaces) + QLatin1Char('\n')
                        + idsText(made.sensedPersons) + QLatin1Char('\n'))
                           .toUtf8())
        > 0;
}

bool openCatalog(CORVEXHelper* helper, const QString& data)
{
    // No registration pass starts by itself while the benchmark runs.
    helper->setTickInterval(3600 * 1000);
    helper->setThumbnailFolderPath(data + QStringLiteral("/Fthumb"));
    helper->initializeMNLWithPath(data + QStringLiteral("/MNL"));
    helper->initializeDBWithPath(data + QStringLiteral("/imgdata"));
    return helper->isCatalogOpen();
}

void closeCatalog(CORVEXHelper* helper)
{
    helper->terminateDB();
    helper->terminateMNL();
}

// Senses the photos and writes the clusters: each a new unnamed person with copies of one
// sensed face (and a few of the next ones), its first face the primary one.
std::optional<Made> makeCatalog(CORVEXHelper* helper)
{
    sense(helper);
    OptionalCorvexObjectList sensedFiles;
    helper->getFileObjects(&sensedFiles);
    Made made {generatorKey(), {}, {}};
    for (const CorvexObjectPtr& file : sensedFiles.value_or(CorvexObjectList())) {
        OptionalCorvexObjectList faces;
        helper->getFaceObjectsWithFile(file, &faces);
        for (const CorvexObjectPtr& face : faces.value_or(CorvexObjectList()))
            made.sensedFaces.insert(PersonRecords::faceIdOf(face));
    }
    const std::vector<SensedFace> sources = sensedFaces(helper, made.sensedFaces);
    OptionalCorvexObjectList sensedPersons;
    helper->getPersonObjects(&sensedPersons);
    for (const CorvexObjectPtr& person : sensedPersons.value_or(CorvexObjectList()))
        made.sensedPersons.insert(PersonRecords::personIdOf(person));
    if (sources.size() < 3) {
        std::fprintf(stderr, "person bench: only %zu faces were sensed\n", sources.size());
        return std::nullopt;
    }
    for (int c = int(made.sensedPersons.size()); c < kClusters; c += 100) {
        std::vector<std::pair<CorvexObjectPtr, int>> batch;
        CorvexObjectList persons;
        for (int i = c; i < std::min(c + 100, kClusters); ++i) {
            persons.push_back(helper->createPersonObject(nullptr));
            batch.emplace_back(persons.back(), i);
        }
        CorvexObjectList faces;
        if (CorvexUtilWrapper::addObjects(persons, kCorvexPersonObjectType, nullptr) != 0
            || !addFaceCopies(helper, batch, kFacesPerCluster, sources, nullptr, &faces)) {
            std::fprintf(stderr, "person bench: the faces could not be written\n");
            return std::nullopt;
        }
        for (size_t i = 0; i < batch.size(); ++i)
            CorvexPersonObjectExtension::registerPrimaryFaceObjectEx(*as<CorvexPersonObject>(batch[i].first),
                                                                     faces[i * kFacesPerCluster], nullptr);
        CorvexUtilWrapper::updateObjects(persons, kCorvexPersonObjectType, nullptr);
    }
    return made;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (!QFile::exists(kSamples + QStringLiteral("/messi5.jpg"))) {
        std::fprintf(stderr, "person bench: opencv-doc's sample photos are not installed\n");
        return 1;
    }
    // Without a folder given, the catalog is kept between runs in the build folder.
    const bool keeping = argc <= 1;
    const QString kept = QStringLiteral(LUMENO_BENCH_DATA "/kept");
    const QString folder = keeping ? QStringLiteral(LUMENO_BENCH_DATA "/work") : QString::fromLocal8Bit(argv[1]);
    const QString library = folder + QStringLiteral("/library");
    const QString data = folder + QStringLiteral("/data");
    QElapsedTimer build;
    build.start();
    std::optional<Made> made = keeping ? keptCatalog(kept) : std::nullopt;
    const bool reused = made.has_value();
    if (keeping && !reused)
        QDir(folder).removeRecursively();
    if (reused && !copyFolder(kept, folder))
        return 1;
    for (const QString& sub : {library, data + QStringLiteral("/Fthumb"), folder + QStringLiteral("/home")})
        QDir().mkpath(sub);
    for (const char* variable : {"XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_CONFIG_HOME"})
        qputenv(variable, QFile::encodeName(folder + QStringLiteral("/home")));
    if (!reused && !writePhotos(library)) {
        std::fprintf(stderr, "person bench: the photos could not be made\n");
        return 1;
    }

    CORVEXHelper* helper = CORVEXHelper::instance();
    if (!openCatalog(helper, data)) {
        std::fprintf(stderr, "person bench: the catalog did not open\n");
        return 1;
    }
    PreferenceSettings preferences;
    auto view = std::make_shared<ViewSettings>();
    view->setManagedFolderArray({library});
    view->setRegisterAnalysisInformationToDB(true);
    view->setUseFaceDetection(true);
    preferences.setViewSettings(view);
    helper->setPreferenceSettings(&preferences);
    // A catalog just made is opened again, as a kept one is (and as the user's is at start).
    if (!reused) {
        made = makeCatalog(helper);
        closeCatalog(helper);
        if (!made || (keeping && !keepCatalog(folder, kept, *made)) || !openCatalog(helper, data)) {
            std::fprintf(stderr, "person bench: the catalog could not be made\n");
            return 1;
        }
    }
    const double buildSeconds = build.elapsed() / 1000.0;
    const std::vector<SensedFace> sources = sensedFaces(helper, made->sensedFaces);
    // The generated clusters in the order they were written, each with its first source.
    OptionalCorvexObjectList allPersons;
    helper->getPersonObjects(&allPersons);
    CorvexObjectList generated;
    for (const CorvexObjectPtr& person : allPersons.value_or(CorvexObjectList())) {
        if (!made->sensedPersons.contains(PersonRecords::personIdOf(person)))
            generated.push_back(person);
    }
    std::sort(generated.begin(), generated.end(), [](const CorvexObjectPtr& a, const CorvexObjectPtr& b) {
        return PersonRecords::personIdOf(a) < PersonRecords::personIdOf(b);
    });
    const int sensedClusters = int(made->sensedPersons.size());
    std::vector<std::pair<CorvexObjectPtr, int>> clusters;
    for (const CorvexObjectPtr& person : generated)
        clusters.emplace_back(person, sensedClusters + int(clusters.size()));
    if (sources.size() != size_t(made->sensedFaces.size()) || int(clusters.size()) != kClusters - sensedClusters) {
        std::fprintf(stderr, "person bench: the catalog in %s is not as made (%zu sensed faces, %zu clusters)%s\n",
                     qPrintable(folder), sources.size(), clusters.size(),
                     reused ? "; the kept one is removed, run again" : "");
        if (reused)
            QDir(kept).removeRecursively();
        return 1;
    }

    const QString appFolder = qEnvironmentVariableIsEmpty("LUMENO_APP_DIR") ? QStringLiteral(LUMENO_APP_FOLDER)
                                                                             : qEnvironmentVariable("LUMENO_APP_DIR");
    auto bundle = platform::Bundle::open(appFolder + QStringLiteral("/AddOn/Person/kslmqpersonmain.plugin"));
    if (!bundle) {
        std::fprintf(stderr, "person bench: the add-on's bundle is missing in %s\n", qPrintable(appFolder));
        return 1;
    }
    PersonBundle::setBundleForTesting(bundle);
    GXThumbnailCacheManager::initialize(folder + QStringLiteral("/cache"), qint64(64) << 20);

    // Once each: the per-face reads for every face, with the faces read through the catalog and
    // by the reference filter.
    QElapsedTimer perFace;
    perFace.start();
    const int readable = faceReads(helper, indexedFaces);
    const double perFaceMs = perFace.nsecsElapsed() / 1e6;
    perFace.restart();
    const int readableScanned = faceReads(helper, scannedFaces);
    const double perFaceScannedMs = perFace.nsecsElapsed() / 1e6;
    int scannedPrimaries = 0;
    perFace.restart();
    const int scannedFacesRead = catalogReads(helper, scannedFaces, &scannedPrimaries);
    const double readScannedMs = perFace.nsecsElapsed() / 1e6;
    const bool agree = readsAgree(helper);

    std::vector<double> reads, open, update, announce;
    int readFaces = 0, primaries = 0;
    qsizetype stacks = 0, shownFaces = 0, grown = 0;
    for (int run = 0; run < kRuns; ++run) {
        QElapsedTimer timer;
        timer.start();
        readFaces = catalogReads(helper, indexedFaces, &primaries);
        reads.push_back(timer.nsecsElapsed() / 1e6);

        timer.restart();
        auto hub = std::make_unique<PersonViewController>(nullptr);
        hub->setResources(std::make_shared<PersonViewResource>());
        hub->setGroupType(QStringLiteral("UnregisteredPersonGroup"));
        auto window = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(hub->createView(), 1);
        layout->addWidget(hub->controlPlaceHolderView());
        hub->setDestroyed(false);
        window->resize(1280, 800);
        window->show();
        QCoreApplication::processEvents();
        open.push_back(timer.nsecsElapsed() / 1e6);
        UnregisteredPersonViewController* screen = hub->unregisteredPersonViewController();
        if (!screen) {
            std::fprintf(stderr, "person bench: the unregistered screen did not open\n");
            return 1;
        }
        // Pictures of the screen as opened, scrolled a page and scrolled far, outside the timings.
        if (run == 0 && !qEnvironmentVariableIsEmpty("LUMENO_PERSON_BENCH_SHOTS")) {
            const QString shots = qEnvironmentVariable("LUMENO_PERSON_BENCH_SHOTS");
            QDir().mkpath(shots);
            GXTitleThumbnailStackView* stack = screen->stackView();
            const std::pair<const char*, double> places[] = {{"open", 0.0}, {"page", -1.0}, {"middle", 0.5}};
            for (const auto& [name, where] : places) {
                if (where < 0)
                    stack->scrollPageDown();
                else
                    stack->scrollPoint(QPointF(0, where * stack->frameSize().height()));
                // The thumbnails come in from the load queue.
                QElapsedTimer settle;
                settle.start();
                while (settle.elapsed() < 2000)
                    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
                window->grab().save(shots + QStringLiteral("/%1.png").arg(QLatin1String(name)));
            }
            stack->scrollPoint(QPointF(0, 0));
            QCoreApplication::processEvents();
        }
        const QList<qint64> ids = screen->stackPersonIds();
        stacks = ids.size();
        shownFaces = 0;
        for (qint64 id : ids)
            shownFaces += screen->faceIdsOfStack(id).size();

        // Sensing found 50 faces of five clusters spread over the screen.
        std::vector<std::pair<CorvexObjectPtr, int>> touched;
        for (int i = 0; i < 5; ++i)
            touched.push_back(clusters[size_t(run * 37 + i * 397) % clusters.size()]);
        auto changes = std::make_shared<UpdateCorvexObjects>();
        CorvexObjectList added;
        if (!addFaceCopies(helper, touched, kUpdateFaces / 5, sources, changes.get(), &added)) {
            std::fprintf(stderr, "person bench: the sensing faces could not be written\n");
            return 1;
        }
        changes->setAddFaces(added);
        CorvexObjectList persons;
        for (const auto& t : touched)
            persons.push_back(t.first);
        changes->setUpdatePersons(persons);
        const qint64 first = idOf(as<CorvexPersonObject>(touched.front().first)->personId());
        const qsizetype before = screen->faceIdsOfStack(first).size();
        // Announced on a thread of its own, as the sensing pass announces its batches; the main
        // thread's share is its longest pass of the event loop meanwhile (the screen's update
        // comes over in one).
        timer.restart();
        std::atomic<bool> announced {false};
        std::thread announcer([&] {
            screen->notifyDataBaseEvent(QString::fromLatin1(UpdateCorvexObjects::kUpdateFaceObjects), changes, nullptr);
            announced = true;
        });
        double longest = 0;
        while (!announced) {
            QElapsedTimer pass;
            pass.start();
            QCoreApplication::processEvents();
            longest = std::max(longest, pass.nsecsElapsed() / 1e6);
        }
        announcer.join();
        announce.push_back(timer.nsecsElapsed() / 1e6);
        update.push_back(longest);
        grown = screen->faceIdsOfStack(first).size() - before;
        hub->destroyView();
        window.reset();
        hub.reset();
    }
    // The catalog's share of a change set: the first read after a face's row was written builds
    // the relation index again over every cached face.
    double rebuildMs = 0;
    {
        OptionalCorvexObjectList all;
        CorvexUtilManager::getAdvancedCorvexObjects(&all, kCorvexFaceObjectType);
        const CorvexObjectPtr face = all && !all->empty() ? all->front() : nullptr;
        if (face)
            face->dbEntity()->setValue(corvex::FaceTableEntity::kFaceId, face->primaryKey());
        QElapsedTimer timer;
        timer.start();
        indexedFaces(helper, clusters.front().first);
        rebuildMs = timer.nsecsElapsed() / 1e6;
    }
    const double readMs = median(reads), openMs = median(open), updateMs = median(update),
                 announceMs = median(announce);
    std::printf("person: %zu faces sensed from %d photos; catalog of %d clusters x %d faces %s in %.1f s\n",
                sources.size(), int(QDir(library).entryList(QDir::Files).size()), kClusters, kFacesPerCluster,
                reused ? "copied from the one kept" : "written", buildSeconds);
    std::printf("person: the screen shows %lld stacks, %lld faces; the catalog reads give %d faces, %d primary faces\n",
                static_cast<long long>(stacks), static_cast<long long>(shownFaces), readFaces, primaries);
    std::printf("person: the catalog's persons, faces, their photos and primary faces alone %.1f ms (by the reference filter "
                "over all faces, once before the change sets: %.1f ms, %d faces), opening the unregistered screen %.1f ms (target <= 500 ms) %s\n",
                readMs, readScannedMs, scannedFacesRead, openMs, bench::target("person screen opening <= 500 ms", openMs <= 500));
    std::printf("person: once, each face's photo, person and thumbnail, read for every face (the screen reads them "
                "for the stacks it shows) %.1f ms "
                "(%d faces; with the reference filter %.1f ms, %d faces); both reads give the same faces in the same order: %s\n",
                perFaceMs, readable, perFaceScannedMs, readableScanned, agree ? "yes" : "NO");
    std::printf("person: sensing change set of %d faces, on the main thread %.2f ms (target <= 16 ms) %s; from the "
                "announcement to the screen updated %.2f ms; a touched stack grew by %lld\n",
                kUpdateFaces, updateMs, bench::target("person change set on the main thread <= 16 ms", updateMs <= 16), announceMs, static_cast<long long>(grown));
    std::printf("person: of which the catalog's first read of a person's faces after a write, with the relation "
                "index built again over every face: %.2f ms\n",
                rebuildMs);
    GXThumbnailCacheManager::uninitialize();
    PersonBundle::setBundleForTesting(nullptr);
    helper->terminateDB();
    helper->terminateMNL();
    CORVEXHelper::terminate();
    return bench::targetsExitCode(agree && grown == kUpdateFaces / 5 && stacks >= kClusters - sensedClusters ? 0 : 1);
}
