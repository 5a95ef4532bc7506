/*
 * Builds and opens the catalog the proposal benchmark works on. makeCatalog empties the folder,
 * opens the catalog, registers the photos, then reads them back once as a date-sorted list;
 * addPersons picks from that list by position and addEvents by date. The picks come from mix() on
 * loop counters instead of a random source, so the same records in the same order give the same
 * persons, faces and events. Every step works on the one CORVEXHelper instance, which openCatalog
 * must have set up first. The ready file is the last thing written, and catalogReady accepts a
 * folder only by its content.
 */
#include "bench/proposals/ProposalBenchCatalog.h"

#include "catalog/db/CORVEXHelper.h"
#include "catalog/db/CorvexFileObjectExtension.h"
#include "catalog/db/CorvexUtilWrapper.h"
#include "catalog/db/EventInfo.h"
#include "catalog/objects/CorvexFileObject.h"
#include "catalog/objects/CorvexFileObjectInfo.h"
#include "catalog/objects/CorvexImageObjectInfo.h"
#include "common/image/FacePosition.h"
#include "common/settings/PreferenceSettings.h"
#include "common/settings/ViewSettings.h"
#include "tools/catalog/JpegLibrary.h"

#include <QColor>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <algorithm>
#include <cstdio>
#include <map>

namespace proposalbench {

namespace {

// Written last, so that a catalog whose making was cut short is made again.
constexpr char kReadyFile[] = "catalog-ready";
// Compared as a whole by catalogReady. The counts are plain text, not taken from the constants
// below, so a change to what is made needs a change here too; otherwise a catalog made earlier
// still passes as ready.
constexpr char kReadyText[] = "photos 20000, persons 50, events 200, version 1\n";

constexpr int kPersons = 50;
constexpr int kEventMasters = 200;

// Five cameras of the family over eight years: each its own picture size, orientation, file
// names and folder sizes, its 4,000 photos spread over two years from its start.
struct Camera {
    const char* folder;
    const char* prefix;
    int width;
    int height;
    int orientation;
    int perFolder;
    const char* start;
};
// The folder names must differ, because registerPhotos tells the cameras' pictures apart by them.
// The prefixes need not: IMG_ is used twice.
constexpr Camera kCameras[] = {
    {"2019 compact", "IMG_", 480, 360, 1, 400, "2019-03-01"},
    {"2020 reflex", "DSC", 640, 480, 1, 250, "2020-09-01"},
    {"phone", "PXL_", 480, 360, 6, 500, "2022-04-01"},
    {"scans", "P", 360, 480, 1, 800, "2023-08-01"},
    {"2025 phone", "IMG_", 600, 400, 1, 1000, "2024-12-01"},
};
// Times the five cameras this gives the 20,000 photos.
constexpr int kPerCamera = 4000;

PreferenceSettings* preferences()
{
    // The helper is handed a plain pointer to this object, so it is static: it outlives
    // openCatalog and is the same object at each call.
    static PreferenceSettings settings;
    return &settings;
}

// A deterministic spread of numbers, so that the catalog is the same at every making.
quint32 mix(quint32 x)
{
    // Each step can be undone (a shift folded in, a multiplication by an odd number modulo 2^32),
    // so different inputs never give the same output. Zero stays zero.
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}

// A snapshot of what is needed from a record, so that the detail information can be released while
// the list lives on.
struct Photo {
    CorvexObjectPtr file;
    QDateTime taken;
    // Zero means that the size is not known; faceAt then puts 480 by 360 in its place.
    double width = 0;
    double height = 0;
};

// Every file record in taken-date order, with what the persons and events need of it.
std::vector<Photo> photosByDate(CORVEXHelper* helper)
{
    OptionalCorvexObjectList files;
    helper->getFileObjects(&files);
    std::vector<Photo> out;
    const CorvexObjectList all = files.value_or(CorvexObjectList());
    // The pixel sizes are read through fileObjectInfo() in the loop, so the details are loaded for
    // the whole list first and released after the last read.
    helper->loadDetailInfoObjects(&all, kCorvexFileObjectType);
    for (const CorvexObjectPtr& object : all) {
        auto file = std::dynamic_pointer_cast<CorvexFileObject>(object);
        if (!file)
            continue;
        Photo p {object, CorvexFileObjectExtension::takenDateTimeEx(*file)};
        if (auto info = file->fileObjectInfo()) {
            p.width = info->pixelWidth().toDouble();
            p.height = info->pixelHeight().toDouble();
        }
        out.push_back(p);
    }
    helper->releaseDetailInfoObjects(&all, kCorvexFileObjectType);
    // addEvents searches this list by bisection and relies on the order. Photos of the same moment
    // keep the order the catalog gave them, which a plain sort would not promise.
    std::stable_sort(out.begin(), out.end(), [](const Photo& a, const Photo& b) { return a.taken < b.taken; });
    return out;
}

// A face box of about a fifth of the picture, somewhere in its upper two thirds.
FacePosition faceAt(const Photo& photo, quint32 seed)
{
    const double w = photo.width > 0 ? photo.width : 480;
    const double h = photo.height > 0 ? photo.height : 360;
    // The side is 16 to 24 percent of the shorter edge, in five steps. For 480 by 360 and seed 7,
    // 7 % 5 is 2, so the factor is 0.20 and the side 72.
    const double side = std::min(w, h) * (0.16 + 0.08 * double(seed % 5) / 4);
    // The factor stays below 1, so the box ends inside the right edge. Below, the top is at most
    // two thirds of the height less the side: for 480 by 360 and a side of 72 it stays under 168,
    // and the box ends above 240. The shorter edge is never more than the height, so that range
    // cannot turn negative.
    const double x = (w - side) * double(mix(seed) % 1000) / 1000;
    const double y = (h * 2 / 3 - side) * double(mix(seed + 1) % 1000) / 1000;
    FacePosition f;
    f.setLeftTop({x, y});
    f.setRightTop({x + side, y});
    f.setLeftBottom({x, y + side});
    f.setRightBottom({x + side, y + side});
    f.setLeftEye({x + side * 0.3, y + side * 0.4});
    f.setRightEye({x + side * 0.7, y + side * 0.4});
    f.setMouth({x + side * 0.5, y + side * 0.75});
    return f;
}

// Works in three stages: write and register the files, sense one file per distinct picture and
// copy its data to the rest, then add ratings and views. A later stage reads the records back from
// the catalog, so the order is fixed.
bool registerPhotos(CORVEXHelper* helper, const QString& library)
{
    QElapsedTimer t;
    t.start();
    QStringList paths;
    for (const Camera& camera : kCameras) {
        jpeglibrary::Options options;
        options.count = kPerCamera;
        options.width = camera.width;
        options.height = camera.height;
        options.orientation = camera.orientation;
        options.perFolder = camera.perFolder;
        options.prefix = QString::fromLatin1(camera.prefix);
        options.startDate = QString::fromLatin1(camera.start);
        const QString folder = QDir(library).filePath(QString::fromLatin1(camera.folder));
        // Anything but the full count ends the making, as the catalog would otherwise hold fewer
        // photos than the ready text says.
        if (jpeglibrary::make(folder, options) != kPerCamera) {
            std::fprintf(stderr, "proposal bench: the photos could not be written in %s\n", qPrintable(folder));
            return false;
        }
        QDirIterator it(folder, {QStringLiteral("*.jpg")}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            paths.append(it.next());
    }
    // The directory iterator promises no order. Sorting makes the order of registration, and so
    // the units below, the same at every making.
    paths.sort();
    std::printf("proposal bench: %lld photos written in %.1f s\n", static_cast<long long>(paths.size()), t.elapsed() / 1000.0);
    t.restart();
    // Base records and detail information (sizes, dates, orientation from the files), as the
    // application registers files it has just written.
    constexpr qsizetype kUnit = 500;
    // 20,000 paths make 40 units; mid() cuts the last one short if the count is no multiple of
    // 500.
    for (qsizetype at = 0; at < paths.size(); at += kUnit) {
        CorvexObjectList made;
        if (helper->registerFileObjectsFromPathArray(paths.mid(at, kUnit), &made) != kCatalogSuccess) {
            std::fprintf(stderr, "proposal bench: registering the photos failed: %s\n",
                         qPrintable(helper->lastRegistrationError()));
            return false;
        }
    }
    std::printf("proposal bench: base records and detail information in %.1f s\n", t.elapsed() / 1000.0);
    t.restart();
    // The image sensing of the registration thread (face detection left out: the faces are
    // drawn by hand below) costs about a second a photo. A camera's files share one of the
    // library's few distinct pictures each, so each distinct picture is sensed once through the
    // catalog and its sensing data written, as sensing writes it, to the files that share it.
    OptionalCorvexObjectList files;
    helper->getFileObjects(&files);
    const CorvexObjectList all = files.value_or(CorvexObjectList());
    QHash<QString, CorvexObjectPtr> byPicture;
    // Keyed by bare pointers, which stay valid because `all` holds the records until the function
    // returns.
    QHash<const CorvexObject*, QString> pictureOf;
    CorvexObjectList sensedOnce;
    for (const CorvexObjectPtr& object : all) {
        const QString path = helper->getFilePathWithObject(object.get());
        const QString name = QFileInfo(path).completeBaseName();
        // The key is the camera's folder, third from the end of the path, and the file's number
        // modulo the count of distinct pictures. If kPictures were 10, a phone file ending in
        // 000123 would get "phone/3". The folder has to be in the key, since the cameras' pictures
        // differ in size for the same number. Six characters that are no number count as 0.
        const QString picture = path.section(u'/', -3, -3) + u'/' + QString::number(name.right(6).toInt() % jpeglibrary::kPictures);
        pictureOf.insert(object.get(), picture);
        // The first file met with a picture stands for all that share it.
        if (!byPicture.contains(picture)) {
            byPicture.insert(picture, object);
            sensedOnce.push_back(object);
        }
    }
    if (helper->registSensingInfos(sensedOnce, nullptr, false) != kCatalogSuccess) {
        std::fprintf(stderr, "proposal bench: sensing failed: %s\n", qPrintable(helper->lastSensingError()));
        return false;
    }
    QHash<QString, QByteArray> blobs;
    helper->loadDetailInfoObjects(&sensedOnce, kCorvexFileObjectType);
    for (auto it = byPicture.cbegin(); it != byPicture.cend(); ++it) {
        auto file = std::dynamic_pointer_cast<CorvexFileObject>(it.value());
        auto image = file ? std::dynamic_pointer_cast<CorvexImageObjectInfo>(file->fileDetailInfoObject()) : nullptr;
        const QByteArray blob = image ? image->sensingData().toByteArray() : QByteArray();
        // One picture without data would leave all files sharing it without data, so this ends the
        // making instead of skipping the picture.
        if (blob.isEmpty()) {
            std::fprintf(stderr, "proposal bench: %s was not sensed\n", qPrintable(helper->getFilePathWithObject(file.get())));
            return false;
        }
        blobs.insert(it.key(), blob);
    }
    helper->releaseDetailInfoObjects(&sensedOnce, kCorvexFileObjectType);
    std::printf("proposal bench: %lld distinct pictures sensed in %.1f s\n", static_cast<long long>(blobs.size()),
                t.elapsed() / 1000.0);
    t.restart();
    for (std::size_t at = 0; at < all.size(); at += std::size_t(kUnit)) {
        const CorvexObjectList unit(all.begin() + qsizetype(at), all.begin() + qsizetype(std::min(all.size(), at + std::size_t(kUnit))));
        helper->loadDetailInfoObjects(&unit, kCorvexFileObjectType);
        CorvexObjectList images, sensedFiles;
        // One collector for each unit: the setters below and the writes in the transaction are all
        // given the same one.
        auto updates = std::make_shared<UpdateCorvexObjects>();
        for (const CorvexObjectPtr& object : unit) {
            auto file = std::dynamic_pointer_cast<CorvexFileObject>(object);
            // Only files at state 20, where detail registration leaves them, take the copied data.
            // Others are passed over without an error.
            if (!file || file->fileState().toInt() != 20)
                continue;
            const auto detail = file->fileDetailInfoObject();
            if (!detail || helper->setImageInfoWithPath(helper->getFilePathWithObject(file.get()), detail,
                                                        blobs.value(pictureOf.value(object.get())), updates.get())
                    != kCatalogSuccess)
                continue;
            // 30 is the state of a file sensed with face detection off. It is set only once the
            // image information took the data, so a file skipped above keeps its state.
            CorvexFileObjectExtension::setFileStateEx(*file, QVariant::fromValue(qint64(30)), updates.get());
            images.push_back(detail);
            sensedFiles.push_back(object);
        }
        // The image information and the file states of a unit are written together. The first step
        // that fails keeps the later ones from running, and its code is what the lambda returns; a
        // unit with nothing to write counts as a success.
        const quint32 written = CorvexUtilWrapper::runInOneTransaction([&]() -> quint32 {
            if (images.empty())
                return kCatalogSuccess;
            quint32 rc = CorvexUtilWrapper::addObjects(images, kCorvexImageInfoObjectType, updates.get());
            if (rc == kCatalogSuccess)
                rc = CorvexUtilWrapper::updateObjects(images, kCorvexImageInfoObjectType, updates.get());
            if (rc == kCatalogSuccess)
                rc = CorvexUtilWrapper::updateObjects(sensedFiles, kCorvexFileObjectType, updates.get());
            return rc;
        });
        // Released before the result is looked at, so that a failed write gives the details back
        // as well.
        helper->releaseDetailInfoObjects(&unit, kCorvexFileObjectType);
        if (written != kCatalogSuccess) {
            std::fprintf(stderr, "proposal bench: the sensing data could not be written\n");
            return false;
        }
    }
    std::printf("proposal bench: sensing data of %zu files written in %.1f s\n", all.size(), t.elapsed() / 1000.0);
    // What users do to some photos: ratings and views.
    std::map<int, CorvexObjectList> rated;
    CorvexObjectList viewed;
    for (std::size_t i = 0; i < all.size(); ++i) {
        // A ninth of the photos get 1 to 5 stars and a fifth get a view, independently of each
        // other. For r = 36, 36 % 9 is 0 and 36 / 9 % 5 is 4, so the rating is 5; 36 % 5 is 1, so
        // it is viewed too.
        const quint32 r = mix(quint32(i) + 77);
        if (r % 9 == 0)
            rated[int(1 + r / 9 % 5)].push_back(all[i]);
        if (r % 5 == 1)
            viewed.push_back(all[i]);
    }
    // Grouped by rating first, so that setRating is called once for each value and not once for
    // each photo.
    for (const auto& [rating, list] : rated) {
        if (helper->setRating(list, rating) != kCatalogSuccess)
            return false;
    }
    return helper->incrementBrowseCount(viewed) == kCatalogSuccess;
}

// 50 persons: a family (self, partner, three children with birthdays, grandparents), friends
// and relatives; each with faces drawn on a few photos of a stretch of time, the family on
// many, several persons on one photo now and then.
bool addPersons(CORVEXHelper* helper, const std::vector<Photo>& photos)
{
    struct Who {
        int relation;
        QDate birthday;
        int photos;
    };
    // The order matters: the loops below treat the first nine as the family with long stretches,
    // and the first five as those who share photos.
    std::vector<Who> people = {
        {1, QDate(1984, 5, 2), 220},   {6, QDate(1985, 11, 19), 200}, {2, QDate(2015, 12, 24), 400},
        {3, QDate(2018, 1, 7), 350},   {4, QDate(2021, 12, 30), 260}, {8, QDate(1956, 2, 29), 60},
        {9, QDate(1958, 8, 15), 60},   {11, QDate(1953, 3, 3), 30},   {12, QDate(1955, 10, 10), 30},
    };
    for (int i = int(people.size()); i < kPersons; ++i) {
        // The different divisors draw several values from one number. For r = 100 the relation is
        // 2, the birthday 1980-03-10 and the number of photos 10. Days stop at 28, so the date
        // exists in every month; when r is a multiple of 3 there is no birthday.
        const quint32 r = mix(quint32(i) * 31);
        const int relation = int(r % 14);
        const bool birthday = r % 3 != 0;
        people.push_back({relation, birthday ? QDate(1950 + int(r % 70), 1 + int(r / 7 % 12), 1 + int(r / 11 % 28)) : QDate(),
                          3 + int(r / 13 % 25)});
    }
    const int count = int(photos.size());
    int faces = 0;
    for (int i = 0; i < kPersons; ++i) {
        const Who& who = people[std::size_t(i)];
        const QString name = QStringLiteral("Person %1").arg(i + 1, 2, 10, QLatin1Char('0'));
        // A stretch of the years the person was around, and photos picked from it.
        const quint32 r = mix(quint32(i) + 1000);
        // The stretch is wider than the number of photos, so the picks lie scattered: person 1
        // draws 220 from 8,800 neighbours in date order, a friend with 10 photos draws from 80.
        const int span = std::min(count, who.photos * (i < 9 ? 40 : 8));
        // The start leaves room for the whole stretch, so from + span never passes the end of the
        // list. If the stretch covers everything, the divisor is 1 and the start 0.
        const int from = int(r % quint32(std::max(1, count - span)));
        CorvexObjectPtr person;
        for (int k = 0; k < who.photos; ++k) {
            // The family's photos are often the same: the children's are shared with the parents.
            int index = from + int(mix(r + quint32(k) * 7) % quint32(std::max(1, span)));
            // This index depends on k and not on the person, so the first five meet on the same
            // photos at k = 0, 3, 6 and so on, across all the years and not just their own
            // stretch.
            if (i < 5 && k % 3 == 0)
                index = int(mix(quint32(k) * 13 + 5) % quint32(count));
            const Photo& photo = photos[std::size_t(index)];
            // Nobody has 1,000 photos, so no two faces share a seed, and persons on the same photo
            // are given boxes of their own.
            const FacePosition position = faceAt(photo, quint32(i * 1000 + k));
            CorvexObjectPtr face;
            // The first face creates the person under the name and hands it back; the later ones
            // are added to that person. Registering by name each time would not use the person
            // already at hand.
            const quint32 rc = person ? helper->registerManualFaceObject(person, photo.file, &position, &face)
                                      : helper->registerManualFaceObjectWithName(name, photo.file, &position, &person, &face);
            if (rc != kCatalogSuccess) {
                std::fprintf(stderr, "proposal bench: a face of %s could not be registered (%u)\n", qPrintable(name), rc);
                return false;
            }
            ++faces;
        }
        const QDateTime birthday = who.birthday.isValid() ? who.birthday.startOfDay() : QDateTime();
        // Needs the person made by the first face. Every entry has at least 3 photos, so there is
        // one by now.
        if (helper->setPersonNameAndProperties(person, name, who.relation, birthday) != kCatalogSuccess)
            return false;
    }
    std::printf("proposal bench: %d persons with %d faces\n", kPersons, faces);
    return true;
}

// 200 event masters of three kinds over the years, each with one to three events of a few days
// and the photos taken on them.
bool addEvents(CORVEXHelper* helper, const std::vector<Photo>& photos)
{
    // The list must not be empty here, which makeCatalog checks before the call.
    const QDate first = photos.front().taken.date();
    const qint64 days = first.daysTo(photos.back().taken.date());
    std::size_t withPhotos = 0;
    for (int i = 0; i < kEventMasters; ++i) {
        const quint32 r = mix(quint32(i) + 5000);
        // Of every ten masters six are of type 1, three of type 2 and one of type 3: 120, 60 and
        // 20 in all.
        const int type = i % 10 < 6 ? 1 : i % 10 < 9 ? 2 : 3;
        const int subType = int(r % 4);
        const EventInfo info(QColor::fromHsv(int(r % 360), 180, 220), QString());
        CorvexObjectPtr master;
        if (helper->registerEventMasterObject(type, subType, QStringLiteral("Event %1").arg(i + 1), &info, &master)
            != kCatalogSuccess)
            return false;
        CorvexObjectList files;
        const int occurrences = type == 2 ? 1 + int(r / 5 % 3) : 1;
        // The last 800 days are left out as starting days because a type 2 master can return two
        // years later, about 731 days, and last 4 days more. With photos over 2,800 days the start
        // falls on day 0 to 1,999; with 800 days or fewer it is the first day.
        const QDate start = first.addDays(qint64(r / 17 % quint64(std::max<qint64>(1, days - 800))));
        for (int n = 0; n < occurrences; ++n) {
            // The same day in each following year; a start on 29 February falls on the 28th in a
            // year without one.
            const QDate from = start.addYears(n);
            // Zero to four days later, so an event covers one to five calendar days, the last one
            // up to 23:59:59.
            const QDate to = from.addDays(r / 3 % 5);
            if (helper->registerEventObjectWithDate(master, from.startOfDay(), QDateTime(to, QTime(23, 59, 59)))
                != kCatalogSuccess)
                return false;
            // Finds the first photo not taken before the event's first midnight; the loop then
            // takes photos up to and including the last day. Occurrences lie a year apart, so no
            // photo is collected twice.
            const auto begin = std::lower_bound(photos.begin(), photos.end(), from.startOfDay(),
                                                [](const Photo& p, const QDateTime& d) { return p.taken < d; });
            for (auto it = begin; it != photos.end() && it->taken.date() <= to; ++it)
                files.push_back(it->file);
        }
        // A master whose days have no photos stays in the catalog with its dates; it just gets no
        // files and no primary photo.
        if (files.empty())
            continue;
        ++withPhotos;
        // The primary photo is the earliest one, since both the occurrences and the photos within
        // them are added in date order.
        if (helper->registerEventFileObjects(master, files) != kCatalogSuccess
            || helper->registerPrimaryFileObject(master, files.front()) != kCatalogSuccess)
            return false;
    }
    std::printf("proposal bench: %d event masters, %zu with photos\n", kEventMasters, withPhotos);
    return true;
}

} // namespace

// Only puts the paths together and creates nothing, so it can be asked before the folders exist.
CatalogFolders foldersIn(const QString& folder)
{
    return {QDir(folder).filePath(QStringLiteral("library")), QDir(folder).filePath(QStringLiteral("data"))};
}

bool catalogReady(const QString& folder)
{
    QFile ready(QDir(folder).filePath(QLatin1String(kReadyFile)));
    // A missing file, a shorter text and a text with other counts all give false.
    return ready.open(QIODevice::ReadOnly) && ready.readAll() == kReadyText;
}

bool openCatalog(const QString& folder)
{
    const CatalogFolders f = foldersIn(folder);
    QDir().mkpath(f.library);
    QDir().mkpath(f.data + QStringLiteral("/Fthumb"));
    // The paths are set and both stores initialized before the settings and the scan, which work
    // on the open catalog.
    CORVEXHelper* helper = CORVEXHelper::instance();
    // No registration pass starts by itself while the benchmark runs.
    helper->setTickInterval(3600 * 1000);
    helper->setThumbnailFolderPath(f.data + QStringLiteral("/Fthumb"));
    helper->initializeMNLWithPath(f.data + QStringLiteral("/MNL"));
    helper->initializeDBWithPath(f.data + QStringLiteral("/imgdata"));
    // The load may still be running after the call above; this waits for its outcome.
    if (!helper->isCatalogOpen())
        return false;
    auto view = std::make_shared<ViewSettings>();
    view->setManagedFolderArray({f.library});
    view->setRegisterAnalysisInformationToDB(true);
    view->setUseFaceDetection(false);
    preferences()->setViewSettings(view);
    helper->setPreferenceSettings(preferences());
    // The folder scan of the application's start: it fills the path table the work creation
    // finds its photos' records by (unchanged files keep their records).
    helper->baseInfoRegister();
    return true;
}

void closeCatalog()
{
    // Asks for an existing instance, so that closing without an earlier opening does not create
    // one.
    if (CORVEXHelper* helper = CORVEXHelper::existingInstance()) {
        helper->terminateDB();
        helper->terminateMNL();
    }
}

bool makeCatalog(const QString& folder)
{
    // Deletes everything in the folder, the generated photos and the ready file included, so it
    // must be a folder used for nothing else. With the ready file gone first, a making that stops
    // halfway is not taken for a finished one.
    QDir(folder).removeRecursively();
    if (!QDir().mkpath(folder) || !openCatalog(folder)) {
        std::fprintf(stderr, "proposal bench: the catalog could not be opened in %s\n", qPrintable(folder));
        return false;
    }
    CORVEXHelper* helper = CORVEXHelper::instance();
    QElapsedTimer t;
    t.start();
    if (!registerPhotos(helper, foldersIn(folder).library))
        return false;
    // Read only now, because the dates and sizes come from the detail information that
    // registerPhotos wrote.
    const std::vector<Photo> photos = photosByDate(helper);
    if (photos.empty())
        return false;
    QElapsedTimer step;
    step.start();
    if (!addPersons(helper, photos))
        return false;
    std::printf("proposal bench: persons and faces in %.1f s\n", step.elapsed() / 1000.0);
    step.restart();
    if (!addEvents(helper, photos))
        return false;
    std::printf("proposal bench: events in %.1f s\n", step.elapsed() / 1000.0);
    QFile ready(QDir(folder).filePath(QLatin1String(kReadyFile)));
    // Reached only after every step succeeded. The catalog stays open for the caller, who ends
    // with closeCatalog.
    if (!ready.open(QIODevice::WriteOnly) || ready.write(kReadyText) < 0)
        return false;
    std::printf("proposal bench: catalog made in %.1f s\n", t.elapsed() / 1000.0);
    return true;
}

} // namespace proposalbench
