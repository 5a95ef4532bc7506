// The journey harness: the built program used as a person uses it. A journey starts Lumeno
// in a private home (inside the build folder) on its own X server with a window manager,
// gives it input only through the X server's test extension (xdotool: pointer moves, clicks,
// drags, typing, keys), finds controls by their accessible or object names through the
// program's test probe, and judges by what was stored (the catalog through catalogctl,
// files on disk) and what is shown (windows, widget texts, screenshots).
//
// A journey fails on a crash, on a program that stops answering, on an alert it did not wait
// for, or on a wait past its time-out; the helpers throw JourneyError, which gtest reports.
// Time-outs grow with the machine's load. Each journey keeps its screenshots and the
// program's output in build/journeys/<journey name>/.
//
//     LUMENO_JOURNEY(folder, Rename)
//     {
//         app.useSampleLibrary();
//         app.openMainWindow({app.sampleFolder("2023-03 Spring walk")});
//         app.rightClickItem("oCollectionView", "IMG_0001.jpg");
//         app.chooseMenuItem("Rename");
//         ...
//     }
#pragma once

#include "app/tests/journey/JourneyTrash.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QImage>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QProcess>
#include <QRect>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

class QLocalSocket;

namespace journey {

class JourneyError : public std::runtime_error {
public:
    explicit JourneyError(const QString& what);
};

// A widget as the probe reports it; rect is in screen coordinates.
struct Widget {
    QString objectName;
    QString accessibleName;
    QString className;
    QString text;
    QString window;
    QRect rect;
    // The part not clipped by the widgets around it; a click goes to its middle.
    QRect visibleRect;
    // The width it needs to show what it holds whole (its minimum size hint).
    int minimumWidth = 0;
    bool visible = false;
    bool enabled = false;
    bool focus = false;
    std::optional<bool> checked;
    std::optional<int> value;
    QJsonObject json;
};

// A window: title and whether it is the active one, modal or a pop-up (a menu).
struct Window {
    QString title;
    QString objectName;
    QString className;
    QRect rect;
    bool active = false;
    bool modal = false;
    bool popup = false;
    // The title of the window it belongs to; empty for a window of its own.
    QString owner;
};

// An item of a list, tree, menu or painted grid: its name, its whole rectangle and the part a
// click selects it by (hitRect), in screen coordinates. A click goes to the middle of the part
// that can be seen.
struct Item {
    QString name;
    QRect rect;
    QRect hitRect;
    // The part of hitRect inside the list's visible area.
    QRect visibleHitRect;
    bool onScreen = false;
    bool selected = false;
    bool ready = false;
    // Its content could not be made: a failure icon stands in its place.
    bool failed = false;
    bool enabled = true;
    bool expanded = false;
    bool hasChildren = false;
    bool submenu = false;
    int depth = 0;
    // What the item says of itself beyond its name, when the list tells.
    QString description;
    // What a list that cuts names draws of this one, and where: empty when it does not tell.
    QString shown;
    QRect shownRect;
    // The keys a menu item shows beside its title ("Ctrl+C"), as the desktop writes them.
    QString keys;
};

// The item's content (a thumbnail, say) is drawn, not a placeholder nor the icon of a picture
// that could not be made: what a journey waits for before it looks at or acts on a photo.
inline bool isDrawn(const Item& item)
{
    return item.ready && !item.failed;
}

struct Alert {
    QString text;
    QList<Widget> buttons;
    // Which window it is, where, and whether it has the keyboard.
    QString id;
    QRect rect;
    bool active = false;
    // The title of the window it is over; empty when it stands alone.
    QString owner;
};

struct RunResult {
    int exitCode = -1;
    bool crashed = false;
    QByteArray standardOutput;
    QByteArray standardError;
};

// A file's bytes; empty when it cannot be read.
QByteArray contentsOf(const QString& path);

// One journey's program with everything around it. Made by the LUMENO_JOURNEY fixture as `app`.
class Session {
public:
    explicit Session(const QString& journeyName);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // --- Folders: build/journeys/<name>/{home,screenshots,...} ---
    QString folder() const { return m_root; }
    QString home() const { return m_home; }
    QString picturesFolder() const { return m_home + QLatin1String("/Pictures"); }
    QString screenshotFolder() const { return m_root + QLatin1String("/screenshots"); }
    QString catalogFolder() const { return m_home + QLatin1String("/.local/share/Lumeno"); }
    // The user's Trash, and the item the program moved there from `original` (an absolute
    // path) in this journey, as the desktop finds it (trashedFrom, JourneyTrash.h).
    QString homeTrash() const { return m_home + QLatin1String("/.local/share/Trash"); }
    TrashEntry trashed(const QString& original) const { return trashedFrom(homeTrash(), original, m_began); }
    // When the journey began: what the program records of it is dated after.
    QDateTime began() const { return m_began; }

    // A copy of the sample library in the Pictures folder, registered in the catalog as
    // scripts/run-lumeno does for a new user (faces included unless told otherwise). The
    // library's folder.
    QString useSampleLibrary(bool senseFaces = true);
    QString sampleLibrary() const { return picturesFolder() + QLatin1String("/Lumeno Sample Library"); }
    // A folder of the sample library's photos by its name ("2023-03 Spring walk").
    QString sampleFolder(const QString& name) const;
    // catalogctl in this home; its standard output. A failing status fails the journey unless
    // `status` takes it. The running program holds the catalog for itself: stop() it first.
    QString catalogctl(const QStringList& arguments, int* status = nullptr);

    // --- The program ---
    // Starts the X server and window manager when they are not up, then Lumeno with the
    // arguments; waits until its probe answers.
    void start(const QStringList& arguments = {});
    // start(), then through the windows a new user meets (the welcome window's OK, the
    // navigation window's Close) to the main window, active.
    void openMainWindow(const QStringList& arguments = {});
    // start() for a returning user: past the navigation window (its Close) to the main window,
    // active.
    void openMainWindowAgain(const QStringList& arguments = {});
    // The program start() and runLumeno() run: the build's application folder's Lumeno unless
    // a journey names another (an installed launcher), before start().
    void useProgram(const QString& path) { m_programPath = path; }
    // Another screen than the usual 1400x900 ("2800x1800x24", a high-density one), before start().
    void useScreen(const QString& geometry) { m_screen = geometry; }
    // An environment variable for the program (a private printer scheduler, say), set before start().
    void setProgramEnvironment(const QString& name, const QString& value);
    // The program inside a sandbox (bubblewrap), before start(): the whole file system read-only
    // but for the home and the runtime folder, no network, process ids of its own.
    void useSandbox(bool on) { m_sandbox = on; }
    // In the sandbox, `path` (in the home) read-only as on a read-only disk: its writes fail
    // with EROFS, also for the superuser. Before start().
    void keepReadOnlyInSandbox(const QString& path) { m_sandboxReadOnly.append(path); }
    // In the sandbox the program holds no capabilities: a superuser is refused what the
    // permissions refuse (a folder made unreadable), as any user is. Before start().
    void dropCapabilitiesInSandbox(bool on) { m_sandboxDropsCapabilities = on; }
    // A crash leaves a core file in the home (the program's working folder), before start().
    void keepCoreDumps(bool on) { m_coreDumps = on; }
    // The running program's process id (in a sandbox the program's, not the sandbox's); 0 when
    // it does not run.
    qint64 programPid() const;
    // The process the session started: the sandbox when there is one, else the program; 0 when
    // it does not run. Everything the program starts lies below it.
    qint64 launchedPid() const;
    // The file the running program was started from, as the system names it once its probe
    // answered (Lumeno becomes lumeno-host): what a core file of it is read with.
    QString programExecutable() const { return m_programExecutable; }
    // From now on the running program's writes stop `bytes` into any file, as on a full disk,
    // so that the catalog refuses every change; std::nullopt lifts it. (The program ignores
    // the signal of such a write from its start, so that the write fails instead.)
    void limitFileSize(std::optional<qint64> bytes);
    // `action` on a full disk: waits for the alert that holds `alertText`, answers it with
    // `button` and lifts the limit.
    void onAFullDisk(const std::function<void()>& action, const QString& alertText,
                     const QString& button = QStringLiteral("OK"));
    // Another run of Lumeno in this home and display, to its end (a second launch, --help).
    RunResult runLumeno(const QStringList& arguments, int timeoutMs = 60000);
    // Another instance in this home and display, left running (one a journey quits itself);
    // its output goes to another.log in the session's folder.
    std::unique_ptr<QProcess> startAnother(const QStringList& arguments);
    // The program's runtime folder (its sockets).
    QString runtimeFolder() const { return m_runtime; }
    bool isRunning() const;
    // Quits the program as the session ends (SIGTERM, an orderly quit); fails the journey
    // when it crashed or hung on the way.
    void stop();
    // The same with a time of its own for the quit, after which the program is killed.
    void stop(int timeoutMs);
    // How a logout's end reaches the program: its SIGTERM waits while the display goes, or the
    // display's end comes to it alone (its SIGTERM would come after it has ended).
    enum class SessionEnd { kSignalAndDisplay, kDisplayFirst };
    // The desktop session ends as a logout ends it: the window manager and the X server end
    // (SIGTERM), and with kSignalAndDisplay the program is sent SIGTERM too. The program is
    // held meanwhile (SIGSTOP) and goes on only once the display is gone, as on a busy machine
    // where it is the last to run. Waits for the program's end, however it ends (Qt ends it
    // when it finds its display gone); the next start() brings a display of its own.
    void endSession(SessionEnd how, int timeoutMs = 60000);
    // The program ended and how; for journeys that make it end.
    void waitForExit(int timeoutMs = 60000);
    int exitCode() const;
    bool exitedNormally() const;
    // A signal ended the program.
    bool crashed() const;
    // How it ended: "crashed (signal 11)", "ended with status 3".
    QString exitDescription() const;
    QByteArray programOutput() const;

    // --- What is shown ---
    QJsonObject query(const QJsonObject& request);
    QList<Window> windows();
    std::optional<Window> window(const QString& title);
    Window waitForWindow(const QString& title);
    // The window is the active one and no other window is modal over it.
    Window waitForActiveWindow(const QString& title);
    void waitForWindowGone(const QString& title);
    QList<Widget> widgets(const QString& name);
    // The first visible widget of that accessible or object name.
    std::optional<Widget> widget(const QString& name);
    Widget waitForWidget(const QString& name, const std::function<bool(const Widget&)>& condition = {},
                         const QString& what = {});
    std::optional<Widget> focusWidget();
    // The widget under a screen point first, then the widgets it lies in.
    QList<Widget> widgetsAt(const QPoint& point);
    QList<Item> items(const QString& widgetName);
    // The item of that name as the list holds it now, if it holds one.
    std::optional<Item> item(const QString& widgetName, const QString& itemName);
    Item waitForItem(const QString& widgetName, const QString& itemName,
                     const std::function<bool(const Item&)>& condition = {}, const QString& what = {});
    void waitForItemGone(const QString& widgetName, const QString& itemName);
    // Waits for the item and scrolls the list with the wheel, as a person does, until it can be
    // seen; the item as it then stands. The item helpers below all do this first.
    Item revealItem(const QString& widgetName, const QString& itemName);
    // The open menus, the innermost last; each menu's items.
    QList<QList<Item>> openMenus();
    std::optional<Alert> alert();
    // Waits for an alert whose text holds `text`; an alert is a failure anywhere else.
    Alert waitForAlert(const QString& text, int timeoutMs = kDefaultTimeoutMs);
    // Presses the alert's button of that title and waits for the alert to go.
    void answerAlert(const QString& buttonText);
    // Answers the alert by keys ("Return", "Escape") once it has the keyboard, and waits for it to go.
    void answerAlertByKey(const QString& keys);

    // --- Input, through the X server ---
    void moveTo(const QPoint& point);
    void click(const QPoint& point, int button = 1);
    // A click with X modifier keys held ("shift", "ctrl"), pressed before it and let go after.
    void clickWith(const QString& modifiers, const QPoint& point);
    void doubleClick(const QPoint& point);
    void rightClick(const QPoint& point) { click(point, 3); }
    // Wheel turns over the point: positive dy scrolls down, positive dx right.
    void scroll(const QPoint& point, int dx, int dy);
    // Press, move in steps with the button held, release.
    void drag(const QPoint& from, const QPoint& to);
    // The parts of a drag, for a look at the screen while the button is held: press at a
    // point, move from one point to another in steps with the button held, release where the
    // pointer is.
    void press(const QPoint& point, int button = 1);
    void moveHeld(const QPoint& from, const QPoint& to);
    void release(int button = 1);
    void type(const QString& text);
    // X key names, with modifiers: "Return", "Escape", "Tab", "Delete", "ctrl+a".
    void key(const QString& keys);
    // The same, then waits until the program has handled the keys (it has seen them let go):
    // what they changed has changed, and what they left alone stays so.
    void keyHandled(const QString& keys);
    // A key held down as a keyboard repeats it: `times` presses, one each `intervalMs`, while
    // `meanwhile` runs again and again (to look at the program as the keys arrive).
    void holdKey(const QString& key, int times, int intervalMs, const std::function<void()>& meanwhile = {});
    void clickWidget(const QString& name);
    void clickItem(const QString& widgetName, const QString& itemName);
    void doubleClickItem(const QString& widgetName, const QString& itemName);
    void rightClickItem(const QString& widgetName, const QString& itemName);
    // Clicks the item of that text in the open menus (the innermost that has it); a path
    // ("Rating", "3") opens the submenus on the way.
    void chooseMenuItem(const QStringList& path);
    void chooseMenuItem(const QString& text) { chooseMenuItem(QStringList {text}); }
    // Opens a menu of the main window's menu bar and chooses along the path.
    void chooseMainMenu(const QStringList& path);

    // --- Screenshots ---
    // Both first have the running program paint what it has pending and wait until the X
    // server shows it, so that they show the state the journey last waited for.
    // The whole screen, kept in the screenshot folder as NN-<label>.png.
    QImage screenshot(const QString& label);
    // The whole screen, not kept (for waiting on what is drawn).
    QImage grabScreen();
    // Whether the part of the screen holds a picture: many shades of grey, not flat.
    static bool holdsPicture(const QImage& screen, const QRect& rect);

    // --- Waiting ---
    // Polls until `condition` holds; checks meanwhile that the program runs, answers and shows
    // no alert nobody waits for. The time-out passes at the machine's pace: slower the busier
    // the machine is (up to sixteen times), as measured on every poll.
    void waitUntil(const QString& what, const std::function<bool()>& condition, int timeoutMs = kDefaultTimeoutMs);
    // The same to a deadline that is not scaled.
    void waitUntilDeadline(const QString& what, const std::function<bool()>& condition, const QDeadlineTimer& deadline);
    // The time as long as the machine's load now makes it (up to sixteen times).
    static int scaled(int milliseconds);
    static constexpr int kDefaultTimeoutMs = 30000;
    // How long the program may take to answer the probe before it counts as hung: by default
    // a minute scaled by the machine's load (up to sixteen); a soak sets a limit of its own that
    // the load does not stretch.
    // Answers slower than a few seconds add up against the limit until one comes promptly, so
    // that a program that answers once a minute hangs too. Once it hung, every query fails at
    // once instead of waiting again.
    void setHangLimit(std::optional<int> milliseconds) { m_hangLimitMs = milliseconds; }
    // The program stopped answering the probe within the time a query may take.
    bool hung() const { return m_hung; }
    // Called wherever the session looks at the program's health (every poll of a wait); a
    // soak's own watch throws its JourneyError from it.
    void setHealthCheck(std::function<void()> check) { m_healthCheck = std::move(check); }

    // Called by the fixture at the end: stops everything, keeps what a person needs to look
    // at; the home goes when the journey passed.
    void finish(bool failed);

private:
    void startDisplay();
    QString program() const;
    void startDisplayOnce();
    void stopProcess(QProcess* process, int timeoutMs);
    void waitUntilExpired(const QString& what, const std::function<bool()>& condition, const std::function<bool()>& expired);
    void checkHealth();
    // The running program's threads' stacks, written by gdb to stacks-N.txt in the journey's
    // folder when a wait has timed out; says where they are, or why there are none.
    QString keepStacks();
    // Runs the program with its output in file; false when it did not end in time.
    bool keepOutput(const QString& program, const QStringList& arguments, const QString& file, int timeoutMs);
    QProcessEnvironment environment(bool forProgram) const;
    void xdotool(const QStringList& arguments);
    QImage grabScreenInto(const QString& path);
    QString screenshotPath(const QString& label);
    void showPendingPaints();
    QByteArray send(const QJsonObject& request, int timeoutMs);
    QPoint centerOf(const QRect& rect) const { return rect.center(); }

    QString m_name;
    QDateTime m_began = QDateTime::currentDateTime();
    QString m_root;
    QString m_home;
    QString m_runtime;
    QString m_probePath;
    QString m_display;
    QString m_xauthority;
    std::unique_ptr<QProcess> m_xserver;
    std::unique_ptr<QProcess> m_windowManager;
    std::unique_ptr<QProcess> m_program;
    std::unique_ptr<QLocalSocket> m_probe;
    int m_screenshotCount = 0;
    int m_stackCount = 0;
    std::optional<int> m_hangLimitMs;
    // The time the answers slower than kPromptMs took since the last prompt one.
    qint64 m_slowAnswersMs = 0;
    bool m_hung = false;
    std::function<void()> m_healthCheck;
    QString m_programExecutable;
    int m_expectingAlert = 0;
    bool m_stopping = false;
    bool m_programEnded = false;
    bool m_finished = false;
    QMap<QString, QString> m_extraEnvironment;
    QString m_programPath;
    QString m_screen;
    bool m_sandbox = false;
    QStringList m_sandboxReadOnly;
    bool m_sandboxDropsCapabilities = false;
    bool m_coreDumps = false;
    friend class AlertsAnswered;
};

// While one lives, alerts do not fail the journey: it answers them itself (first-visit notices
// whose appearance it does not decide).
class AlertsAnswered {
public:
    explicit AlertsAnswered(Session& session);
    ~AlertsAnswered();
    AlertsAnswered(const AlertsAnswered&) = delete;
    AlertsAnswered& operator=(const AlertsAnswered&) = delete;

private:
    Session& m_session;
};

} // namespace journey

// The gtest fixture of a journey: `app` is its session. (At global scope: gtest's macros paste
// its name.)
class Journey : public ::testing::Test {
protected:
    Journey();
    void TearDown() override;
    journey::Session app;
};

// One journey: the CTest entry journey_<screen>_<what>, labelled "journey". The CMake function
// lumeno_add_journeys finds the journeys of a source by this line.
#define LUMENO_JOURNEY(screen, what) TEST_F(Journey, screen##_##what)
