// catalogctl: the catalog without a window. It opens a data folder, registers a folder tree
// (the folder scan, then detail registration and face sensing on the registration thread,
// with progress on the terminal), prints counts, one file's record, the persons, the faces
// and the events, and makes the person and event edits a user makes in the person and
// calendar views.
//
//   catalogctl [--data DIR] register [--no-analysis] [--no-faces] [--precision P] FOLDER...
//   catalogctl [--data DIR] count
//   catalogctl [--data DIR] show PATH
//   catalogctl [--data DIR] persons
//   catalogctl [--data DIR] faces [PATH]
//   catalogctl [--data DIR] events
//   catalogctl [--data DIR] name PERSON NAME        (an empty NAME makes the person unnamed)
//   catalogctl [--data DIR] move-faces PERSON FACE...
//   catalogctl [--data DIR] ignore-faces FACE...
//   catalogctl [--data DIR] merge-persons PERSON PERSON...
//   catalogctl [--data DIR] add-event NAME START END [PATH...]   (dates yyyy-MM-dd, local)
//
// The folders given to "register" are the library for that run: records of files outside
// them are removed, as the application does for folders taken out of its preferences.
// Faces are sensed unless --no-faces is given; P is the grouping precision of the
// preferences (percent; the shipped default when not given). PERSON and FACE are the numbers "persons" and
// "faces" print. DIR defaults to the user's catalog data folder. Exit status: 0 done, 1 bad
// usage, 2 the catalog could not be opened, 3 no such record, 4 the operation failed (or,
// for "register", face sensing stopped; the reason is printed).
#include "catalog/db/CORVEXHelper.h"
#include "catalog/db/CorvexEventObjectExtension.h"
#include "catalog/db/CorvexFaceObjectExtension.h"
#include "catalog/db/CorvexFileObjectExtension.h"
#include "catalog/db/EventInfo.h"
#include "catalog/db/FaceInfo.h"
#include "catalog/db/CorvexUtilWrapper.h"
#include "catalog/db/DBManager.h"
#include "catalog/db/ImageProperties.h"
#include "catalog/objects/CorvexEventMasterObject.h"
#include "catalog/objects/CorvexEventObject.h"
#include "catalog/objects/CorvexFaceObject.h"
#include "catalog/objects/CorvexFaceObjectInfo.h"
#include "catalog/objects/CorvexFileObject.h"
#include "catalog/objects/CorvexFileObjectInfo.h"
#include "catalog/objects/CorvexPersonObject.h"
#include "catalog/objects/CorvexMovieObjectInfo.h"
#include "catalog/objects/CorvexPdfObjectInfo.h"
#include "common/settings/GXFolderPath.h"
#include "common/settings/PreferenceSettings.h"
#include "common/settings/ViewSettings.h"

#include <QColor>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <QTimer>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <mutex>

namespace {

void usage()
{
    std::fputs("usage: catalogctl [--data DIR] register [--no-analysis] [--no-faces] [--precision P] FOLDER...\n"
               "       catalogctl [--data DIR] count\n"
               "       catalogctl [--data DIR] show PATH\n"
               "       catalogctl [--data DIR] persons\n"
               "       catalogctl [--data DIR] faces [PATH]\n"
               "       catalogctl [--data DIR] events\n"
               "       catalogctl [--data DIR] name PERSON NAME\n"
               "       catalogctl [--data DIR] move-faces PERSON FACE...\n"
               "       catalogctl [--data DIR] ignore-faces FACE...\n"
               "       catalogctl [--data DIR] merge-persons PERSON PERSON...\n"
               "       catalogctl [--data DIR] add-event NAME START END [PATH...]\n",
               stderr);
}

qint64 intOf(const QVariant& v)
{
    qint64 n = 0;
    return corvexkey::toInt64(v, &n) ? n : 0;
}

QString kindName(qint64 type)
{
    switch (type & 0xF) {
    case 1:
        return QStringLiteral("image");
    case 2:
        return QStringLiteral("movie");
    case 4:
        return QStringLiteral("pdf");
    case 5:
        return QStringLiteral("template");
    default:
        return QStringLiteral("unsupported");
    }
}

QString stateName(qint64 state)
{
    switch (state) {
    case -10:
        return QStringLiteral("unreadable");
    case 0:
        return QStringLiteral("base record");
    case 10:
        return QStringLiteral("registered");
    case 20:
        return QStringLiteral("waiting for sensing");
    case 30:
        return QStringLiteral("sensed");
    case 40:
        return QStringLiteral("done");
    default:
        return QStringLiteral("state %1").arg(state);
    }
}

void print(const QString& text)
{
    std::fputs(text.toUtf8().constData(), stdout);
    std::fputc('\n', stdout);
}

// Progress of detail registration and of sensing, drawn as a bar on a terminal and as plain
// lines otherwise.
class Progress {
public:
    Progress(const char* what, qint64 total, qint64 step)
        : m_what(what)
        , m_total(total)
        , m_step(step)
        , m_tty(isatty(STDERR_FILENO) == 1)
    {
    }
    void stepDone()
    {
        std::lock_guard guard(m_lock);
        m_done = std::min(m_total, m_done + std::min<qint64>(m_step, m_total - m_done));
        draw();
    }
    void finish()
    {
        std::lock_guard guard(m_lock);
        if (m_total == 0)
            return;
        m_done = m_total;
        draw();
        if (m_tty)
            std::fputc('\n', stderr);
    }

private:
    void draw()
    {
        if (m_tty) {
            constexpr int width = 40;
            const int filled = m_total ? int(width * m_done / m_total) : width;
            std::fprintf(stderr, "\r%s [%s%s] %lld/%lld files", m_what, QByteArray(filled, '#').constData(),
                         QByteArray(width - filled, '-').constData(), (long long)m_done, (long long)m_total);
        } else {
            std::fprintf(stderr, "%s progress %lld/%lld\n", m_what, (long long)m_done, (long long)m_total);
        }
        std::fflush(stderr);
    }

    std::mutex m_lock;
    const char* m_what;
    qint64 m_total;
    qint64 m_step;
    qint64 m_done = 0;
    bool m_tty;
};

CorvexObjectList allOf(int type)
{
    OptionalCorvexObjectList objects;
    CorvexUtilWrapper::getObjects(&objects, type);
    return objects ? *objects : CorvexObjectList();
}

CorvexObjectList allFiles()
{
    return allOf(kCorvexFileObjectType);
}

template <class T>
std::shared_ptr<T> as(const CorvexObjectPtr& o)
{
    return std::dynamic_pointer_cast<T>(o);
}

int printCounts()
{
    const CorvexObjectList files = allFiles();
    QMap<QString, int> kinds, states;
    for (const CorvexObjectPtr& o : files) {
        const auto* f = static_cast<const CorvexFileObject*>(o.get());
        kinds[kindName(intOf(f->fileType()))]++;
        states[stateName(intOf(f->fileState()))]++;
    }
    print(QStringLiteral("files: %1").arg(files.size()));
    for (auto it = kinds.cbegin(); it != kinds.cend(); ++it)
        print(QStringLiteral("  %1: %2").arg(it.key()).arg(it.value()));
    print(QStringLiteral("states:"));
    for (auto it = states.cbegin(); it != states.cend(); ++it)
        print(QStringLiteral("  %1: %2").arg(it.key()).arg(it.value()));
    print(QStringLiteral("faces: %1").arg(allOf(kCorvexFaceObjectType).size()));
    print(QStringLiteral("persons: %1").arg(allOf(kCorvexPersonObjectType).size()));
    print(QStringLiteral("event masters: %1").arg(allOf(kCorvexEventMasterObjectType).size()));
    return 0;
}

QString dateText(const QVariant& v)
{
    const QDateTime d = v.toDateTime();
    return d.isValid() ? d.toLocalTime().toString(Qt::ISODate) : QStringLiteral("none");
}

std::shared_ptr<CorvexFileObject> fileAtPath(CORVEXHelper* helper, const QString& path)
{
    const QString absolute = QFileInfo(path).absoluteFilePath();
    for (const CorvexObjectPtr& o : allFiles()) {
        if (helper->getFilePathWithObject(o.get()) == absolute)
            return std::static_pointer_cast<CorvexFileObject>(o);
    }
    return nullptr;
}

int showRecord(CORVEXHelper* helper, const QString& path)
{
    const QString absolute = QFileInfo(path).absoluteFilePath();
    const std::shared_ptr<CorvexFileObject> file = fileAtPath(helper, path);
    if (!file) {
        std::fprintf(stderr, "catalogctl: %s has no record\n", absolute.toUtf8().constData());
        return 3;
    }
    CorvexObjectList one{file};
    helper->loadDetailInfoObjects(&one, kCorvexFileObjectType);
    print(QStringLiteral("record %1").arg(intOf(file->fileId())));
    print(QStringLiteral("  path: %1").arg(absolute));
    print(QStringLiteral("  kind: %1 (%2)").arg(kindName(intOf(file->fileType()))).arg(intOf(file->fileType())));
    print(QStringLiteral("  state: %1 (%2)").arg(stateName(intOf(file->fileState()))).arg(intOf(file->fileState())));
    print(QStringLiteral("  size: %1 bytes").arg(intOf(file->fileSize())));
    const QDateTime taken = CorvexFileObjectExtension::takenDateTimeEx(*file);
    print(QStringLiteral("  taken: %1").arg(taken.isValid() ? taken.toString(Qt::ISODate) : QStringLiteral("none")));
    print(QStringLiteral("  created: %1").arg(dateText(file->createDateTime())));
    print(QStringLiteral("  modified: %1").arg(dateText(file->updateDateTime())));
    print(QStringLiteral("  rating: %1").arg(intOf(file->rating())));
    if (const auto info = file->fileObjectInfo()) {
        print(QStringLiteral("  pixels: %1 x %2").arg(info->pixelWidth().toDouble()).arg(info->pixelHeight().toDouble()));
        if (!info->keyword().isNull())
            print(QStringLiteral("  keywords: %1").arg(info->keyword().toString()));
        if (!info->comment().toString().isEmpty())
            print(QStringLiteral("  comment: %1").arg(info->comment().toString()));
    }
    if (intOf(file->fileType()) == 1) {
        // Not a catalog column: read from the file for the reader's benefit.
        const int orientation = catalogmedia::readImageProperties(absolute).orientation;
        print(QStringLiteral("  orientation (in the file): %1").arg(orientation ? orientation : 1));
    }
    if (const auto movie = std::dynamic_pointer_cast<CorvexMovieObjectInfo>(file->fileDetailInfoObject()))
        print(QStringLiteral("  play time: %1 s").arg(movie->playTime().isNull() ? QStringLiteral("unknown")
                                                                                 : QString::number(movie->playTime().toDouble())));
    if (const auto pdf = std::dynamic_pointer_cast<CorvexPdfObjectInfo>(file->fileDetailInfoObject())) {
        print(QStringLiteral("  pages: %1").arg(intOf(pdf->pageCount())));
        print(QStringLiteral("  password protected: %1")
                  .arg(intOf(pdf->passwordType()) ? QStringLiteral("yes") : QStringLiteral("no")));
    }
    OptionalCorvexObjectList faces;
    helper->getFaceObjectsWithFile(file, &faces);
    print(QStringLiteral("  faces: %1").arg(faces ? faces->size() : 0));
    helper->releaseDetailInfoObjects(&one, kCorvexFileObjectType);
    return 0;
}

// ---- Persons, faces and events ----------------------------------------------------------------

QString personLabel(const std::shared_ptr<CorvexPersonObject>& person)
{
    if (!person)
        return QStringLiteral("none");
    const QString name = person->personName().toString();
    if (CORVEXHelper::isIgnorePerson(person))
        return QStringLiteral("%1 (ignored faces)").arg(intOf(person->personId()));
    return name.isEmpty() ? QStringLiteral("%1 (unnamed)").arg(intOf(person->personId()))
                          : QStringLiteral("%1 \"%2\"").arg(intOf(person->personId())).arg(name);
}

int printPersons(CORVEXHelper* helper)
{
    OptionalCorvexObjectList persons;
    helper->getPersonObjects(&persons);
    CorvexObjectList sorted = persons ? *persons : CorvexObjectList();
    std::sort(sorted.begin(), sorted.end(), [](const CorvexObjectPtr& a, const CorvexObjectPtr& b) {
        return CORVEXHelper::sortPersonIdFunction(a, b) < 0;
    });
    print(QStringLiteral("persons: %1").arg(sorted.size()));
    for (const CorvexObjectPtr& p : sorted) {
        const auto person = as<CorvexPersonObject>(p);
        OptionalCorvexObjectList faces;
        helper->getFaceObjectsWithPerson(p, &faces);
        const auto primary = as<CorvexFaceObject>(helper->getPrimaryFaceObject(p));
        QStringList faceIds;
        if (faces) {
            for (const CorvexObjectPtr& f : *faces)
                faceIds.append(QString::number(intOf(as<CorvexFaceObject>(f)->faceId())));
        }
        print(QStringLiteral("person %1: %2 faces [%3], primary face %4, dictionary persons %5")
                  .arg(personLabel(person))
                  .arg(faceIds.size())
                  .arg(faceIds.join(QLatin1Char(' ')))
                  .arg(primary ? QString::number(intOf(primary->faceId())) : QStringLiteral("none"))
                  .arg(person->libraryIds().toList().size()));
    }
    return 0;
}

int printFaces(CORVEXHelper* helper, const QString& path)
{
    CorvexObjectList faces;
    if (path.isEmpty()) {
        faces = allOf(kCorvexFaceObjectType);
    } else {
        const auto file = fileAtPath(helper, path);
        if (!file) {
            std::fprintf(stderr, "catalogctl: %s has no record\n", path.toUtf8().constData());
            return 3;
        }
        OptionalCorvexObjectList own;
        helper->getFaceObjectsWithFile(file, &own);
        faces = own ? *own : CorvexObjectList();
    }
    std::sort(faces.begin(), faces.end(),
              [](const CorvexObjectPtr& a, const CorvexObjectPtr& b) { return CORVEXHelper::sortFaceIdFunction(a, b) < 0; });
    helper->loadDetailInfoObjects(&faces, kCorvexFaceObjectType);
    print(QStringLiteral("faces: %1").arg(faces.size()));
    for (const CorvexObjectPtr& f : faces) {
        const auto face = as<CorvexFaceObject>(f);
        CorvexObjectPtr person;
        helper->getPersonObject(f, &person);
        CorvexObjectPtr file;
        CorvexFaceObjectExtension::getFileObjectEx(*face, &file);
        const auto info = face->faceObjectInfo();
        const auto decoded = info ? FaceInfo::decodeFaceInfo(info->faceSensingData().toByteArray()) : nullptr;
        QString box = QStringLiteral("unknown");
        if (decoded) {
            const auto pos = decoded->facePosition();
            box = QStringLiteral("(%1,%2)-(%3,%4)")
                      .arg(pos->leftTop().x(), 0, 'f', 0)
                      .arg(pos->leftTop().y(), 0, 'f', 0)
                      .arg(pos->rightBottom().x(), 0, 'f', 0)
                      .arg(pos->rightBottom().y(), 0, 'f', 0);
        }
        const qint32 feature = CorvexFaceObjectExtension::featureIdOf(*face);
        print(QStringLiteral("face %1 in %2: person %3, %4, %5 box %6, thumbnail %7")
                  .arg(intOf(face->faceId()))
                  .arg(file ? helper->getFilePathWithObject(file.get()) : QStringLiteral("no file"))
                  .arg(personLabel(as<CorvexPersonObject>(person)))
                  .arg(feature >= 0 ? QStringLiteral("feature %1").arg(feature) : QStringLiteral("no feature"))
                  .arg(decoded && decoded->isManual() ? QStringLiteral("drawn by hand,") : QStringLiteral("sensed,"))
                  .arg(box)
                  .arg(info && !info->faceThumbnailFilePath().toString().isEmpty() ? info->faceThumbnailFilePath().toString()
                                                                                   : QStringLiteral("none")));
    }
    helper->releaseDetailInfoObjects(&faces, kCorvexFaceObjectType);
    return 0;
}

int printEvents(CORVEXHelper* helper)
{
    OptionalCorvexObjectList masters;
    helper->getEventMasterObjects(&masters);
    CorvexObjectList sorted = masters ? *masters : CorvexObjectList();
    std::sort(sorted.begin(), sorted.end(), [](const CorvexObjectPtr& a, const CorvexObjectPtr& b) {
        return CORVEXHelper::sortEventMasterIdFunction(a, b) < 0;
    });
    print(QStringLiteral("event masters: %1").arg(sorted.size()));
    for (const CorvexObjectPtr& m : sorted) {
        const auto master = as<CorvexEventMasterObject>(m);
        OptionalCorvexObjectList events, files;
        helper->getEventObjects(m, &events);
        helper->getEventFileObjects(m, &files);
        CorvexObjectPtr primary;
        helper->getPrimaryFileObject(m, &primary);
        QStringList ranges;
        if (events) {
            for (const CorvexObjectPtr& e : *events) {
                const auto event = as<CorvexEventObject>(e);
                ranges.append(QStringLiteral("%1 to %2")
                                  .arg(CorvexEventObjectExtension::startDateEx(*event).date().toString(Qt::ISODate))
                                  .arg(CorvexEventObjectExtension::endDateEx(*event).date().toString(Qt::ISODate)));
            }
        }
        print(QStringLiteral("event master %1 \"%2\" type %3: %4; %5 files; primary file %6")
                  .arg(intOf(master->eventMasterId()))
                  .arg(master->eventName().toString())
                  .arg(intOf(master->eventType()))
                  .arg(ranges.isEmpty() ? QStringLiteral("no dates") : ranges.join(QStringLiteral(", ")))
                  .arg(files ? files->size() : 0)
                  .arg(primary ? helper->getFilePathWithObject(primary.get()) : QStringLiteral("none")));
    }
    return 0;
}

CorvexObjectPtr personWithId(CORVEXHelper* helper, const QString& id)
{
    OptionalCorvexObjectList found;
    helper->getPersonObjectsFromIds({QVariant::fromValue(id.toLongLong())}, &found);
    return found && !found->empty() ? found->front() : nullptr;
}

bool facesWithIds(CORVEXHelper* helper, const QStringList& ids, CorvexObjectList* faces)
{
    QVariantList numbers;
    for (const QString& id : ids)
        numbers.append(QVariant::fromValue(id.toLongLong()));
    OptionalCorvexObjectList found;
    helper->getFaceObjectsFromIds(numbers, &found);
    if (!found || found->size() != std::size_t(ids.size()))
        return false;
    *faces = *found;
    return true;
}

int reportResult(quint32 code, const char* what)
{
    if (code == 0)
        return 0;
    std::fprintf(stderr, "catalogctl: %s failed (catalog code %u)\n", what, code);
    return 4;
}

int editCommand(CORVEXHelper* helper, const QString& command, const QStringList& args)
{
    // The edits pause the registration as the views do.
    if (command == QLatin1String("name")) {
        const CorvexObjectPtr person = personWithId(helper, args.at(0));
        if (!person)
            return 3;
        return reportResult(helper->setPersonName(person, args.at(1)), "naming");
    }
    if (command == QLatin1String("move-faces") || command == QLatin1String("ignore-faces")) {
        const bool ignore = command == QLatin1String("ignore-faces");
        CorvexObjectList faces;
        if (!facesWithIds(helper, ignore ? args : args.mid(1), &faces))
            return 3;
        OptionalIdList hidden;
        quint32 code = 0;
        if (ignore) {
            code = helper->registerIgnoreFaces(faces, &hidden);
        } else {
            const CorvexObjectPtr person = personWithId(helper, args.at(0));
            if (!person)
                return 3;
            code = helper->registerFaceObjects(person, faces, &hidden);
        }
        if (hidden && !hidden->isEmpty()) {
            QStringList ids;
            for (const QVariant& v : *hidden)
                ids.append(QString::number(intOf(v)));
            print(QStringLiteral("persons hidden: %1").arg(ids.join(QLatin1Char(' '))));
        }
        return reportResult(code, ignore ? "ignoring" : "moving");
    }
    if (command == QLatin1String("merge-persons")) {
        const CorvexObjectPtr target = personWithId(helper, args.at(0));
        CorvexObjectList others;
        for (const QString& id : args.mid(1)) {
            const CorvexObjectPtr p = personWithId(helper, id);
            if (!p)
                return 3;
            others.push_back(p);
        }
        if (!target)
            return 3;
        return reportResult(helper->integratePersons(target, others), "merging");
    }
    // add-event NAME START END [PATH...]
    const QDate start = QDate::fromString(args.at(1), Qt::ISODate);
    const QDate end = QDate::fromString(args.at(2), Qt::ISODate);
    if (!start.isValid() || !end.isValid()) {
        usage();
        return 1;
    }
    CorvexObjectList files;
    for (const QString& path : args.mid(3)) {
        const auto file = fileAtPath(helper, path);
        if (!file) {
            std::fprintf(stderr, "catalogctl: %s has no record\n", path.toUtf8().constData());
            return 3;
        }
        files.push_back(file);
    }
    const EventInfo info(QColor(Qt::blue), QString());
    CorvexObjectPtr master;
    quint32 code = helper->registerEventMasterObject(0, 0, args.at(0), &info, &master);
    if (code == 0)
        code = helper->registerEventObjectWithDate(master, QDateTime(start, QTime(0, 0)), QDateTime(end, QTime(23, 59, 59)));
    if (code == 0 && !files.empty()) {
        code = helper->registerEventFileObjects(master, files);
        if (code == 0)
            code = helper->registerPrimaryFileObject(master, files.front());
    }
    if (code == 0)
        print(QStringLiteral("event master %1").arg(intOf(as<CorvexEventMasterObject>(master)->eventMasterId())));
    return reportResult(code, "adding the event");
}

int registerFolders(CORVEXHelper* helper, DBManager* manager, const QStringList& folders, bool analysis, bool faces,
                    double precision)
{
    auto settings = std::make_unique<PreferenceSettings>();
    auto view = std::make_shared<ViewSettings>();
    QStringList absolute;
    for (const QString& f : folders) {
        const QFileInfo info(f);
        if (!info.isDir()) {
            std::fprintf(stderr, "catalogctl: %s is not a folder\n", f.toUtf8().constData());
            return 1;
        }
        absolute.append(info.canonicalFilePath());
    }
    view->setManagedFolderArray(absolute);
    view->setRegisterAnalysisInformationToDB(analysis);
    view->setUseFaceDetection(analysis && faces);
    if (precision > 0)
        view->setPersonGroupingPrecision(precision);
    else if (view->personGroupingPrecision() <= 0)
        view->setPersonGroupingPrecision(7.0); // the shipped value, when the defaults are not beside the program
    settings->setViewSettings(view);
    manager->setPreferenceSettings(settings.get());

    std::fprintf(stderr, "scanning %s\n", absolute.join(QStringLiteral(", ")).toUtf8().constData());
    // The scan, with the sample a first start registers at once.
    manager->registerBaseInfo();
    const CorvexObjectList scanned = allFiles();
    qint64 candidates = 0, images = 0;
    for (const CorvexObjectPtr& o : scanned) {
        const auto* f = static_cast<CorvexFileObject*>(o.get());
        const qint64 state = intOf(f->fileState());
        candidates += state < 10;
        images += intOf(f->fileType()) == 1 && (state < 10 || state == 20 || (faces && state == 30));
    }
    std::fprintf(stderr, "%lld files in the library, %lld to register\n", (long long)scanned.size(),
                 (long long)(analysis ? candidates : 0));
    Progress detail("registration", analysis ? candidates : 0, CORVEXHelper::kDetailUnitCount);
    Progress sensing("sensing", analysis ? images : 0, CORVEXHelper::kSensingBatchCount);
    const int observer = 0;
    bool sensingStopped = false;
    UpdateCorvexObjects::setDBUpdateNotificationObserver(
        &observer,
        [&](const platform::Notification& n) {
            if (n.userInfo.value(QString::fromLatin1(UpdateCorvexObjects::kDetailInfoUpdateState)).toString()
                == QLatin1String(UpdateCorvexObjects::kDetailInfoUpdateUpdate))
                detail.stepDone();
        },
        [&](const platform::Notification& n) {
            const QString state = n.userInfo.value(QString::fromLatin1(UpdateCorvexObjects::kSensingInfoUpdateState)).toString();
            if (state == QLatin1String(UpdateCorvexObjects::kSensingInfoUpdateUpdate))
                sensing.stepDone();
            else if (state == QLatin1String(UpdateCorvexObjects::kSensingInfoUpdateStop))
                sensingStopped = true;
        },
        nullptr);
    manager->checkLastVersionAndUpdateApplicationData();
    // Whatever is left goes through the registration thread, as in the application.
    if (analysis) {
        helper->setBackgroundProcessComplete(false);
        manager->startRegisterDBInfoWithWaitTime(0);
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (!helper->isAliveBackgroundThread() && helper->backgroundThreadState() == CORVEXHelper::kThreadIdle)
                QCoreApplication::quit();
        });
        poll.start(20);
        QCoreApplication::exec();
    }
    detail.finish();
    if (!sensingStopped)
        sensing.finish();
    UpdateCorvexObjects::removeDBUpdateNotificationObserver(&observer);
    const int status = printCounts();
    const QString error = helper->lastSensingError();
    if (!error.isEmpty()) {
        std::fprintf(stderr, "catalogctl: face sensing stopped: %s\n", error.toUtf8().constData());
        return 4;
    }
    return status;
}

} // namespace

int main(int argc, char** argv)
{
    // Thumbnails and analysis images are drawn without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    QString data = GXFolderPath::usersCommonFolderPath();
    if (args.size() >= 2 && args.first() == QLatin1String("--data")) {
        data = QFileInfo(args.at(1)).absoluteFilePath();
        args = args.mid(2);
    }
    if (args.isEmpty()) {
        usage();
        return 1;
    }
    const QString command = args.takeFirst();
    bool analysis = true, faces = true;
    double precision = 0;
    while (command == QLatin1String("register") && !args.isEmpty() && args.first().startsWith(QLatin1String("--"))) {
        if (args.first() == QLatin1String("--no-analysis")) {
            analysis = false;
        } else if (args.first() == QLatin1String("--no-faces")) {
            faces = false;
        } else if (args.first() == QLatin1String("--precision") && args.size() >= 2) {
            bool ok = false;
            precision = args.at(1).toDouble(&ok);
            if (!ok || precision <= 0 || precision > 100) {
                usage();
                return 1;
            }
            args.removeFirst();
        } else {
            break;
        }
        args.removeFirst();
    }
    const QMap<QString, std::pair<int, int>> arity{
        {QStringLiteral("register"), {1, 1 << 20}},   {QStringLiteral("count"), {0, 0}},
        {QStringLiteral("show"), {1, 1}},             {QStringLiteral("persons"), {0, 0}},
        {QStringLiteral("faces"), {0, 1}},            {QStringLiteral("events"), {0, 0}},
        {QStringLiteral("name"), {2, 2}},             {QStringLiteral("move-faces"), {2, 1 << 20}},
        {QStringLiteral("ignore-faces"), {1, 1 << 20}}, {QStringLiteral("merge-persons"), {2, 1 << 20}},
        {QStringLiteral("add-event"), {3, 1 << 20}},
    };
    const auto limits = arity.constFind(command);
    if (limits == arity.constEnd() || args.size() < limits->first || args.size() > limits->second
        || (command == QLatin1String("register") && args.first().startsWith(QLatin1String("--")))) {
        usage();
        return 1;
    }

    DBManager* manager = DBManager::instance();
    manager->initializeWithCommonFolder(data);
    CORVEXHelper* helper = manager->corvexHelper();
    int status = 0;
    if (!helper || !helper->isCatalogOpen()) {
        std::fprintf(stderr, "catalogctl: the catalog in %s could not be opened: %s\n", data.toUtf8().constData(),
                     helper ? helper->catalogOpenError().toUtf8().constData() : "no catalog");
        status = 2;
    } else if (command == QLatin1String("register")) {
        status = registerFolders(helper, manager, args, analysis, faces, precision);
    } else if (command == QLatin1String("count")) {
        status = printCounts();
    } else if (command == QLatin1String("show")) {
        status = showRecord(helper, args.first());
    } else if (command == QLatin1String("persons")) {
        status = printPersons(helper);
    } else if (command == QLatin1String("faces")) {
        status = printFaces(helper, args.value(0));
    } else if (command == QLatin1String("events")) {
        status = printEvents(helper);
    } else {
        // No folder scan here: without the library's folders it would take every record
        // for one of a folder that left the library.
        status = editCommand(helper, command, args);
    }
    manager->stopRegisterDBInfo();
    DBManager::terminate();
    return status;
}
