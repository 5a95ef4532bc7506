// Person benchmark, in one run on one catalog:
//   - opening the unregistered-persons screen (the hub on the unregistered node, shown and laid
//     out) on 20,000 faces in 2,000 clusters, beside the catalog reads it makes (every person,
//     each cluster's faces and primary face);
//   - one sensing change set of 50 new faces in existing clusters applied to the open screen;
//   - beside them, once, the same catalog reads with each person's faces found by the filter
//     over every cached face (the catalog's read before its relation index), as the reference.
// The faces are sensed from opencv-doc's sample photos; for scale each cluster gets copies of
// one sensed face (record, face information and its own thumbnail file) through the catalog.
// Targets: open at most 500 ms, the change set within 16 ms (one frame) on the main thread.
//
//   person_bench [FOLDER]
// With LUMENO_PERSON_BENCH_SHOTS set to a folder, the first run saves pictures of the screen
// there (as opened, a page down, half way down), outside the timings.
#include "addons/person/hub/PersonViewController.h"
#include "addons/person/support/PersonBundle.h"
#include "addons/person/support/PersonViewResource.h"
#include "addons/person/unregistered/UnregisteredPersonViewController.h"

#include "catalog/db/CORVEXHelper.h"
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
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>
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

std::vector<SensedFace> sensedFaces(CORVEXHelper* helper)
{
    std::vector<SensedFace> out;
    OptionalCorvexObjectList files;
    helper->getFileObjects(&files);
    for (const CorvexObjectPtr& file : files.value_or(CorvexObjectList())) {
        OptionalCorvexObjectList faces;
        if (helper->getFaceObjectsWithFile(file, &faces) != kCatalogSuccess || !faces)
            continue;
        helper->loadDetailInfoObjects(&*faces, kCorvexFaceObjectType);
        for (const CorvexObjectPtr& f : *faces) {
            const auto face = as<CorvexFaceObject>(f);
            if (const auto info = face ? face->faceObjectInfo() : nullptr)
                out.push_back({file, info->faceSensingData(), info->faceThumbnailFilePath().toString()});
        }
        helper->releaseDetailInfoObjects(&*faces, kCorvexFaceObjectType);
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

// The reads the screen makes, without the screen: the faces found and the stacks' icons.
int catalogReads(CORVEXHelper* helper, FacesOf facesOf, int* icons)
{
    *icons = 0;
    OptionalCorvexObjectList persons;
    helper->getPersonObjects(&persons);
    int faces = 0;
    for (const CorvexObjectPtr& person : persons.value_or(CorvexObjectList())) {
        const OptionalCorvexObjectList list = facesOf(helper, person);
        faces += list ? int(list->size()) : 0;
        const QString primary = helper->getFaceThumbnailFilePath(helper->getPrimaryFaceObject(person));
        *icons += primary.isEmpty() ? 0 : 1;
    }
    return faces;
}

// The reads the screen makes for each face shown: its photo, its person and its thumbnail.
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
    QTemporaryDir temporary;
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : temporary.path();
    const QString library = folder + QStringLiteral("/library");
    const QString data = folder + QStringLiteral("/data");
    for (const QString& sub : {library, data + QStringLiteral("/Fthumb"), folder + QStringLiteral("/home")})
        QDir().mkpath(sub);
    for (const char* variable : {"XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_CONFIG_HOME"})
        qputenv(variable, QFile::encodeName(folder + QStringLiteral("/home")));
    if (!writePhotos(library)) {
        std::fprintf(stderr, "person bench: the photos could not be made\n");
        return 1;
    }

    CORVEXHelper* helper = CORVEXHelper::instance();
    helper->setThumbnailFolderPath(data + QStringLiteral("/Fthumb"));
    helper->initializeMNLWithPath(data + QStringLiteral("/MNL"));
    helper->initializeDBWithPath(data + QStringLiteral("/imgdata"));
    if (!helper->isCatalogOpen()) {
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
    sense(helper);
    const std::vector<SensedFace> sources = sensedFaces(helper);
    OptionalCorvexObjectList sensedPersons;
    helper->getPersonObjects(&sensedPersons);
    if (sources.size() < 3) {
        std::fprintf(stderr, "person bench: only %zu faces were sensed\n", sources.size());
        return 1;
    }

    // The clusters: each a new unnamed person with copies of one sensed face (and a few of the
    // next ones), its first face the primary one.
    QElapsedTimer build;
    build.start();
    std::vector<std::pair<CorvexObjectPtr, int>> clusters;
    const int sensedClusters = int(sensedPersons.value_or(CorvexObjectList()).size());
    for (int c = sensedClusters; c < kClusters; c += 100) {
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
            return 1;
        }
        for (size_t i = 0; i < batch.size(); ++i)
            CorvexPersonObjectExtension::registerPrimaryFaceObjectEx(*as<CorvexPersonObject>(batch[i].first),
                                                                     faces[i * kFacesPerCluster], nullptr);
        CorvexUtilWrapper::updateObjects(persons, kCorvexPersonObjectType, nullptr);
        clusters.insert(clusters.end(), batch.begin(), batch.end());
    }
    const double buildSeconds = build.elapsed() / 1000.0;

    const QString appFolder = qEnvironmentVariableIsEmpty("LUMENO_APP_DIR") ? QStringLiteral(LUMENO_APP_FOLDER)
                                                                             : qEnvironmentVariable("LUMENO_APP_DIR");
    auto bundle = platform::Bundle::open(appFolder + QStringLiteral("/AddOn/Person/kslmqpersonmain.plugin"));
    if (!bundle) {
        std::fprintf(stderr, "person bench: the add-on's bundle is missing in %s\n", qPrintable(appFolder));
        return 1;
    }
    PersonBundle::setBundleForTesting(bundle);
    GXThumbnailCacheManager::initialize(folder + QStringLiteral("/cache"), qint64(64) << 20);

    // Once each: the per-face reads, the larger part of what opening costs below the screen,
    // with the faces read through the catalog and by the reference filter.
    QElapsedTimer perFace;
    perFace.start();
    const int readable = faceReads(helper, indexedFaces);
    const double perFaceMs = perFace.nsecsElapsed() / 1e6;
    perFace.restart();
    const int readableScanned = faceReads(helper, scannedFaces);
    const double perFaceScannedMs = perFace.nsecsElapsed() / 1e6;
    int scannedIcons = 0;
    perFace.restart();
    const int scannedFacesRead = catalogReads(helper, scannedFaces, &scannedIcons);
    const double readScannedMs = perFace.nsecsElapsed() / 1e6;
    const bool agree = readsAgree(helper);

    std::vector<double> reads, open, update;
    int readFaces = 0, icons = 0;
    qsizetype stacks = 0, shownFaces = 0, grown = 0;
    for (int run = 0; run < kRuns; ++run) {
        QElapsedTimer timer;
        timer.start();
        readFaces = catalogReads(helper, indexedFaces, &icons);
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
        timer.restart();
        screen->notifyDataBaseEvent(QString::fromLatin1(UpdateCorvexObjects::kUpdateFaceObjects), changes, nullptr);
        QCoreApplication::processEvents();
        update.push_back(timer.nsecsElapsed() / 1e6);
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
    const double readMs = median(reads), openMs = median(open), updateMs = median(update);
    std::printf("person: %zu faces sensed from %d photos; catalog of %d clusters x %d faces written in %.1f s\n",
                sources.size(), int(QDir(library).entryList(QDir::Files).size()), kClusters, kFacesPerCluster,
                buildSeconds);
    std::printf("person: the screen shows %lld stacks, %lld faces; the catalog reads give %d faces, %d icons\n",
                static_cast<long long>(stacks), static_cast<long long>(shownFaces), readFaces, icons);
    std::printf("person: the catalog's persons, faces and primary faces alone %.1f ms (by the reference filter "
                "over all faces, once before the change sets: %.1f ms, %d faces), opening the unregistered screen %.1f ms (target <= 500 ms) %s\n",
                readMs, readScannedMs, scannedFacesRead, openMs, openMs <= 500 ? "met" : "NOT met");
    std::printf("person: of which below the screen, once: each face's photo, person and thumbnail read %.1f ms "
                "(%d faces; with the reference filter %.1f ms, %d faces); both reads give the same faces in the same order: %s\n",
                perFaceMs, readable, perFaceScannedMs, readableScanned, agree ? "yes" : "NO");
    std::printf("person: sensing change set of %d faces %.2f ms (target <= 16 ms) %s; a touched stack grew by %lld\n",
                kUpdateFaces, updateMs, updateMs <= 16 ? "met" : "NOT met", static_cast<long long>(grown));
    std::printf("person: of which the catalog's first read of a person's faces after a write, with the relation "
                "index built again over every face: %.2f ms\n",
                rebuildMs);
    GXThumbnailCacheManager::uninitialize();
    PersonBundle::setBundleForTesting(nullptr);
    helper->terminateDB();
    helper->terminateMNL();
    CORVEXHelper::terminate();
    return agree && grown == kUpdateFaces / 5 && stacks >= kClusters - sensedClusters ? 0 : 1;
}
