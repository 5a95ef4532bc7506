/*
 * Mounts a read-only FUSE file system whose reads block until they are let go, so that a test can
 * see how a program copes with a folder that hangs. make() checks what the mount needs, forks a
 * Python daemon with the script below and polls the kernel's mount table until the folder is
 * listed. From then on the two sides share only files: the daemon appends a line to the log as
 * each read begins and returns, which the counts are taken from, and release() creates the file
 * that the waiting reads poll for. unmount() ends the daemon before it detaches the folder, and
 * the destructor calls it too.
 */
#include "app/tests/journey/HungMount.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>
#include <vector>

#include <fcntl.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace journey {

namespace {

// argv: mount point, source folder, log file, release file. Each read is logged as it begins
// ("wait") and as it returns ("answer").
const char* const kFileSystem = R"PY(
import ctypes, errno, os, stat, sys, threading, time
# Ends with the test program that started it, however that ends (PR_SET_PDEATHSIG, SIGKILL).
ctypes.CDLL(None).prctl(1, 9)
import fusepy as fuse

mount, source, log, release = sys.argv[1:5]
names = sorted(n for n in os.listdir(source) if os.path.isfile(os.path.join(source, n)))
lock = threading.Lock()

def note(line):
    with lock, open(log, "a") as f:
        f.write(line + "\n")

def attributes(st, mode):
    return dict(st_mode=mode, st_nlink=1, st_size=st.st_size, st_uid=os.getuid(), st_gid=os.getgid(),
                st_mtime=st.st_mtime, st_atime=st.st_atime, st_ctime=st.st_ctime)

class Hung(fuse.Operations):
    def getattr(self, path, fh=None):
        if path == "/":
            return attributes(os.stat(source), stat.S_IFDIR | 0o755)
        if path[1:] not in names:
            raise fuse.FuseOSError(errno.ENOENT)
        return attributes(os.stat(os.path.join(source, path[1:])), stat.S_IFREG | 0o444)

    def readdir(self, path, fh):
        return [".", ".."] + names

    def open(self, path, fi):
        if path[1:] not in names:
            raise fuse.FuseOSError(errno.ENOENT)
        if fi.flags & os.O_ACCMODE != os.O_RDONLY:
            raise fuse.FuseOSError(errno.EROFS)
        # Kept, as a network file system keeps it: an open that dropped the cache would wait
        # for the pages a read holds, and no signal ends that wait.
        fi.keep_cache = 1
        return 0

    def read(self, path, size, offset, fh):
        note("wait " + path)
        while not os.path.exists(release):
            time.sleep(0.05)
        with open(os.path.join(source, path[1:]), "rb") as f:
            f.seek(offset)
            data = f.read(size)
        note("answer " + path)
        return data

print("serving", flush=True)
fuse.FUSE(Hung(), mount, raw_fi=True, foreground=True, nothreads=False, ro=True, auto_unmount=True)
)PY";

QString mountInfoPath(const QString& folder)
{
    // As /proc/self/mountinfo writes it.
    QString escaped = QFileInfo(folder).absoluteFilePath();
    // The backslash goes first, or the one that "\040" brings in would be escaped again. "/tmp/a
    // b" becomes "/tmp/a\040b"; in the other order it would end as "/tmp/a\134040b" and match no
    // mount.
    escaped.replace(QLatin1Char('\\'), QLatin1String("\\134")).replace(QLatin1Char(' '), QLatin1String("\\040"));
    return escaped;
}

bool isMounted(const QString& folder)
{
    QFile info(QStringLiteral("/proc/self/mountinfo"));
    if (!info.open(QIODevice::ReadOnly))
        return false;
    const QByteArray point = mountInfoPath(folder).toUtf8();
    for (const QByteArray& line : info.readAll().split('\n')) {
        // The mount point is the fifth field, after the mount id, parent id, device and root.
        // Splitting at spaces works because a space within a path is written escaped.
        const QList<QByteArray> fields = line.split(' ');
        if (fields.size() > 4 && fields.at(4) == point)
            return true;
    }
    return false;
}

int run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    // This is false for a program that could not be started as well as for one that runs past 20
    // s, so both give -1, as a crash does.
    if (!process.waitForFinished(20000)) {
        process.kill();
        process.waitForFinished();
        return -1;
    }
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

// The daemon: a QProcess would be ended with the object that owns it, and its watch of the
// child belongs to the thread that made it; a plain child is ended by its process id.
qint64 startDaemon(const QStringList& arguments, const QString& output)
{
    QList<QByteArray> bytes;
    for (const QString& a : arguments)
        bytes.append(a.toLocal8Bit());
    const QByteArray out = output.toLocal8Bit();
    const pid_t pid = ::fork();
    // The parent returns here, with 0 for a failed fork. The child goes on to execv, and leaves
    // through _exit if that fails, so it never runs the caller's code.
    if (pid != 0)
        return pid > 0 ? pid : 0;
    std::vector<char*> argv;
    for (QByteArray& a : bytes)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    // make() reads this file for the reason when the daemon ends before the mount is up.
    const int fd = ::open(out.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd >= 0) {
        ::dup2(fd, STDOUT_FILENO);
        ::dup2(fd, STDERR_FILENO);
    }
    ::execv(argv[0], argv.data());
    ::_exit(127);
}

} // namespace

HungMount::HungMount(const QString& folder, const QString& log, const QString& releaseFile)
    : m_folder(folder)
    , m_log(log)
    , m_releaseFile(releaseFile)
{
}

std::unique_ptr<HungMount> HungMount::make(const QString& folder, const QString& source, const QString& log, QString* why)
{
    const auto refuse = [why](const QString& reason) -> std::unique_ptr<HungMount> {
        if (why)
            *why = reason;
        return nullptr;
    };
    if (!QFileInfo::exists(QStringLiteral("/dev/fuse")))
        return refuse(QStringLiteral("FUSE cannot be mounted here: there is no /dev/fuse"));
    if (!QFileInfo::exists(QStringLiteral("/usr/bin/fusermount")) && !QFileInfo::exists(QStringLiteral("/bin/fusermount")))
        return refuse(QStringLiteral("FUSE cannot be mounted here: fusermount is missing (the fuse3 package)"));
    if (run(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QStringLiteral("import fusepy")}) != 0)
        return refuse(QStringLiteral("FUSE cannot be served here: /usr/bin/python3 has no fusepy (the python3-fusepy package)"));
    if (!QDir().mkpath(folder))
        return refuse(QStringLiteral("the mount point %1 cannot be made").arg(folder));
    // A release file left from an earlier mount would let every read through at once, and old log
    // lines would be counted as reads of this one.
    const QString releaseFile = log + QStringLiteral(".release");
    QFile::remove(releaseFile);
    QFile::remove(log);
    QFile(log).open(QIODevice::WriteOnly);
    // Made before the daemon starts, so that each refusal from here on runs the destructor, which
    // ends a daemon still running and removes the mount point.
    std::unique_ptr<HungMount> mount(new HungMount(folder, log, releaseFile));
    mount->m_names = QDir(source).entryList(QDir::Files, QDir::Name);
    const QString output = log + QStringLiteral(".out");
    // With -c, sys.argv[0] is "-c", so the last four arguments must stay in the order the script
    // unpacks them. Linux sends the parent-death signal when the thread that forked ends, so the
    // thread calling make() has to outlive the mount.
    mount->m_pid = startDaemon({QStringLiteral("/usr/bin/python3"), QStringLiteral("-c"), QString::fromUtf8(kFileSystem), folder,
                                source, log, releaseFile},
                               output);
    if (mount->m_pid <= 0)
        return refuse(QStringLiteral("the file system could not be started"));
    // Up when the kernel lists it; a daemon that ends first could not mount it.
    const QDeadlineTimer deadline(30000);
    while (!isMounted(folder)) {
        int status = 0;
        if (::waitpid(pid_t(mount->m_pid), &status, WNOHANG) == pid_t(mount->m_pid)) {
            // waitpid has already reaped the child. Its id may be given to another process, which
            // the destructor must not kill.
            mount->m_pid = 0;
            QFile said(output);
            said.open(QIODevice::ReadOnly);
            return refuse(QStringLiteral("FUSE cannot be mounted here: %1").arg(QString::fromLocal8Bit(said.readAll()).trimmed()));
        }
        if (deadline.hasExpired())
            return refuse(QStringLiteral("the file system was not mounted within 30 s"));
        QThread::msleep(20);
    }
    return mount;
}

HungMount::~HungMount()
{
    unmount();
}

void HungMount::unmount()
{
    // Ended first: a read still waiting then fails at once, and the mount is no longer busy.
    if (m_pid > 0) {
        ::kill(pid_t(m_pid), SIGKILL);
        ::waitpid(pid_t(m_pid), nullptr, 0);
        m_pid = 0;
    }
    // With auto_unmount the mount may go by itself once the daemon is dead, so the table is asked
    // first. Both commands detach lazily, and umount is tried only when fusermount fails.
    if (isMounted(m_folder) && run(QStringLiteral("fusermount"), {QStringLiteral("-u"), QStringLiteral("-z"), m_folder}) != 0)
        run(QStringLiteral("umount"), {QStringLiteral("-l"), m_folder});
    const QDeadlineTimer deadline(20000);
    while (isMounted(m_folder) && !deadline.hasExpired())
        QThread::msleep(20);
    if (isMounted(m_folder))
        ADD_FAILURE() << "the file system on " << m_folder.toStdString() << " could not be unmounted";
    // rmdir removes only an empty folder. The log stays, so the counts can still be read after
    // unmounting.
    QDir().rmdir(m_folder);
    QFile::remove(m_releaseFile);
}

int HungMount::count(const char* what) const
{
    QFile log(m_log);
    if (!log.open(QIODevice::ReadOnly))
        return 0;
    // The space ends the word that opens a log line, as in "wait /a.jpg".
    return int(log.readAll().count(QByteArray(what) + ' '));
}

int HungMount::waitingReads() const
{
    // Counts read requests, not files: the kernel may split the reading of one file into several.
    // Two "wait" lines and one "answer" give 1. A read cut off by unmount() never gets its
    // "answer" and stays counted.
    return count("wait") - count("answer");
}

int HungMount::answeredReads() const
{
    return count("answer");
}

void HungMount::release()
{
    // The daemon looks only for the file's existence, every 0.05 s. The file stays until
    // unmount(), so later reads are answered without waiting too.
    QFile(m_releaseFile).open(QIODevice::WriteOnly);
}

} // namespace journey
