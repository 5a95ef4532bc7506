/*
 * Gives tests surroundings of their own: environment variables that are put back, temporary
 * folders, small picture files built byte by byte, and child processes run under control. A test's
 * main calls loadTestEnvironment first and then makes a PrivateTempRoot, so a TMPDIR from the .env
 * file can still choose where that root goes. TempHome sets its variables through a ScopedEnv,
 * which restores them at its end. The crafted pictures carry headers with the dimensions asked for
 * and zeros as data, in an amount worked out from those dimensions.
 */
#include "platform/testsupport/TestSupport.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <thread>
#include <cstdio>

#include <QDir>
#include <QDirIterator>
#include <QProcess>
#include <QThread>
#include <QFile>
#include <QFileInfo>

#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace testsupport {

ScopedEnv::~ScopedEnv()
{
    // An empty optional stands for a variable that did not exist, which is removed again rather
    // than set to an empty text.
    for (const auto& [name, value] : m_saved) {
        if (value)
            ::setenv(name.c_str(), value->c_str(), 1);
        else
            ::unsetenv(name.c_str());
    }
}

void ScopedEnv::set(const char* name, const QString& value)
{
    // Just the value before the first change is kept: a variable that went from a to b to c is put
    // back to a.
    if (!m_saved.count(name)) {
        const char* old = std::getenv(name);
        m_saved[name] = old ? std::optional<std::string>(old) : std::nullopt;
    }
    ::setenv(name, value.toLocal8Bit().constData(), 1);
}

void ScopedEnv::unset(const char* name)
{
    if (!m_saved.count(name)) {
        const char* old = std::getenv(name);
        m_saved[name] = old ? std::optional<std::string>(old) : std::nullopt;
    }
    ::unsetenv(name);
}

TempHome::TempHome()
{
    const QString root = m_dir.path();
    QDir(root).mkpath(QStringLiteral("config"));
    QDir(root).mkpath(QStringLiteral("data"));
    QDir(root).mkpath(QStringLiteral("cache"));
    // The XDG base directory rules want the runtime folder open to its owner alone, whatever the
    // umask gave it.
    QDir(root).mkpath(QStringLiteral("runtime"));
    ::chmod(QFile::encodeName(root + QLatin1String("/runtime")).constData(), 0700);
    m_env.set("HOME", root);
    m_env.set("XDG_CONFIG_HOME", root + QLatin1String("/config"));
    m_env.set("XDG_DATA_HOME", root + QLatin1String("/data"));
    m_env.set("XDG_CACHE_HOME", root + QLatin1String("/cache"));
    m_env.set("XDG_RUNTIME_DIR", root + QLatin1String("/runtime"));
}

QByteArray readFile(const QString& path)
{
    QFile f(path);
    // A file that cannot be opened gives the same empty result as an empty file.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

namespace {

bool runPictureMaker(const QString& script, const QString& folder, const QStringList& names)
{
    QProcess maker;
    // The script's own error text reaches the test's output. A missing python3, a run over 60
    // seconds, a crash or a nonzero exit gives false.
    maker.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    maker.start(QStringLiteral("python3"), QStringList{sourceDir() + script, folder} + names);
    return maker.waitForFinished(60000) && maker.exitStatus() == QProcess::NormalExit && maker.exitCode() == 0;
}

} // namespace

bool makeDamagedPictures(const QString& folder, const QStringList& names)
{
    return runPictureMaker(QStringLiteral("/catalog/db/tests/data/make-damaged-pictures"), folder, names);
}

bool makeOversizedPictures(const QString& folder, const QStringList& names)
{
    return runPictureMaker(QStringLiteral("/platform/imageio/tests/data/make-oversized-pictures"), folder, names);
}

struct CategoryLog::State {
    QByteArray category;
    QtMessageHandler previous = nullptr;
    mutable std::mutex lock;
    QStringList lines;
};

namespace {

// A Qt message handler is a plain function with no pointer to an object, so the state is reached
// through this global, and one CategoryLog at a time can collect.
CategoryLog::State* g_categoryLog = nullptr;

void logToCategoryLog(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    CategoryLog::State* state = g_categoryLog;
    // Lines of the category are kept and not printed; the rest goes on to the handler that was
    // there before. The lock is needed because a handler runs on whichever thread logs.
    if (state && context.category && state->category == context.category) {
        std::lock_guard guard(state->lock);
        state->lines.append(message);
    } else if (state && state->previous) {
        state->previous(type, context, message);
    }
}

} // namespace

CategoryLog::CategoryLog(const char* category)
    : m_state(std::make_unique<State>())
{
    m_state->category = category;
    g_categoryLog = m_state.get();
    m_state->previous = qInstallMessageHandler(&logToCategoryLog);
}

CategoryLog::~CategoryLog()
{
    // The old handler goes back first; were the pointer cleared before that, a message in between
    // would be lost.
    qInstallMessageHandler(m_state->previous);
    g_categoryLog = nullptr;
}

QString CategoryLog::naming(const QString& name) const
{
    std::lock_guard guard(m_state->lock);
    QString out;
    for (const QString& line : m_state->lines) {
        // The quotes make it match a whole name: a.jpg is not found in a line about "aa.jpg".
        if (line.contains(QLatin1Char('"') + name + QLatin1Char('"')))
            out += line + QLatin1Char('\n');
    }
    return out;
}

namespace {

void putBe16(QByteArray* out, int v)
{
    out->append(char((v >> 8) & 0xFF)).append(char(v & 0xFF));
}

void putBe32(QByteArray* out, quint32 v)
{
    // High half first: 0x01020304 is written as 01 02 03 04.
    putBe16(out, int(v >> 16));
    putBe16(out, int(v & 0xFFFF));
}

void putLe16(QByteArray* out, int v)
{
    out->append(char(v & 0xFF)).append(char((v >> 8) & 0xFF));
}

void jpegSegment(QByteArray* out, int marker, const QByteArray& body)
{
    out->append(char(0xFF)).append(char(marker));
    // A JPEG segment's length counts its own two bytes but not the marker, so a body of 65 bytes
    // is written as 67.
    putBe16(out, int(body.size()) + 2);
    out->append(body);
}

} // namespace

QByteArray craftedJpeg(const CraftedJpeg& jpeg)
{
    QByteArray out("\xFF\xD8", 2);
    jpegSegment(&out, 0xDB, QByteArray(1, '\0') + QByteArray(64, '\x01'));
    // One code each, "0": a DC difference of nothing, the end of a block.
    const QByteArray oneCode = QByteArray(1, '\x01') + QByteArray(15, '\0');
    jpegSegment(&out, 0xC4, QByteArray(1, '\x00') + oneCode + QByteArray(1, '\0'));
    jpegSegment(&out, 0xC4, QByteArray(1, '\x10') + oneCode + QByteArray(1, '\0'));
    const int count = int(jpeg.sampling.size());
    QByteArray frame(1, '\x08');
    putBe16(&frame, jpeg.height);
    putBe16(&frame, jpeg.width);
    frame.append(char(count));
    int hmax = 1, vmax = 1;
    for (int i = 0; i < count; ++i) {
        // A sampling byte holds the horizontal factor in its high four bits and the vertical one
        // in its low four: 0x21 is 2 across and 1 down. The ids start at 1, as scanHeader's c + 1
        // expects.
        frame.append(char(i + 1)).append(char(jpeg.sampling[size_t(i)])).append('\0');
        hmax = std::max(hmax, jpeg.sampling[size_t(i)] >> 4);
        vmax = std::max(vmax, jpeg.sampling[size_t(i)] & 15);
    }
    jpegSegment(&out, jpeg.progressive ? 0xC2 : 0xC0, frame);
    const auto scanHeader = [&](const std::vector<int>& components, int ss, int se) {
        QByteArray body(1, char(components.size()));
        for (int c : components)
            body.append(char(c + 1)).append('\0');
        body.append(char(ss)).append(char(se)).append('\0');
        jpegSegment(&out, 0xDA, body);
    };
    // Zero or less puts all components in the first scan; a number above the count is cut down to
    // it.
    const int first = jpeg.firstScanComponents > 0 ? std::min(jpeg.firstScanComponents, count) : count;
    std::vector<int> firstComponents;
    qint64 blocks = 0;
    for (int i = 0; i < first; ++i) {
        firstComponents.push_back(i);
        const int h = jpeg.sampling[size_t(i)] >> 4, v = jpeg.sampling[size_t(i)] & 15;
        // Both divisions round up. For 100 by 50 with sampling 0x22, 0x11, 0x11 the components
        // give 13 * 7, 7 * 4 and 7 * 4, in all 147 blocks, which become 19 bytes below.
        blocks += (qint64(jpeg.width) * h + hmax * 8 - 1) / (hmax * 8) * ((qint64(jpeg.height) * v + vmax * 8 - 1) / (vmax * 8));
    }
    // A progressive file may not mix DC and AC coefficients in one scan, so its first scan stops
    // at coefficient 0 and the later ones start at 1.
    scanHeader(firstComponents, 0, jpeg.progressive ? 0 : 63);
    // A bit a block of the first scan's components.
    out.append(QByteArray((blocks + 7) / 8, '\0'));
    // Later scans are bare headers of one component each, taken in turn: with 3 components and 5
    // scans they are 1, 2, 0, 1. More than one scan needs a non-empty sampling, as the count is
    // the divisor.
    for (int i = 1; i < jpeg.scans; ++i) {
        if (jpeg.progressive)
            scanHeader({i % count}, 1, 63);
        else
            scanHeader({i % count}, 0, 63);
    }
    return out.append("\xFF\xD9", 2);
}

QByteArray craftedPng(quint32 width, quint32 height, int depth, int colour, bool interlaced)
{
    const auto chunk = [](QByteArray* out, const char* type, const QByteArray& body) {
        putBe32(out, quint32(body.size()));
        out->append(type, 4).append(body);
        putBe32(out, 0); // the probe reads no checksum
    };
    QByteArray out("\x89PNG\r\n\x1a\n", 8);
    QByteArray header;
    putBe32(&header, width);
    putBe32(&header, height);
    header.append(char(depth)).append(char(colour)).append('\0').append('\0').append(char(interlaced ? 1 : 0));
    chunk(&out, "IHDR", header);
    // Samples a pixel by PNG colour type: 2 is RGB, 4 grey with alpha, 6 RGB with alpha; grey and
    // palette have one.
    const int channels = colour == 2 ? 3 : colour == 4 ? 2 : colour == 6 ? 4 : 1;
    // Each row has a filter byte before its packed pixels. 1000 by 1000 at depth 8 and colour 6
    // makes 4001 * 1000 bytes, for which IDAT gets 4001000 / 1032 + 1 = 3877 zeros.
    const qint64 rows = (1 + (qint64(width) * channels * depth + 7) / 8) * qint64(height);
    chunk(&out, "IDAT", QByteArray(rows / 1032 + 1, '\0'));
    chunk(&out, "IEND", QByteArray());
    return out;
}

QByteArray craftedGif(int screenWidth, int screenHeight, int left, int top, int frameWidth, int frameHeight)
{
    QByteArray out("GIF89a");
    putLe16(&out, screenWidth);
    putLe16(&out, screenHeight);
    out.append('\0').append('\0').append('\0');
    out.append(',');
    putLe16(&out, left);
    putLe16(&out, top);
    putLe16(&out, frameWidth);
    putLe16(&out, frameHeight);
    out.append('\0').append(char(8));
    // At least one byte, even for an empty frame: 1000 by 1000 gives 366 + 1 = 367, written as
    // blocks of 255 and 112.
    qint64 data = qint64(frameWidth) * frameHeight / 2731 + 1;
    while (data > 0) {
        // A GIF data block states its length in one byte, hence 255 at most; a length of zero ends
        // the data, which is the first byte appended after the loop.
        const int n = int(std::min<qint64>(255, data));
        out.append(char(n)).append(QByteArray(n, '\0'));
        data -= n;
    }
    return out.append('\0').append(';');
}

struct FifoTrap::Watch {
    std::atomic<bool> stop { false };
    std::atomic<bool> released { false };
    std::thread thread;
};

FifoTrap::FifoTrap(const QString& path, int graceMs)
    : m_path(QFile::encodeName(path))
    , m_watch(std::make_unique<Watch>())
{
    // Fails when something already stands at the path; then no thread starts and the destructor
    // leaves that file alone.
    m_made = ::mkfifo(m_path.constData(), 0600) == 0;
    if (!m_made)
        return;
    // The thread uses this object's members, so the destructor must join it before they go.
    m_watch->thread = std::thread([this, graceMs] {
        const auto due = std::chrono::steady_clock::now() + std::chrono::milliseconds(graceMs);
        while (!m_watch->stop) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            if (std::chrono::steady_clock::now() < due)
                continue;
            // Opens only while a reader holds the other end.
            const int fd = ::open(m_path.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            // Without a reader the open fails at once. When it succeeds, a reader was still there
            // after the grace time; opening lets its blocked open return, and closing ends its
            // input. The loop goes on, so a later reader is let go too.
            if (fd >= 0) {
                m_watch->released = true;
                ::close(fd);
            }
        }
    });
}

FifoTrap::~FifoTrap()
{
    // Set before the join, or the loop would not end and the join would wait forever.
    m_watch->stop = true;
    if (m_watch->thread.joinable())
        m_watch->thread.join();
    if (m_made)
        ::unlink(m_path.constData());
}

bool FifoTrap::readerWaited() const
{
    return m_watch->released;
}

bool writeFile(const QString& path, const QByteArray& data)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return f.write(data) == data.size();
}

bool copyTree(const QString& from, const QString& to)
{
    QDir().mkpath(to);
    // A folder is listed before what is in it, so the target folder exists when its files are
    // copied. QFile::copy does not overwrite, so a file already at the target makes the whole copy
    // fail.
    QDirIterator it(from, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString source = it.next();
        const QString target = to + QLatin1Char('/') + QDir(from).relativeFilePath(source);
        if (it.fileInfo().isDir())
            QDir().mkpath(target);
        else if (!QFile::copy(source, target))
            return false;
    }
    return true;
}

bool copyPlugIn(const QString& bundle, const QString& appDir)
{
    // For a bundle /b/PlugIns/x this is /b/lib. The link gives the copy the same neighbour two
    // levels up, and a second plug-in in the same appDir reuses it.
    const QString libraries = QDir::cleanPath(bundle + QLatin1String("/../../lib"));
    const QString link = appDir + QLatin1String("/lib");
    if (!QFileInfo::exists(link) && !QFile::link(libraries, link))
        return false;
    // The bundle path must not end in a slash: fileName() would be empty and the contents would
    // land in PlugIns itself.
    return copyTree(bundle, appDir + QLatin1String("/PlugIns/") + QFileInfo(bundle).fileName());
}

QString sourceDir()
{
    return qEnvironmentVariable("LUMENO_SOURCE_DIR");
}

QString binaryDir()
{
    return qEnvironmentVariable("LUMENO_BINARY_DIR");
}

std::optional<QByteArray> runUntilKilled(const QString& program, const QStringList& arguments, int runMs,
                                         QString* error)
{
    auto fail = [&](const QString& why) -> std::optional<QByteArray> {
        if (error)
            *error = why;
        return std::nullopt;
    };
    QProcess child;
    child.setProcessChannelMode(QProcess::SeparateChannels);
    child.start(program, arguments);
    if (!child.waitForStarted(10000))
        return fail(QStringLiteral("%1 did not start").arg(program));
    // Output is gathered across reads, as READY may arrive in pieces. The ten seconds apply to
    // each wait for more output, not to the whole start.
    QByteArray report;
    while (!report.contains("READY\n") && child.waitForReadyRead(10000))
        report += child.readAllStandardOutput();
    if (!report.contains("READY\n"))
        return fail(QStringLiteral("never ready: ") + QString::fromLocal8Bit(child.readAllStandardError()));
    QThread::msleep(static_cast<unsigned long>(runMs));
    child.kill(); // SIGKILL
    // QProcess reports death by a signal as CrashExit; a normal exit means the program ended
    // before the kill, so the test's premise failed.
    if (!child.waitForFinished(10000) || child.exitStatus() != QProcess::CrashExit)
        return fail(QStringLiteral("%1 stopped by itself").arg(program));
    return report + child.readAllStandardOutput();
}

bool runWithMemoryHeadroom(const std::function<bool()>& body, std::size_t headroom)
{
    // Text still in stdio buffers would be copied into the child and could come out twice.
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child < 0)
        return false;
    // The limit is set in a child so that it does not stay on the test program. After fork() the
    // child has the calling thread alone, so the body must not wait for another one.
    if (child == 0) {
        unsigned long pages = 0;
        if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
            if (std::fscanf(statm, "%lu", &pages) != 1)
                pages = 0;
            std::fclose(statm);
        }
        // The first number of statm is the address space in pages: 50000 pages of 4096 bytes and a
        // headroom of 67108864 give a cap of 271908864 bytes.
        const rlim_t now = rlim_t(pages) * rlim_t(::sysconf(_SC_PAGESIZE));
        const struct rlimit cap = {now + headroom, now + headroom};
        if (pages == 0 || ::setrlimit(RLIMIT_AS, &cap) != 0)
            ::_exit(3);
        bool ok = false;
        // An allocation that throws std::bad_alloc counts as false. The child leaves by _exit, so
        // the test program's exit handlers and static destructors do not run in it.
        try {
            ok = body();
        } catch (...) {
            ok = false;
        }
        ::_exit(ok ? 0 : 1);
    }
    int status = 0;
    // A signal can interrupt the wait, which is then taken up again.
    while (::waitpid(child, &status, 0) < 0) {
        if (errno != EINTR)
            return false;
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace testsupport

namespace testsupport {

void loadTestEnvironment()
{
    char exe[4096];
    const ssize_t n = ::readlink("/proc/self/exe", exe, sizeof exe - 1);
    // readlink adds no terminator, hence the byte kept free for it. /build/some_test reads
    // /build/some_test.env.
    if (n <= 0)
        return;
    exe[n] = 0;
    QFile file(QString::fromLocal8Bit(exe) + QStringLiteral(".env"));
    if (!file.open(QIODevice::ReadOnly))
        return;
    for (const QByteArray& raw : file.readAll().split('\n')) {
        const QByteArray line = raw.trimmed();
        // The first = divides the line, so A=b=c sets A to b=c. Variables already in the
        // environment win, since setenv is told not to overwrite.
        const qsizetype eq = line.indexOf('=');
        if (line.isEmpty() || eq <= 0)
            continue;
        ::setenv(line.left(eq).constData(), line.mid(eq + 1).constData(), 0);
    }
}

PrivateTempRoot::PrivateTempRoot()
{
    QString base = qEnvironmentVariable("TMPDIR");
    if (base.isEmpty() || !QFileInfo(base).isDir())
        base = QStringLiteral("/tmp");
    char exe[4096];
    const ssize_t n = ::readlink("/proc/self/exe", exe, sizeof exe - 1);
    const QString name = n > 0 ? QFileInfo(QString::fromLocal8Bit(exe, n)).fileName() : QStringLiteral("test");
    // mkdtemp replaces the X's in this very buffer, so the folder's name is read back from it. On
    // failure m_path stays empty, TMPDIR is left as it was and the destructor does nothing.
    QByteArray templ = QFile::encodeName(base + QLatin1Char('/') + name + QStringLiteral("-XXXXXX"));
    if (::mkdtemp(templ.data()) == nullptr)
        return;
    m_path = QFile::decodeName(templ);
    // Others may pass through (tests that drop to an unprivileged user) but not list it.
    ::chmod(templ.constData(), 0711);
    m_env.set("TMPDIR", m_path);
}

PrivateTempRoot::~PrivateTempRoot()
{
    if (m_path.isEmpty())
        return;
    // Tests make read-only folders on purpose; open them again so everything can go.
    QDirIterator it(m_path, QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString dir = it.next();
        // Changing a link's permissions would change its target, which may lie outside this
        // folder.
        if (!QFileInfo(dir).isSymLink())
            QFile::setPermissions(dir, QFile::permissions(dir) | QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                           | QFileDevice::ExeOwner);
    }
    QDir(m_path).removeRecursively();
}

} // namespace testsupport
