#include "LocalPrinter.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

#include <functional>

namespace {

bool waitFor(const std::function<bool()>& ready, int ms = 10000)
{
    QElapsedTimer timer;
    timer.start();
    while (!ready()) {
        if (timer.elapsed() > ms)
            return false;
        QThread::msleep(20);
    }
    return true;
}

// Waits until the process answers `probe`; false when it ended or never answered.
bool answers(QProcess* process, const std::function<bool()>& probe)
{
    const bool settled = waitFor([&] { return process->state() == QProcess::NotRunning || probe(); });
    return settled && process->state() == QProcess::Running;
}

quint16 freeLoopbackPort()
{
    QTcpServer probe;
    return probe.listen(QHostAddress::LocalHost, 0) ? probe.serverPort() : 0;
}

} // namespace

LocalPrinter::LocalPrinter(const std::vector<Queue>& queues)
{
    if (!m_dir.isValid()) {
        fail(QStringLiteral("no temporary folder"));
        return;
    }
    for (const char* program : { "dbus-daemon", "ippeveprinter", "cupsd" }) {
        const QString found = QStandardPaths::findExecutable(QString::fromLatin1(program),
                                                             { QStringLiteral("/usr/sbin"), QStringLiteral("/usr/bin") });
        if (found.isEmpty()) {
            fail(QStringLiteral("%1 is not installed (scripts/install-deps)").arg(QString::fromLatin1(program)));
            return;
        }
    }
    if (!startBus() || !startPrinter() || !startScheduler(queues))
        return;
    // The client side: this scheduler, no system-wide client.conf or lpoptions, no user ones.
    m_env.set("CUPS_SERVER", m_dir.filePath(QStringLiteral("cups/cups.sock")));
    m_env.set("CUPS_SERVERROOT", m_dir.filePath(QStringLiteral("client")));
    m_env.set("HOME", m_dir.filePath(QStringLiteral("home")));
    m_env.unset("LPDEST");
    m_env.unset("PRINTER");
}

LocalPrinter::~LocalPrinter()
{
    for (auto it = m_processes.rbegin(); it != m_processes.rend(); ++it) {
        QProcess* process = it->get();
        if (process->state() == QProcess::NotRunning)
            continue;
        process->terminate();
        if (!process->waitForFinished(3000)) {
            process->kill();
            process->waitForFinished(3000);
        }
    }
}

QString LocalPrinter::printerUri() const
{
    return QStringLiteral("ipp://localhost:%1/ipp/print").arg(m_port);
}

bool LocalPrinter::fail(const QString& what)
{
    QString logs;
    for (const QString& log : { QStringLiteral("bus.log"), QStringLiteral("printer.log"), QStringLiteral("cupsd.log"),
                                QStringLiteral("cups/error_log") }) {
        QFile file(m_dir.filePath(log));
        if (file.open(QIODevice::ReadOnly))
            logs += QStringLiteral("\n--- %1\n").arg(log) + QString::fromLocal8Bit(file.readAll().right(2000));
    }
    m_failure = what + logs;
    return false;
}

QProcess* LocalPrinter::launch(const QString& program, const QStringList& arguments, const QString& log)
{
    auto process = std::make_unique<QProcess>();
    process->setProgram(program);
    process->setArguments(arguments);
    process->setWorkingDirectory(m_dir.path());
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(m_dir.filePath(log));
    process->setStandardErrorFile(m_dir.filePath(log), QIODevice::Append);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), QStringLiteral("unix:path=") + m_dir.filePath("bus"));
    process->setProcessEnvironment(environment);
    process->start();
    QProcess* raw = process.get();
    m_processes.push_back(std::move(process));
    return raw->waitForStarted(5000) ? raw : nullptr;
}

bool LocalPrinter::startBus()
{
    const QString config = m_dir.filePath(QStringLiteral("bus.conf"));
    const QByteArray text = "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
                            " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                            "<busconfig><type>session</type><listen>unix:path="
        + QFile::encodeName(m_dir.filePath(QStringLiteral("bus")))
        + "</listen><policy context=\"default\"><allow send_destination=\"*\" eavesdrop=\"true\"/>"
          "<allow eavesdrop=\"true\"/><allow own=\"*\"/>"
          "</policy></busconfig>\n";
    if (!testsupport::writeFile(config, text))
        return fail(QStringLiteral("cannot write the bus configuration"));
    if (!launch(QStringLiteral("dbus-daemon"), { QStringLiteral("--config-file=") + config, QStringLiteral("--nofork") },
                QStringLiteral("bus.log")))
        return fail(QStringLiteral("dbus-daemon does not start"));
    if (!waitFor([&] { return QFileInfo::exists(m_dir.filePath(QStringLiteral("bus"))); }))
        return fail(QStringLiteral("the private bus does not come up"));
    return true;
}

bool LocalPrinter::startPrinter()
{
    QDir(m_dir.path()).mkpath(QStringLiteral("spool"));
    // A port free now; another program taking it at once makes the start fail, and it is
    // tried again on another.
    for (int attempt = 0; attempt < 3; ++attempt) {
        m_port = freeLoopbackPort();
        if (!m_port)
            break;
        QProcess* printer = launch(QStringLiteral("ippeveprinter"),
                                   { QStringLiteral("-r"), QStringLiteral("off"), QStringLiteral("-n"),
                                     QStringLiteral("localhost"), QStringLiteral("-p"), QString::number(m_port),
                                     QStringLiteral("-d"), m_dir.filePath(QStringLiteral("spool")),
                                     QStringLiteral("Lumeno Test Device") },
                                   QStringLiteral("printer.log"));
        if (!printer)
            return fail(QStringLiteral("ippeveprinter does not start"));
        if (answers(printer, [&] {
                QTcpSocket socket;
                socket.connectToHost(QHostAddress::LocalHost, m_port);
                return socket.waitForConnected(200);
            }))
            return true;
    }
    return fail(QStringLiteral("ippeveprinter does not answer"));
}

bool LocalPrinter::startScheduler(const std::vector<Queue>& queues)
{
    QDir root(m_dir.path());
    for (const char* folder : { "cups/spool/tmp", "cups/cache", "client", "home" })
        root.mkpath(QString::fromLatin1(folder));
    const QString cups = m_dir.filePath(QStringLiteral("cups"));
    const QByteArray base = QFile::encodeName(cups);
    const QByteArray conf = "Listen " + base + "/cups.sock\n"
                            "Browsing No\nWebInterface No\nLogLevel warn\n"
                            "<Location />\nOrder allow,deny\nAllow all\n</Location>\n"
                            "<Policy default>\n<Limit All>\nOrder deny,allow\n</Limit>\n</Policy>\n";
    const QByteArray files = "ServerRoot " + base + "\nStateDir " + base + "\nCacheDir " + base + "/cache\n"
        "RequestRoot " + base + "/spool\nTempDir " + base + "/spool/tmp\nErrorLog " + base + "/error_log\n"
        "AccessLog " + base + "/access_log\nPageLog " + base + "/page_log\n"
        "ServerBin /usr/lib/cups\nDataDir /usr/share/cups\n";
    QByteArray printers;
    for (const Queue& queue : queues) {
        const QByteArray tag = queue.isDefault ? "DefaultPrinter" : "Printer";
        printers += "<" + tag + " " + queue.name.toUtf8() + ">\n";
        if (!queue.info.isEmpty())
            printers += "Info " + queue.info.toUtf8() + "\n";
        printers += "DeviceURI " + printerUri().toUtf8() + "\nState Idle\nAccepting Yes\n</" + tag + ">\n";
    }
    if (!testsupport::writeFile(cups + "/cupsd.conf", conf) || !testsupport::writeFile(cups + "/cups-files.conf", files)
        || !testsupport::writeFile(cups + "/printers.conf", printers))
        return fail(QStringLiteral("cannot write the scheduler's configuration"));
    QProcess* scheduler = launch(QStringLiteral("cupsd"),
                                 { QStringLiteral("-f"), QStringLiteral("-c"), cups + "/cupsd.conf", QStringLiteral("-s"),
                                   cups + "/cups-files.conf" },
                                 QStringLiteral("cupsd.log"));
    if (!scheduler)
        return fail(QStringLiteral("cupsd does not start"));
    const bool up = answers(scheduler, [&] {
        QLocalSocket socket;
        socket.connectToServer(cups + "/cups.sock");
        return socket.waitForConnected(200);
    });
    if (!up)
        return fail(QStringLiteral("cupsd does not answer"));
    return true;
}
