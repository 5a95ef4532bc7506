// The seeded random-input soak (`make soak`, outside `make test`): the built program in a
// sandbox whose file system is read-only but for its private home, driven for SOAK_MINUTES
// minutes by random input in its topmost window — clicks, double-clicks, context-menu picks,
// drags, wheel turns, keys and typing — chosen by a generator seeded with SOAK_SEED (a fresh
// seed when unset). Now and then it opens the screens of the add-ons (the editors of Print
// Works, PDF Edit, Movie Capture, ...) on photos it chose. It fails on a crash, on a hang (no
// answer for a minute, however busy the machine), on a photo of the home lost outside the
// Trash (or in the Trash without its information file, or with one that does not say where it
// came from), on a photo that no longer decodes, on a catalog that fails SQLite's integrity
// check, holds records of files that are gone or none of a photo of the library; a failure
// prints the seed, the actions during which a photo went missing (the photos are checked every
// few actions) or else the last actions, and, for a crash or a hang, the program's backtrace.
#include "app/tests/journey/Journey.h"

#include <QCryptographicHash>
#include <QDateTime>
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
#include <QThread>

#include <unistd.h>

#include <cstdio>
#include <map>
#include <random>
#include <set>

using journey::JourneyError;
using journey::Session;

namespace {

constexpr int kRecentActions = 40;
// The photos are checked every so many actions, so that a loss is told with the actions that
// made it.
constexpr int kCheckEvery = 20;
// A program that does not answer the probe for this long hangs, whatever the machine's load.
constexpr int kHangLimitMs = 60000;
// The commands of the folder view's bar that open a screen of their own (Print Works through its
// menu).
const char* const kScreenCommands[] = {"Print Works", "Print Works", "Print Works", "Make PDF", "Capture", "Correct",
                                       "Effects", "Read Text"};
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
    if (!ended)
        process.kill();
    if (status)
        *status = ended && process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return QString::fromLocal8Bit(process.readAll());
}

struct Photo {
    QString path;
    QString hash;
    bool decodes = false;
};

class Soak {
public:
    Soak(Session& app, quint64 seed, double minutes)
        : m_app(app)
        , m_seed(seed)
        , m_minutes(minutes)
        , m_random(seed)
        , m_log(app.folder() + QStringLiteral("/soak-actions.log"))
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
    bool openAScreen();
    // The soak's end: the program asked to quit as a person asks, its questions (unsaved work)
    // answered so that it goes.
    void quitAnsweringQuestions();
    void step();
    // `final`: the soak is over (changed photos are named then).
    QStringList checkPhotosAndTrash(bool final);
    QStringList checkCatalog();
    QStringList checkCatalogAgainstDisk();
    QString backtrace(bool running);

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
};

void Soak::note(const QString& action)
{
    const QString line = QStringLiteral("%1 %2").arg(++m_actions, 5).arg(action);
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

bool Soak::openAScreen()
{
    QList<journey::Item> photos;
    for (const journey::Item& item : m_app.items(QStringLiteral("oCollectionView"))) {
        if (item.onScreen && !item.visibleHitRect.isEmpty())
            photos.append(item);
    }
    if (photos.isEmpty())
        return false;
    const journey::Item& photo = photos.at(below(int(photos.size())));
    note(QStringLiteral("to a screen: click item \"%1\" of the grid").arg(photo.name));
    m_app.click(photo.visibleHitRect.center());
    if (chance(50)) {
        note(QStringLiteral("to a screen: key ctrl+a"));
        m_app.key(QStringLiteral("ctrl+a"));
    }
    const QString command = QLatin1String(kScreenCommands[below(int(std::size(kScreenCommands)))]);
    const std::optional<journey::Widget> button = m_app.widget(command);
    if (!button || !button->visible || !button->enabled || button->visibleRect.isEmpty())
        return true;
    note(QStringLiteral("to a screen: click \"%1\"").arg(command));
    m_app.click(button->visibleRect.center());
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
    // The screens the random clicks seldom reach: a command of the bar on chosen photos.
    if (roll >= 95 && openAScreen())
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

QString Soak::backtrace(bool running)
{
    const QString gdbScript = QStringLiteral("thread apply all bt 30");
    if (running) {
        if (const qint64 pid = m_app.programPid(); pid > 0)
            return ::run(QStringLiteral("gdb"), {QStringLiteral("-batch"), QStringLiteral("-p"), QString::number(pid), QStringLiteral("-ex"), gdbScript});
        return {};
    }
    QString out;
    for (QFileInfo core : QDir(m_app.home()).entryInfoList({QStringLiteral("core"), QStringLiteral("core.*")}, QDir::Files)) {
        // The kernel may still be writing it: wait until it stops growing.
        for (qint64 size = -1; size != core.size();) {
            size = core.size();
            QThread::msleep(2000);
            core.refresh();
        }
        // The core names its program: file(1) tells which.
        const QString kind = ::run(QStringLiteral("file"), {core.filePath()});
        const qsizetype from = kind.indexOf(QLatin1String("execfn: '"));
        const QString program = from < 0 ? QString() : kind.mid(from + 9, kind.indexOf(QLatin1Char('\''), from + 9) - from - 9);
        out += QStringLiteral("core %1 of %2\n").arg(core.filePath(), program);
        if (!program.isEmpty())
            out += ::run(QStringLiteral("gdb"), {QStringLiteral("-batch"), QStringLiteral("-ex"), gdbScript, program, core.filePath()});
    }
    return out;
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
    std::fprintf(stderr, "soak: seed %llu, %.1f minutes, %zu files in the home's Pictures; actions in %s\n",
                 static_cast<unsigned long long>(m_seed), m_minutes, m_photos.size(), qPrintable(m_log.fileName()));

    QStringList problems;
    bool hung = false;
    try {
        m_app.openMainWindow();
        const journey::AlertsAnswered anyAlert(m_app);
        QElapsedTimer clock;
        clock.start();
        int steps = 0;
        while (clock.elapsed() < qint64(m_minutes * 60000)) {
            try {
                step();
                if (++steps % kCheckEvery == 0 && m_beforeLoss.isEmpty()) {
                    const QStringList lost = checkPhotosAndTrash(false);
                    if (!lost.isEmpty()) {
                        m_beforeLoss = m_sinceCheck;
                        problems += lost;
                        break;
                    }
                    m_sinceCheck.clear();
                }
            } catch (const JourneyError&) {
                if (m_app.isRunning() || !m_app.exitedNormally())
                    throw;
                // A quit is a person's choice: start again and go on.
                note(QStringLiteral("the program quit; started again"));
                ++m_restarts;
                m_app.start();
            }
        }
        note(QStringLiteral("the soak's time is over: quit"));
        quitAnsweringQuestions();
        m_app.stop();
    } catch (const JourneyError& e) {
        const QString what = QString::fromStdString(e.what());
        problems.append(what);
        hung = m_app.isRunning() && what.contains(QLatin1String("hangs"));
        try {
            m_app.screenshot(QStringLiteral("soak-failure"));
        } catch (const std::exception&) {
        }
    }
    const QString trace = m_app.crashed() || hung ? backtrace(hung) : QString();
    if (m_app.isRunning()) {
        try {
            m_app.stop();
        } catch (const std::exception& e) {
            problems.append(QString::fromStdString(e.what()));
        }
    }
    if (!m_app.isRunning()) {
        if (m_beforeLoss.isEmpty()) {
            problems += checkPhotosAndTrash(true);
            if (!problems.isEmpty())
                m_beforeLoss = m_sinceCheck;
        }
        problems += checkCatalog();
        problems += checkCatalogAgainstDisk();
    }
    std::fprintf(stderr, "soak: %d actions, %d restarts after a quit\n", m_actions, m_restarts);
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
