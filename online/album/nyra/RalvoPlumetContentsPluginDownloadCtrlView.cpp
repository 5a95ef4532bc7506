/*
 * Runs one album download from start to finish on the calling thread. NyraDownLoadStart() lets the
 * caller replace the client factory, launcher, alert and free space functions, then
 * webPlugInStart() makes the output folder and hands it with the album values to
 * NyraDownload_VQL(). That method lists the album, checks the space, fetches image by image and
 * either starts the application or reports what is missing. Once its window is shown, each way out
 * goes through one closing step that destroys the window and removes an empty run folder.
 * makeOutDir() records which folders it made, and only those are ever removed.
 */
#include "online/album/nyra/RalvoPlumetContentsPluginDownloadCtrlView.h"

#include "online/album/nyra/HttpAlbumClient.h"
#include "online/album/nyra/NyraControl.h"

#include "common/launch/AnalyzeOption.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/QuitOnSignals.h"
#include "platform/core/SecureFile.h"
#include "platform/core/StandardFolders.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QProcess>
#include <QStorageInfo>

#include <cstdio>

namespace nyra {

// Copies of the run's values, set by NyraDownLoadStart(). The download itself takes its values as
// arguments; g_destPath is written by makeOutDir() and is what NyraDownLoadStart() returns.
QString g_U1_string;
QString g_U2_string;
QString g_P3_string;
QString g_P5_string;
QString g_P11_string;
QString g_destPath;

namespace {

// The highest number that fits the four digits of a run folder's name.
constexpr int kMaxFolders = 9999;
constexpr int kMaxNameNumbers = 1000;
// Counted in UTF-8 bytes, not characters.
constexpr qsizetype kMaxNameBytes = 255;
// The images a message names one by one; the rest are counted.
constexpr qsizetype kMaxNamed = 20;
constexpr const char* kDiskSpaceText = "The process cannot be continued because of insufficient disk space.";

// The two keys must match those NyraControl::setDialogContentsCount() reads; a missing key would
// be shown as 0.
void postCount(int total, int started)
{
    platform::NotificationCenter::defaultCenter().postNotification(
        QString::fromLatin1(NyraControl::kCountNotification), nullptr,
        { { QStringLiteral("TotalImageNum"), total }, { QStringLiteral("DownloadImageNum"), started } });
}

// Entries of these types are neither fetched nor counted in the size or the progress. A type that
// is not a number reads as 0 and is therefore fetched.
bool isSkipped(int type)
{
    return type == 2 || type == 3;
}

// Why an image did not come, when the client does not say.
QString reasonOf(unsigned result)
{
    switch (result) {
    case IAlbumClient::kImageTooLarge:
        return nyraText("WhyTooLarge", "it is far larger than the album service announced");
    case IAlbumClient::kDiskFull:
        return nyraText("WhyDiskFull", "the disk is full");
    case IAlbumClient::kWriteFailed:
        return nyraText("WhyNotSaved", "it could not be saved");
    default:
        return nyraText("WhyNotGiven", "the album service did not give it");
    }
}

} // namespace

// The defaults for a real run. Each can be replaced through its setter, as long as that happens
// before webPlugInStart().
RalvoPlumetContentsPluginDownloadCtrlView::RalvoPlumetContentsPluginDownloadCtrlView()
    : m_clientFactory([]() -> std::unique_ptr<IAlbumClient> { return HttpAlbumClient::make(); })
    , m_launcher([](const QString& program, const QStringList& arguments) {
        return QProcess::startDetached(program, arguments);
    })
    , m_alert([](const QString& text) {
        // Also on standard error, for the session's log.
        std::fprintf(stderr, "NyraDownLoadAPP: %s\n", text.toUtf8().constData());
        // A message box needs a QApplication. Under a plain core application, or once a signal has
        // asked for the end, the line on standard error is all there is.
        if (qobject_cast<QApplication*>(QCoreApplication::instance()) && !platform::QuitOnSignals::wasAsked()) {
            QMessageBox box(QMessageBox::Warning, QStringLiteral("NyraDownLoadAPP"), QString());
            box.setInformativeText(text);
            // Asked to end, the program does not wait for the message to be read.
            platform::QuitOnSignals::whenAsked(&box, [&box] { box.done(QMessageBox::Cancel); });
            box.exec();
        }
    })
    , m_freeSpace([](const QString& folder) { return QStorageInfo(folder).bytesAvailable(); })
    , m_application(platform::StandardFolders::applicationFolder() + QStringLiteral("/Lumeno"))
{
}

RalvoPlumetContentsPluginDownloadCtrlView::~RalvoPlumetContentsPluginDownloadCtrlView() = default;

QString RalvoPlumetContentsPluginDownloadCtrlView::launchOptions(const QString& folder)
{
    return QStringLiteral("-f=\"APP_TREE_PHOTOPRINT\" -d=\"%1\"").arg(folder);
}

bool RalvoPlumetContentsPluginDownloadCtrlView::launchLMQ(const QString& folder)
{
    // One argument per option item, no shell in between.
    return m_launcher(m_application, AnalyzeOption::divideExecOption(launchOptions(folder)));
}

// The comparison is case-sensitive, so "A.jpg" and "a.jpg" count as two names.
bool RalvoPlumetContentsPluginDownloadCtrlView::CheckFileName(const QStringList& names, const QString& name)
{
    return !names.contains(name);
}

// Cleans the title, settles the extension, shortens the base and only then looks for a free
// number, so a numbered name still fits the limit. Names are compared with those in the list, not
// with what is on disk.
QString RalvoPlumetContentsPluginDownloadCtrlView::fileNameForTitle(const QString& title, QStringList* used)
{
    QString name = title;
    for (QChar& c : name) {
        if (c == QLatin1Char(':') || c == QLatin1Char('/') || c.unicode() < 0x20)
            c = QLatin1Char('_');
    }
    // No hidden file, no "." or "..".
    for (qsizetype i = 0; i < name.size() && name[i] == QLatin1Char('.'); ++i)
        name[i] = QLatin1Char('_');
    // Only jpg and jpeg are kept, in whatever case they came. "Sunset" becomes "Sunset.jpg" and
    // "trip.png" becomes "trip.png.jpg".
    QString extension = QFileInfo(name).suffix();
    if (extension.isEmpty() || (extension.compare(QLatin1String("jpg"), Qt::CaseInsensitive) != 0
                                && extension.compare(QLatin1String("jpeg"), Qt::CaseInsensitive) != 0)) {
        name += QStringLiteral(".jpg");
        extension = QStringLiteral("jpg");
    }
    // The 1 is the dot: "trip.png.jpg" has 12 characters, less 3 and 1 leaves "trip.png". With
    // "jpg" the suffix takes 9 bytes, so the base may have 246, which is 82 characters of three
    // bytes each.
    QString base = name.left(name.size() - extension.size() - 1);
    // Room for "_0000." and the extension within the file system's limit.
    while (!base.isEmpty() && (base + QStringLiteral("_0000.") + extension).toUtf8().size() > kMaxNameBytes)
        base.chop(1);
    name = base + QLatin1Char('.') + extension;
    QStringList none;
    // Without a list the name is checked against an empty one and so is never numbered.
    QStringList& names = used ? *used : none;
    if (!CheckFileName(names, name)) {
        // A second "a.jpg" becomes "a_0001.jpg", a third "a_0002.jpg".
        for (int n = 1; n <= kMaxNameNumbers; ++n) {
            const QString candidate = QStringLiteral("%1_%2.%3").arg(base).arg(n, 4, 10, QLatin1Char('0')).arg(extension);
            if (CheckFileName(names, candidate)) {
                name = candidate;
                break;
            }
        }
    }
    names.append(name);
    return name;
}

void RalvoPlumetContentsPluginDownloadCtrlView::NyraDownload_VQL(const QStringList& arguments)
{
    // The values are taken by position, so the order has to stay the one webPlugInStart() builds.
    if (arguments.size() < 6)
        return;
    const QString& folder = arguments[0];
    m_control = std::make_unique<NyraControl>();
    m_control->show();
    // Lets the window appear before the client calls below occupy this thread.
    QCoreApplication::processEvents();

    // A run that stored nothing leaves no folder behind.
    const auto finish = [this, &folder] {
        // endDialog() comes first so that the close is accepted. The window goes while the client
        // still exists, because its cancel handler refers to the client.
        m_control->endDialog();
        m_control.reset();
        removeRunFolderIfEmpty(folder);
    };
    std::unique_ptr<IAlbumClient> client = m_clientFactory ? m_clientFactory() : nullptr;
    if (!client)
        return finish();
    // A window that was already cancelled calls this at once, before the client has started.
    m_control->setCancelHandler([&client] { client->cancel(); });
    QStringList written;
    // A cancelled run leaves nothing: the images it fetched go, and so does its folder.
    const auto cancelled = [&] {
        if (!m_control->isCancelled())
            return false;
        // Counts only files really deleted; the path of an image that never reached the disk is in
        // the list too, and its removal fails.
        int removed = 0;
        for (const QString& path : written)
            removed += QFile::remove(path) ? 1 : 0;
        // The user who cancelled saw it; a stop asked by a signal is told to the session's log.
        if (m_control->wasAskedToEnd())
            std::fprintf(stderr,
                         "NyraDownLoadAPP: asked to end: the album download into \"%s\" was stopped before its end "
                         "and the %d images it had downloaded were removed; nothing was opened\n",
                         QFile::encodeName(folder).constData(), removed);
        return true;
    };
    QString error;
    uint32_t count = 0;
    QList<QVariantMap> list;
    uint32_t available = 0;
    const bool started = client->startupWithClientInfo(QStringLiteral("LMQ1.0.0"), arguments[1], arguments[2],
                                                       arguments[3], arguments[5], QStringLiteral("1.00"), &error)
        == 1;
    // The fifth value, p5, is used here and not in the startup call, which takes the other four.
    const unsigned counted = started ? client->getAlbumContentsListNum(&count, arguments[4], &error) : 0;
    // The comma sets available to the full count before the list call, which receives its address
    // and may change it. Nothing is listed unless the count call answered 1.
    const bool ready = counted == 1 && ((available = count), client->getContentsList(&list, &available, 0, count, &error) == 1);
    // Tested before the errors, so a cancelled run ends without an alert about the connection.
    if (cancelled())
        return finish();
    if (counted == IAlbumClient::kListTooLarge) {
        showAlert("ListTooLarge", "The album cannot be downloaded: its list of contents is larger than this program "
                                  "takes. Nothing was downloaded.");
        return finish();
    }
    if (!ready) {
        showAlert("Error", "Connection error has occurred.");
        return finish();
    }
    // The loops index the list up to available, so it must not exceed the entries that really
    // came.
    available = std::min<uint32_t>(available, uint32_t(list.size()));

    int skipped = 0;
    qint64 total = 0;
    // Adds up the announced sizes of the images to fetch. The first entry without a type ends the
    // sum, as it ends the download loop below.
    for (uint32_t i = 0; i < available; ++i) {
        if (!list[int(i)].contains(QStringLiteral("VQLContentInfoType")))
            break;
        if (isSkipped(list[int(i)].value(QStringLiteral("VQLContentInfoType")).toInt()))
            ++skipped;
        else
            total += list[int(i)].value(QStringLiteral("VQLContentInfoImageSize")).toLongLong();
    }
    const int toFetch = int(available) - skipped;
    postCount(toFetch, 0);
    // The volume that will hold the images, not the root one.
    if (m_freeSpace(folder) <= total) {
        showAlert("DiskSpace", kDiskSpaceText);
        return finish();
    }

    QStringList used;
    // The images that did not come, each with why.
    QStringList missing;
    // The message the run ends with, and the images missing from it: an album that came in
    // part is never passed on as the album.
    const auto tell = [&](QString text) {
        // Builds the whole message before finish(), which may remove the folder that the text is
        // about.
        if (!missing.isEmpty()) {
            text += QLatin1Char('\n') + nyraText("Incomplete", "These images of the album could not be downloaded:");
            for (qsizetype n = 0; n < missing.size() && n < kMaxNamed; ++n)
                text += QLatin1Char('\n') + missing[n];
            if (missing.size() > kMaxNamed)
                text += QLatin1Char('\n') + nyraText("MoreMissing", "... and %1 more.").arg(missing.size() - kMaxNamed);
            const bool storedAny
                = !QDir(folder).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
            text += QLatin1Char('\n')
                + (storedAny ? nyraText("KeptPart", "The images that were downloaded are kept in \"%1\".").arg(folder)
                             : nyraText("NoneKept", "No image was downloaded."));
        }
        // With an empty lead text the message begins with a line break, which trimmed() takes off.
        m_alert(text.trimmed());
        finish();
    };
    int skippedSoFar = 0;
    for (uint32_t i = 0; i < available; ++i) {
        const QVariantMap& item = list[int(i)];
        if (!item.contains(QStringLiteral("VQLContentInfoType")))
            break;
        if (isSkipped(item.value(QStringLiteral("VQLContentInfoType")).toInt())) {
            ++skippedSoFar;
            continue;
        }
        // Skipped entries must not move the counter. With types 1, 2, 1 there are two images to
        // fetch: entry 0 shows "1/2" and entry 2, with one skipped before it, shows "2/2".
        postCount(toFetch, int(i) - skippedSoFar);
        const QString title = item.value(QStringLiteral("VQLContentInfoTitle")).toString();
        if (title.isEmpty())
            break;
        // What arrived so far may have been more than its list said: the volume is asked again.
        if (m_freeSpace(folder) <= total)
            return tell(nyraText("DiskSpace", kDiskSpaceText));
        // Taken off after the test above, so total still includes the image about to be fetched.
        // For images of 3 MB and 2 MB the first test asks for more than 5 MB, the second for more
        // than 2 MB.
        total -= item.value(QStringLiteral("VQLContentInfoImageSize")).toLongLong();
        const QString name = fileNameForTitle(title, &used);
        const QString path = QStringLiteral("%1/%2").arg(folder, name);
        // Otherwise the reason of an earlier failure could be reported for this image.
        error.clear();
        // The index is the place in the full list, with skipped entries counted.
        const unsigned stored = client->getImageContentFile(path, 0, i, &error);
        // Listed before the cancel test, so an image interrupted half way is removed with the
        // others.
        written.append(path);
        if (cancelled())
            return finish();
        // The images stored so far stay; the one that failed left nothing.
        if (stored != IAlbumClient::kOK || !QFileInfo(path).isFile())
            missing.append(QStringLiteral("%1: %2").arg(name, error.isEmpty() ? reasonOf(stored) : error));
        // The image is already in missing at this point, so the message of these three stops names
        // it too.
        if (stored == IAlbumClient::kImageTooLarge)
            return tell(nyraText("TooLarge", "The process cannot be continued because an image is far larger than the "
                                             "album service announced."));
        if (stored == IAlbumClient::kDiskFull)
            return tell(nyraText("DiskSpace", kDiskSpaceText));
        if (stored == IAlbumClient::kWriteFailed)
            return tell(nyraText("WriteError", "The process cannot be continued because an image could not be saved."));
        // Any other image that did not come is named at the end, and the rest goes on.
    }

    // Returns before the launch below: a partial album is reported, not opened.
    if (!missing.isEmpty())
        return tell(QString());
    // What counts is what lies in the folder, hidden entries included. An album with nothing to
    // fetch ends up in the alert.
    if (!QDir(folder).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)) {
        platform::NotificationCenter::defaultCenter().postNotification(
            QString::fromLatin1(NyraControl::kCompleteNotification));
        launchLMQ(folder);
    } else {
        showAlert("Error", "Connection error has occurred.");
    }
    finish();
}

// Acts only on the folder makeOutDir() newly made for this view. The base folder comes second,
// because rmdir would refuse it while the run folder is still inside.
void RalvoPlumetContentsPluginDownloadCtrlView::removeRunFolderIfEmpty(const QString& folder)
{
    // rmdir takes only empty folders: whatever a run stored stays.
    if (!m_madeRunFolder || folder != m_destPath || !QDir().rmdir(folder))
        return;
    if (!m_madeBase.isEmpty())
        QDir().rmdir(m_madeBase);
}

// The key looks up the text and the value is its default; if either is null or empty no alert is
// shown.
void RalvoPlumetContentsPluginDownloadCtrlView::showAlert(const char* key, const char* value)
{
    if (!key || !*key || !value || !*value)
        return;
    m_alert(nyraText(key, value));
}

bool RalvoPlumetContentsPluginDownloadCtrlView::makeOutDir()
{
    const QString base = platform::StandardFolders::picturesFolder() + QStringLiteral("/Lumeno");
    // Forget what an earlier call made, so that its folders are not taken for this run's.
    m_madeBase.clear();
    m_madeRunFolder = false;
    if (!QFileInfo(base).isDir()) {
        if (!platform::SecureFile::makeFolders(base, nullptr, 0755))
            return false;
        m_madeBase = base;
    }
    const QString date = QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
    const auto candidate = [&](int n) { return QStringLiteral("%1/Nyra_%2_%3").arg(base, date).arg(n, 4, 10, QLatin1Char('0')); };
    QString chosen;
    // Takes the first free number: with _0001 and _0002 present it makes _0003. mkdir decides, so
    // if another process creates the folder in between, the next number is tried. The link test is
    // needed because exists() follows links and answers false for a dangling one.
    for (int n = 1; n <= kMaxFolders && chosen.isEmpty(); ++n) {
        const QString path = candidate(n);
        if (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink() && QDir().mkdir(path)) {
            chosen = path;
            m_madeRunFolder = true;
        }
    }
    // No number could be made, so the first folder is used, existing or not. m_madeRunFolder stays
    // false and the folder is not removed afterwards.
    if (chosen.isEmpty()) {
        const QString first = candidate(1);
        if (!QFileInfo(first).isDir() && !QDir().mkdir(first))
            return false;
        chosen = first;
    }
    m_destPath = chosen;
    g_destPath = chosen;
    return true;
}

void RalvoPlumetContentsPluginDownloadCtrlView::webPlugInStart(const AlbumParameters& parameters)
{
    // Without an output folder the run ends here, before any window is shown.
    if (!makeOutDir())
        return;
    NyraDownload_VQL({ m_destPath, parameters.u1, parameters.u2, parameters.p3, parameters.p5, parameters.p11 });
}

} // namespace nyra

QString NyraDownLoad::NyraDownLoadStart(const AlbumParameters& parameters,
                                        const std::function<void(nyra::RalvoPlumetContentsPluginDownloadCtrlView&)>& setUp)
{
    nyra::g_U1_string = parameters.u1;
    nyra::g_U2_string = parameters.u2;
    nyra::g_P3_string = parameters.p3;
    nyra::g_P5_string = parameters.p5;
    nyra::g_P11_string = parameters.p11;
    nyra::RalvoPlumetContentsPluginDownloadCtrlView view;
    // Has to come before the start, since the run uses the view's functions as they are at that
    // time.
    if (setUp)
        setUp(view);
    view.webPlugInStart(parameters);
    return nyra::g_destPath;
}
