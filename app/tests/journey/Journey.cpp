/*
 * Runs a desktop program under its own X server and window manager with a private home, drives it
 * by synthetic mouse and keyboard input, and reads its state back over a local socket, one JSON
 * line each way. A journey may prepare the home and catalog first, then starts the program, waits
 * for windows, widgets, items or alerts, and acts on the rectangles they report. The waits share
 * one polling loop, which also notices a program that ended, an unexpected alert or a passed time
 * limit, and reports it as a JourneyError. Ending a session stops the program before its window
 * manager and X server, and keeps the evidence of a failure.
 */
#include "app/tests/journey/Journey.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocalSocket>
#include <QLockFile>
#include <QRandomGenerator>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>
#include <QThread>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace journey {

namespace {

// The step of the waits: the pause between two polls of a condition, and the longest single wait
// for socket or process output before health and deadline are looked at again.
constexpr int kPollMs = 100;
// An answer of the probe within this time is a prompt one: the slow answers before it no longer
// count against the hang limit.
constexpr int kPromptMs = 5000;
// The screen of the journeys: the size the default layout is judged at.
constexpr const char* kScreen = "1400x900x24";
// A socket path must fit sockaddr_un with the program's own socket name beside it.
constexpr int kLongestRuntimePath = 80;

// A variable that is set but empty counts as unset, so the fallback applies to both.
QString envOr(const char* name, const QString& fallback)
{
    const QString value = qEnvironmentVariable(name);
    return value.isEmpty() ? fallback : value;
}

// Throws instead of falling back: the session deletes and makes folders below this path, and with
// an empty value those paths would start at the root of the file system.
QString binaryDir()
{
    const QString dir = qEnvironmentVariable("LUMENO_BINARY_DIR");
    if (dir.isEmpty())
        throw JourneyError(QStringLiteral("LUMENO_BINARY_DIR is not set (the journey's .env file is missing)"));
    return dir;
}

// The fallback is worked out before envOr() looks at the variable, so LUMENO_BINARY_DIR has to be
// set even when LUMENO_APP_DIR is given.
QString appDir()
{
    return envOr("LUMENO_APP_DIR", binaryDir() + QLatin1String("/LumenoApp"));
}

void removeTree(const QString& path)
{
    // An empty path has to stop here, because to QDir it means the current folder. A path that
    // does not exist is nothing to do, not an error.
    if (path.isEmpty() || !QFileInfo::exists(path))
        return;
    // Read-only folders a journey made must open again to go.
    QProcess::execute(QStringLiteral("chmod"), {QStringLiteral("-R"), QStringLiteral("u+rwx"), path});
    QDir(path).removeRecursively();
}

// mkpath() succeeds on a folder that is there already and gives new ones the umask's mode, so the
// chmod sets 0700 in both cases. It reaches the last folder of the path; parents made on the way
// keep the umask's mode.
bool makePrivateFolder(const QString& path)
{
    return QDir().mkpath(path) && ::chmod(QFile::encodeName(path).constData(), 0700) == 0;
}

// An X authority entry for any address of display `number` (FamilyWild).
QByteArray xauthEntry(const QByteArray& number, const QByteArray& cookie)
{
    // The layout is a two-byte family, then address, display number, protocol name and cookie,
    // each led by its length. For display "0" and a 16-byte cookie that is 2 + 2 + 3 + 20 + 18 =
    // 45 bytes.
    QByteArray entry;
    const auto field = [&entry](const QByteArray& bytes) {
        // The length goes high byte first, whatever the machine's byte order: the 18 characters of
        // the protocol name give the bytes 0x00 0x12.
        entry.append(char((bytes.size() >> 8) & 0xff));
        entry.append(char(bytes.size() & 0xff));
        entry.append(bytes);
    };
    entry.append(char(0xff));
    entry.append(char(0xff));
    // An empty address still needs its two length bytes, or the fields after it would be read from
    // the wrong place.
    field(QByteArray());
    field(number);
    field(QByteArrayLiteral("MIT-MAGIC-COOKIE-1"));
    field(cookie);
    return entry;
}

bool writePrivateFile(const QString& path, const QByteArray& data)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    // Done between the open and the write, so that the cookie is not put into a file that still
    // has the wider mode the umask gave it.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return file.write(data) == data.size();
}

// Reads x, y, width and height: [10, 20, 30, 40] covers the columns 10 to 39. A missing key or an
// array of another length gives a null rectangle, which is empty, so waits that ask for a
// non-empty visible rectangle go on waiting.
QRect rectOf(const QJsonValue& value)
{
    const QJsonArray a = value.toArray();
    if (a.size() != 4)
        return {};
    return QRect(a[0].toInt(), a[1].toInt(), a[2].toInt(), a[3].toInt());
}

// A key the probe left out reads as an empty string, 0 or false, so a widget without "visible"
// counts as hidden.
Widget widgetOf(const QJsonObject& json)
{
    Widget w;
    w.objectName = json.value(QStringLiteral("objectName")).toString();
    w.accessibleName = json.value(QStringLiteral("accessibleName")).toString();
    w.className = json.value(QStringLiteral("class")).toString();
    w.text = json.value(QStringLiteral("text")).toString();
    w.window = json.value(QStringLiteral("window")).toString();
    w.rect = rectOf(json.value(QStringLiteral("rect")));
    w.visibleRect = rectOf(json.value(QStringLiteral("visibleRect")));
    w.minimumWidth = json.value(QStringLiteral("minimumWidth")).toInt();
    w.visible = json.value(QStringLiteral("visible")).toBool();
    w.enabled = json.value(QStringLiteral("enabled")).toBool();
    w.focus = json.value(QStringLiteral("focus")).toBool();
    // The check state and the value are set only when they were sent; otherwise the fields keep
    // their defaults instead of turning into "unchecked" or 0.
    if (json.contains(QStringLiteral("checked")))
        w.checked = json.value(QStringLiteral("checked")).toBool();
    if (json.contains(QStringLiteral("value")))
        w.value = json.value(QStringLiteral("value")).toInt();
    // The whole object is kept too, so that a journey can look at keys that have no field here.
    w.json = json;
    return w;
}

Window windowOf(const QJsonObject& json)
{
    Window w;
    w.title = json.value(QStringLiteral("title")).toString();
    w.objectName = json.value(QStringLiteral("objectName")).toString();
    w.className = json.value(QStringLiteral("class")).toString();
    w.rect = rectOf(json.value(QStringLiteral("rect")));
    w.active = json.value(QStringLiteral("active")).toBool();
    w.modal = json.value(QStringLiteral("modal")).toBool();
    w.popup = json.value(QStringLiteral("popup")).toBool();
    w.owner = json.value(QStringLiteral("owner")).toString();
    return w;
}

Item itemOf(const QJsonObject& json)
{
    Item i;
    i.name = json.value(QStringLiteral("name")).toString();
    i.rect = rectOf(json.value(QStringLiteral("rect")));
    i.hitRect = rectOf(json.value(QStringLiteral("hitRect")));
    i.visibleHitRect = rectOf(json.value(QStringLiteral("visibleHitRect")));
    i.onScreen = json.value(QStringLiteral("onScreen")).toBool();
    i.selected = json.value(QStringLiteral("selected")).toBool();
    i.ready = json.value(QStringLiteral("ready")).toBool();
    i.failed = json.value(QStringLiteral("failed")).toBool();
    // Unlike a widget, an item whose "enabled" was not sent counts as enabled. With a default of
    // false, chooseMenuItem() would refuse such an item as disabled.
    i.enabled = json.value(QStringLiteral("enabled")).toBool(true);
    i.expanded = json.value(QStringLiteral("expanded")).toBool();
    i.hasChildren = json.value(QStringLiteral("hasChildren")).toBool();
    i.submenu = json.value(QStringLiteral("submenu")).toBool();
    i.depth = json.value(QStringLiteral("depth")).toInt();
    i.description = json.value(QStringLiteral("description")).toString();
    i.shown = json.value(QStringLiteral("shown")).toString();
    i.shownRect = rectOf(json.value(QStringLiteral("shownRect")));
    i.keys = json.value(QStringLiteral("keys")).toString();
    return i;
}

// The processes below `pid`, nearest first.
QList<qint64> descendantsOf(qint64 pid)
{
    // A breadth-first walk: with 100 the parent of 101 and 101 the parent of 102, the queue goes
    // 100, 101, 102 and the result is 101, 102. The start process itself is not in the result.
    QList<qint64> found;
    QList<qint64> queue {pid};
    while (!queue.isEmpty()) {
        const qint64 parent = queue.takeFirst();
        // The kernel lists children per thread, under the thread that started them, so looking at
        // the main thread alone would miss those started by others.
        for (const QString& task : QDir(QStringLiteral("/proc/%1/task").arg(parent)).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            QFile children(QStringLiteral("/proc/%1/task/%2/children").arg(parent).arg(task));
            // A process or thread may end while the walk is on; its file is then gone, and it is
            // passed over.
            if (!children.open(QIODevice::ReadOnly))
                continue;
            for (const QByteArray& child : children.readAll().split(' ')) {
                bool ok = false;
                // The list ends with a space, so "101 102 " splits into "101", "102" and an empty
                // piece. The empty one fails the conversion and is dropped.
                const qint64 id = child.trimmed().toLongLong(&ok);
                if (ok) {
                    found.append(id);
                    queue.append(id);
                }
            }
        }
    }
    return found;
}

QString quoted(const QStringList& items)
{
    QStringList out;
    for (const QString& item : items)
        out.append(QLatin1Char('"') + item + QLatin1Char('"'));
    return out.join(QStringLiteral(", "));
}

} // namespace

// A file that cannot be opened gives the same empty result as an empty file; a caller that must
// tell them apart has to check for the file itself.
QByteArray contentsOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The text is stored as UTF-8, and the handlers here read it back with QString::fromStdString(),
// so names with other than ASCII letters survive being wrapped into a second error.
JourneyError::JourneyError(const QString& what)
    : std::runtime_error(what.toStdString())
{
}

// The journey's name is its folder's name, and what an earlier run left under that name goes
// first. Two sessions of one name must therefore not run at the same time: the second would delete
// the first one's home.
Session::Session(const QString& journeyName)
    : m_name(journeyName)
{
    m_root = binaryDir() + QLatin1String("/journeys/") + journeyName;
    removeTree(m_root);
    m_home = m_root + QLatin1String("/home");
    // The empty suffix is the home itself, which gets mode 0700 like the folders listed after it.
    for (const char* sub : {"", "/.config", "/.local/share", "/.cache", "/Pictures"}) {
        if (!makePrivateFolder(m_home + QLatin1String(sub)))
            throw JourneyError(QStringLiteral("cannot make the journey's home %1").arg(m_home));
    }
    QDir().mkpath(screenshotFolder());
    // The runtime folder holds sockets, whose paths must be short: a folder of its own in the
    // build folder, or, when the build folder lies deep, in the user's private runtime folder or
    // (where there is none, as for root without a session) the program's private temporary root.
    const QString runs = binaryDir() + QLatin1String("/journeys/.run");
    QString base = runs;
    // Counted in encoded bytes, as the socket's limit is. The 8 covers "/XXXXXX" and one byte
    // more: a folder path of 72 bytes still passes (72 + 8 = 80), one of 73 goes to the fallback.
    if (QFile::encodeName(runs).size() + 8 > kLongestRuntimePath) {
        base = qEnvironmentVariable("XDG_RUNTIME_DIR");
        if (base.isEmpty())
            base = QDir::tempPath();
    }
    // In a folder shared with other programs the name says whose it is. That suffix is 22 bytes
    // long, so the fallback folder may have at most 58: /run/user/1000 gives 14 + 22 = 36.
    QByteArray templ = QFile::encodeName(base + QLatin1String(base == runs ? "/XXXXXX" : "/lumeno-journey-XXXXXX"));
    // The length is tested before the folder is made, so nothing is left behind for a path that
    // would be too long. mkdtemp() makes the folder with mode 0700 and writes the chosen name into
    // templ itself, which is why templ is read again below.
    if (base.isEmpty() || templ.size() > kLongestRuntimePath || !QDir().mkpath(base) || !::mkdtemp(templ.data()))
        throw JourneyError(QStringLiteral("no runtime folder with a short path for the program's sockets; "
                                          "set XDG_RUNTIME_DIR to a short private folder"));
    m_runtime = QFile::decodeName(templ);
    m_probePath = m_runtime + QLatin1String("/probe");
}

// A session that was not finished by its owner counts as failed, so its home, logs and a last
// screenshot stay. Exceptions stop here because one that leaves a destructor ends the whole test
// program.
Session::~Session()
{
    if (!m_finished) {
        try {
            finish(true);
        } catch (...) {
        }
    }
}

// --- Folders and the catalog -----------------------------------------------------------------

QProcessEnvironment Session::environment(bool forProgram) const
{
    // Starts empty rather than from the test's own environment, so a variable reaches a child
    // process only if it is named here or was set for the program. The result depends on when it
    // is asked for: before the display is known it holds neither DISPLAY nor XAUTHORITY.
    QProcessEnvironment env;
    const QProcessEnvironment outer = QProcessEnvironment::systemEnvironment();
    // What a session of this user has, and nothing of the developer's desktop.
    // The C library's heap checks (MALLOC_CHECK_, MALLOC_PERTURB_, GLIBC_TUNABLES) pass too.
    for (const char* name : {"PATH", "ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS", "QT_LOGGING_RULES", "MALLOC_CHECK_",
                             "MALLOC_PERTURB_", "GLIBC_TUNABLES"}) {
        // Copied only if set, because a variable that is present but empty is not the same as an
        // absent one to the program that reads it.
        if (outer.contains(QLatin1String(name)))
            env.insert(QLatin1String(name), outer.value(QLatin1String(name)));
    }
    env.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
    env.insert(QStringLiteral("HOME"), m_home);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_home + QLatin1String("/.config"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), m_home + QLatin1String("/.local/share"));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), m_home + QLatin1String("/.cache"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime);
    // Temporary files land in the runtime folder, which is removed at the end whether the journey
    // passed or failed.
    env.insert(QStringLiteral("TMPDIR"), m_runtime);
    if (!m_display.isEmpty()) {
        env.insert(QStringLiteral("DISPLAY"), m_display);
        env.insert(QStringLiteral("XAUTHORITY"), m_xauthority);
    }
    if (forProgram) {
        // `make test` runs everything offscreen; the journeys' program needs the X server.
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        // The path the program is told here is the one start() connects to. Runs beside the
        // session's program take the variable out again, so that they do not claim the same
        // socket.
        env.insert(QStringLiteral("LUMENO_JOURNEY_PROBE"), m_probePath);
        // The web views' engine will not run as root inside its sandbox (the tests of the web
        // views do the same); a journey run by root would end at the first web view.
        if (::geteuid() == 0)
            env.insert(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1"));
        // Put in last, so that a value the journey chose replaces one set above under the same
        // name.
        for (auto it = m_extraEnvironment.cbegin(); it != m_extraEnvironment.cend(); ++it)
            env.insert(it.key(), it.value());
    } else {
        // The helper tools need no X server, so the sample library can be made and the catalog
        // changed before any display is started.
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    }
    return env;
}

// Counts from the next launch on: a process gets its environment when it starts, and one that runs
// already keeps what it was given.
void Session::setProgramEnvironment(const QString& name, const QString& value)
{
    m_extraEnvironment.insert(name, value);
}

// Changes the limit of the running program from outside. No value lifts it to the hard limit,
// which need not be the soft limit the program started with.
void Session::limitFileSize(std::optional<qint64> bytes)
{
    if (!isRunning())
        throw JourneyError(QStringLiteral("Lumeno does not run"));
    // The program's own process, not the launched one: in the sandbox the latter is the wrapper,
    // and a limit set on it would not reach a program that is already running.
    const pid_t pid = pid_t(programPid());
    rlimit limit {};
    if (::prlimit(pid, RLIMIT_FSIZE, nullptr, &limit) != 0)
        throw JourneyError(QStringLiteral("cannot read Lumeno's file size limit"));
    // Only the soft limit moves. Without privileges a lowered hard limit cannot be raised again,
    // so the journey could not give the space back later.
    limit.rlim_cur = bytes ? std::min(rlim_t(*bytes), limit.rlim_max) : limit.rlim_max;
    if (::prlimit(pid, RLIMIT_FSIZE, &limit, nullptr) != 0)
        throw JourneyError(QStringLiteral("cannot set Lumeno's file size limit"));
}

void Session::onAFullDisk(const std::function<void()>& action, const QString& alertText, const QString& button)
{
    // With a limit of 0 a write to a file fails with EFBIG, where a really full disk gives ENOSPC.
    // The program lives on because start() has it ignore SIGXFSZ, whose default is to end the
    // process.
    limitFileSize(0);
    action();
    // The failing write may come after the action has returned, so the limit stays until the alert
    // it leads to was seen and answered.
    waitForAlert(alertText);
    answerAlert(button);
    limitFileSize(std::nullopt);
}

// To be called before start(), since registering the library goes through catalogctl(), which
// refuses while the program runs. Call it once for each session: cp would put a second copy inside
// the folder of the first. It returns the path of the journey's own copy.
QString Session::useSampleLibrary(bool senseFaces)
{
    // One library made for all journeys of the build (under a lock: journeys run in
    // parallel), copied into each home.
    const QString shared = binaryDir() + QLatin1String("/journeys/.sample-library");
    {
        QLockFile lock(shared + QLatin1String(".lock"));
        // By default a lock older than 30 seconds may be taken over as stale. Making the library
        // can take longer, and another journey would then write into it at the same time.
        lock.setStaleLockTime(0);
        if (!lock.tryLock(scaled(300000)))
            throw JourneyError(QStringLiteral("the sample library's lock stays taken"));
        QProcess make;
        make.setProcessChannelMode(QProcess::MergedChannels);
        make.setProcessEnvironment(environment(false));
        // The tool runs for each journey, also when the folder is there already; the lock sees to
        // it that two of them do not run at once.
        make.start(appDir() + QLatin1String("/make-sample-library"), {shared});
        if (!make.waitForFinished(scaled(300000)) || make.exitStatus() != QProcess::NormalExit || make.exitCode() != 0)
            throw JourneyError(QStringLiteral("make-sample-library failed: %1").arg(QString::fromLocal8Bit(make.readAll())));
    }
    QProcess copy;
    copy.setProcessChannelMode(QProcess::MergedChannels);
    // -a keeps times, links and permissions as they are in the shared library, and -- keeps a path
    // from being read as an option.
    copy.start(QStringLiteral("cp"), {QStringLiteral("-a"), QStringLiteral("--"), shared, sampleLibrary()});
    if (!copy.waitForFinished(scaled(120000)) || copy.exitCode() != 0)
        throw JourneyError(QStringLiteral("cannot copy the sample library: %1").arg(QString::fromLocal8Bit(copy.readAll())));
    QStringList args {QStringLiteral("register")};
    if (!senseFaces)
        args.append(QStringLiteral("--no-faces"));
    args.append(sampleLibrary());
    catalogctl(args);
    return sampleLibrary();
}

QString Session::sampleFolder(const QString& name) const
{
    return sampleLibrary() + QLatin1String("/Photos/") + name;
}

// Without `status` a non-zero exit is an error that carries the tool's error output. With `status`
// the exit code is handed to the caller instead, for journeys that expect the tool to refuse.
QString Session::catalogctl(const QStringList& arguments, int* status)
{
    if (isRunning())
        throw JourneyError(QStringLiteral("catalogctl while Lumeno runs: the program holds the catalog; stop() it first"));
    QProcess process;
    process.setProcessEnvironment(environment(false));
    process.start(appDir() + QLatin1String("/catalogctl"), arguments);
    // waitForFinished() is false as well for a tool that could not be started, so that case also
    // ends in this message.
    if (!process.waitForFinished(scaled(300000)) || process.exitStatus() != QProcess::NormalExit)
        throw JourneyError(QStringLiteral("catalogctl %1 did not end").arg(arguments.join(QLatin1Char(' '))));
    const QString out = QString::fromUtf8(process.readAllStandardOutput());
    if (status)
        *status = process.exitCode();
    else if (process.exitCode() != 0)
        throw JourneyError(QStringLiteral("catalogctl %1 failed (%2): %3")
                               .arg(arguments.join(QLatin1Char(' ')))
                               .arg(process.exitCode())
                               .arg(QString::fromLocal8Bit(process.readAllStandardError())));
    return out;
}

// --- The X server, the window manager and the program ---------------------------------------------

void Session::startDisplay()
{
    // A server that is set is one that came up, since a failed attempt clears the pointer below.
    // The callers can therefore ask for a display each time they start something.
    if (m_xserver)
        return;
    // Xvfb may report a display that another server took between its check and its listen
    // (the window manager then cannot open it): a new server picks another.
    for (int attempt = 1;; ++attempt) {
        try {
            startDisplayOnce();
            return;
        } catch (const JourneyError&) {
            // The window manager goes before the server it is connected to. Clearing the display
            // matters too: environment() would otherwise hand the dead server's number to the next
            // attempt.
            stopProcess(m_windowManager.get(), scaled(10000));
            stopProcess(m_xserver.get(), scaled(10000));
            m_windowManager.reset();
            m_xserver.reset();
            m_display.clear();
            // The third failure is passed on, after its processes were stopped like those of the
            // first two.
            if (attempt == 3)
                throw;
        }
    }
}

// One attempt, in an order that matters: the server's authority file, the server, the display's
// number, the clients' authority file, then the window manager, which needs the last two to
// connect. It throws at the first step that fails and leaves the tidying to startDisplay().
void Session::startDisplayOnce()
{
    QByteArray cookie(16, Qt::Uninitialized);
    // The upper bound is exclusive, so each of the 16 bytes takes a value from 0 to 255.
    for (char& c : cookie)
        c = char(QRandomGenerator::system()->bounded(256));
    // The server takes every cookie of its file, whatever display it names; the clients' file
    // is written once the display's number is known.
    const QString serverAuth = m_runtime + QLatin1String("/xserver.auth");
    // The file does not exist yet. environment() names it only together with a display, so the
    // server started next is not pointed at it.
    m_xauthority = m_runtime + QLatin1String("/Xauthority");
    if (!writePrivateFile(serverAuth, xauthEntry("0", cookie)))
        throw JourneyError(QStringLiteral("cannot write %1").arg(serverAuth));

    m_xserver = std::make_unique<QProcess>();
    m_xserver->setProcessEnvironment(environment(false));
    // Only the error output goes to the log. Standard output has to stay a pipe, because the
    // display's number is read from it.
    m_xserver->setStandardErrorFile(m_root + QLatin1String("/xvfb.log"));
    // -displayfd 1: the server picks a free display and says its number on standard output.
    m_xserver->start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                                              QStringLiteral("0"), m_screen.isEmpty() ? QString::fromLatin1(kScreen) : m_screen, QStringLiteral("-nolisten"),
                                              QStringLiteral("tcp"), QStringLiteral("-auth"), serverAuth,
                                              QStringLiteral("-dpi"), QStringLiteral("96")});
    if (!m_xserver->waitForStarted(scaled(30000)))
        throw JourneyError(QStringLiteral("cannot start Xvfb: %1").arg(m_xserver->errorString()));
    QByteArray number;
    const QDeadlineTimer deadline(scaled(60000));
    // The number may arrive in pieces, and the line end is what shows it is complete: "1" read too
    // early from "12\n" would point all clients at another server.
    while (!number.contains('\n')) {
        if (deadline.hasExpired() || m_xserver->state() != QProcess::Running)
            throw JourneyError(QStringLiteral("Xvfb did not say its display (see %1/xvfb.log)").arg(m_root));
        m_xserver->waitForReadyRead(kPollMs);
        number += m_xserver->readAllStandardOutput();
    }
    number = number.trimmed();
    m_display = QLatin1Char(':') + QString::fromLatin1(number);
    if (!writePrivateFile(m_xauthority, xauthEntry(number, cookie)))
        throw JourneyError(QStringLiteral("cannot write %1").arg(m_xauthority));

    m_windowManager = std::make_unique<QProcess>();
    m_windowManager->setProcessEnvironment(environment(false));
    m_windowManager->setProcessChannelMode(QProcess::MergedChannels);
    m_windowManager->setStandardOutputFile(m_root + QLatin1String("/openbox.log"));
    // The program maps its first window only once the window manager serves map requests:
    // openbox runs its start-up command when it manages the screen, after its check window.
    const QString ready = m_root + QLatin1String("/openbox.ready");
    // An earlier attempt, or a display ended before this one, may have left the file; it would
    // then say "ready" for a window manager that is still starting.
    QFile::remove(ready);
    m_windowManager->start(QStringLiteral("openbox"),
                           {QStringLiteral("--sm-disable"), QStringLiteral("--startup"),
                            QStringLiteral("touch '%1'").arg(ready)});
    if (!m_windowManager->waitForStarted(scaled(30000)))
        throw JourneyError(QStringLiteral("cannot start openbox: %1").arg(m_windowManager->errorString()));
    // The window manager is up once it has put its check window on the root.
    const QDeadlineTimer wmDeadline(scaled(60000));
    for (;;) {
        QProcess xprop;
        xprop.setProcessEnvironment(environment(false));
        xprop.start(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")});
        xprop.waitForFinished(scaled(10000));
        // xprop prints a message and ends also when the property is missing, so its output is
        // searched for a window id. A run that did not finish in time prints none and counts as
        // "not yet".
        if (xprop.readAllStandardOutput().contains("window id") && QFileInfo::exists(ready))
            break;
        if (wmDeadline.hasExpired() || m_windowManager->state() != QProcess::Running)
            throw JourneyError(QStringLiteral("openbox did not come up (see %1/openbox.log)").arg(m_root));
        // Waiting on the process, not sleeping: QProcess learns of its end only in a wait or the
        // event loop, and an openbox that could not open the display would be waited for until
        // the deadline, which a loaded machine stretches past the test's own time-out.
        m_windowManager->waitForFinished(kPollMs);
    }
}

// Returns once the probe's socket is connected, which does not mean that a window is shown;
// journeys wait for that themselves. The time limit is worked out once at the start and does not
// follow the load afterwards.
void Session::start(const QStringList& arguments)
{
    if (m_program && m_program->state() != QProcess::NotRunning)
        throw JourneyError(QStringLiteral("Lumeno runs already"));
    startDisplay();
    m_program = std::make_unique<QProcess>();
    m_program->setProcessEnvironment(environment(true));
    m_program->setWorkingDirectory(m_home);
    m_program->setProcessChannelMode(QProcess::MergedChannels);
    // Appended to, so that the output of several starts within one journey stays together;
    // programOutput() returns all of it.
    m_program->setStandardOutputFile(m_root + QLatin1String("/lumeno.log"), QIODevice::Append);
    // What is remembered of an earlier program must go: a hang flag left set would make send()
    // refuse the new one, and an old "ended" flag would let stop() pass over a crash.
    m_programEnded = false;
    m_hung = false;
    m_slowAnswersMs = 0;
    m_programExecutable.clear();
    // Runs in the child between fork and exec. Ignored signals and resource limits survive exec,
    // so they also reach the program through the sandbox's wrapper. The flag is copied into the
    // lambda rather than read through the session.
    m_program->setChildProcessModifier([cores = m_coreDumps] {
        std::signal(SIGXFSZ, SIG_IGN);
        if (cores) {
            rlimit limit {};
            if (::getrlimit(RLIMIT_CORE, &limit) == 0) {
                // A process may raise its soft limit up to the hard one without privileges; where
                // the hard limit is 0 no core file is written all the same.
                limit.rlim_cur = limit.rlim_max;
                ::setrlimit(RLIMIT_CORE, &limit);
            }
        }
    });
    if (m_sandbox) {
        // Everything read-only but the home and the runtime folder (sockets, temporary files);
        // no network; /dev and /proc of its own. It dies with the journey.
        QStringList sandbox {QStringLiteral("--ro-bind"), QStringLiteral("/"), QStringLiteral("/"),
                             QStringLiteral("--dev"), QStringLiteral("/dev"), QStringLiteral("--proc"), QStringLiteral("/proc"),
                             QStringLiteral("--bind"), m_home, m_home, QStringLiteral("--bind"), m_runtime, m_runtime,
                             QStringLiteral("--unshare-pid"), QStringLiteral("--unshare-net"), QStringLiteral("--die-with-parent"),
                             QStringLiteral("--new-session")};
        // Behind the writable binds for the same reason, so that a folder inside the home can be
        // made read-only.
        for (const QString& path : std::as_const(m_sandboxReadOnly))
            sandbox << QStringLiteral("--ro-bind") << path << path;
        if (m_sandboxDropsCapabilities)
            sandbox << QStringLiteral("--cap-drop") << QStringLiteral("ALL");
        // Everything after -- belongs to the program, so an argument of its own that starts with a
        // dash is not taken for an option of the sandbox.
        sandbox << QStringLiteral("--") << program();
        m_program->start(QStringLiteral("bwrap"), sandbox + arguments);
    } else {
        m_program->start(program(), arguments);
    }
    // In the sandbox this says only that the wrapper started. Whether the program itself came up
    // shows when its probe answers.
    if (!m_program->waitForStarted(scaled(30000)))
        throw JourneyError(QStringLiteral("cannot start Lumeno: %1").arg(m_program->errorString()));
    m_probe = std::make_unique<QLocalSocket>();
    // With a hang limit of its own (a soak) a start may take two of them, whatever the load.
    const int startLimitMs = m_hangLimitMs ? 2 * *m_hangLimitMs : scaled(120000);
    const QDeadlineTimer startDeadline(startLimitMs);
    try {
        // Until the program listens, a connection fails, so each poll tries anew. The waiting loop
        // checks the program's health between the tries, and a program that ends while starting is
        // reported at once with how it ended.
        waitUntilDeadline(QStringLiteral("Lumeno's probe answers"), [this] {
            if (m_probe->state() != QLocalSocket::ConnectedState) {
                m_probe->connectToServer(m_probePath);
                if (!m_probe->waitForConnected(scaled(5000)))
                    return false;
            }
            return true;
        }, startDeadline);
    } catch (const JourneyError& e) {
        // An error of another kind, such as a program that ended, is already told in full. It is a
        // hang only when the program still runs and the time is up.
        if (!isRunning() || !startDeadline.hasExpired())
            throw;
        m_hung = true;
        throw JourneyError(QStringLiteral("Lumeno's probe does not answer within %1 s of its start: it hangs; %2")
                               .arg(startLimitMs / 1000)
                               .arg(QString::fromStdString(e.what())));
    }
    // The file it runs from now, after it became the host program.
    if (const qint64 pid = programPid(); pid > 0)
        m_programExecutable = QFile::symLinkTarget(QStringLiteral("/proc/%1/exe").arg(pid));
}

QString Session::program() const
{
    return m_programPath.isEmpty() ? appDir() + QLatin1String("/Lumeno") : m_programPath;
}

// For a home that is still new: it goes through two windows before the main one, and each wait for
// the window on top comes before the click that closes it.
void Session::openMainWindow(const QStringList& arguments)
{
    start(arguments);
    // A new user first says which folders hold the pictures, then meets the navigation window.
    waitForActiveWindow(QStringLiteral("Welcome to Lumeno"));
    clickWidget(QStringLiteral("okButton"));
    waitForActiveWindow(QStringLiteral("What would you like to do?"));
    clickWidget(QStringLiteral("oCloseButton"));
    waitForActiveWindow(QStringLiteral("Lumeno"));
}

// For a home the program has already been set up in. It does not look for the welcome window, and
// would time out on the navigation window if the welcome came up instead.
void Session::openMainWindowAgain(const QStringList& arguments)
{
    start(arguments);
    waitForActiveWindow(QStringLiteral("What would you like to do?"));
    clickWidget(QStringLiteral("oCloseButton"));
    waitForActiveWindow(QStringLiteral("Lumeno"));
}

// A run beside the session's program, waited for to its end and killed if it takes too long. A
// crash or a non-zero status is handed back in the result and does not throw. It runs without the
// sandbox, even when the session uses one.
RunResult Session::runLumeno(const QStringList& arguments, int timeoutMs)
{
    startDisplay();
    QProcess process;
    process.setProcessEnvironment(environment(true));
    // The probe is the running instance's.
    QProcessEnvironment env = process.processEnvironment();
    env.remove(QStringLiteral("LUMENO_JOURNEY_PROBE"));
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(m_home);
    process.start(program(), arguments);
    RunResult result;
    if (!process.waitForStarted(scaled(30000)))
        throw JourneyError(QStringLiteral("cannot start Lumeno %1").arg(arguments.join(QLatin1Char(' '))));
    if (!process.waitForFinished(scaled(timeoutMs))) {
        process.kill();
        process.waitForFinished(scaled(10000));
        throw JourneyError(QStringLiteral("Lumeno %1 did not end").arg(arguments.join(QLatin1Char(' '))));
    }
    result.crashed = process.exitStatus() == QProcess::CrashExit;
    result.exitCode = process.exitCode();
    result.standardOutput = process.readAllStandardOutput();
    result.standardError = process.readAllStandardError();
    return result;
}

// The caller owns the process: the session keeps no pointer to it, so neither checkHealth() nor
// stop() nor finish() looks at it. Destroying the QProcess kills a program that still runs. Its
// output goes to a log of its own, apart from that of the session's program.
std::unique_ptr<QProcess> Session::startAnother(const QStringList& arguments)
{
    startDisplay();
    auto process = std::make_unique<QProcess>();
    QProcessEnvironment env = environment(true);
    // The probe is the session's program's.
    env.remove(QStringLiteral("LUMENO_JOURNEY_PROBE"));
    process->setProcessEnvironment(env);
    process->setWorkingDirectory(m_home);
    process->setProcessChannelMode(QProcess::MergedChannels);
    process->setStandardOutputFile(m_root + QLatin1String("/another.log"), QIODevice::Append);
    process->start(program(), arguments);
    if (!process->waitForStarted(scaled(30000)))
        throw JourneyError(QStringLiteral("cannot start Lumeno %1").arg(arguments.join(QLatin1Char(' '))));
    return process;
}

bool Session::isRunning() const
{
    return m_program && m_program->state() != QProcess::NotRunning;
}

// Without the sandbox this is the launched process. In it, the first descendant whose executable
// lies in the program's or the application's folder is taken: of a wrapper 100, its helper 101 and
// the program 102, the first two run from another folder and 102 is returned.
qint64 Session::programPid() const
{
    if (!isRunning())
        return 0;
    const qint64 outer = m_program->processId();
    if (!m_sandbox)
        return outer;
    // The program may become another of its folder's programs (Lumeno becomes lumeno-host); a
    // script started in its place (SOAK_PROGRAM) runs the application folder's.
    const QString folder = QFileInfo(QFileInfo(program()).canonicalFilePath()).absolutePath();
    const QString application = QFileInfo(appDir()).canonicalFilePath();
    for (const qint64 pid : descendantsOf(outer)) {
        const QString from = QFileInfo(QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).canonicalFilePath()).absolutePath();
        if (from == folder || from == application)
            return pid;
    }
    // 0 stands for "not found" and must not reach kill(), where it means the caller's whole
    // process group; stop() and endSession() test for it first.
    return 0;
}

// The process that was launched, which in the sandbox is the wrapper and not the program.
qint64 Session::launchedPid() const
{
    return isRunning() ? m_program->processId() : 0;
}

// Asks first and kills only after the time given, so that the process can end in order. A null
// pointer or a process that has ended is nothing to do. The time is used as it comes; callers
// scale it.
void Session::stopProcess(QProcess* process, int timeoutMs)
{
    if (!process || process->state() == QProcess::NotRunning)
        return;
    process->terminate();
    if (!process->waitForFinished(timeoutMs)) {
        process->kill();
        process->waitForFinished(scaled(10000));
    }
}

void Session::stop()
{
    stop(scaled(60000));
}

// The time is taken as given, already scaled, whereas waitForExit() scales its own.
void Session::stop(int timeoutMs)
{
    if (!isRunning()) {
        // A program that ended by itself and badly is reported here, unless its end was noted
        // before: checkHealth() and waitForExit() set m_programEnded, and one crash is then not
        // told again by the stop that follows.
        if (m_program && !m_programEnded && !exitedNormally())
            throw JourneyError(QStringLiteral("Lumeno %1").arg(exitDescription()));
        return;
    }
    // While this is set, checkHealth() does not take the program's end for an unexpected one.
    m_stopping = true;
    m_probe.reset();
    // SIGTERM asks the program for its orderly quit (the program itself, not its sandbox).
    if (const qint64 pid = m_sandbox ? programPid() : 0; pid > 0)
        ::kill(pid_t(pid), SIGTERM);
    else
        m_program->terminate();
    if (!m_program->waitForFinished(timeoutMs)) {
        m_program->kill();
        m_program->waitForFinished(scaled(10000));
        m_stopping = false;
        throw JourneyError(QStringLiteral("Lumeno did not quit within %1 s of SIGTERM").arg(timeoutMs / 1000));
    }
    m_stopping = false;
    m_programEnded = true;
    if (!exitedNormally())
        throw JourneyError(QStringLiteral("Lumeno %1 while quitting").arg(exitDescription()));
}

// For a program that quits by its own doing, such as after a menu command. It does not judge how
// the program ended; exitedNormally() and crashed() answer that afterwards.
void Session::waitForExit(int timeoutMs)
{
    if (!m_program)
        throw JourneyError(QStringLiteral("Lumeno was not started"));
    m_stopping = true;
    const bool ended = m_program->waitForFinished(scaled(timeoutMs));
    m_stopping = false;
    if (!ended)
        throw JourneyError(QStringLiteral("Lumeno did not end"));
    m_programEnded = true;
}

// Lets the program meet the end of the desktop as one event: it is frozen, its signal is sent,
// window manager and server end, and only then does it go on. A SIGTERM sent to a stopped process
// stays pending until SIGCONT, so signal and lost display are both there when it wakes.
void Session::endSession(SessionEnd how, int timeoutMs)
{
    // Looked up before anything is closed, since the same process has to be stopped, signalled and
    // continued.
    const qint64 pid = programPid();
    if (pid <= 0)
        throw JourneyError(QStringLiteral("Lumeno does not run"));
    m_probe.reset();
    ::kill(pid_t(pid), SIGSTOP);
    if (how == SessionEnd::kSignalAndDisplay)
        ::kill(pid_t(pid), SIGTERM);
    for (QProcess* process : {m_windowManager.get(), m_xserver.get()})
        stopProcess(process, scaled(10000));
    ::kill(pid_t(pid), SIGCONT);
    waitForExit(timeoutMs);
    // A program that Qt ended at once leaves its probe's socket behind; the next start makes its own.
    QFile::remove(m_probePath);
    // With the pointers and the display cleared, the next start() brings up a new server and
    // window manager instead of using the ones that ended.
    m_windowManager.reset();
    m_xserver.reset();
    m_display.clear();
}

// -1 when nothing was started; the value says something about the program only once it has ended.
int Session::exitCode() const
{
    return m_program ? m_program->exitCode() : -1;
}

// False as well while the program runs and when it was not started, so it cannot be used to ask
// whether all is well so far.
bool Session::exitedNormally() const
{
    return m_program && m_program->state() == QProcess::NotRunning && !crashed() && m_program->exitCode() == 0;
}

bool Session::crashed() const
{
    if (!m_program || m_program->state() != QProcess::NotRunning)
        return false;
    // The sandbox ends with 128 and the signal that ended the program.
    return m_program->exitStatus() == QProcess::CrashExit || (m_sandbox && m_program->exitCode() > 128);
}

QString Session::exitDescription() const
{
    if (!m_program)
        return QStringLiteral("was not started");
    // For a crashed process Qt's exit code is the number of the signal; the sandbox's status has
    // 128 added, which is taken off again below.
    if (m_program->exitStatus() == QProcess::CrashExit)
        return QStringLiteral("crashed (signal %1)").arg(m_program->exitCode());
    if (crashed())
        return QStringLiteral("crashed (signal %1)").arg(m_program->exitCode() - 128);
    return QStringLiteral("ended with status %1").arg(m_program->exitCode());
}

QByteArray Session::programOutput() const
{
    QFile log(m_root + QLatin1String("/lumeno.log"));
    return log.open(QIODevice::ReadOnly) ? log.readAll() : QByteArray();
}

// Called before each request and input and at each step of a wait, so that an ended program is
// reported where it was noticed and not as a time-out later. The journey's own check comes first
// and runs even when no program was started.
void Session::checkHealth()
{
    if (m_healthCheck)
        m_healthCheck();
    if (!m_program)
        return;
    if (m_program->state() == QProcess::NotRunning && !m_stopping) {
        m_programEnded = true;
        throw JourneyError(QStringLiteral("Lumeno %1").arg(exitDescription()));
    }
}

// --- The probe ---------------------------------------------------------------------------------

QByteArray Session::send(const QJsonObject& request, int timeoutMs)
{
    // One request at a time, each a line of compact JSON, which holds no line break of its own;
    // the answer is the next line that arrives. Nothing else ties an answer to its request, so a
    // request whose answer was not read must not be followed by another.
    if (!m_program)
        throw JourneyError(QStringLiteral("Lumeno was not started"));
    checkHealth();
    // A program that hung does not get another minute for each query that follows.
    if (m_hung)
        throw JourneyError(QStringLiteral("Lumeno hangs: it stopped answering earlier"));
    if (!m_probe || m_probe->state() != QLocalSocket::ConnectedState)
        throw JourneyError(QStringLiteral("Lumeno's probe is not connected"));
    m_probe->write(QJsonDocument(request).toJson(QJsonDocument::Compact) + '\n');
    m_probe->flush();
    // Under a hang limit of its own, the slow answers since the last prompt one have used part of it.
    const qint64 limitMs = m_hangLimitMs ? std::max<qint64>(0, *m_hangLimitMs - m_slowAnswersMs) : timeoutMs;
    QElapsedTimer waited;
    waited.start();
    const QDeadlineTimer deadline(limitMs);
    while (!m_probe->canReadLine()) {
        // Looked at on each round, so that a program that ends while it is asked is reported at
        // once instead of after the whole time limit.
        checkHealth();
        if (deadline.hasExpired()) {
            m_hung = true;
            const qint64 silentMs = (m_hangLimitMs ? m_slowAnswersMs : 0) + waited.elapsed();
            // Said at once: taking the stacks may take a while on a busy machine.
            std::fprintf(stderr, "journey %s: Lumeno has not answered for %lld s: its main thread hangs; taking its stacks\n",
                         qPrintable(m_name), static_cast<long long>(silentMs / 1000));
            throw JourneyError(QStringLiteral("Lumeno does not answer: its main thread hangs (%1 s); %2")
                                   .arg(silentMs / 1000)
                                   .arg(keepStacks()));
        }
        if (m_probe->state() != QLocalSocket::ConnectedState) {
            // Most likely the program is ending: say how it ended.
            m_program->waitForFinished(scaled(5000));
            // Throws with the exit status if the program has ended; the line after it is for one
            // that still runs but closed the connection.
            checkHealth();
            throw JourneyError(QStringLiteral("Lumeno's probe went away"));
        }
        m_probe->waitForReadyRead(kPollMs);
    }
    if (m_hangLimitMs)
        m_slowAnswersMs = waited.elapsed() >= kPromptMs ? m_slowAnswersMs + waited.elapsed() : 0;
    return m_probe->readLine();
}

// An error in the answer throws, except for "items": there it reads as an empty list, so waiting
// for an item goes on while the widget that will hold it does not exist yet.
QJsonObject Session::query(const QJsonObject& request)
{
    const QJsonObject answer = QJsonDocument::fromJson(send(request, m_hangLimitMs.value_or(scaled(60000)))).object();
    if (answer.contains(QStringLiteral("error")) && request.value(QStringLiteral("query")) != QLatin1String("items"))
        throw JourneyError(answer.value(QStringLiteral("error")).toString());
    return answer;
}

QList<Window> Session::windows()
{
    QList<Window> list;
    for (const QJsonValue& value : query({{QStringLiteral("query"), QStringLiteral("windows")}}).value(QStringLiteral("windows")).toArray())
        list.append(windowOf(value.toObject()));
    return list;
}

// The first window of that title; others of the same title are not seen.
std::optional<Window> Session::window(const QString& title)
{
    for (const Window& w : windows()) {
        if (w.title == title)
            return w;
    }
    return std::nullopt;
}

Window Session::waitForWindow(const QString& title)
{
    std::optional<Window> found;
    waitUntil(QStringLiteral("the window \"%1\" is shown").arg(title), [&] {
        found = window(title);
        return found.has_value();
    });
    return *found;
}

Window Session::waitForActiveWindow(const QString& title)
{
    Window found;
    waitUntil(QStringLiteral("the window \"%1\" is on top").arg(title), [&] {
        const QJsonObject answer = query({{QStringLiteral("query"), QStringLiteral("windows")}});
        const QJsonObject active = answer.value(QStringLiteral("activeWindow")).toObject();
        const QJsonObject modal = answer.value(QStringLiteral("activeModal")).toObject();
        if (active.value(QStringLiteral("title")).toString() != title)
            return false;
        // A window can be active by title and still be blocked by a modal dialog. While a modal
        // window of another title is open the wait goes on, since clicks on the window found would
        // not get through.
        if (!modal.isEmpty() && modal.value(QStringLiteral("title")).toString() != title)
            return false;
        found = windowOf(active);
        return true;
    });
    return found;
}

// Also true at once for a window that has not been shown yet, so wait for it to appear before
// waiting for it to go.
void Session::waitForWindowGone(const QString& title)
{
    waitUntil(QStringLiteral("the window \"%1\" goes").arg(title), [&] { return !window(title).has_value(); });
}

QList<Widget> Session::widgets(const QString& name)
{
    QList<Widget> list;
    for (const QJsonValue& value :
         query({{QStringLiteral("query"), QStringLiteral("widgets")}, {QStringLiteral("name"), name}}).value(QStringLiteral("widgets")).toArray())
        list.append(widgetOf(value.toObject()));
    return list;
}

// Several widgets may share a name, hidden ones among them; the first visible one is taken.
std::optional<Widget> Session::widget(const QString& name)
{
    for (const Widget& w : widgets(name)) {
        if (w.visible)
            return w;
    }
    return std::nullopt;
}

// The condition is tried on the first visible widget of the name and not on others that share it.
// Without a condition, being visible is enough. `what` replaces the text of the time-out message.
Widget Session::waitForWidget(const QString& name, const std::function<bool(const Widget&)>& condition, const QString& what)
{
    Widget found;
    waitUntil(what.isEmpty() ? QStringLiteral("the widget \"%1\" is shown").arg(name) : what, [&] {
        const std::optional<Widget> w = widget(name);
        if (!w || (condition && !condition(*w)))
            return false;
        found = *w;
        return true;
    });
    return found;
}

std::optional<Widget> Session::focusWidget()
{
    const QJsonObject focus = query({{QStringLiteral("query"), QStringLiteral("windows")}}).value(QStringLiteral("focus")).toObject();
    if (focus.isEmpty())
        return std::nullopt;
    return widgetOf(focus);
}

QList<Widget> Session::widgetsAt(const QPoint& point)
{
    QList<Widget> list;
    for (const QJsonValue& value :
         query({{QStringLiteral("query"), QStringLiteral("at")}, {QStringLiteral("x"), point.x()}, {QStringLiteral("y"), point.y()}})
             .value(QStringLiteral("widgets"))
             .toArray())
        list.append(widgetOf(value.toObject()));
    return list;
}

QList<Item> Session::items(const QString& widgetName)
{
    QList<Item> list;
    const QJsonObject answer = query({{QStringLiteral("query"), QStringLiteral("items")}, {QStringLiteral("name"), widgetName}});
    for (const QJsonValue& value : answer.value(QStringLiteral("items")).toArray())
        list.append(itemOf(value.toObject()));
    return list;
}

std::optional<Item> Session::item(const QString& widgetName, const QString& itemName)
{
    for (const Item& entry : items(widgetName)) {
        if (entry.name == itemName)
            return entry;
    }
    return std::nullopt;
}

Item Session::waitForItem(const QString& widgetName, const QString& itemName, const std::function<bool(const Item&)>& condition,
                          const QString& what)
{
    Item found;
    // Holds the names seen by the latest poll, cleared each time, so the message tells what was
    // there when the wait ended. It is cut to 40 names to stay readable.
    QStringList seen;
    try {
        waitUntil(what.isEmpty() ? QStringLiteral("\"%1\" is shown in \"%2\"").arg(itemName, widgetName) : what, [&] {
            seen.clear();
            for (const Item& item : items(widgetName)) {
                seen.append(item.name);
                if (item.name == itemName && (!condition || condition(item))) {
                    found = item;
                    return true;
                }
            }
            return false;
        });
    } catch (const JourneyError& e) {
        // What there was instead tells the reader most.
        throw JourneyError(QStringLiteral("%1; \"%2\" holds %3").arg(QString::fromStdString(e.what()), widgetName,
                                                                      seen.isEmpty() ? QStringLiteral("nothing") : quoted(seen.mid(0, 40))));
    }
    return found;
}

// Met as well when the widget itself is gone or not there yet, because its list of items is then
// empty.
void Session::waitForItemGone(const QString& widgetName, const QString& itemName)
{
    waitUntil(QStringLiteral("\"%1\" goes from \"%2\"").arg(itemName, widgetName),
              [&] { return !item(widgetName, itemName); });
}

// Turns the wheel over the list one notch at a time and asks for the positions again after each,
// until enough of the item shows. It returns the item as seen last, so the caller can point at
// visibleHitRect directly.
Item Session::revealItem(const QString& widgetName, const QString& itemName)
{
    waitForItem(widgetName, itemName);
    Item item;
    QRect area;
    const auto look = [&] {
        // Item and list area come from one answer, so that their rectangles belong to the same
        // moment; two requests could see the list before and after a scroll.
        const QJsonObject answer = query({{QStringLiteral("query"), QStringLiteral("items")}, {QStringLiteral("name"), widgetName}});
        area = widgetOf(answer.value(QStringLiteral("widget")).toObject()).visibleRect;
        for (const QJsonValue& value : answer.value(QStringLiteral("items")).toArray()) {
            if (value.toObject().value(QStringLiteral("name")).toString() == itemName) {
                item = itemOf(value.toObject());
                return true;
            }
        }
        return false;
    };
    const auto seen = [&] {
        // Enough of it to point at: most of its height, and some of its width.
        return item.visibleHitRect.height() >= std::min(item.hitRect.height(), 12)
            && item.visibleHitRect.width() >= std::min(item.hitRect.width(), 24);
    };
    const auto where = [&] {
        return QStringLiteral("the item at %1,%2 %3x%4, its visible part %5x%6, the list's visible part %7,%8 %9x%10")
            .arg(item.hitRect.x()).arg(item.hitRect.y()).arg(item.hitRect.width()).arg(item.hitRect.height())
            .arg(item.visibleHitRect.width()).arg(item.visibleHitRect.height())
            .arg(area.x()).arg(area.y()).arg(area.width()).arg(area.height());
    };
    constexpr int kMostTurns = 400;
    QRect before;
    int still = 0;
    for (int turn = 0; turn < kMostTurns; ++turn) {
        if (!look())
            throw JourneyError(QStringLiteral("\"%1\" went from \"%2\" while it was scrolled to").arg(itemName, widgetName));
        if (seen())
            return item;
        // A list that does not move under the wheel will not bring the item either.
        still = item.hitRect == before ? still + 1 : 0;
        before = item.hitRect;
        if (still >= 5)
            throw JourneyError(QStringLiteral("\"%1\" does not scroll to \"%2\": %3").arg(widgetName, itemName, where()));
        if (area.isEmpty())
            throw JourneyError(QStringLiteral("\"%1\" cannot be seen, so it cannot be scrolled").arg(widgetName));
        // To the right, bringing the item's first 24 pixels into view is enough: at left edge 480
        // in an area whose right edge is 499, 480 + 24 is beyond it and the list moves right. To
        // the left, it moves only if the item lies wholly outside.
        const int dx = item.hitRect.left() + std::min(item.hitRect.width(), 24) > area.right() ? 1 : item.hitRect.right() < area.left() ? -1 : 0;
        const int dy = item.hitRect.bottom() > area.bottom() ? 1 : item.hitRect.top() < area.top() ? -1 : 0;
        // The item is where it should be and still does not show enough, so something lies over it
        // and more scrolling would not help.
        if (dx == 0 && dy == 0)
            throw JourneyError(QStringLiteral("\"%1\" lies in the visible part of \"%2\" but is covered: %3").arg(itemName, widgetName, where()));
        scroll(area.center(), dx, dy);
    }
    throw JourneyError(QStringLiteral("scrolling \"%1\" does not bring \"%2\" into view").arg(widgetName, itemName));
}

QList<QList<Item>> Session::openMenus()
{
    QList<QList<Item>> menus;
    for (const QJsonValue& menu : query({{QStringLiteral("query"), QStringLiteral("menus")}}).value(QStringLiteral("menus")).toArray()) {
        QList<Item> items;
        for (const QJsonValue& value : menu.toObject().value(QStringLiteral("items")).toArray())
            items.append(itemOf(value.toObject()));
        menus.append(items);
    }
    return menus;
}

std::optional<Alert> Session::alert()
{
    const QJsonValue value = query({{QStringLiteral("query"), QStringLiteral("alert")}}).value(QStringLiteral("alert"));
    if (!value.isObject())
        return std::nullopt;
    Alert alert;
    alert.text = value.toObject().value(QStringLiteral("text")).toString();
    alert.id = value.toObject().value(QStringLiteral("id")).toString();
    alert.rect = rectOf(value.toObject().value(QStringLiteral("rect")));
    alert.active = value.toObject().value(QStringLiteral("active")).toBool();
    alert.owner = value.toObject().value(QStringLiteral("owner")).toString();
    for (const QJsonValue& button : value.toObject().value(QStringLiteral("buttons")).toArray())
        alert.buttons.append(widgetOf(button.toObject()));
    return alert;
}

// An alert with other text ends the wait at once, because the expected one cannot be told apart
// from a failure any more. `text` needs to be only a part of what the alert says.
Alert Session::waitForAlert(const QString& text, int timeoutMs)
{
    // While the counter is above zero, the waiting loop does not throw for an open alert. It is a
    // counter and not a flag because such stretches nest, and it must be put back when an
    // exception leaves too.
    ++m_expectingAlert;
    Alert found;
    try {
        waitUntil(QStringLiteral("an alert saying \"%1\"").arg(text), [&] {
            const std::optional<Alert> a = alert();
            if (!a)
                return false;
            if (!a->text.contains(text))
                throw JourneyError(QStringLiteral("the alert says \"%1\", not \"%2\"").arg(a->text, text));
            found = *a;
            return true;
        }, timeoutMs);
    } catch (...) {
        --m_expectingAlert;
        throw;
    }
    --m_expectingAlert;
    return found;
}

void Session::answerAlertByKey(const QString& keys)
{
    ++m_expectingAlert;
    try {
        std::optional<Alert> a = alert();
        if (!a)
            throw JourneyError(QStringLiteral("no alert to answer by \"%1\"").arg(keys));
        QRect before;
        waitUntil(QStringLiteral("the alert \"%1\" has the keyboard").arg(a->text), [&] {
            a = alert();
            if (!a)
                throw JourneyError(QStringLiteral("the alert went before it was answered"));
            // Ready means active and in the same place on two polls in a row. The first poll
            // compares with an empty rectangle, so it does not pass for an alert that has a size.
            const bool still = a->active && a->rect == before;
            before = a->rect;
            return still;
        });
        key(keys);
        const QString answered = a->id;
        const QString answeredText = a->text;
        waitUntil(QStringLiteral("the alert goes"), [&] {
            const std::optional<Alert> now = alert();
            // Gone, or replaced by an alert with another id or another text; a second alert that
            // follows straight away does not keep this wait going.
            return !now || now->id != answered || now->text != answeredText;
        });
    } catch (...) {
        --m_expectingAlert;
        throw;
    }
    --m_expectingAlert;
}

void Session::answerAlert(const QString& buttonText)
{
    ++m_expectingAlert;
    try {
        // The window manager places and activates a new window after it is shown: wait until it
        // stands still with the keyboard before pointing at its buttons.
        std::optional<Alert> a = alert();
        if (!a)
            throw JourneyError(QStringLiteral("no alert to answer \"%1\"").arg(buttonText));
        QRect before;
        waitUntil(QStringLiteral("the alert \"%1\" is ready").arg(a->text), [&] {
            a = alert();
            if (!a)
                throw JourneyError(QStringLiteral("the alert went before it was answered"));
            const bool still = a->active && a->rect == before;
            before = a->rect;
            return still;
        });
        QStringList titles;
        // Points into a->buttons, so `a` must not be assigned again before the click; the last
        // wait reads into a variable of its own.
        const Widget* button = nullptr;
        for (const Widget& b : a->buttons) {
            // The & that marks the shortcut letter is taken out, so "&Yes" is found as "Yes".
            const QString title = QString(b.text).remove(QLatin1Char('&'));
            titles.append(title);
            if (title == buttonText)
                button = &b;
        }
        if (!button)
            throw JourneyError(QStringLiteral("the alert \"%1\" has no button \"%2\" (it has %3)").arg(a->text, buttonText, quoted(titles)));
        click(centerOf(button->visibleRect));
        // The next alert may take the answered one's place in memory, and so its id.
        const QString answered = a->id;
        const QString answeredText = a->text;
        waitUntil(QStringLiteral("the alert goes"), [&] {
            const std::optional<Alert> now = alert();
            return !now || now->id != answered || now->text != answeredText;
        });
    } catch (...) {
        --m_expectingAlert;
        throw;
    }
    --m_expectingAlert;
}

// --- Input ---------------------------------------------------------------------------------------

void Session::xdotool(const QStringList& arguments)
{
    // Input for a program that has ended would go to the bare screen and count as sent. xdotool
    // itself returns once the events are handed to the server, which says nothing about the
    // program having handled them; the journey has to wait for the effect.
    checkHealth();
    QProcess process;
    process.setProcessEnvironment(environment(false));
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QStringLiteral("xdotool"), arguments);
    if (!process.waitForFinished(scaled(30000)) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        throw JourneyError(QStringLiteral("xdotool %1 failed: %2").arg(arguments.join(QLatin1Char(' ')), QString::fromLocal8Bit(process.readAll())));
}

void Session::moveTo(const QPoint& point)
{
    // The server takes XTest events in order: a click after this lands where it moved to.
    xdotool({QStringLiteral("mousemove"), QString::number(point.x()), QString::number(point.y())});
}

void Session::click(const QPoint& point, int button)
{
    moveTo(point);
    xdotool({QStringLiteral("click"), QString::number(button)});
}

void Session::clickWith(const QString& modifiers, const QPoint& point)
{
    moveTo(point);
    // The X server keeps the key down between the separate xdotool runs, so the click in the
    // middle one is made with it held.
    xdotool({QStringLiteral("keydown"), modifiers});
    xdotool({QStringLiteral("click"), QStringLiteral("1")});
    xdotool({QStringLiteral("keyup"), modifiers});
}

void Session::doubleClick(const QPoint& point)
{
    // Both clicks come from one xdotool run, 80 ms apart. With two runs, the time to start the
    // second process would be added, and a busy machine could make two single clicks of it.
    moveTo(point);
    xdotool({QStringLiteral("click"), QStringLiteral("--repeat"), QStringLiteral("2"), QStringLiteral("--delay"), QStringLiteral("80"),
             QStringLiteral("1")});
}

// Positive steps go down and right, negative ones up and left: a dy of -3 clicks button 4 three
// times. Zero sends nothing in that direction.
void Session::scroll(const QPoint& point, int dx, int dy)
{
    moveTo(point);
    // X buttons 4 and 5 turn the wheel up and down, 6 and 7 left and right.
    const auto turn = [this](int steps, const char* back, const char* forth) {
        if (steps != 0)
            xdotool({QStringLiteral("click"), QStringLiteral("--repeat"), QString::number(std::abs(steps)), QStringLiteral("--delay"),
                     QStringLiteral("30"), QLatin1String(steps < 0 ? back : forth)});
    };
    turn(dy, "4", "5");
    turn(dx, "6", "7");
}

void Session::drag(const QPoint& from, const QPoint& to)
{
    // As a hand does it: press, leave the press point slowly, travel, rest on the target, let go.
    QStringList args {QStringLiteral("mousemove"), QString::number(from.x()), QString::number(from.y()),
                      QStringLiteral("mousedown"), QStringLiteral("1"), QStringLiteral("sleep"), QStringLiteral("0.2")};
    constexpr int kSteps = 12;
    for (int i = 1; i <= kSteps; ++i) {
        // Worked out from the start each time, so rounding does not add up: from 100 to 220 the
        // steps are 110, 120 and so on, and the twelfth is exactly the target.
        const QPoint at = from + (to - from) * i / kSteps;
        args << QStringLiteral("mousemove") << QString::number(at.x()) << QString::number(at.y()) << QStringLiteral("sleep")
             << QStringLiteral("0.05");
    }
    // A pointer that stays put sends no motion events, so it moves by a pixel to have the target
    // see the drag. The last offset is zero, which puts the release on the point asked for.
    for (const QPoint& jiggle : {QPoint(1, 0), QPoint(0, 1), QPoint(0, 0)}) {
        const QPoint at = to + jiggle;
        args << QStringLiteral("mousemove") << QString::number(at.x()) << QString::number(at.y()) << QStringLiteral("sleep")
             << QStringLiteral("0.2");
    }
    args << QStringLiteral("mouseup") << QStringLiteral("1");
    xdotool(args);
}

// Leaves the button down in the server for moveHeld(), until release() is called.
void Session::press(const QPoint& point, int button)
{
    moveTo(point);
    xdotool({QStringLiteral("mousedown"), QString::number(button), QStringLiteral("sleep"), QStringLiteral("0.2")});
}

// Sends motion only and relies on a button pressed before. The pointer is not moved to `from`
// first: its first stop is a sixth of the way on, so `from` should be where the pointer is.
void Session::moveHeld(const QPoint& from, const QPoint& to)
{
    QStringList args;
    constexpr int kSteps = 6;
    for (int i = 1; i <= kSteps; ++i) {
        const QPoint at = from + (to - from) * i / kSteps;
        args << QStringLiteral("mousemove") << QString::number(at.x()) << QString::number(at.y()) << QStringLiteral("sleep")
             << QStringLiteral("0.05");
    }
    xdotool(args);
}

void Session::release(int button)
{
    xdotool({QStringLiteral("mouseup"), QString::number(button)});
}

// The -- lets the text begin with a dash without being read as an option.
void Session::type(const QString& text)
{
    xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("40"), QStringLiteral("--"), text});
}

void Session::key(const QString& keys)
{
    xdotool({QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("40"), QStringLiteral("--"), keys});
}

void Session::keyHandled(const QString& keys)
{
    const auto released = [&] {
        return query({{QStringLiteral("query"), QStringLiteral("windows")}}).value(QStringLiteral("keysReleased")).toDouble();
    };
    // Read before the key is sent: a program quick enough to handle it first would have raised the
    // count already, and the wait for a higher one would time out.
    const double before = released();
    key(keys);
    waitUntil(QStringLiteral("the program has handled %1").arg(keys), [&] { return released() > before; });
}

// Sends the key `times` times from one xdotool process while this thread goes on calling
// `meanwhile`, about every 5 ms plus the time that takes. It lets a journey watch the program
// during the input, not just after it.
void Session::holdKey(const QString& key, int times, int intervalMs, const std::function<void()>& meanwhile)
{
    checkHealth();
    QStringList arguments {QStringLiteral("key"), QStringLiteral("--delay"), QString::number(intervalMs), QStringLiteral("--")};
    for (int i = 0; i < times; ++i)
        arguments.append(key);
    QProcess process;
    process.setProcessEnvironment(environment(false));
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QStringLiteral("xdotool"), arguments);
    QElapsedTimer timer;
    timer.start();
    // For 100 keys at 30 ms this is 30000 + 3000 ms, before the machine's pace is applied.
    const int limit = scaled(30000 + times * intervalMs);
    while (!process.waitForFinished(5)) {
        // waitForFinished() is false both when its 5 ms are over and when the process no longer
        // runs; without this test the second case would loop until the limit.
        if (process.state() == QProcess::NotRunning)
            break;
        if (timer.elapsed() > limit) {
            process.kill();
            process.waitForFinished(5000);
            throw JourneyError(QStringLiteral("xdotool holding %1 did not end").arg(key));
        }
        if (meanwhile)
            meanwhile();
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        throw JourneyError(QStringLiteral("xdotool holding %1 failed: %2").arg(key, QString::fromLocal8Bit(process.readAll())));
}

// Visible is not enough: a widget may be scrolled out or covered and have an empty visible
// rectangle, which has no middle to click.
void Session::clickWidget(const QString& name)
{
    const Widget w = waitForWidget(name, [](const Widget& w) { return w.enabled && !w.visibleRect.isEmpty(); },
                                   QStringLiteral("the widget \"%1\" is shown and enabled").arg(name));
    click(centerOf(w.visibleRect));
}

void Session::clickItem(const QString& widgetName, const QString& itemName)
{
    // The middle of the part that shows, not of the whole item: a row wider than its list can have
    // its middle outside the window.
    click(centerOf(revealItem(widgetName, itemName).visibleHitRect));
}

void Session::doubleClickItem(const QString& widgetName, const QString& itemName)
{
    doubleClick(centerOf(revealItem(widgetName, itemName).visibleHitRect));
}

void Session::rightClickItem(const QString& widgetName, const QString& itemName)
{
    rightClick(centerOf(revealItem(widgetName, itemName).visibleHitRect));
}

// Walks the path one menu at a time, waiting for each item to show: the ones on the way are
// pointed at to open their submenu, the last is clicked. An empty path does nothing.
void Session::chooseMenuItem(const QStringList& path)
{
    for (int depth = 0; depth < path.size(); ++depth) {
        const QString& text = path[depth];
        Item found;
        QStringList shown;
        waitUntil(QStringLiteral("the menu item \"%1\" is shown").arg(text), [&] {
            shown.clear();
            const QList<QList<Item>> menus = openMenus();
            // Goes from the last menu in the list to the first, so of two open menus with an item
            // of this name the later one is used.
            for (qsizetype m = menus.size() - 1; m >= 0; --m) {
                for (const Item& item : menus[m]) {
                    shown.append(item.name);
                    if (item.name == text && item.onScreen) {
                        found = item;
                        return true;
                    }
                }
            }
            return false;
        });
        // Checked after the wait and not as part of it: a disabled item is reported at once under
        // its own reason instead of as a time-out.
        if (!found.enabled)
            throw JourneyError(QStringLiteral("the menu item \"%1\" is disabled").arg(text));
        if (depth + 1 < path.size()) {
            // A submenu opens under the pointer.
            moveTo(centerOf(found.rect));
            if (!found.submenu)
                throw JourneyError(QStringLiteral("the menu item \"%1\" holds no submenu").arg(text));
        } else {
            click(centerOf(found.rect));
        }
    }
}

// With a single name it opens that menu and leaves it open, since nothing is left of the path to
// choose.
void Session::chooseMainMenu(const QStringList& path)
{
    if (path.isEmpty())
        return;
    const Item menu = revealItem(QStringLiteral("oMainMenu"), path.first());
    click(centerOf(menu.rect));
    chooseMenuItem(path.mid(1));
}

// --- Screenshots ---------------------------------------------------------------------------------

QImage Session::screenshot(const QString& label)
{
    // The repaint is asked for before the picture is taken, otherwise the screen may still show
    // the state before the one the journey waited for.
    showPendingPaints();
    return grabScreenInto(screenshotPath(label));
}

// For looking at the screen within a journey: the file goes to the runtime folder and is removed
// at once, and the numbering of the kept screenshots does not move on.
QImage Session::grabScreen()
{
    showPendingPaints();
    const QString path = m_runtime + QLatin1String("/grab.png");
    const QImage image = grabScreenInto(path);
    QFile::remove(path);
    return image;
}

// Each call uses up a number, so ask once per picture. The label "after save" as the third one
// gives "03-after-save.png"; a slash becomes a dash too, which keeps the file in the folder.
QString Session::screenshotPath(const QString& label)
{
    QString safe = label;
    for (QChar& c : safe) {
        if (!c.isLetterOrNumber() && c != QLatin1Char('-'))
            c = QLatin1Char('-');
    }
    return QStringLiteral("%1/%2-%3.png").arg(screenshotFolder()).arg(++m_screenshotCount, 2, 10, QLatin1Char('0')).arg(safe);
}

void Session::showPendingPaints()
{
    // What the journey waited for is known to the program; its paint may still be to come.
    if (isRunning() && m_probe && m_probe->state() == QLocalSocket::ConnectedState)
        query({{QStringLiteral("query"), QStringLiteral("paint")}});
}

QImage Session::grabScreenInto(const QString& path)
{
    if (m_display.isEmpty())
        throw JourneyError(QStringLiteral("no display to take a screenshot of"));
    QProcess import;
    import.setProcessEnvironment(environment(false));
    import.setProcessChannelMode(QProcess::MergedChannels);
    import.start(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"), QStringLiteral("png:") + path});
    if (!import.waitForFinished(scaled(60000)) || import.exitCode() != 0)
        throw JourneyError(QStringLiteral("cannot take a screenshot: %1").arg(QString::fromLocal8Bit(import.readAll())));
    // Read back from the file, so that a picture that was not written whole is noticed here and
    // not by whoever compares it.
    QImage image(path);
    if (image.isNull())
        throw JourneyError(QStringLiteral("the screenshot %1 does not read back").arg(path));
    return image;
}

// Decides by the grey levels in the part of `rect` that lies on the screen whether a photograph is
// shown there. Less than 4 pixels either way is too little to judge and counts as no.
bool Session::holdsPicture(const QImage& screen, const QRect& rect)
{
    const QRect area = rect.intersected(screen.rect());
    if (area.width() < 4 || area.height() < 4)
        return false;
    QSet<int> levels;
    double sum = 0;
    double squares = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const int grey = qGray(screen.pixel(x, y));
            levels.insert(grey);
            sum += grey;
            squares += double(grey) * grey;
        }
    }
    // A frame, a flat tile or a few words have a handful of shades; a photograph, black and
    // white too, has many, spread out.
    const double n = double(area.width()) * area.height();
    // The mean of the squares less the square of the mean. Rounding can take that slightly below
    // zero on a flat area, and the root would then not be a number.
    const double deviation = std::sqrt(std::max(0.0, squares / n - (sum / n) * (sum / n)));
    // Both tests are needed. Half black and half white spreads by 127.5 but has two levels; an
    // even ramp from 100 to 139 has 40 levels and spreads by about 11.5, so it passes; 40 levels
    // in a few pixels of a flat tile fail on the spread.
    return levels.size() >= 40 && deviation >= 6.0;
}

// --- Waiting -------------------------------------------------------------------------------------

namespace {

// A machine under eight builds and test runs at once has run journeys a dozen times slower
// than an idle one; past this a wait is more likely a hang than a slow machine.
constexpr double kSlowestPace = 16.0;

// How many times slower than an idle machine this one runs now: the threads that want a core
// for each core there is, as the kernel counts them. Both the last minute's mean and the
// threads running or ready to run this moment (which a burst of load raises before the mean
// follows) count; the journey's own thread is one of those.
double pace()
{
    // Both stay 0 when the file cannot be read, and the pace is then 1 before any extra scale.
    double load = 0;
    double runnable = 0;
    if (QFile file(QStringLiteral("/proc/loadavg")); file.open(QIODevice::ReadOnly)) {
        const QList<QByteArray> fields = file.readLine().split(' ');
        load = fields.value(0).toDouble();
        // From "3.10 2.50 2.00 9/812 4321" the load is 3.1 and the runnable threads are 9 - 1 = 8.
        // On four cores the larger one gives 8 / 4 = 2, twice as slow as idle.
        runnable = fields.value(3).split('/').value(0).toDouble() - 1;
    }
    const double cores = std::max(1, QThread::idealThreadCount());
    double factor = std::clamp(std::max(load, runnable) / cores, 1.0, kSlowestPace);
    bool ok = false;
    const double extra = qEnvironmentVariable("LUMENO_JOURNEY_TIME_SCALE").toDouble(&ok);
    // Multiplied in after the clamp, so the variable can take the pace above the highest value or
    // below 1.
    if (ok && extra > 0)
        factor *= extra;
    return factor;
}

} // namespace

// Uses the pace of the moment it is called: 60000 at a pace of 2 becomes 120000 and stays so,
// however the load changes. The cap keeps a very long time from overflowing an int.
int Session::scaled(int milliseconds)
{
    return int(std::min(double(std::numeric_limits<int>::max()), milliseconds * pace()));
}

void Session::waitUntil(const QString& what, const std::function<bool()>& condition, int timeoutMs)
{
    // The time allowed passes at the machine's pace, looked at again on every poll: a wait that
    // began before a burst of load is not cut short by it.
    QElapsedTimer clock;
    clock.start();
    qint64 last = 0;
    double spent = 0;
    waitUntilExpired(what, condition, [&] {
        const qint64 now = clock.elapsed();
        // Each stretch is divided by the pace found at its end: 100 ms at a pace of 4 uses up 25
        // ms, so a limit of 60 s lasts 240 s on a machine that stays that busy.
        spent += double(now - last) / pace();
        last = now;
        return spent >= timeoutMs;
    });
}

// For a limit in real time, which does not stretch with the load once it is set.
void Session::waitUntilDeadline(const QString& what, const std::function<bool()>& condition, const QDeadlineTimer& deadline)
{
    waitUntilExpired(what, condition, [&] { return deadline.hasExpired(); });
}

// The condition is tried before the time is looked at, so it gets at least one try, and one that
// comes true on the last round still counts. What the condition throws ends the wait.
void Session::waitUntilExpired(const QString& what, const std::function<bool()>& condition, const std::function<bool()>& expired)
{
    for (;;) {
        checkHealth();
        // An open alert usually keeps the condition from coming true, so it is reported by its
        // text here instead of letting the time run out. Before the probe is connected there is
        // nothing to ask.
        if (!m_expectingAlert && m_probe && m_probe->state() == QLocalSocket::ConnectedState) {
            if (const std::optional<Alert> a = alert())
                throw JourneyError(QStringLiteral("an alert nobody expected, while waiting until %1: \"%2\"").arg(what, a->text));
        }
        if (condition())
            return;
        if (expired())
            throw JourneyError(QStringLiteral("timed out waiting until %1; %2").arg(what, keepStacks()));
        // Lets QProcess notice that a process has ended, which the health check of the next round
        // relies on.
        QCoreApplication::processEvents();
        QThread::msleep(kPollMs);
    }
}

// Returns a sentence for the error message it is built into. A missing debugger or program gives a
// reason in words and not an exception, which would hide the failure being reported.
QString Session::keepStacks()
{
    const qint64 pid = programPid();
    if (pid <= 0)
        return QStringLiteral("no stacks kept: Lumeno does not run");
    const QString gdb = QStandardPaths::findExecutable(QStringLiteral("gdb"));
    if (gdb.isEmpty())
        return QStringLiteral("no stacks kept: gdb is not installed");
    // One number for the files of this call, so that the stacks and the window tree taken together
    // can be matched.
    const int n = ++m_stackCount;
    const QString file = QStringLiteral("%1/stacks-%2.txt").arg(m_root).arg(n);
    // Under a hang limit of its own (a soak) gdb gets no more than that limit, whatever the load.
    const int gdbMs = m_hangLimitMs ? *m_hangLimitMs : scaled(60000);
    QString said = keepOutput(gdb, {QStringLiteral("-batch"), QStringLiteral("-p"), QString::number(pid), QStringLiteral("-ex"),
                                    QStringLiteral("thread apply all bt")},
                              file, gdbMs)
        ? QStringLiteral("the program's stacks are in %1").arg(file)
        : QStringLiteral("gdb did not end; what it wrote is in %1").arg(file);
    // A window that never shows may be the window manager's doing: a hung manager maps nothing.
    // (A program that stopped answering is its own fault.)
    if (m_windowManager && m_windowManager->state() == QProcess::Running) {
        if (!m_hung)
            keepOutput(gdb, {QStringLiteral("-batch"), QStringLiteral("-p"), QString::number(m_windowManager->processId()),
                             QStringLiteral("-ex"), QStringLiteral("thread apply all bt")},
                       QStringLiteral("%1/openbox-stacks-%2.txt").arg(m_root).arg(n), gdbMs);
    } else {
        said += QStringLiteral("; the window manager does not run");
    }
    if (!m_display.isEmpty())
        keepOutput(QStringLiteral("xwininfo"), {QStringLiteral("-root"), QStringLiteral("-tree")},
                   QStringLiteral("%1/windows-%2.txt").arg(m_root).arg(n), gdbMs);
    return said;
}

// The output goes straight into the file, so what was written before a kill is kept. False means
// that the tool did not finish in time or could not be started.
bool Session::keepOutput(const QString& program, const QStringList& arguments, const QString& file, int timeoutMs)
{
    QProcess process;
    process.setProcessEnvironment(environment(false));
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setStandardOutputFile(file);
    process.start(program, arguments);
    if (process.waitForFinished(timeoutMs))
        return true;
    process.kill();
    process.waitForFinished(scaled(10000));
    return false;
}

// --- The end ----------------------------------------------------------------------------------------

void Session::finish(bool failed)
{
    if (m_finished)
        return;
    // Set before anything else happens, so that the destructor does not run the ending a second
    // time.
    m_finished = true;
    QStringList problems;
    // The picture is taken first, while the screen still shows the failure; stopping the program
    // would clear it away.
    if (failed && !m_display.isEmpty()) {
        try {
            // As it is: a program that hangs would not paint for it.
            grabScreenInto(screenshotPath(QStringLiteral("at-failure")));
        } catch (const std::exception& e) {
            problems.append(QString::fromStdString(e.what()));
        }
    }
    // An extra for the reader: if the program does not answer, this is passed over, since the
    // failure itself is reported anyway.
    if (failed && isRunning()) {
        try {
            const std::optional<Alert> a = alert();
            if (a)
                problems.append(QStringLiteral("the alert shown at the failure: \"%1\"").arg(a->text));
        } catch (const std::exception&) {
        }
    }
    try {
        // After a failure the program may sit in a dialog that keeps it from quitting.
        stop(failed ? scaled(15000) : scaled(60000));
    } catch (const std::exception& e) {
        problems.append(QString::fromStdString(e.what()));
    }
    stopProcess(m_windowManager.get(), scaled(10000));
    stopProcess(m_xserver.get(), scaled(10000));
    // A journey whose steps passed still fails if the program then crashed or did not quit. After
    // a failure the home stays with the logs for a look at it; the runtime folder goes in both
    // cases.
    if (!problems.isEmpty() || failed) {
        for (const QString& problem : problems)
            ADD_FAILURE() << problem.toStdString();
        std::fprintf(stderr, "journey %s: screenshots and the program's output are in %s\n", qPrintable(m_name), qPrintable(m_root));
        removeTree(m_runtime);
        return;
    }
    // Passed: only the screenshots and the logs stay.
    removeTree(m_home);
    removeTree(m_runtime);
}

// While such an object lives, open alerts do not end a wait, so the journey has to deal with them
// itself. It holds a reference, so the session must outlive it; several may overlap, as they
// count.
AlertsAnswered::AlertsAnswered(Session& session)
    : m_session(session)
{
    ++m_session.m_expectingAlert;
}

AlertsAnswered::~AlertsAnswered()
{
    --m_session.m_expectingAlert;
}

} // namespace journey

// The folder is named after the test alone, without its suite, so two tests of one name in
// different suites would share it and must not run together.
Journey::Journey()
    : app(QStringLiteral("journey_") + QString::fromLatin1(::testing::UnitTest::GetInstance()->current_test_info()->name()))
{
}

// Finishes the session here, where the test's result is known. Left to the session's destructor, a
// passed journey would be ended as a failed one.
void Journey::TearDown()
{
    app.finish(HasFailure());
}
