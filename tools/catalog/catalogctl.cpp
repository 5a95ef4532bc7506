// catalogctl: the catalog without a window. It opens a data folder, adds folder trees to the
// library and registers them (the folder scan, then detail registration and face sensing on
// the registration thread, with progress on the terminal), takes folders out of the library,
// prints counts, one file's record, the persons, the faces and the events, and makes the
// person and event edits a user makes in the person and calendar views.
//
//   catalogctl [--data DIR] [--verbose] register [--no-analysis] [--no-faces] [--precision P] FOLDER...
//   catalogctl [--data DIR] [--verbose] unregister FOLDER...
//   catalogctl [--data DIR] folders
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
// The library is the set of folders registered so far (kept in the data folder as
// "catalogctl-folders.plist"): "register" adds the folders it is given and registers the
// whole library, "unregister" takes folders out and removes their records, "folders" lists
// them. A list that cannot be read is said, kept aside beside it (".damaged"), and the
// folders the records lie in stand for it. Faces are sensed unless --no-faces is given; P is the grouping precision of the
// preferences (percent; the shipped default when not given). PERSON and FACE are the numbers
// "persons" and "faces" print. DIR defaults to the user's catalog data folder. What opening the
// catalog had to give up (the last changes of a damaged journal) is said whatever the command. The messages of
// the libraries underneath are left out unless --verbose is given. A path or name holding a
// control character, a quote or a backslash is printed in double quotes with C escapes.
// Exit status: 0 done, 1 the catalog could not be opened, 2 bad usage, 3 no such record, 4 the
// operation failed (or, for "register", the catalog could not store what it found, or face
// sensing stopped or left pictures it could read unsensed; the reason is printed), 5 "register" went through but some files could not
// be read or could not be decoded (damaged, too large to decode, no movie under a movie's name):
// they are listed, and the rest is registered.
#include "catalog/db/CORVEXHelper.h"
#include "catalog/db/CorvexEventObjectExtension.h"
#include "catalog/db/CorvexFaceObjectExtension.h"
#include "catalog/db/CorvexFileObjectExtension.h"
#include "catalog/db/EventInfo.h"
#include "catalog/db/FaceInfo.h"
#include "catalog/db/CorvexUtilWrapper.h"
#include "catalog/db/DBHelperUtility.h"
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
#include "common/util/MovieUtility.h"
#include "common/util/NSDateUtility.h"
#include "platform/core/AddressSpace.h"
#include "platform/core/CommandLine.h"
#include "platform/core/PropertyList.h"
#include "platform/core/SecureFile.h"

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
#include <cstring>
#include <mutex>
#include <optional>

namespace {

constexpr int kNotOpened = 1;
constexpr int kBadUsage = platform::CommandLine::kUsageError;

const char* const kUsage =
    "usage: catalogctl [--data DIR] [--verbose] register [--no-analysis] [--no-faces] [--precision P] FOLDER...\n"
    "       catalogctl [--data DIR] [--verbose] unregister FOLDER...\n"
    "       catalogctl [--data DIR] folders\n"
    "       catalogctl [--data DIR] count\n"
    "       catalogctl [--data DIR] show PATH\n"
    "       catalogctl [--data DIR] persons\n"
    "       catalogctl [--data DIR] faces [PATH]\n"
    "       catalogctl [--data DIR] events\n"
    "       catalogctl [--data DIR] name PERSON NAME\n"
    "       catalogctl [--data DIR] move-faces PERSON FACE...\n"
    "       catalogctl [--data DIR] ignore-faces FACE...\n"
    "       catalogctl [--data DIR] merge-persons PERSON PERSON...\n"
    "       catalogctl [--data DIR] add-event NAME START END [PATH...]\n"
    "register adds the folders to the library and registers all of it; unregister takes\n"
    "folders out of the library and removes their records.\n"
    "exit status: 0 done, 1 the catalog could not be opened, 2 bad usage, 3 no such record,\n"
    "4 the operation failed, 5 registered but some files could not be read or decoded.\n";

int badUsage(const char* problem)
{
    return platform::CommandLine::refuse("catalogctl", problem, kUsage);
}

// Text in double quotes, with C escapes for quotes, backslashes and control characters, so
// that one record stays on one line whatever its names hold.
QString quoted(const QString& text)
{
    QString out = QStringLiteral("\"");
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '"': out += QStringLiteral("\\\""); break;
        case '\\': out += QStringLiteral("\\\\"); break;
        case '\n': out += QStringLiteral("\\n"); break;
        case '\t': out += QStringLiteral("\\t"); break;
        case '\r': out += QStringLiteral("\\r"); break;
        default:
            if (c.unicode() < 0x20 || c.unicode() == 0x7F)
                out += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
            else
                out += c;
        }
    }
    return out + QLatin1Char('"');
}

// A path as it stands, or quoted when it holds anything that would break a line.
QString shown(const QString& path)
{
    for (const QChar c : path) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F || c == QLatin1Char('"') || c == QLatin1Char('\\'))
            return quoted(path);
    }
    return path;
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
// lines otherwise; each count is shown once.
class Progress {
public:
    Progress(const char* what, qint64 total)
        : m_what(what)
        , m_total(total)
        , m_tty(isatty(STDERR_FILENO) == 1)
    {
    }
    // `files` more reached their state (those of a unit or batch the catalog stored).
    void add(qint64 files)
    {
        std::lock_guard guard(m_lock);
        m_done = std::min(m_total, m_done + files);
        draw();
    }
    // The count the pass really reached, which may fall short of the total.
    void finish(qint64 done)
    {
        std::lock_guard guard(m_lock);
        if (m_total == 0)
            return;
        m_done = std::clamp<qint64>(done, 0, m_total);
        draw();
        if (m_tty)
            std::fputc('\n', stderr);
    }

private:
    void draw()
    {
        if (m_done == m_drawn)
            return;
        m_drawn = m_done;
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
    qint64 m_done = 0;
    qint64 m_drawn = -1;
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
        std::fprintf(stderr, "catalogctl: %s has no record\n", shown(absolute).toUtf8().constData());
        return 3;
    }
    CorvexObjectList one{file};
    helper->loadDetailInfoObjects(&one, kCorvexFileObjectType);
    print(QStringLiteral("record %1").arg(intOf(file->fileId())));
    print(QStringLiteral("  path: %1").arg(shown(absolute)));
    print(QStringLiteral("  kind: %1 (%2)").arg(kindName(intOf(file->fileType()))).arg(intOf(file->fileType())));
    print(QStringLiteral("  state: %1 (%2)").arg(stateName(intOf(file->fileState()))).arg(intOf(file->fileState())));
    print(QStringLiteral("  size: %1 bytes").arg(intOf(file->fileSize())));
    const QDateTime taken = CorvexFileObjectExtension::takenDateTimeEx(*file);
    print(QStringLiteral("  taken: %1").arg(taken.isValid() ? taken.toString(Qt::ISODate) : QStringLiteral("none")));
    print(QStringLiteral("  created: %1").arg(dateText(file->createDateTime())));
    print(QStringLiteral("  modified: %1").arg(dateText(file->updateDateTime())));
    print(QStringLiteral("  rating: %1").arg(intOf(file->rating())));
    if (const auto info = file->fileObjectInfo()) {
        // Whole numbers, however large: never in floating notation.
        print(QStringLiteral("  pixels: %1 x %2")
                  .arg(QString::number(info->pixelWidth().toDouble(), 'f', 0), QString::number(info->pixelHeight().toDouble(), 'f', 0)));
        if (!info->keyword().isNull())
            print(QStringLiteral("  keywords: %1").arg(shown(info->keyword().toString())));
        if (!info->comment().toString().isEmpty())
            print(QStringLiteral("  comment: %1").arg(shown(info->comment().toString())));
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
                          : QStringLiteral("%1 %2").arg(intOf(person->personId())).arg(quoted(name));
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
            std::fprintf(stderr, "catalogctl: %s has no record\n", shown(path).toUtf8().constData());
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
                  .arg(file ? shown(helper->getFilePathWithObject(file.get())) : QStringLiteral("no file"))
                  .arg(personLabel(as<CorvexPersonObject>(person)))
                  .arg(feature >= 0 ? QStringLiteral("feature %1").arg(feature) : QStringLiteral("no feature"))
                  .arg(decoded && decoded->isManual() ? QStringLiteral("drawn by hand,") : QStringLiteral("sensed,"))
                  .arg(box)
                  .arg(info && !info->faceThumbnailFilePath().toString().isEmpty()
                           ? shown(info->faceThumbnailFilePath().toString())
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
        print(QStringLiteral("event master %1 %2 type %3: %4; %5 files; primary file %6")
                  .arg(intOf(master->eventMasterId()))
                  .arg(quoted(master->eventName().toString()))
                  .arg(intOf(master->eventType()))
                  .arg(ranges.isEmpty() ? QStringLiteral("no dates") : ranges.join(QStringLiteral(", ")))
                  .arg(files ? files->size() : 0)
                  .arg(primary ? shown(helper->getFilePathWithObject(primary.get())) : QStringLiteral("none")));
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
    if (!start.isValid() || !end.isValid() || end < start)
        return badUsage("START and END are dates (yyyy-MM-dd), END not before START");
    CorvexObjectList files;
    for (const QString& path : args.mid(3)) {
        const auto file = fileAtPath(helper, path);
        if (!file) {
            std::fprintf(stderr, "catalogctl: %s has no record\n", shown(path).toUtf8().constData());
            return 3;
        }
        files.push_back(file);
    }
    // From the start of the first day (which is not midnight where the clocks skip it) to
    // the last second of the last.
    const QDateTime from = start.startOfDay(Qt::LocalTime);
    const QDateTime to = NSDateUtility::localDateTime(end, QTime(23, 59, 59));
    const EventInfo info(QColor(Qt::blue), QString());
    CorvexObjectPtr master;
    quint32 code = helper->registerEventMasterObject(0, 0, args.at(0), &info, &master);
    if (code == 0)
        code = helper->registerEventObjectWithDate(master, from, to);
    if (code == 0 && !files.empty()) {
        code = helper->registerEventFileObjects(master, files);
        if (code == 0)
            code = helper->registerPrimaryFileObject(master, files.front());
    }
    if (code == 0)
        print(QStringLiteral("event master %1").arg(intOf(as<CorvexEventMasterObject>(master)->eventMasterId())));
    else if (master)
        helper->unregisterEventMasterObjects({master}); // no master without its dates is left behind
    return reportResult(code, "adding the event");
}

// ---- The library's folders ------------------------------------------------------------------

QString foldersFile(const QString& data)
{
    return QDir(data).filePath(QStringLiteral("catalogctl-folders.plist"));
}

// The folders of a stored list, or why it is not one.
std::optional<QStringList> storedFolders(const QString& file, QString* why)
{
    const auto stored = platform::PropertyList::readDictionaryFile(file, why);
    if (!stored)
        return std::nullopt;
    const QVariant list = stored->value(QStringLiteral("Folders"));
    QStringList folders;
    if (list.typeId() == QMetaType::QVariantList) {
        for (const QVariant& v : list.toList()) {
            if (v.typeId() != QMetaType::QString) {
                folders.clear();
                break;
            }
            folders.append(v.toString());
        }
        if (folders.size() == list.toList().size())
            return folders;
    }
    *why = QStringLiteral("%1: no list of folders").arg(shown(file));
    return std::nullopt;
}

// The folders registered so far. A catalog made before they were kept gets the folders its
// records lie in, so that nothing of it leaves the library at the next registration; so does
// one whose list is damaged, which is said and, when `keepAside`, moved out of the way
// (none when that fails: the list must not be written over).
std::optional<QStringList> libraryFolders(const QString& data, CORVEXHelper* helper, bool keepAside)
{
    const QString file = foldersFile(data);
    if (QFileInfo::exists(file) || QFileInfo(file).isSymLink()) {
        QString why;
        if (const auto stored = storedFolders(file, &why))
            return stored;
        QString kept;
        if (keepAside) {
            // Moved to a name of its own beside it, so that the list saved next never writes over it.
            const QString aside = platform::SecureFile::keepAside(file);
            if (aside.isEmpty()) {
                std::fprintf(stderr, "catalogctl: the list of the library's folders cannot be read, nor set aside: %s\n",
                             why.toUtf8().constData());
                return std::nullopt;
            }
            kept = QStringLiteral("; it is kept as %1,").arg(shown(aside));
        }
        std::fprintf(stderr, "catalogctl: the list of the library's folders cannot be read: %s%s and the folders are taken from the catalog's records\n",
                     why.toUtf8().constData(), kept.toUtf8().constData());
    }
    QStringList folders;
    for (const CorvexObjectPtr& o : allFiles()) {
        const QString path = helper->getFilePathWithObject(o.get());
        const QString folder = QFileInfo(path).absolutePath();
        if (!path.isEmpty() && !folders.contains(folder))
            folders.append(folder);
    }
    std::sort(folders.begin(), folders.end());
    QStringList outermost;
    for (const QString& f : folders) {
        if (!DBHelperUtility::isPathInFolder(outermost, f + QStringLiteral("/x")))
            outermost.append(f);
    }
    return outermost;
}

bool saveLibraryFolders(const QString& data, const QStringList& folders)
{
    QString error;
    if (platform::PropertyList::writeFile(foldersFile(data), QVariantMap{{QStringLiteral("Folders"), folders}}, &error))
        return true;
    std::fprintf(stderr, "catalogctl: the library's folders could not be saved: %s\n", error.toUtf8().constData());
    return false;
}

// The folders given, as the catalog names them; none when one is not a folder.
std::optional<QStringList> canonicalFolders(const QStringList& given)
{
    QStringList out;
    for (const QString& f : given) {
        const QFileInfo info(f);
        if (!info.isDir()) {
            std::fprintf(stderr, "catalogctl: %s is not a folder\n", shown(f).toUtf8().constData());
            return std::nullopt;
        }
        out.append(info.canonicalFilePath());
    }
    return out;
}

void applyPreferences(DBManager* manager, std::unique_ptr<PreferenceSettings>& settings, const QStringList& folders,
                      bool analysis, bool faces, double precision)
{
    settings = std::make_unique<PreferenceSettings>();
    auto view = std::make_shared<ViewSettings>();
    view->setManagedFolderArray(folders);
    view->setRegisterAnalysisInformationToDB(analysis);
    view->setUseFaceDetection(analysis && faces);
    if (precision > 0)
        view->setPersonGroupingPrecision(precision);
    else if (view->personGroupingPrecision() <= 0)
        view->setPersonGroupingPrecision(7.0); // the shipped value, when the defaults are not beside the program
    settings->setViewSettings(view);
    manager->setPreferenceSettings(settings.get());
}

int unregisterFolders(CORVEXHelper* helper, DBManager* manager, const QString& data, const QStringList& given)
{
    const std::optional<QStringList> known = libraryFolders(data, helper, true);
    if (!known)
        return 4;
    QStringList folders = *known;
    for (const QString& f : given) {
        const QString name = QFileInfo(f).exists() ? QFileInfo(f).canonicalFilePath() : QDir::cleanPath(QFileInfo(f).absoluteFilePath());
        if (!folders.removeOne(name)) {
            std::fprintf(stderr, "catalogctl: %s is not a folder of the library\n", shown(f).toUtf8().constData());
            return kBadUsage;
        }
    }
    if (!saveLibraryFolders(data, folders))
        return 4;
    std::unique_ptr<PreferenceSettings> settings;
    applyPreferences(manager, settings, folders, false, false, 0);
    // The scan removes the records of files outside the library's folders.
    helper->baseInfoRegister();
    const QString error = helper->lastRegistrationError();
    if (!error.isEmpty()) {
        std::fprintf(stderr, "catalogctl: %s\n", error.toUtf8().constData());
        return 4;
    }
    return printCounts();
}

int registerFolders(CORVEXHelper* helper, DBManager* manager, const QString& data, const QStringList& given,
                    bool analysis, bool faces, double precision)
{
    const std::optional<QStringList> added = canonicalFolders(given);
    if (!added)
        return kBadUsage;
    const std::optional<QStringList> known = libraryFolders(data, helper, true);
    if (!known)
        return 4;
    QStringList folders = *known;
    for (const QString& f : *added) {
        if (!folders.contains(f))
            folders.append(f);
    }
    if (!saveLibraryFolders(data, folders))
        return 4;
    std::unique_ptr<PreferenceSettings> settings;
    applyPreferences(manager, settings, folders, analysis, faces, precision);

    QStringList names;
    for (const QString& f : folders)
        names.append(shown(f));
    std::fprintf(stderr, "scanning %s\n", names.join(QStringLiteral(", ")).toUtf8().constData());
    // The scan, with the sample a first start registers at once.
    manager->registerBaseInfo();
    const CorvexObjectList scanned = allFiles();
    CorvexObjectList candidates, images;
    for (const CorvexObjectPtr& o : scanned) {
        const auto* f = static_cast<CorvexFileObject*>(o.get());
        const qint64 state = intOf(f->fileState());
        if (state < 10)
            candidates.push_back(o);
        if (intOf(f->fileType()) == 1 && (state < 10 || state == 20 || (faces && state == 30)))
            images.push_back(o);
    }
    std::fprintf(stderr, "%lld files in the library, %lld to register\n", (long long)scanned.size(),
                 (long long)(analysis ? candidates.size() : 0));
    Progress detail("registration", analysis ? qint64(candidates.size()) : 0);
    Progress sensing("sensing", analysis ? qint64(images.size()) : 0);
    auto filesOf = [](const platform::Notification& n) {
        const UpdateCorvexObjectsPtr set = UpdateCorvexObjects::changeSetOf(n);
        return set ? qint64(set->updateFiles().size()) : 0;
    };
    const int observer = 0;
    UpdateCorvexObjects::setDBUpdateNotificationObserver(
        &observer,
        [&](const platform::Notification& n) {
            if (n.userInfo.value(QString::fromLatin1(UpdateCorvexObjects::kDetailInfoUpdateState)).toString()
                == QLatin1String(UpdateCorvexObjects::kDetailInfoUpdateUpdate))
                detail.add(filesOf(n));
        },
        [&](const platform::Notification& n) {
            const QString state = n.userInfo.value(QString::fromLatin1(UpdateCorvexObjects::kSensingInfoUpdateState)).toString();
            if (state == QLatin1String(UpdateCorvexObjects::kSensingInfoUpdateUpdate))
                sensing.add(filesOf(n));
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
    UpdateCorvexObjects::removeDBUpdateNotificationObserver(&observer);
    // What the pass really reached, and the files that stayed unread.
    qint64 registered = 0, sensed = 0;
    QStringList unreadable;
    for (const CorvexObjectPtr& o : candidates) {
        const auto* f = static_cast<CorvexFileObject*>(o.get());
        const qint64 state = intOf(f->fileState());
        registered += state >= 10;
        const QString path = helper->getFilePathWithObject(o.get());
        if (state < 10 && QFileInfo::exists(path) && !QFileInfo(path).isReadable())
            unreadable.append(path);
    }
    for (const CorvexObjectPtr& o : images)
        sensed += intOf(static_cast<CorvexFileObject*>(o.get())->fileState()) >= (faces ? 40 : 30);
    detail.finish(registered);
    sensing.finish(sensed);
    // Files whose details the pass could not take (their content does not decode, their header
    // declares more than they hold, only gigabytes would decode them, a movie's name on what is
    // no movie) are kept as unsupported; they are named on every run while they stay so.
    QStringList undecodable, oversized, unplayable;
    if (analysis) {
        for (const CorvexObjectPtr& o : allFiles()) {
            if ((intOf(static_cast<CorvexFileObject*>(o.get())->fileType()) & 0xF) != 0)
                continue;
            const QString path = helper->getFilePathWithObject(o.get());
            if (MovieUtility::isSupportedType(QFileInfo(path).suffix()))
                unplayable.append(path);
            else if (catalogmedia::pictureRefusal(path) == catalogmedia::PictureRefusal::TooLarge)
                oversized.append(path);
            else
                undecodable.append(path);
        }
    }
    int status = printCounts();
    const auto name = [&status](QStringList paths, const char* one, const char* many) {
        if (paths.isEmpty())
            return;
        std::sort(paths.begin(), paths.end());
        std::fprintf(stderr, "catalogctl: %lld %s\n", (long long)paths.size(), paths.size() == 1 ? one : many);
        for (const QString& path : paths)
            std::fprintf(stderr, "  %s\n", shown(path).toUtf8().constData());
        status = 5;
    };
    name(unreadable, "file could not be read and was not registered:", "files could not be read and were not registered:");
    name(undecodable, "file could not be decoded and is kept as unsupported:",
         "files could not be decoded and are kept as unsupported:");
    name(oversized, "picture is too large to decode and is kept as unsupported:",
         "pictures are too large to decode and are kept as unsupported:");
    name(unplayable, "file named as a movie does not open as one and is kept as unsupported:",
         "files named as movies do not open as movies and are kept as unsupported:");
    const QString stored = helper->lastRegistrationError();
    if (!stored.isEmpty()) {
        std::fprintf(stderr, "catalogctl: registration stopped: %s\n", stored.toUtf8().constData());
        return 4;
    }
    const QString error = helper->lastSensingError();
    if (!error.isEmpty()) {
        std::fprintf(stderr, "catalogctl: face sensing stopped: %s\n", error.toUtf8().constData());
        return 4;
    }
    // Pictures the pass left unsensed although they can be read (their decode failed for
    // want of memory, say) are not done: they are named and sensed by a later pass.
    QStringList unsensed;
    if (analysis) {
        for (const CorvexObjectPtr& o : images) {
            const auto* f = static_cast<CorvexFileObject*>(o.get());
            const QString path = helper->getFilePathWithObject(o.get());
            if (intOf(f->fileType()) == 1 && intOf(f->fileState()) < (faces ? 40 : 30) && QFileInfo(path).isReadable())
                unsensed.append(path);
        }
    }
    if (!unsensed.isEmpty()) {
        std::sort(unsensed.begin(), unsensed.end());
        std::fprintf(stderr, "catalogctl: face sensing stopped: %lld %s\n", (long long)unsensed.size(),
                     unsensed.size() == 1 ? "picture could not be sensed (out of memory?) and waits for the next pass:"
                                          : "pictures could not be sensed (out of memory?) and wait for the next pass:");
        for (const QString& path : unsensed)
            std::fprintf(stderr, "  %s\n", shown(path).toUtf8().constData());
        return 4;
    }
    return status;
}

int printFolders(const QString& data, CORVEXHelper* helper)
{
    const QStringList folders = libraryFolders(data, helper, false).value_or(QStringList());
    print(QStringLiteral("folders: %1").arg(folders.size()));
    for (const QString& f : folders)
        print(QStringLiteral("  %1").arg(shown(f)));
    return 0;
}

// The libraries underneath (Qt, FFmpeg, the catalog engine) tell of what they met on the
// way; the tool reports what matters itself, so their messages are shown only on request.
bool g_verbose = false;

void libraryMessage(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (!g_verbose && (type == QtDebugMsg || type == QtInfoMsg || type == QtWarningMsg))
        return;
    const QByteArray category = context.category && std::strcmp(context.category, "default") != 0
        ? QByteArray(context.category) + ": "
        : QByteArray();
    std::fprintf(stderr, "%s%s\n", category.constData(), message.toUtf8().constData());
}

} // namespace

int main(int argc, char** argv)
{
    if (const auto answered = platform::CommandLine::answerStandardOptions("catalogctl", argc, argv, kUsage))
        return *answered;
    qInstallMessageHandler(libraryMessage);
    // Thumbnails and analysis images are drawn without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    platform::AddressSpace::askForNoLibraryPools();
    platform::AddressSpace::boundMallocArenas();
    QGuiApplication app(argc, argv);
    platform::AddressSpace::fitThreadPool();
    QStringList args = app.arguments().mid(1);
    QString data = GXFolderPath::usersCommonFolderPath();
    while (!args.isEmpty() && (args.first() == QLatin1String("--data") || args.first() == QLatin1String("--verbose"))) {
        if (args.first() == QLatin1String("--verbose")) {
            g_verbose = true;
            args.removeFirst();
            continue;
        }
        if (args.size() < 2)
            return badUsage("--data needs a folder");
        data = QFileInfo(args.at(1)).absoluteFilePath();
        args = args.mid(2);
    }
    if (args.isEmpty())
        return badUsage("no command given");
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
            if (!ok || precision <= 0 || precision > 100)
                return badUsage("--precision needs a percentage above 0, up to 100");
            args.removeFirst();
        } else {
            break;
        }
        args.removeFirst();
    }
    const QMap<QString, std::pair<int, int>> arity{
        {QStringLiteral("register"), {1, 1 << 20}},   {QStringLiteral("unregister"), {1, 1 << 20}},
        {QStringLiteral("folders"), {0, 0}},          {QStringLiteral("count"), {0, 0}},
        {QStringLiteral("show"), {1, 1}},             {QStringLiteral("persons"), {0, 0}},
        {QStringLiteral("faces"), {0, 1}},            {QStringLiteral("events"), {0, 0}},
        {QStringLiteral("name"), {2, 2}},             {QStringLiteral("move-faces"), {2, 1 << 20}},
        {QStringLiteral("ignore-faces"), {1, 1 << 20}}, {QStringLiteral("merge-persons"), {2, 1 << 20}},
        {QStringLiteral("add-event"), {3, 1 << 20}},
    };
    const auto limits = arity.constFind(command);
    if (limits == arity.constEnd() || args.size() < limits->first || args.size() > limits->second
        || (command == QLatin1String("register") && args.first().startsWith(QLatin1String("--")))) {
        return badUsage(limits == arity.constEnd() ? "unknown command" : "wrong arguments for the command");
    }

    DBManager* manager = DBManager::instance();
    manager->initializeWithCommonFolder(data);
    CORVEXHelper* helper = manager->corvexHelper();
    int status = 0;
    // What the opening had to give up is said whatever the command.
    if (helper && !helper->catalogOpenNotice().isEmpty())
        std::fprintf(stderr, "catalogctl: %s\n", helper->catalogOpenNotice().toUtf8().constData());
    if (!helper || !helper->isCatalogOpen()) {
        std::fprintf(stderr, "catalogctl: the catalog in %s could not be opened: %s\n", shown(data).toUtf8().constData(),
                     helper ? helper->catalogOpenError().toUtf8().constData() : "no catalog");
        status = kNotOpened;
    } else if (command == QLatin1String("register")) {
        status = registerFolders(helper, manager, data, args, analysis, faces, precision);
    } else if (command == QLatin1String("unregister")) {
        status = unregisterFolders(helper, manager, data, args);
    } else if (command == QLatin1String("folders")) {
        status = printFolders(data, helper);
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
