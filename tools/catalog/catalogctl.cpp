// catalogctl: the catalog without a window. It opens a data folder, registers a folder tree
// (the folder scan, then detail registration on the registration thread, with a progress bar
// on the terminal), and prints counts and one file's record.
//
//   catalogctl [--data DIR] register [--no-analysis] FOLDER...
//   catalogctl [--data DIR] count
//   catalogctl [--data DIR] show PATH
//
// The folders given to "register" are the library for that run: records of files outside
// them are removed, as the application does for folders taken out of its preferences.
// DIR defaults to the user's catalog data folder. Exit status: 0 done, 1 bad usage, 2 the
// catalog could not be opened, 3 no such record.
#include "catalog/db/CORVEXHelper.h"
#include "catalog/db/CorvexFileObjectExtension.h"
#include "catalog/db/CorvexUtilWrapper.h"
#include "catalog/db/DBManager.h"
#include "catalog/db/ImagePropertyReader.h"
#include "catalog/objects/CorvexFileObject.h"
#include "catalog/objects/CorvexFileObjectInfo.h"
#include "catalog/objects/CorvexMovieObjectInfo.h"
#include "catalog/objects/CorvexPdfObjectInfo.h"
#include "common/settings/GXFolderPath.h"
#include "common/settings/PreferenceSettings.h"
#include "common/settings/ViewSettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <QTimer>

#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <mutex>

namespace {

void usage()
{
    std::fputs("usage: catalogctl [--data DIR] register [--no-analysis] FOLDER...\n"
               "       catalogctl [--data DIR] count\n"
               "       catalogctl [--data DIR] show PATH\n",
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

// Progress of detail registration, drawn as a bar on a terminal and as plain lines otherwise.
class Progress {
public:
    explicit Progress(qint64 total)
        : m_total(total)
        , m_tty(isatty(STDERR_FILENO) == 1)
    {
    }
    void unitDone()
    {
        std::lock_guard guard(m_lock);
        m_done = std::min(m_total, m_done + std::min<qint64>(CORVEXHelper::kDetailUnitCount, m_total - m_done));
        draw();
    }
    void finish()
    {
        std::lock_guard guard(m_lock);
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
            std::fprintf(stderr, "\r[%s%s] %lld/%lld files", QByteArray(filled, '#').constData(),
                         QByteArray(width - filled, '-').constData(), (long long)m_done, (long long)m_total);
        } else {
            std::fprintf(stderr, "progress %lld/%lld\n", (long long)m_done, (long long)m_total);
        }
        std::fflush(stderr);
    }

    std::mutex m_lock;
    qint64 m_total;
    qint64 m_done = 0;
    bool m_tty;
};

CorvexObjectList allFiles()
{
    OptionalCorvexObjectList files;
    CorvexUtilWrapper::getObjects(&files, kCorvexFileObjectType);
    return files ? *files : CorvexObjectList();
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
    return 0;
}

QString dateText(const QVariant& v)
{
    const QDateTime d = v.toDateTime();
    return d.isValid() ? d.toLocalTime().toString(Qt::ISODate) : QStringLiteral("none");
}

int showRecord(CORVEXHelper* helper, const QString& path)
{
    const QString absolute = QFileInfo(path).absoluteFilePath();
    std::shared_ptr<CorvexFileObject> file;
    for (const CorvexObjectPtr& o : allFiles()) {
        if (helper->getFilePathWithObject(o.get()) == absolute)
            file = std::static_pointer_cast<CorvexFileObject>(o);
    }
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
    helper->releaseDetailInfoObjects(&one, kCorvexFileObjectType);
    return 0;
}

int registerFolders(CORVEXHelper* helper, DBManager* manager, const QStringList& folders, bool analysis)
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
    view->setUseFaceDetection(false);
    settings->setViewSettings(view);
    manager->setPreferenceSettings(settings.get());

    std::fprintf(stderr, "scanning %s\n", absolute.join(QStringLiteral(", ")).toUtf8().constData());
    // The scan, with the sample a first start registers at once.
    manager->registerBaseInfo();
    const CorvexObjectList scanned = allFiles();
    qint64 candidates = 0;
    for (const CorvexObjectPtr& o : scanned)
        candidates += intOf(static_cast<CorvexFileObject*>(o.get())->fileState()) < 10;
    std::fprintf(stderr, "%lld files in the library, %lld to register\n", (long long)scanned.size(),
                 (long long)(analysis ? candidates : 0));
    Progress progress(analysis ? candidates : 0);
    const int observer = 0;
    UpdateCorvexObjects::setDBUpdateNotificationObserver(
        &observer,
        [&](const platform::Notification& n) {
            if (n.userInfo.value(QString::fromLatin1(UpdateCorvexObjects::kDetailInfoUpdateState)).toString()
                == QLatin1String(UpdateCorvexObjects::kDetailInfoUpdateUpdate))
                progress.unitDone();
        },
        nullptr, nullptr);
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
    progress.finish();
    UpdateCorvexObjects::removeDBUpdateNotificationObserver(&observer);
    return printCounts();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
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
    bool analysis = true;
    if (command == QLatin1String("register") && !args.isEmpty() && args.first() == QLatin1String("--no-analysis")) {
        analysis = false;
        args.removeFirst();
    }
    if ((command == QLatin1String("register") && args.isEmpty())
        || (command == QLatin1String("show") && args.size() != 1) || (command == QLatin1String("count") && !args.isEmpty())
        || (command != QLatin1String("register") && command != QLatin1String("show") && command != QLatin1String("count"))) {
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
        status = registerFolders(helper, manager, args, analysis);
    } else if (command == QLatin1String("count")) {
        status = printCounts();
    } else {
        status = showRecord(helper, args.first());
    }
    manager->stopRegisterDBInfo();
    DBManager::terminate();
    return status;
}
