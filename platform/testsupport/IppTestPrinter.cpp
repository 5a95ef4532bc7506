/*
 * Runs two child processes for a test, a private dbus-daemon and an ippeveprinter pointed at it,
 * and reads back what the printer received. A start makes a temporary folder for the bus socket,
 * configuration, logs and spool, then waits until the printer's port accepts connections. Later
 * calls work from that state: the port goes into the URI, the spool folder is listed for
 * documents, and ipptool is run against the URI for a job's attributes. Stopping ends the
 * processes and clears the port but leaves the folder, so spooled documents stay readable until
 * the next start or destruction.
 */
#include "platform/testsupport/IppTestPrinter.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QThread>

#include <algorithm>

#include <arpa/inet.h>
#include <signal.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace testsupport {

namespace {

// IPP gives media dimensions in hundredths of a millimetre, so A4, 210 by 297 mm, is passed as
// 21000 and 29700.
QString sizeOnly(int width, int length)
{
    return QStringLiteral("{MEMBER integer x-dimension %1 MEMBER integer y-dimension %2}").arg(width).arg(length);
}

// Builds one media-col-database entry with the same margin on all four sides. A single arg() call
// fills every %3, so margin 300 yields four margins of 3 mm, and 0 describes a borderless sheet.
QString sizeEntry(int width, int length, int margin)
{
    return QStringLiteral("{MEMBER collection media-size {MEMBER integer x-dimension %1 MEMBER integer y-dimension %2} "
                          "MEMBER integer media-bottom-margin %3 MEMBER integer media-left-margin %3 "
                          "MEMBER integer media-right-margin %3 MEMBER integer media-top-margin %3}")
        .arg(width)
        .arg(length)
        .arg(margin);
}

// ipptool fills in $uri from its URI argument and $user by itself; $job_id has to be defined on
// its command line. A reply other than successful-ok fails the test and makes the exit code
// non-zero, which jobAttributes() takes as failure.
const char kGetJobAttributes[] = R"({
  NAME "Get-Job-Attributes"
  OPERATION Get-Job-Attributes
  GROUP operation-attributes-tag
  ATTR charset attributes-charset utf-8
  ATTR naturalLanguage attributes-natural-language en
  ATTR uri printer-uri $uri
  ATTR integer job-id $job_id
  ATTR name requesting-user-name $user
  STATUS successful-ok
}
)";

} // namespace

int freeLoopbackPort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0)
        return 0;
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel choose an unused port; getsockname() reads that choice back after the
    // bind. Closing the socket gives the port up again, so the number is a hint and not a
    // reservation.
    address.sin_port = 0;
    int port = 0;
    socklen_t length = sizeof address;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0
        && ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    ::close(fd);
    return port;
}

// The time is checked before each try, so an msec of 0 or less returns false without connecting
// once.
bool waitForLoopbackPort(int port, int msec)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < msec) {
        // A socket whose connect() failed is in an unspecified state, so each try opens a new one.
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        if (fd >= 0) {
            sockaddr_in address {};
            address.sin_family = AF_INET;
            address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            address.sin_port = htons(quint16(port));
            const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
            ::close(fd);
            if (ok)
                return true;
        }
        QThread::msleep(25);
    }
    return false;
}

IppTestPrinter::IppTestPrinter(const QString& name, const QString& attributes)
    : m_name(name)
    , m_attributes(attributes)
{
}

// The processes end here, before the members are destroyed and m_dir removes the folder they write
// to.
IppTestPrinter::~IppTestPrinter()
{
    stop();
}

// Stops at the first program that is not found and names that one in `missing`, which may be null.
bool IppTestPrinter::isAvailable(QString* missing)
{
    for (const char* program : {"ippeveprinter", "ipptool", "dbus-daemon"}) {
        const QString name = QString::fromLatin1(program);
        // A lookup with folders given searches those instead of PATH, hence the two calls.
        if (QStandardPaths::findExecutable(name).isEmpty()
            && QStandardPaths::findExecutable(name, {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")}).isEmpty()) {
            if (missing)
                *missing = name;
            return false;
        }
    }
    return true;
}

// With port 0 each attempt asks for a new free port, while a given port is tried again as it is.
// `error` keeps the reason of the last failed attempt, even if a later one succeeds, so the return
// value decides.
bool IppTestPrinter::start(QString* error, int port)
{
    stop();
    // A port found free may be taken again before the printer binds it: try a few.
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (startOnce(error, port))
            return true;
        // A failed attempt can leave the bus running, and a QProcess that is still running cannot
        // be started again.
        stop();
    }
    return false;
}

// The bus has to be up before the printer, which gets its address through the environment. On
// failure whatever was started is left running; start() cleans up.
bool IppTestPrinter::startOnce(QString* error, int port)
{
    auto fail = [error](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    QString missing;
    if (!isAvailable(&missing))
        return fail(missing + QStringLiteral(" is not installed"));
    // Short folder names: the bus socket's path must fit a socket address.
    m_dir = std::make_unique<QTemporaryDir>(QStringLiteral("/tmp/lumeno-ipp-XXXXXX"));
    if (!m_dir->isValid())
        return fail(QStringLiteral("no temporary folder"));
    const QString root = m_dir->path();
    QDir(root).mkpath(QStringLiteral("spool"));

    const QString busSocket = root + QStringLiteral("/bus");
    const QString busConfig = root + QStringLiteral("/bus.conf");
    QFile config(busConfig);
    if (!config.open(QIODevice::WriteOnly))
        return fail(QStringLiteral("cannot write the bus configuration"));
    // %1 is the socket path that the wait below polls for and that the printer is given as its
    // system bus.
    config.write(QStringLiteral(
                     "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
                     " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                     "<busconfig><type>system</type><listen>unix:path=%1</listen><auth>EXTERNAL</auth>\n"
                     "<policy context=\"default\"><allow user=\"*\"/><allow own=\"*\"/>"
                     "<allow send_destination=\"*\"/><allow receive_sender=\"*\"/></policy></busconfig>\n")
                     .arg(busSocket)
                     .toUtf8());
    // Closing flushes the buffered text, which dbus-daemon reads as soon as it starts.
    config.close();
    m_bus.setProgram(QStringLiteral("dbus-daemon"));
    // Without --nofork the daemon could detach itself, and m_bus would no longer be the process
    // that stop() has to end.
    m_bus.setArguments({QStringLiteral("--config-file=") + busConfig, QStringLiteral("--nofork")});
    m_bus.setStandardOutputFile(root + QStringLiteral("/bus.log"));
    // Both streams share one log; appending keeps the second from truncating what the first has
    // written.
    m_bus.setStandardErrorFile(root + QStringLiteral("/bus.log"), QIODevice::Append);
    m_bus.start();
    if (!m_bus.waitForStarted(5000))
        return fail(QStringLiteral("dbus-daemon did not start"));
    QElapsedTimer timer;
    timer.start();
    // waitForStarted() proves only that the program was launched. The socket appears some time
    // later, so its file is polled for up to 5 seconds.
    while (!QFileInfo::exists(busSocket) && timer.elapsed() < 5000)
        QThread::msleep(10);
    if (!QFileInfo::exists(busSocket))
        return fail(QStringLiteral("the private bus did not come up"));

    m_port = port > 0 ? port : freeLoopbackPort();
    if (m_port <= 0)
        return fail(QStringLiteral("no free port"));
    // -k keeps the documents in the spool folder after their jobs, which documents() depends on.
    // The host given to -n is the one uri() uses.
    QStringList arguments {QStringLiteral("-r"), QStringLiteral("off"), QStringLiteral("-k"), QStringLiteral("-d"),
                           spoolFolder(), QStringLiteral("-p"), QString::number(m_port), QStringLiteral("-n"),
                           QStringLiteral("localhost")};
    // The document formats come from -f only when there is no attributes file; otherwise the
    // file's document-format-supported line gives them.
    if (m_attributes.isEmpty()) {
        arguments << QStringLiteral("-f") << QStringLiteral("application/pdf");
    } else {
        const QString attributesFile = root + QStringLiteral("/printer.conf");
        QFile conf(attributesFile);
        if (!conf.open(QIODevice::WriteOnly))
            return fail(QStringLiteral("cannot write the printer attributes"));
        conf.write(m_attributes.toUtf8());
        conf.close();
        arguments << QStringLiteral("-a") << attributesFile;
    }
    if (!m_printCommand.isEmpty())
        arguments << QStringLiteral("-c") << m_printCommand;
    // The printer's name is a positional argument and goes after the options.
    arguments << m_name;
    // setProcessEnvironment() replaces the child's whole environment, so it begins with a copy of
    // this process's, PATH included. The bus address is added to the copy alone and leaves the
    // test's own environment as it was.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), QStringLiteral("unix:path=") + busSocket);
    m_printer.setProcessEnvironment(environment);
    m_printer.setProgram(QStringLiteral("ippeveprinter"));
    m_printer.setArguments(arguments);
    m_printer.setStandardOutputFile(root + QStringLiteral("/printer.log"));
    m_printer.setStandardErrorFile(root + QStringLiteral("/printer.log"), QIODevice::Append);
    m_printer.start();
    if (!m_printer.waitForStarted(5000))
        return fail(QStringLiteral("ippeveprinter did not start"));
    if (!waitForLoopbackPort(m_port, 5000) || m_printer.state() != QProcess::Running) {
        // The log goes into the message because the next attempt replaces m_dir and deletes the
        // folder with it.
        QFile log(root + QStringLiteral("/printer.log"));
        log.open(QIODevice::ReadOnly);
        return fail(QStringLiteral("ippeveprinter did not answer: ") + QString::fromUtf8(log.readAll()));
    }
    return true;
}

void IppTestPrinter::stop()
{
    // A halted process leaves SIGTERM pending until it is continued, so without this a paused
    // printer would sit out the 3 seconds and have to be killed.
    resume();
    // The printer goes first, while the bus it is connected to still runs. Each process gets 3
    // seconds to end by itself and up to 3 more after the kill.
    for (QProcess* process : {&m_printer, &m_bus}) {
        if (process->state() == QProcess::NotRunning)
            continue;
        process->terminate();
        if (!process->waitForFinished(3000)) {
            process->kill();
            process->waitForFinished(3000);
        }
    }
    // To come back at the same address, a caller reads port() before stopping and passes it to
    // start().
    m_port = 0;
}

// A paused printer still counts as running, since a halted process has not exited.
bool IppTestPrinter::isRunning() const
{
    return m_printer.state() == QProcess::Running;
}

// The kernel goes on accepting connections for the halted process until the backlog is full, so
// clients can connect but get no reply.
void IppTestPrinter::pause()
{
    // processId() is 0 when nothing runs, and kill(0, ...) would signal the test's own process
    // group.
    if (m_printer.state() == QProcess::Running)
        ::kill(pid_t(m_printer.processId()), SIGSTOP);
}

// SIGCONT leaves a process that is not halted running as before, so stop() can call this without
// knowing whether pause() came first.
void IppTestPrinter::resume()
{
    if (m_printer.state() == QProcess::Running)
        ::kill(pid_t(m_printer.processId()), SIGCONT);
}

QString IppTestPrinter::uri() const
{
    // Before a start and after stop() the port here is 0, so the URI has to be taken while the
    // printer runs.
    return QStringLiteral("ipp://localhost:%1/ipp/print").arg(m_port);
}

QString IppTestPrinter::spoolFolder() const
{
    // Empty until the first start has made the folder.
    return m_dir ? m_dir->path() + QStringLiteral("/spool") : QString();
}

// The folder is listed at least once, so a count of 0 returns at once with what is there, and msec
// 0 makes a single look. When time runs out the list may hold fewer than `count`; callers check
// its size.
QStringList IppTestPrinter::documents(int count, int msec) const
{
    QElapsedTimer timer;
    timer.start();
    QStringList found;
    for (;;) {
        found.clear();
        const QFileInfoList entries = QDir(spoolFolder()).entryInfoList(QDir::Files, QDir::Name);
        // Job numbers are kept as integers because names sort as text, which would put "10-a.pdf"
        // before "2-a.pdf".
        QList<QPair<int, QString>> numbered;
        for (const QFileInfo& entry : entries) {
            // The printer names its files "<job id>-<job name>.<type>"; what a print command
            // made of one (".prn") is not a document it received.
            if (entry.suffix() == QLatin1String("prn"))
                continue;
            // For "12-Test.pdf" the dash is at 2 and the text left of it gives job 12. Without a
            // dash the index is -1 and left() returns the whole name, so the dash > 0 test is what
            // rejects a file called just "12".
            const int dash = entry.fileName().indexOf(QLatin1Char('-'));
            bool ok = false;
            const int job = entry.fileName().left(dash).toInt(&ok);
            if (dash > 0 && ok)
                numbered.append({job, entry.absoluteFilePath()});
        }
        // Pairs compare by job number first and then by path, which settles the order of files
        // with the same number.
        std::sort(numbered.begin(), numbered.end());
        for (const auto& entry : numbered)
            found.append(entry.second);
        if (found.size() >= count || timer.elapsed() >= msec)
            return found;
        QThread::msleep(25);
    }
}

QMap<QString, QString> IppTestPrinter::jobAttributes(int jobId, QString* error) const
{
    QMap<QString, QString> attributes;
    // Before the first start there is no folder for the test file; the map is empty and `error`
    // stays untouched.
    if (!m_dir)
        return attributes;
    const QString testFile = m_dir->path() + QStringLiteral("/get-job-attributes.test");
    QFile test(testFile);
    // The test file is written once for each temporary folder and reused by later calls.
    if (!test.exists() && test.open(QIODevice::WriteOnly)) {
        test.write(kGetJobAttributes);
        test.close();
    }
    QProcess tool;
    // -v makes ipptool print the attributes, which are the lines parsed below; -d defines the
    // $job_id of the test file.
    tool.start(QStringLiteral("ipptool"), {QStringLiteral("-tv"), QStringLiteral("-d"),
                                           QStringLiteral("job_id=%1").arg(jobId), uri(), testFile});
    if (!tool.waitForFinished(10000) || tool.exitCode() != 0) {
        if (error)
            *error = QString::fromUtf8(tool.readAllStandardOutput() + tool.readAllStandardError());
        return attributes;
    }
    // A line such as "    copies (integer) = 2" gives the name copies and the value 2; the type in
    // the parentheses is matched but dropped. Lines of another shape, such as the test's title,
    // are skipped.
    static const QRegularExpression line(QStringLiteral("^\\s+([a-z0-9-]+) \\(([^)]*)\\) = (.*)$"));
    for (const QString& text : QString::fromUtf8(tool.readAllStandardOutput()).split(QLatin1Char('\n'))) {
        const QRegularExpressionMatch match = line.match(text);
        // When a name is printed more than once, the last value stays.
        if (match.hasMatch())
            attributes.insert(match.captured(1), match.captured(3).trimmed());
    }
    return attributes;
}

QString IppTestPrinter::photoPrinterAttributes()
{
    // Letter has no entry with margin 0, so it is the one size here without a borderless variant.
    // A size or margin changed here also has to be changed in the media-supported,
    // media-size-supported and margin lines below.
    const QStringList database {sizeEntry(21000, 29700, 300), sizeEntry(21000, 29700, 0), sizeEntry(21590, 27940, 300),
                                sizeEntry(10160, 15240, 300), sizeEntry(10160, 15240, 0), sizeEntry(8900, 12700, 300),
                                sizeEntry(8900, 12700, 0)};
    // Each element is one line of the attributes file, with the values of a list separated by
    // commas. The enums are IPP's numbers: qualities 3, 4 and 5 are draft, normal and high,
    // orientations 3 and 4 portrait and landscape.
    QStringList lines {
        QStringLiteral("ATTR mimeMediaType document-format-supported application/pdf,image/pwg-raster"),
        QStringLiteral("ATTR mimeMediaType document-format-default application/pdf"),
        QStringLiteral("ATTR boolean color-supported true"),
        QStringLiteral("ATTR keyword print-color-mode-supported auto,color,monochrome"),
        QStringLiteral("ATTR keyword print-color-mode-default color"),
        QStringLiteral("ATTR enum print-quality-supported 3,4,5"),
        QStringLiteral("ATTR enum print-quality-default 4"),
        QStringLiteral("ATTR keyword sides-supported one-sided,two-sided-long-edge,two-sided-short-edge"),
        QStringLiteral("ATTR keyword sides-default one-sided"),
        QStringLiteral("ATTR enum orientation-requested-supported 3,4"),
        QStringLiteral("ATTR enum orientation-requested-default 3"),
        QStringLiteral("ATTR keyword media-supported iso_a4_210x297mm,na_letter_8.5x11in,na_index-4x6_4x6in,"
                       "oe_photo-l_3.5x5in"),
        QStringLiteral("ATTR keyword media-default iso_a4_210x297mm"),
        QStringLiteral("ATTR collection media-col-database ") + database.join(QLatin1Char(',')),
        QStringLiteral("ATTR collection media-size-supported ") + sizeOnly(21000, 29700) + QLatin1Char(',')
            + sizeOnly(21590, 27940) + QLatin1Char(',') + sizeOnly(10160, 15240) + QLatin1Char(',') + sizeOnly(8900, 12700),
        QStringLiteral("ATTR integer media-bottom-margin-supported 0,300"),
        QStringLiteral("ATTR integer media-left-margin-supported 0,300"),
        QStringLiteral("ATTR integer media-right-margin-supported 0,300"),
        QStringLiteral("ATTR integer media-top-margin-supported 0,300"),
        QStringLiteral("ATTR keyword media-col-supported media-size,media-bottom-margin,media-left-margin,"
                       "media-right-margin,media-top-margin,media-source,media-type"),
        QStringLiteral("ATTR keyword media-type-supported stationery,photographic-glossy,photographic-matte,"
                       "photographic-semi-gloss"),
        QStringLiteral("ATTR keyword media-source-supported auto,main,rear"),
        // What a queue made from these answers needs to describe its raster side.
        QStringLiteral("ATTR resolution pwg-raster-document-resolution-supported 300dpi,600dpi"),
        QStringLiteral("ATTR keyword pwg-raster-document-type-supported srgb_8,sgray_8"),
        QStringLiteral("ATTR keyword pwg-raster-document-sheet-back normal"),
        QStringLiteral("ATTR resolution printer-resolution-supported 300dpi,600dpi"),
        QStringLiteral("ATTR resolution printer-resolution-default 600dpi"),
        QStringLiteral("ATTR rangeOfInteger copies-supported 1-99"),
    };
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

QString IppTestPrinter::officePrinterAttributes()
{
    // The margins are 4.23 mm on each side, and with no entry of margin 0 there is no borderless
    // printing. The 423 is repeated in the four margin lines below and has to stay equal to them.
    const QStringList database {sizeEntry(21000, 29700, 423), sizeEntry(21590, 27940, 423)};
    // PDF is the only document format here, while the photo printer also takes PWG raster.
    QStringList lines {
        QStringLiteral("ATTR mimeMediaType document-format-supported application/pdf"),
        QStringLiteral("ATTR mimeMediaType document-format-default application/pdf"),
        QStringLiteral("ATTR boolean color-supported false"),
        QStringLiteral("ATTR keyword print-color-mode-supported monochrome"),
        QStringLiteral("ATTR keyword print-color-mode-default monochrome"),
        QStringLiteral("ATTR enum print-quality-supported 4"),
        QStringLiteral("ATTR enum print-quality-default 4"),
        QStringLiteral("ATTR keyword sides-supported one-sided"),
        QStringLiteral("ATTR keyword sides-default one-sided"),
        QStringLiteral("ATTR enum orientation-requested-supported 3"),
        QStringLiteral("ATTR enum orientation-requested-default 3"),
        QStringLiteral("ATTR keyword media-supported iso_a4_210x297mm,na_letter_8.5x11in"),
        QStringLiteral("ATTR keyword media-default iso_a4_210x297mm"),
        QStringLiteral("ATTR collection media-col-database ") + database.join(QLatin1Char(',')),
        QStringLiteral("ATTR collection media-size-supported ") + sizeOnly(21000, 29700) + QLatin1Char(',')
            + sizeOnly(21590, 27940),
        QStringLiteral("ATTR integer media-bottom-margin-supported 423"),
        QStringLiteral("ATTR integer media-left-margin-supported 423"),
        QStringLiteral("ATTR integer media-right-margin-supported 423"),
        QStringLiteral("ATTR integer media-top-margin-supported 423"),
        QStringLiteral("ATTR keyword media-col-supported media-size,media-bottom-margin,media-left-margin,"
                       "media-right-margin,media-top-margin,media-source,media-type"),
        QStringLiteral("ATTR keyword media-type-supported stationery"),
        QStringLiteral("ATTR keyword media-source-supported main"),
        QStringLiteral("ATTR resolution pwg-raster-document-resolution-supported 600dpi"),
        QStringLiteral("ATTR keyword pwg-raster-document-type-supported sgray_8"),
        QStringLiteral("ATTR resolution printer-resolution-supported 600dpi"),
        QStringLiteral("ATTR resolution printer-resolution-default 600dpi"),
        QStringLiteral("ATTR rangeOfInteger copies-supported 1-99"),
    };
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

} // namespace testsupport
