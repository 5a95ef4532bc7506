// The seeded random-input soak (`make soak`, outside `make test`): the built program in a
// sandbox whose file system is read-only but for its private home, driven for SOAK_MINUTES
// minutes by random input in its topmost window — clicks, double-clicks, context-menu picks,
// drags, wheel turns, keys and typing — chosen by a generator seeded with SOAK_SEED (a fresh
// seed when unset). Every few actions one is a route, as a person takes it, to the screen that
// has been reached least (Preferences, About, the editors of Print Works, PDF Edit, Movie
// Capture, Correct, the calendar, the persons, ...); the screens reached are counted, by route
// or by chance, and told at the end.
//
// It fails on a crash, on a hang (no answer for a minute, however busy the machine, slow answers
// adding up), on a resident size of the program's processes past kResidentLimitMb (watched four
// times a second, the program stopped there and then), on a saved print work that does not
// reopen whole (checked after each change and at the end), on a photo of the home lost outside
// the Trash (or in the Trash without its information file, or with one that does not say where
// it came from), on a photo that no longer decodes, on a catalog that fails SQLite's integrity
// check, holds records of files that are gone or none of a photo of the library, and on a
// screen never reached though its route was tried twice. A failure
// prints the seed, the actions during which a photo went missing (the photos are checked every
// few actions) or else the last actions, and, for a crash, a hang or the memory bound, the
// program's stacks.
#include "app/tests/journey/Journey.h"
#include "app/tests/journey/SavedWorkCheck.h"
#include "platform/testsupport/ProcessTree.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QThread>

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <limits>
#include <map>
#include <mutex>
#include <random>
#include <set>
#include <thread>

using journey::contentsOf;
using journey::damageOfSavedWork;
using journey::JourneyError;
using journey::savedWorks;
using journey::savedWorkSignature;
using journey::Session;

namespace {

constexpr int kRecentActions = 40;
// The photos are checked every so many actions, so that a loss is told with the actions that
// made it; the saved works that changed are checked as often.
constexpr int kCheckEvery = 20;
// A program that does not answer the probe for this long hangs, whatever the machine's load.
constexpr int kHangLimitMs = 60000;
// Every so many actions one is a route to the screen reached least.
constexpr int kRouteEvery = 25;
// A screen its route was tried this often for and never reached fails the soak.
constexpr int kTriesToJudge = 2;
// The resident size of all the program's processes together (shared pages counted once), and
// how often it is read. The program with the sample library stays well below it; a file may
// cost 500 MB of it at most.
constexpr qint64 kResidentLimitMb = 1536;
constexpr int kResidentPollMs = 250;
// The keys a person presses.
const char* const kKeys[] = {
    "Return", "Return", "Escape", "Escape", "Tab", "shift+Tab", "Delete", "Delete", "BackSpace", "ctrl+Delete",
    "Up", "Down", "Left", "Right", "shift+Down", "Home", "End", "Page_Up", "Page_Down", "space", "F2", "F11",
    "ctrl+a", "ctrl+c", "ctrl+v", "ctrl+x", "ctrl+z", "ctrl+shift+z", "ctrl+o", "ctrl+p", "ctrl+plus",
    "ctrl+minus", "Menu",
};
// Keys that close a window or quit (the window manager's alt+F4 among them), pressed now and
// then: the soak starts the program again after a quit.
const char* const kClosingKeys[] = {"ctrl+w", "alt+F4", "ctrl+q"};
// What a person types into a field, odd names among them.
const char* const kTexts[] = {
    "Holiday", "2024", "a", "New name", "photo.jpg", "../..", "a/b", "%s%n%x", " spaced ", "Ünïcødé 写真 ✓",
    ".hidden", "CON", "x.y.z", "-rf", "*?[]", "\\", "\"quoted\"", "",
};
// The answers a route gives to a question in its way, the first a button has: it leaves what
// holds it up.
const char* const kLeavingAnswers[] = {"Leave", "Discard", "Don't Save", "Close", "OK"};

// --- The screens and the routes to them ----------------------------------------------------------

enum class Way {
    // A path through the main window's menu bar.
    Menu,
    // One of the navigation tree's items, chosen at random.
    Tree,
    // A file of a folder of the sample library shown by Open Folder…, clicked, then a button of
    // the folder view's bar (a double-click without one) and the item of its menu.
    Folder,
};

struct Screen {
    const char* name;
    Way way;
    // Menu: the menu and its item. Tree: the items. Folder: the places below the sample library
    // ("Photos/2023-03 Spring walk" for any of its photos, or one photo), the button, the item.
    QStringList path;
    QStringList places;
    // How it is seen: "window:<title>" or "view:<object name>" of a widget at the middle of the
    // main window's right part.
    QString sign;
};

const QStringList kPhotoFolders = {
    QStringLiteral("Photos/2023-03 Spring walk"), QStringLiteral("Photos/2023-07 Summer holiday"), QStringLiteral("Photos/2023-10 Autumn colours"),
    QStringLiteral("Photos/2024-02 Family day"), QStringLiteral("Photos/2024-06 Garden party"), QStringLiteral("Photos/2024-12 Winter evening"),
};

std::vector<Screen> screens()
{
    const auto printWork = [](const char* kind, const QStringList& places = kPhotoFolders) {
        return Screen {kind, Way::Folder, {QStringLiteral("Print Works"), QLatin1String(kind)}, places, QStringLiteral("view:EditViewBase")};
    };
    const QStringList movie {QStringLiteral("Movies/2024-06 Garden party.mp4")};
    // Text is read from pictures of 75 to 600 dots per inch.
    const QStringList textPictures {QStringLiteral("Photos/2023-03 Spring walk/IMG_0001.jpg"), QStringLiteral("Photos/2023-07 Summer holiday/IMG_0005.jpg"),
                                    QStringLiteral("Photos/2023-10 Autumn colours/IMG_0011.jpg")};
    return {
        {"About", Way::Menu, {QStringLiteral("Lumeno"), QStringLiteral("About Lumeno")}, {}, QStringLiteral("window:About Lumeno")},
        {"Preferences", Way::Menu, {QStringLiteral("Lumeno"), QStringLiteral("Preferences…")}, {}, QStringLiteral("window:Preferences")},
        {"Help", Way::Menu, {QStringLiteral("Help"), QStringLiteral("Lumeno Help")}, {}, QStringLiteral("window:Lumeno Help")},
        {"Navigation window", Way::Menu, {QStringLiteral("Navigate"), QStringLiteral("Show Navigation Window")}, {},
         QStringLiteral("window:What would you like to do?")},
        {"Calendar", Way::Tree, {QStringLiteral("Calendar")}, {}, QStringLiteral("view:CalendarGroupStackView")},
        {"Events", Way::Tree, {QStringLiteral("Events")}, {}, QStringLiteral("view:oCalendarThumbnailStack")},
        {"Person", Way::Tree, {QStringLiteral("People"), QStringLiteral("Unnamed Faces"), QStringLiteral("Ignored Faces")}, {},
         QStringLiteral("view:PersonView")},
        {"Gallery", Way::Tree, {QStringLiteral("Saved Works")}, {}, QStringLiteral("view:ArtletView")},
        {"Scan", Way::Tree, {QStringLiteral("Scan")}, {}, QStringLiteral("view:oScanList")},
        {"Photo Search", Way::Tree, {QStringLiteral("Photo Search")}, {}, QStringLiteral("view:PhotoSharingView")},
        {"Premium Material", Way::Tree, {QStringLiteral("Design Material")}, {}, QStringLiteral("view:materialWebView")},
        {"Downloaded Material", Way::Tree, {QStringLiteral("Downloaded Material")}, {}, QStringLiteral("view:materialManagerView")},
        {"Folder view", Way::Folder, {}, kPhotoFolders + QStringList {QStringLiteral("Movies"), QStringLiteral("Documents")},
         QStringLiteral("view:oCollectionView")},
        {"Viewer", Way::Folder, {QString()}, kPhotoFolders + movie, QStringLiteral("view:DetailViewFrame")},
        {"PDF Edit", Way::Folder, {QStringLiteral("Make PDF")}, kPhotoFolders + QStringList {QStringLiteral("Documents/Lumeno sample.pdf")},
         QStringLiteral("view:PDFEditView")},
        {"Movie Capture", Way::Folder, {QStringLiteral("Capture")}, movie, QStringLiteral("view:MovieCaptureView")},
        {"Correct", Way::Folder, {QStringLiteral("Correct")}, kPhotoFolders, QStringLiteral("window:Image Correction")},
        {"Effects", Way::Folder, {QStringLiteral("Effects")}, kPhotoFolders, QStringLiteral("window:Image Effects")},
        {"Read Text", Way::Folder, {QStringLiteral("Read Text")}, textPictures, QStringLiteral("window:Open the Recognised Text With")},
        printWork("Photo Layout"),
        printWork("Collage"),
        printWork("Cards"),
        printWork("Calendars"),
        printWork("Stickers"),
        printWork("Disc Labels"),
        printWork("Movie Layout", kPhotoFolders + movie),
        printWork("Paper Craft"),
    };
}

// --- Files -------------------------------------------------------------------------------------

QString sha256(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(&file);
    return QString::fromLatin1(hash.result().toHex());
}

bool isPicture(const QString& path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    return suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg") || suffix == QLatin1String("png");
}

bool decodes(const QString& path)
{
    QImageReader reader(path);
    return !reader.read().isNull();
}

QStringList filesBelow(const QString& folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(it.next());
    return files;
}

QString run(const QString& program, const QStringList& arguments, int* status = nullptr, int timeoutMs = 120000)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    const bool ended = process.waitForFinished(timeoutMs);
    if (!ended) {
        process.kill();
        process.waitForFinished(10000);
    }
    if (status)
        *status = ended && process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return QString::fromLocal8Bit(process.readAll());
}

// --- The resident size ---------------------------------------------------------------------------

using testsupport::processTree;
using testsupport::procKilobytes;

// The resident size of a process and everything below it, read on a thread of its own every
// kResidentPollMs, however long the soak's current action takes: a program can grow a
// gigabyte a second. Past the bound the processes are stopped at once (SIGSTOP), the largest
// one's stacks taken and all of them killed.
class ResidentWatch {
public:
    ResidentWatch(qint64 limitKb, QString stacksFile)
        : m_limitKb(limitKb)
        , m_stacksFile(std::move(stacksFile))
        , m_thread([this] { loop(); })
    {
    }
    ~ResidentWatch()
    {
        {
            const std::lock_guard lock(m_mutex);
            m_quit = true;
        }
        m_wake.notify_all();
        m_thread.join();
    }
    ResidentWatch(const ResidentWatch&) = delete;
    ResidentWatch& operator=(const ResidentWatch&) = delete;

    // The process to watch with all it starts (0: none), and the action under way.
    void watch(qint64 root) { m_root = root; }
    void setAction(int action) { m_action = action; }
    qint64 peakKb() const { return m_peakKb; }
    bool passed() const { return m_passed; }
    // What passed the bound, once the processes are stopped, their stacks taken and they are
    // killed (the watch has done so within `timeoutMs`).
    QString report(int timeoutMs)
    {
        std::unique_lock lock(m_mutex);
        m_wake.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return m_done; });
        return m_report;
    }

private:
    void loop()
    {
        std::unique_lock lock(m_mutex);
        while (!m_quit) {
            const qint64 root = m_root;
            if (root > 0 && !m_passed) {
                lock.unlock();
                sample(root);
                lock.lock();
            }
            m_wake.wait_for(lock, std::chrono::milliseconds(kResidentPollMs), [this] { return m_quit; });
        }
    }

    void sample(qint64 root)
    {
        const QList<qint64> pids = processTree(root);
        qint64 totalKb = 0;
        qint64 largestKb = -1;
        qint64 largest = 0;
        QStringList each;
        for (const qint64 pid : pids) {
            // Shared pages once: the proportional size where the system tells it.
            qint64 kb = procKilobytes(QStringLiteral("/proc/%1/smaps_rollup").arg(pid), "Pss:");
            if (kb < 0)
                kb = procKilobytes(QStringLiteral("/proc/%1/status").arg(pid), "VmRSS:");
            if (kb < 0)
                continue;
            totalKb += kb;
            if (kb > largestKb) {
                largestKb = kb;
                largest = pid;
            }
            each.append(QStringLiteral("%1 (%2) %3 MB").arg(QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/%1/exe").arg(pid))).fileName()).arg(pid).arg(kb / 1024));
        }
        if (totalKb > m_peakKb)
            m_peakKb = totalKb;
        if (totalKb <= m_limitKb)
            return;
        // Stopped first, so that it grows no more while its stacks are taken.
        for (const qint64 pid : pids)
            ::kill(pid_t(pid), SIGSTOP);
        m_passed = true;
        QString report = QStringLiteral("the program's resident size is %1 MB, past the bound of %2 MB, during action %3 (%4)")
                             .arg(totalKb / 1024).arg(m_limitKb / 1024).arg(m_action.load()).arg(each.join(QStringLiteral(", ")));
        const QString gdb = ::run(QStringLiteral("gdb"), {QStringLiteral("-batch"), QStringLiteral("-p"), QString::number(largest), QStringLiteral("-ex"),
                                                          QStringLiteral("thread apply all bt 30")}, nullptr, kHangLimitMs);
        if (QFile file(m_stacksFile); file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            file.write(gdb.toUtf8());
        for (const qint64 pid : pids)
            ::kill(pid_t(pid), SIGKILL);
        report += QStringLiteral("; the stacks of process %1 at that moment are in %2").arg(largest).arg(m_stacksFile);
        {
            const std::lock_guard lock(m_mutex);
            m_report = report;
            m_done = true;
        }
        m_wake.notify_all();
    }

    const qint64 m_limitKb;
    const QString m_stacksFile;
    std::atomic<qint64> m_root {0};
    std::atomic<int> m_action {0};
    std::atomic<qint64> m_peakKb {0};
    std::atomic<bool> m_passed {false};
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_quit = false;
    bool m_done = false;
    QString m_report;
    std::thread m_thread;
};

// --- The soak ------------------------------------------------------------------------------------

struct Photo {
    QString path;
    QString hash;
    bool decodes = false;
};

// How often a screen was reached and tried, and what a route found instead the last time it
// missed.
struct Reach {
    int visits = 0;
    int byRoute = 0;
    int tries = 0;
    QString lastMiss;
};

class Soak {
public:
    Soak(Session& app, quint64 seed, double minutes)
        : m_app(app)
        , m_seed(seed)
        , m_minutes(minutes)
        , m_random(seed)
        , m_log(app.folder() + QStringLiteral("/soak-actions.log"))
        , m_screens(screens())
        , m_reach(m_screens.size())
        , m_resident(kResidentLimitMb * 1024, app.folder() + QStringLiteral("/stacks-resident.txt"))
    {
        m_log.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text);
    }

    // The failures found, none when the soak passed.
    QStringList run();

private:
    int below(int n) { return int(std::uniform_int_distribution<int>(0, n - 1)(m_random)); }
    bool chance(int percent) { return below(100) < percent; }
    QPoint pointIn(const QRect& rect)
    {
        const QRect area = rect.adjusted(2, 2, -2, -2).intersected(QRect(0, 0, 1400, 900));
        if (area.isEmpty())
            return rect.center();
        return {area.left() + below(area.width()), area.top() + below(area.height())};
    }
    void note(const QString& action);
    QString whatIsAt(const QPoint& point);
    std::optional<QRect> topmostWindow();
    bool pickFromMenu();
    bool actOnAnItem(const QRect& window);
    // The soak's end: the program asked to quit as a person asks, its questions (unsaved work)
    // answered so that it goes.
    void quitAnsweringQuestions();
    void step();

    // The screens shown now; those newly shown are counted as reached (for a sign several
    // screens share, the one a route is on its way to, else the sign itself).
    std::set<QString> look();
    // A route to the screen reached least (its visits and tries together), one step after
    // another as a person takes them; a miss is noted with what was shown instead.
    void takeARoute();
    bool toMainWindow(QString* miss);
    bool routeByMenu(const Screen& screen, QString* miss);
    bool routeByTree(const Screen& screen, QString* miss);
    bool routeThroughFolder(const Screen& screen, QString* miss);
    // Polls `condition` for up to `milliseconds` (scaled by the load).
    bool within(int milliseconds, const std::function<bool()>& condition);
    void routeKey(const QString& key);
    void answerToLeave(const journey::Alert& asked);
    QString describeShown();

    // `final`: the soak is over (changed photos are named then).
    QStringList checkPhotosAndTrash(bool final);
    // The works whose files changed since the last look, every work when `final`.
    QStringList checkSavedWorks(bool final);
    QStringList checkCatalog();
    QStringList checkCatalogAgainstDisk();
    QStringList checkScreensReached();
    QString crashBacktrace();
    QString hangStacks(const QString& failure);
    void reportReach();

    Session& m_app;
    quint64 m_seed;
    double m_minutes;
    std::mt19937_64 m_random;
    QFile m_log;
    QStringList m_recent;
    // The actions since the last check that found every photo, and those of the check that
    // first missed one.
    QStringList m_sinceCheck;
    QStringList m_beforeLoss;
    std::vector<Photo> m_photos;
    int m_actions = 0;
    int m_restarts = 0;
    std::vector<Screen> m_screens;
    std::vector<Reach> m_reach;
    // The signs shown at the last look, and the screens a shared sign was seen for without a
    // route telling which.
    std::set<QString> m_shown;
    std::map<QString, int> m_sharedSignVisits;
    int m_routeTarget = -1;
    int m_routes = 0;
    // Each saved work's signature when it was last found whole.
    std::map<QString, QString> m_works;
    std::set<QString> m_damageTold;
    int m_workChecks = 0;
    ResidentWatch m_resident;
    std::atomic<bool> m_residentTold {false};
};

void Soak::note(const QString& action)
{
    const QString line = QStringLiteral("%1 %2").arg(++m_actions, 5).arg(action);
    m_resident.setAction(m_actions);
    m_recent.append(line);
    if (m_recent.size() > kRecentActions)
        m_recent.removeFirst();
    m_sinceCheck.append(line);
    m_log.write(line.toUtf8() + '\n');
    m_log.flush();
}

QString Soak::whatIsAt(const QPoint& point)
{
    const QList<journey::Widget> chain = m_app.widgetsAt(point);
    for (const journey::Widget& w : chain) {
        const QString name = !w.accessibleName.isEmpty() ? w.accessibleName : w.objectName;
        if (!name.isEmpty())
            return QStringLiteral("%1 \"%2\" in \"%3\"").arg(w.className, name, w.window);
    }
    return chain.isEmpty() ? QStringLiteral("nothing") : QStringLiteral("%1 in \"%2\"").arg(chain.first().className, chain.first().window);
}

std::optional<QRect> Soak::topmostWindow()
{
    const QJsonObject answer = m_app.query({{QStringLiteral("query"), QStringLiteral("windows")}});
    for (const char* key : {"activeModal", "activeWindow"}) {
        const QJsonArray rect = answer.value(QLatin1String(key)).toObject().value(QStringLiteral("rect")).toArray();
        if (rect.size() == 4)
            return QRect(rect[0].toInt(), rect[1].toInt(), rect[2].toInt(), rect[3].toInt());
    }
    std::optional<QRect> last;
    for (const journey::Window& w : m_app.windows()) {
        if (!w.popup && !w.rect.isEmpty())
            last = w.rect;
    }
    return last;
}

bool Soak::pickFromMenu()
{
    const QList<QList<journey::Item>> menus = m_app.openMenus();
    if (menus.isEmpty())
        return false;
    QList<journey::Item> enabled;
    for (const journey::Item& item : menus.constLast()) {
        if (item.enabled && item.onScreen && !item.rect.isEmpty())
            enabled.append(item);
    }
    if (enabled.isEmpty() || chance(15)) {
        note(QStringLiteral("key Escape (in a menu)"));
        m_app.key(QStringLiteral("Escape"));
        return true;
    }
    const journey::Item& item = enabled.at(below(int(enabled.size())));
    note(QStringLiteral("menu pick \"%1\"").arg(item.name));
    if (item.submenu)
        m_app.moveTo(item.rect.center());
    else
        m_app.click(item.rect.center());
    return true;
}

bool Soak::actOnAnItem(const QRect& window)
{
    static const QString lists[] = {QStringLiteral("oOutlineView"), QStringLiteral("oCollectionView"), QStringLiteral("treeView"),
                                    QStringLiteral("listView")};
    const QString list = lists[below(4)];
    QList<journey::Item> shown;
    for (const journey::Item& item : m_app.items(list)) {
        if (item.onScreen && !item.visibleHitRect.isEmpty() && window.contains(item.visibleHitRect.center()))
            shown.append(item);
    }
    if (shown.isEmpty())
        return false;
    const journey::Item& item = shown.at(below(int(shown.size())));
    const QPoint at = item.visibleHitRect.center();
    switch (below(3)) {
    case 0:
        note(QStringLiteral("click item \"%1\" of %2").arg(item.name, list));
        m_app.click(at);
        break;
    case 1:
        note(QStringLiteral("right-click item \"%1\" of %2").arg(item.name, list));
        m_app.rightClick(at);
        break;
    default:
        note(QStringLiteral("double-click item \"%1\" of %2").arg(item.name, list));
        m_app.doubleClick(at);
        break;
    }
    return true;
}

void Soak::quitAnsweringQuestions()
{
    for (int round = 0; round < 10 && m_app.isRunning(); ++round) {
        try {
            if (const std::optional<journey::Alert> asked = m_app.alert()) {
                QString answer;
                for (const journey::Widget& button : asked->buttons) {
                    for (const char* yes : {"Leave", "Discard", "Quit", "Yes", "OK"}) {
                        if (answer.isEmpty() && button.text.contains(QLatin1String(yes)))
                            answer = button.text;
                    }
                }
                note(QStringLiteral("quitting: answer \"%1\" to \"%2\"").arg(answer, asked->text.left(80)));
                if (answer.isEmpty())
                    m_app.key(QStringLiteral("Return"));
                else
                    m_app.answerAlert(answer);
            } else {
                note(QStringLiteral("quitting: key ctrl+q"));
                m_app.key(QStringLiteral("Escape"));
                m_app.key(QStringLiteral("ctrl+q"));
            }
        } catch (const JourneyError&) {
            if (m_app.hung() || m_resident.passed())
                throw;
            // It went meanwhile.
        }
        const auto asking = [this] {
            try {
                return m_app.alert().has_value();
            } catch (const JourneyError&) {
                return false;
            }
        };
        for (int i = 0; i < 20 && m_app.isRunning() && !asking(); ++i)
            QThread::msleep(100);
    }
}

void Soak::step()
{
    if (chance(85) && pickFromMenu())
        return;
    const std::optional<QRect> window = topmostWindow();
    if (!window) {
        note(QStringLiteral("no window shown: key Escape"));
        m_app.key(QStringLiteral("Escape"));
        return;
    }
    const int roll = below(100);
    if (roll < 12 && actOnAnItem(*window))
        return;
    const QPoint at = pointIn(*window);
    if (roll < 40) {
        note(QStringLiteral("click %1,%2 on %3").arg(at.x()).arg(at.y()).arg(whatIsAt(at)));
        m_app.click(at);
    } else if (roll < 52) {
        note(QStringLiteral("right-click %1,%2 on %3").arg(at.x()).arg(at.y()).arg(whatIsAt(at)));
        m_app.rightClick(at);
    } else if (roll < 58) {
        note(QStringLiteral("double-click %1,%2 on %3").arg(at.x()).arg(at.y()).arg(whatIsAt(at)));
        m_app.doubleClick(at);
    } else if (roll < 65) {
        const QPoint to = pointIn(*window);
        note(QStringLiteral("drag %1,%2 on %3 to %4,%5 on %6").arg(at.x()).arg(at.y()).arg(whatIsAt(at)).arg(to.x()).arg(to.y()).arg(whatIsAt(to)));
        m_app.drag(at, to);
    } else if (roll < 70) {
        const int dy = below(11) - 5;
        note(QStringLiteral("wheel %1 at %2,%3 on %4").arg(dy).arg(at.x()).arg(at.y()).arg(whatIsAt(at)));
        m_app.scroll(at, 0, dy);
    } else if (roll < 90) {
        const QString key = chance(4) ? QLatin1String(kClosingKeys[below(int(std::size(kClosingKeys)))])
                                      : QLatin1String(kKeys[below(int(std::size(kKeys)))]);
        note(QStringLiteral("key %1").arg(key));
        m_app.key(key);
    } else {
        QString text = QString::fromUtf8(kTexts[below(int(std::size(kTexts)))]);
        if (chance(5))
            text = QString(260, QLatin1Char('n'));
        if (text.isEmpty())
            return;
        note(QStringLiteral("type \"%1\"").arg(text.left(40)));
        m_app.type(text);
    }
}

// --- Screens ---------------------------------------------------------------------------------------

std::set<QString> Soak::look()
{
    const QJsonObject answer = m_app.query({{QStringLiteral("query"), QStringLiteral("windows")}});
    std::set<QString> shown;
    QRect main;
    for (const QJsonValue& value : answer.value(QStringLiteral("windows")).toArray()) {
        const QString title = value.toObject().value(QStringLiteral("title")).toString();
        if (!title.isEmpty())
            shown.insert(QStringLiteral("window:") + title);
        if (value.toObject().value(QStringLiteral("class")).toString() == QLatin1String("MainWindow")) {
            const QJsonArray r = value.toObject().value(QStringLiteral("rect")).toArray();
            main = QRect(r[0].toInt(), r[1].toInt(), r[2].toInt(), r[3].toInt());
        }
    }
    // The view in the main window's right part; a window over that point hides it, and it
    // counts as it was.
    bool viewSeen = false;
    if (!main.isEmpty()) {
        const QList<journey::Widget> chain = m_app.widgetsAt(QPoint(main.x() + main.width() * 3 / 4, main.y() + main.height() * 2 / 5));
        if (!chain.isEmpty() && chain.constLast().className == QLatin1String("MainWindow")) {
            viewSeen = true;
            for (const journey::Widget& w : chain) {
                if (!w.objectName.isEmpty())
                    shown.insert(QStringLiteral("view:") + w.objectName);
            }
        }
    }
    if (!viewSeen) {
        for (const QString& sign : m_shown) {
            if (sign.startsWith(QLatin1String("view:")))
                shown.insert(sign);
        }
    }
    std::set<QString> entered;
    for (const QString& sign : shown) {
        if (m_shown.count(sign))
            continue;
        std::vector<int> having;
        for (size_t i = 0; i < m_screens.size(); ++i) {
            if (m_screens[i].sign == sign)
                having.push_back(int(i));
        }
        if (having.empty())
            continue;
        entered.insert(sign);
        if (m_routeTarget >= 0 && m_screens[size_t(m_routeTarget)].sign == sign)
            ++m_reach[size_t(m_routeTarget)].visits;
        else if (having.size() == 1)
            ++m_reach[size_t(having.front())].visits;
        else
            ++m_sharedSignVisits[sign];
    }
    m_shown = shown;
    return entered;
}

QString Soak::describeShown()
{
    QStringList said;
    for (const QString& sign : m_shown) {
        if (sign.startsWith(QLatin1String("window:")))
            said.append(sign);
    }
    for (const QString& sign : m_shown) {
        if (sign.startsWith(QLatin1String("view:")) && (sign.endsWith(QLatin1String("View")) || sign.contains(QLatin1String("Frame"))))
            said.append(sign);
    }
    return said.join(QStringLiteral(", "));
}

bool Soak::within(int milliseconds, const std::function<bool()>& condition)
{
    const QDeadlineTimer deadline(Session::scaled(milliseconds));
    for (;;) {
        if (condition())
            return true;
        if (deadline.hasExpired() || !m_app.isRunning())
            return false;
        QThread::msleep(200);
    }
}

void Soak::routeKey(const QString& key)
{
    note(QStringLiteral("route: key %1").arg(key));
    m_app.key(key);
}

void Soak::answerToLeave(const journey::Alert& asked)
{
    for (const char* leave : kLeavingAnswers) {
        for (const journey::Widget& button : asked.buttons) {
            if (QString(button.text).remove(QLatin1Char('&')) == QLatin1String(leave) && button.enabled && !button.visibleRect.isEmpty()) {
                note(QStringLiteral("route: answer \"%1\" to \"%2\"").arg(QLatin1String(leave), asked.text.left(80)));
                m_app.click(button.visibleRect.center());
                QThread::msleep(300);
                return;
            }
        }
    }
    routeKey(QStringLiteral("Escape"));
}

bool Soak::toMainWindow(QString* miss)
{
    for (int round = 0; round < 10; ++round) {
        if (const std::optional<journey::Alert> asked = m_app.alert()) {
            answerToLeave(*asked);
            continue;
        }
        if (!m_app.openMenus().isEmpty()) {
            routeKey(QStringLiteral("Escape"));
            continue;
        }
        const QJsonObject answer = m_app.query({{QStringLiteral("query"), QStringLiteral("windows")}});
        if (!answer.value(QStringLiteral("activeModal")).toObject().isEmpty()) {
            routeKey(QStringLiteral("Escape"));
            QThread::msleep(300);
            continue;
        }
        const QJsonObject active = answer.value(QStringLiteral("activeWindow")).toObject();
        if (active.value(QStringLiteral("class")).toString() == QLatin1String("MainWindow"))
            return true;
        // Another window of its own has the keys (a tool window, the help): it is closed, as a
        // person closes it; with none, a click on the main window's title bar gives them back.
        if (!active.isEmpty()) {
            routeKey(QStringLiteral("alt+F4"));
            QThread::msleep(300);
            continue;
        }
        std::optional<journey::Window> main;
        for (const journey::Window& w : m_app.windows()) {
            if (w.className == QLatin1String("MainWindow"))
                main = w;
        }
        if (!main) {
            *miss = QStringLiteral("no main window");
            return false;
        }
        note(QStringLiteral("route: click the main window's title bar"));
        m_app.click(QPoint(main->rect.center().x(), std::max(1, main->rect.top() - 8)));
        QThread::msleep(300);
    }
    *miss = QStringLiteral("the main window does not come to the front (shown: %1)").arg(describeShown());
    return false;
}

bool Soak::routeByMenu(const Screen& screen, QString* miss)
{
    const std::optional<journey::Item> menu = m_app.item(QStringLiteral("oMainMenu"), screen.path[0]);
    if (!menu || !menu->onScreen) {
        *miss = QStringLiteral("the menu bar shows no \"%1\"").arg(screen.path[0]);
        return false;
    }
    note(QStringLiteral("route: click the menu \"%1\"").arg(screen.path[0]));
    m_app.click(menu->rect.center());
    journey::Item found;
    if (!within(5000, [&] {
            for (const QList<journey::Item>& items : m_app.openMenus()) {
                for (const journey::Item& item : items) {
                    if (item.name == screen.path[1] && item.onScreen && item.enabled) {
                        found = item;
                        return true;
                    }
                }
            }
            return false;
        })) {
        *miss = QStringLiteral("the menu \"%1\" shows no enabled \"%2\"").arg(screen.path[0], screen.path[1]);
        return false;
    }
    note(QStringLiteral("route: menu pick \"%1\"").arg(found.name));
    m_app.click(found.rect.center());
    return true;
}

bool Soak::routeByTree(const Screen& screen, QString* miss)
{
    const QString name = screen.path[below(int(screen.path.size()))];
    std::optional<journey::Item> item = m_app.item(QStringLiteral("Navigation"), name);
    if (!item) {
        *miss = QStringLiteral("the navigation tree holds no \"%1\"").arg(name);
        return false;
    }
    if (!item->onScreen || item->visibleHitRect.isEmpty())
        item = m_app.revealItem(QStringLiteral("Navigation"), name);
    note(QStringLiteral("route: click \"%1\" in the navigation tree").arg(name));
    m_app.click(item->visibleHitRect.center());
    return true;
}

bool Soak::routeThroughFolder(const Screen& screen, QString* miss)
{
    QString place = screen.places[below(int(screen.places.size()))];
    const QString library = m_app.sampleLibrary();
    QString folder = library + QLatin1Char('/') + place;
    QString file;
    if (QFileInfo(folder).isFile()) {
        file = QFileInfo(folder).fileName();
        folder = QFileInfo(folder).path();
    } else {
        const QStringList files = QDir(folder).entryList(QDir::Files, QDir::Name);
        if (files.isEmpty()) {
            *miss = QStringLiteral("%1 holds no file").arg(folder);
            return false;
        }
        file = files[below(int(files.size()))];
    }
    const QString grid = QStringLiteral("oCollectionView");
    const auto shown = [&] {
        const std::optional<journey::Item> item = m_app.item(grid, file);
        const std::optional<journey::Widget> view = m_app.widget(grid);
        return item && view && view->visible;
    };
    if (!shown()) {
        routeKey(QStringLiteral("ctrl+o"));
        if (!within(10000, [&] {
                const QJsonObject active = m_app.query({{QStringLiteral("query"), QStringLiteral("windows")}}).value(QStringLiteral("activeWindow")).toObject();
                return active.value(QStringLiteral("title")).toString() == QLatin1String("Open Folder");
            })) {
            *miss = QStringLiteral("Ctrl+O brought no Open Folder chooser (shown: %1)").arg(describeShown());
            return false;
        }
        note(QStringLiteral("route: type \"%1\"").arg(folder));
        m_app.type(folder);
        routeKey(QStringLiteral("Return"));
        if (!within(20000, [&] {
                if (const std::optional<journey::Alert> asked = m_app.alert())
                    answerToLeave(*asked);
                return shown();
            })) {
            *miss = QStringLiteral("the folder view did not come with %1 (shown: %2)").arg(file, describeShown());
            return false;
        }
    }
    const journey::Item item = m_app.revealItem(grid, file);
    const QString button = screen.path.value(0);
    if (!screen.path.isEmpty() && button.isEmpty()) {
        note(QStringLiteral("route: double-click \"%1\" in the grid").arg(file));
        m_app.doubleClick(item.visibleHitRect.center());
        return true;
    }
    note(QStringLiteral("route: click \"%1\" in the grid").arg(file));
    m_app.click(item.visibleHitRect.center());
    if (button.isEmpty())
        return true;
    if (chance(30) && !QFileInfo(library + QLatin1Char('/') + place).isFile()) {
        // Several photos at once, now and then.
        routeKey(QStringLiteral("ctrl+a"));
    }
    std::optional<journey::Widget> bar;
    if (!within(3000, [&] {
            bar = m_app.widget(button);
            return bar && bar->visible && bar->enabled && !bar->visibleRect.isEmpty();
        })) {
        *miss = QStringLiteral("the bar's \"%1\" is %2 for %3").arg(button, bar ? QStringLiteral("disabled or hidden") : QStringLiteral("missing"), file);
        return false;
    }
    note(QStringLiteral("route: click \"%1\"").arg(button));
    m_app.click(bar->visibleRect.center());
    if (screen.path.size() < 2)
        return true;
    journey::Item found;
    if (!within(5000, [&] {
            for (const QList<journey::Item>& items : m_app.openMenus()) {
                for (const journey::Item& entry : items) {
                    if (entry.name == screen.path[1] && entry.onScreen && entry.enabled) {
                        found = entry;
                        return true;
                    }
                }
            }
            return false;
        })) {
        *miss = QStringLiteral("the menu of \"%1\" shows no enabled \"%2\"").arg(button, screen.path[1]);
        return false;
    }
    note(QStringLiteral("route: menu pick \"%1\"").arg(found.name));
    m_app.click(found.rect.center());
    return true;
}

void Soak::takeARoute()
{
    // The screen reached least, its tries counted too (a screen its route never reaches does
    // not take every route); ties go by the seed.
    std::vector<int> least;
    int fewest = std::numeric_limits<int>::max();
    for (size_t i = 0; i < m_screens.size(); ++i) {
        const int count = m_reach[i].visits + m_reach[i].tries;
        if (count < fewest) {
            fewest = count;
            least.clear();
        }
        if (count == fewest)
            least.push_back(int(i));
    }
    const int target = least[size_t(below(int(least.size())))];
    const Screen& screen = m_screens[size_t(target)];
    Reach& reach = m_reach[size_t(target)];
    ++reach.tries;
    ++m_routes;
    note(QStringLiteral("route to %1").arg(QLatin1String(screen.name)));
    m_routeTarget = target;
    const int visitsBefore = reach.visits;
    QString miss;
    bool arrived = false;
    try {
        bool taken = toMainWindow(&miss);
        if (taken) {
            look();
            switch (screen.way) {
            case Way::Menu:
                taken = routeByMenu(screen, &miss);
                break;
            case Way::Tree:
                taken = routeByTree(screen, &miss);
                break;
            case Way::Folder:
                taken = routeThroughFolder(screen, &miss);
                break;
            }
        }
        int returns = 0;
        arrived = taken && within(20000, [&] {
            look();
            if (m_shown.count(screen.sign))
                return true;
            // A notice on the way (an agreement, a first-visit note) takes its safe answer.
            if (returns < 2 && (m_app.alert() || !m_app.query({{QStringLiteral("query"), QStringLiteral("windows")}})
                                                        .value(QStringLiteral("activeModal")).toObject().isEmpty())) {
                ++returns;
                routeKey(QStringLiteral("Return"));
            }
            return false;
        });
        if (taken && !arrived)
            miss = QStringLiteral("shown instead: %1").arg(describeShown());
    } catch (const JourneyError& e) {
        if (!m_app.isRunning() || m_app.hung() || m_resident.passed())
            throw;
        // A step that found the screen otherwise than it expected: a miss, not a failure.
        miss = QString::fromStdString(e.what()).left(300);
    }
    m_routeTarget = -1;
    if (arrived) {
        ++reach.byRoute;
        // Reached while it was shown already: a visit all the same.
        if (reach.visits == visitsBefore)
            ++reach.visits;
    } else {
        reach.lastMiss = miss;
        note(QStringLiteral("route to %1 missed: %2").arg(QLatin1String(screen.name), miss));
    }
}

QStringList Soak::checkScreensReached()
{
    // A screen reached by chance needs no route; one never reached is judged once its route was
    // tried often enough.
    QStringList problems;
    for (size_t i = 0; i < m_screens.size(); ++i) {
        if (m_reach[i].visits == 0 && m_reach[i].tries >= kTriesToJudge)
            problems.append(QStringLiteral("the screen %1 was never reached in %2 routes to it (the last: %3)")
                                .arg(QLatin1String(m_screens[i].name)).arg(m_reach[i].tries).arg(m_reach[i].lastMiss));
    }
    return problems;
}

void Soak::reportReach()
{
    std::fprintf(stderr, "soak: the screens reached (times; by their route of the routes tried):\n");
    for (size_t i = 0; i < m_screens.size(); ++i)
        std::fprintf(stderr, "  %-22s %4d  (%d of %d)%s\n", m_screens[i].name, m_reach[i].visits, m_reach[i].byRoute, m_reach[i].tries,
                     m_reach[i].visits == 0 && !m_reach[i].lastMiss.isEmpty() ? qPrintable(QStringLiteral("  last miss: ") + m_reach[i].lastMiss) : "");
    for (const auto& [sign, count] : m_sharedSignVisits)
        std::fprintf(stderr, "  %-22s %4d  (a screen of several: %s)\n", "otherwise", count, qPrintable(sign));
}

// --- Checks --------------------------------------------------------------------------------------

QStringList Soak::checkPhotosAndTrash(bool final)
{
    QStringList problems;
    const QString home = m_app.home();
    // Everything a person can reach outside the Trash: the home but its hidden folders.
    std::set<QString> outside;
    for (const QString& path : filesBelow(home)) {
        const QString relative = QDir(home).relativeFilePath(path);
        if (!relative.startsWith(QLatin1Char('.')))
            outside.insert(sha256(path));
    }
    // The Trash: each item with its information file, and what the items hold.
    std::set<QString> trashed;
    QStringList trashes {m_app.homeTrash()};
    QDirIterator volumes(home, {QStringLiteral(".Trash-*")}, QDir::Dirs | QDir::Hidden, QDirIterator::Subdirectories);
    while (volumes.hasNext())
        trashes.append(volumes.next());
    for (const QString& trash : trashes) {
        // The home's trash records absolute places, a volume's trash places below its top.
        const bool homeTrash = trash == trashes.first();
        const QString top = QFileInfo(trash).path();
        for (const journey::TrashEntry& entry : journey::trashEntries(trash)) {
            const QFileInfo item(entry.file);
            if (entry.infoFile.isEmpty()) {
                problems.append(QStringLiteral("in the Trash without its information file: %1").arg(item.filePath()));
            } else {
                // Where it came from: a place in the home, which a restore would give back.
                const QString& from = entry.path;
                const QString place = from.isEmpty() ? QString()
                    : QDir::cleanPath(homeTrash || from.startsWith(QLatin1Char('/')) ? from : top + QLatin1Char('/') + from);
                if (place.isEmpty() || (homeTrash && !from.startsWith(QLatin1Char('/')))
                    || !(place + QLatin1Char('/')).startsWith(home + QLatin1Char('/')))
                    problems.append(QStringLiteral("in the Trash with an information file that does not say a place in the "
                                                   "home (Path=%1): %2").arg(from, item.filePath()));
            }
            const QStringList files = item.isDir() && !item.isSymLink() ? filesBelow(item.filePath()) : QStringList {item.filePath()};
            for (const QString& file : files)
                trashed.insert(sha256(file));
        }
    }
    for (const Photo& photo : m_photos) {
        const bool there = QFileInfo::exists(photo.path);
        if (there && sha256(photo.path) == photo.hash)
            continue;
        if (outside.count(photo.hash) || trashed.count(photo.hash))
            continue;
        if (!there)
            problems.append(QStringLiteral("lost outside the Trash: %1").arg(photo.path));
        else if (photo.decodes && isPicture(photo.path) && !decodes(photo.path))
            problems.append(QStringLiteral("no longer decodes: %1").arg(photo.path));
        else if (final)
            std::fprintf(stderr, "soak: changed (still decodes): %s\n", qPrintable(photo.path));
    }
    return problems;
}

QStringList Soak::checkSavedWorks(bool final)
{
    QStringList problems;
    for (const QString& work : savedWorks(m_app.catalogFolder())) {
        QString signature = savedWorkSignature(work);
        if (!final && m_works[work] == signature)
            continue;
        QStringList damage = damageOfSavedWork(work);
        if (!damage.isEmpty() && !final) {
            // A save may be under way (a new work gets its files one after another): the
            // damage counts once the work stands still.
            QThread::msleep(2000);
            const QString again = savedWorkSignature(work);
            if (again != signature)
                continue;
            damage = damageOfSavedWork(work);
        }
        ++m_workChecks;
        m_works[work] = signature;
        for (const QString& what : damage) {
            const QString problem = QStringLiteral("a saved work does not reopen whole: %1: %2").arg(QDir(m_app.home()).relativeFilePath(work), what);
            if (m_damageTold.insert(problem).second)
                problems.append(problem);
        }
    }
    return problems;
}

QStringList Soak::checkCatalog()
{
    QStringList problems;
    int status = -1;
    const QString count = m_app.catalogctl({QStringLiteral("count")}, &status);
    if (status != 0)
        problems.append(QStringLiteral("catalogctl count ends with %1: %2").arg(status).arg(count.left(400)));
    for (const QString& path : filesBelow(m_app.catalogFolder())) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly) || file.read(16) != QByteArray("SQLite format 3\0", 16))
            continue;
        const QString answer = ::run(QStringLiteral("sqlite3"), {QStringLiteral("-readonly"), path, QStringLiteral("PRAGMA integrity_check;")}, &status).trimmed();
        if (status != 0 || answer != QLatin1String("ok"))
            problems.append(QStringLiteral("the catalog file %1 fails its integrity check: %2").arg(path, answer.left(400)));
    }
    return problems;
}

QStringList Soak::checkCatalogAgainstDisk()
{
    QStringList problems;
    // The records of files, as the catalog's file table holds them.
    std::set<QString> recorded;
    for (const QString& path : filesBelow(m_app.catalogFolder())) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly) || file.read(16) != QByteArray("SQLite format 3\0", 16))
            continue;
        int status = -1;
        const QString rows = ::run(QStringLiteral("sqlite3"), {QStringLiteral("-readonly"), path,
                                   QStringLiteral("SELECT folderPath || '/' || fileName FROM files;")}, &status);
        if (status != 0)
            continue;
        for (const QString& row : rows.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            recorded.insert(row);
    }
    if (recorded.empty())
        return {QStringLiteral("the catalog holds no records of files (none read)")};
    for (const QString& record : recorded) {
        if (!QFileInfo(record).isFile())
            problems.append(QStringLiteral("the catalog holds a record of a file that is gone: %1").arg(record));
    }
    // Every photo of the library found in the library's folder (where the program put it, by
    // whatever name) has a record there.
    std::set<QString> known;
    for (const Photo& photo : m_photos) {
        if (isPicture(photo.path) && photo.decodes)
            known.insert(photo.hash);
    }
    const QString pictures = m_app.picturesFolder();
    for (const QString& path : filesBelow(pictures)) {
        if (QDir(pictures).relativeFilePath(path).contains(QLatin1String("/.")) || !isPicture(path))
            continue;
        if (known.count(sha256(path)) && !recorded.count(path))
            problems.append(QStringLiteral("a photo of the library has no record in the catalog: %1").arg(path));
    }
    return problems;
}

QString Soak::crashBacktrace()
{
    // The program is the file the run started it from (as it became the host program), not
    // what file(1) makes of the core: a core of thousands of program headers names nothing.
    const QString program = m_app.programExecutable();
    QFileInfoList cores;
    for (const QFileInfo& core : QDir(m_app.home()).entryInfoList({QStringLiteral("core"), QStringLiteral("core.*")}, QDir::Files, QDir::Time)) {
        if (core.lastModified() >= m_app.began())
            cores.append(core);
    }
    if (cores.isEmpty()) {
        const QString pattern = QString::fromLocal8Bit(contentsOf(QStringLiteral("/proc/sys/kernel/core_pattern"))).trimmed();
        return QStringLiteral("no core file in %1 (the system writes cores as \"%2\"): no backtrace").arg(m_app.home(), pattern);
    }
    QFileInfo core = cores.first();
    // The kernel may still be writing it: wait until it stops growing.
    for (qint64 size = -1; size != core.size();) {
        size = core.size();
        QThread::msleep(2000);
        core.refresh();
    }
    QString out = QStringLiteral("core %1 (%2 MB) of %3\n").arg(core.filePath()).arg(core.size() >> 20).arg(program);
    if (program.isEmpty())
        return out + QStringLiteral("the program's file was not known: no backtrace\n");
    return out + ::run(QStringLiteral("gdb"), {QStringLiteral("-batch"), QStringLiteral("-ex"), QStringLiteral("thread apply all bt 30"), program, core.filePath()},
                       nullptr, 300000);
}

QString Soak::hangStacks(const QString& failure)
{
    // The stacks the harness took as it called the hang: one gdb, not a second.
    const QRegularExpressionMatch found = QRegularExpression(QStringLiteral("stacks are in (\\S+\\.txt)")).match(failure);
    if (!found.hasMatch())
        return {};
    const QString stacks = QString::fromLocal8Bit(contentsOf(found.captured(1)));
    // The main thread first: it is the one that does not answer.
    const qsizetype main = stacks.indexOf(QLatin1String("\nThread 1 "));
    const QString first = main < 0 ? stacks.left(6000) : stacks.mid(main + 1).left(6000);
    return QStringLiteral("%1\n(every thread in %2)").arg(first, found.captured(1));
}

QStringList Soak::run()
{
    m_app.useSandbox(true);
    m_app.setHangLimit(kHangLimitMs);
    // SOAK_PROGRAM names another program to start in Lumeno's place: a script that runs the
    // built Lumeno under a memory checker, say.
    if (const QString program = qEnvironmentVariable("SOAK_PROGRAM"); !program.isEmpty())
        m_app.useProgram(program);
    m_app.keepCoreDumps(true);
    m_app.useSampleLibrary();
    for (const QString& path : filesBelow(m_app.picturesFolder()))
        m_photos.push_back({path, sha256(path), isPicture(path) && decodes(path)});
    std::fprintf(stderr, "soak: seed %llu, %.1f minutes, %zu files in the home's Pictures, a route to a screen every %d actions; "
                         "actions in %s\n",
                 static_cast<unsigned long long>(m_seed), m_minutes, m_photos.size(), kRouteEvery, qPrintable(m_log.fileName()));
    // The memory watch fails the wait under way at once.
    m_app.setHealthCheck([this] {
        if (m_resident.passed() && !m_residentTold.exchange(true))
            throw JourneyError(QStringLiteral("the program's resident size passed %1 MB").arg(kResidentLimitMb));
    });

    QStringList problems;
    const auto startWatched = [this](const std::function<void()>& start) {
        m_resident.watch(0);
        start();
        m_resident.watch(m_app.launchedPid());
    };
    try {
        startWatched([this] { m_app.openMainWindow(); });
        const journey::AlertsAnswered anyAlert(m_app);
        QElapsedTimer clock;
        clock.start();
        int steps = 0;
        while (clock.elapsed() < qint64(m_minutes * 60000)) {
            try {
                if (++steps % kRouteEvery == 0)
                    takeARoute();
                else
                    step();
                look();
                if (steps % kCheckEvery == 0) {
                    problems += checkSavedWorks(false);
                    if (m_beforeLoss.isEmpty()) {
                        const QStringList lost = checkPhotosAndTrash(false);
                        if (!lost.isEmpty()) {
                            m_beforeLoss = m_sinceCheck;
                            problems += lost;
                        }
                        m_sinceCheck.clear();
                    }
                    if (!problems.isEmpty())
                        break;
                }
            } catch (const JourneyError&) {
                if (m_app.isRunning() || !m_app.exitedNormally())
                    throw;
                // A quit is a person's choice: start again and go on.
                note(QStringLiteral("the program quit; started again"));
                ++m_restarts;
                m_shown.clear();
                startWatched([this] { m_app.start(); });
            }
        }
        note(QStringLiteral("the soak's time is over: quit"));
        quitAnsweringQuestions();
        m_app.stop();
    } catch (const JourneyError& e) {
        const QString what = QString::fromStdString(e.what());
        if (!m_resident.passed())
            problems.append(what);
        if (!m_app.hung() && !m_resident.passed()) {
            try {
                m_app.screenshot(QStringLiteral("soak-failure"));
            } catch (const std::exception&) {
            }
        }
    }
    QString trace;
    if (m_resident.passed()) {
        problems.prepend(m_resident.report(3 * kHangLimitMs));
        trace = QString::fromLocal8Bit(contentsOf(m_app.folder() + QStringLiteral("/stacks-resident.txt"))).left(8000);
    } else if (m_app.hung()) {
        trace = hangStacks(problems.join(QLatin1Char('\n')));
    } else if (m_app.crashed()) {
        trace = crashBacktrace();
    }
    m_resident.watch(0);
    if (m_app.isRunning()) {
        try {
            // A program that hangs does not quit: it is killed soon.
            m_app.stop(m_app.hung() ? Session::scaled(5000) : Session::scaled(60000));
        } catch (const std::exception& e) {
            // One that hung or was killed at the memory bound ends as it must.
            if (!m_app.hung() && !m_resident.passed())
                problems.append(QString::fromStdString(e.what()));
        }
    }
    if (!m_app.isRunning()) {
        if (m_beforeLoss.isEmpty()) {
            const QStringList lost = checkPhotosAndTrash(true);
            if (!lost.isEmpty())
                m_beforeLoss = m_sinceCheck;
            problems += lost;
        }
        problems += checkSavedWorks(true);
        problems += checkCatalog();
        problems += checkCatalogAgainstDisk();
    }
    problems += checkScreensReached();
    std::fprintf(stderr, "soak: %d actions, %d routes, %d restarts after a quit, %d looks at saved works (%zu works at the end)\n",
                 m_actions, m_routes, m_restarts, m_workChecks, static_cast<size_t>(savedWorks(m_app.catalogFolder()).size()));
    std::fprintf(stderr, "soak: resident size at most %lld MB for all the program's processes (the bound: %lld MB)\n",
                 static_cast<long long>(m_resident.peakKb() / 1024), static_cast<long long>(kResidentLimitMb));
    reportReach();
    if (!problems.isEmpty()) {
        std::fprintf(stderr, "soak FAILED with seed %llu (again: SOAK_SEED=%llu SOAK_MINUTES=%g make soak)\n",
                     static_cast<unsigned long long>(m_seed), static_cast<unsigned long long>(m_seed), m_minutes);
        for (const QString& problem : problems)
            std::fprintf(stderr, "  %s\n", qPrintable(problem));
        if (!m_beforeLoss.isEmpty()) {
            std::fprintf(stderr, "the actions since the last check that found every photo:\n");
            for (const QString& action : m_beforeLoss)
                std::fprintf(stderr, "  %s\n", qPrintable(action));
        } else {
            std::fprintf(stderr, "the last actions:\n");
            for (const QString& action : m_recent)
                std::fprintf(stderr, "  %s\n", qPrintable(action));
        }
        if (!trace.isEmpty())
            std::fprintf(stderr, "backtrace:\n%s\n", qPrintable(trace));
    }
    return problems;
}

quint64 seedFromEnvironment()
{
    bool ok = false;
    const quint64 seed = qEnvironmentVariable("SOAK_SEED").toULongLong(&ok);
    return ok ? seed : QRandomGenerator::system()->generate64() % 1000000000ULL;
}

double minutesFromEnvironment()
{
    bool ok = false;
    const double minutes = qEnvironmentVariable("SOAK_MINUTES").toDouble(&ok);
    return ok && minutes > 0 ? minutes : 5.0;
}

} // namespace

// Not a CTest entry: `make soak` runs it. Each seed has its folder (build/journeys/soak-<seed>),
// so that several seeds may run at once.
TEST(Soak, RandomInput)
{
    const quint64 seed = seedFromEnvironment();
    journey::Session app(QStringLiteral("soak-%1").arg(seed));
    Soak soak(app, seed, minutesFromEnvironment());
    const QStringList problems = soak.run();
    EXPECT_TRUE(problems.isEmpty()) << problems.join(QLatin1Char('\n')).toStdString();
    app.finish(::testing::Test::HasFailure());
}
