#include "platform/testsupport/PrivateCupsd.h"

#include "platform/testsupport/IppTestPrinter.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QThread>

#include <grp.h>
#include <pwd.h>
#include <unistd.h>

namespace testsupport {

namespace {

QString cupsdProgram()
{
    QString program = QStandardPaths::findExecutable(QStringLiteral("cupsd"));
    if (program.isEmpty())
        program = QStandardPaths::findExecutable(QStringLiteral("cupsd"), {QStringLiteral("/usr/sbin")});
    return program;
}

QString clientProgram(const QString& name)
{
    QString program = QStandardPaths::findExecutable(name);
    if (program.isEmpty())
        program = QStandardPaths::findExecutable(name, {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")});
    return program;
}

bool writeText(const QString& path, const QString& text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text.toUtf8()) >= 0;
}

} // namespace

PrivateCupsd::~PrivateCupsd()
{
    stop();
}

bool PrivateCupsd::isAvailable()
{
    return !cupsdProgram().isEmpty();
}

bool PrivateCupsd::canAddQueues(QString* missing)
{
    for (const char* program : {"cupsd", "lpadmin", "lpoptions"}) {
        if (clientProgram(QLatin1String(program)).isEmpty()) {
            if (missing)
                *missing = QLatin1String(program);
            return false;
        }
    }
    // The queue converts the documents it gets for the printer.
    if (!QFileInfo::exists(QStringLiteral("/usr/lib/cups/filter/pdftopdf"))) {
        if (missing)
            *missing = QStringLiteral("pdftopdf (cups-filters)");
        return false;
    }
    return true;
}

bool PrivateCupsd::start(const QList<Queue>& queues, QString* error, const QString& folder)
{
    stop();
    auto fail = [error](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    if (!isAvailable())
        return fail(QStringLiteral("cupsd is not installed"));
    if (folder.isEmpty()) {
        m_dir = std::make_unique<QTemporaryDir>(QStringLiteral("/tmp/lumeno-cupsd-XXXXXX"));
        if (!m_dir->isValid())
            return fail(QStringLiteral("no temporary folder"));
        m_root = m_dir->path();
    } else {
        m_dir.reset();
        if (!QDir().mkpath(folder))
            return fail(QStringLiteral("cannot make ") + folder);
        m_root = QDir(folder).absolutePath();
    }
    const QString root = m_root;
    // Run by root, cupsd runs the filters as its own unprivileged user, who must reach the
    // spool below this folder.
    if (::getuid() == 0) {
        QFile::setPermissions(root, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                        | QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther
                                        | QFileDevice::ExeOther);
    }
    for (const char* folder : {"conf", "conf/ppd", "state", "cache", "spool", "tmp", "log"})
        QDir(root).mkpath(QLatin1String(folder));
    m_port = freeLoopbackPort();
    if (m_port <= 0)
        return fail(QStringLiteral("no free port"));

    QString files = QStringLiteral("ServerRoot %1/conf\nStateDir %1/state\nCacheDir %1/cache\nRequestRoot %1/spool\n"
                                   "TempDir %1/tmp\nAccessLog %1/log/access_log\nErrorLog %1/log/error_log\n"
                                   "PageLog %1/log/page_log\nPrintcap %1/printcap\nServerBin /usr/lib/cups\n"
                                   "DataDir /usr/share/cups\nFileDevice No\n")
                        .arg(root);
    // Run by an ordinary user, cupsd can only be that user.
    if (::getuid() != 0) {
        const passwd* user = ::getpwuid(::getuid());
        const group* grp = ::getgrgid(::getgid());
        if (user && grp) {
            files += QStringLiteral("User %1\nGroup %2\nSystemGroup %2\n")
                         .arg(QString::fromLocal8Bit(user->pw_name), QString::fromLocal8Bit(grp->gr_name));
        }
    }
    const QString daemon = QStringLiteral("Listen 127.0.0.1:%1\nBrowsing Off\nBrowseLocalProtocols none\n"
                                          "DefaultShared No\nWebInterface No\nLogLevel warn\nDefaultAuthType None\n"
                                          "<Location />\nOrder allow,deny\nAllow from 127.0.0.1\n</Location>\n"
                                          "<Policy default>\n<Limit All>\nOrder deny,allow\n</Limit>\n</Policy>\n")
                               .arg(m_port);
    QString printers;
    for (const Queue& queue : queues) {
        const QString tag = queue.isDefault ? QStringLiteral("DefaultPrinter") : QStringLiteral("Printer");
        printers += QStringLiteral("<%1 %2>\nInfo %3\nDeviceURI %4\nState Idle\nAccepting Yes\nShared No\n</%1>\n")
                        .arg(tag, queue.name, queue.info.isEmpty() ? queue.name : queue.info, queue.deviceUri);
    }
    if (!writeText(root + QStringLiteral("/conf/cups-files.conf"), files)
        || !writeText(root + QStringLiteral("/conf/cupsd.conf"), daemon)
        || !writeText(root + QStringLiteral("/conf/printers.conf"), printers))
        return fail(QStringLiteral("cannot write the scheduler's configuration"));

    m_cupsd.setProgram(cupsdProgram());
    m_cupsd.setArguments({QStringLiteral("-f"), QStringLiteral("-c"), root + QStringLiteral("/conf/cupsd.conf"),
                          QStringLiteral("-s"), root + QStringLiteral("/conf/cups-files.conf")});
    m_cupsd.setStandardOutputFile(root + QStringLiteral("/log/cupsd.out"));
    m_cupsd.setStandardErrorFile(root + QStringLiteral("/log/cupsd.out"), QIODevice::Append);
    m_cupsd.start();
    if (!m_cupsd.waitForStarted(5000))
        return fail(QStringLiteral("cupsd did not start"));
    if (!waitForLoopbackPort(m_port, 10000) || m_cupsd.state() != QProcess::Running) {
        QFile log(root + QStringLiteral("/log/error_log"));
        log.open(QIODevice::ReadOnly);
        return fail(QStringLiteral("cupsd did not answer: ") + QString::fromUtf8(log.readAll()));
    }
    return true;
}

bool PrivateCupsd::runClient(const QString& program, const QStringList& arguments, QString* output) const
{
    QProcess client;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("CUPS_SERVER"), server());
    client.setProcessEnvironment(environment);
    client.setProcessChannelMode(QProcess::MergedChannels);
    client.start(clientProgram(program), arguments);
    const bool finished = client.waitForFinished(60000);
    if (output)
        *output = QString::fromUtf8(client.readAll());
    return finished && client.exitStatus() == QProcess::NormalExit && client.exitCode() == 0;
}

bool PrivateCupsd::addQueue(const QString& name, const QString& uri, QString* error, bool isDefault)
{
    auto fail = [error](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    QString missing;
    if (!canAddQueues(&missing))
        return fail(missing + QStringLiteral(" is not installed"));
    if (m_port <= 0)
        return fail(QStringLiteral("the scheduler is not running"));
    QString output;
    if (!runClient(QStringLiteral("lpadmin"), {QStringLiteral("-p"), name, QStringLiteral("-v"), uri, QStringLiteral("-m"),
                                               QStringLiteral("everywhere"), QStringLiteral("-E")},
                   &output))
        return fail(QStringLiteral("lpadmin failed: ") + output);
    if (isDefault && !runClient(QStringLiteral("lpadmin"), {QStringLiteral("-d"), name}, &output))
        return fail(QStringLiteral("lpadmin -d failed: ") + output);
    // The scheduler asks the printer and writes the queue's description after lpadmin has
    // returned; until then the queue is a raw one.
    static const QRegularExpression model(QStringLiteral("printer-make-and-model=('[^']*'|\\S+)"));
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 60000) {
        if (runClient(QStringLiteral("lpoptions"), {QStringLiteral("-p"), name}, &output)) {
            const QRegularExpressionMatch match = model.match(output);
            if (match.hasMatch() && !match.captured(1).contains(QLatin1String("Local Raw Printer")))
                return true;
        }
        QThread::msleep(100);
    }
    return fail(QStringLiteral("the scheduler made no description of ") + name + QStringLiteral(": ") + errorLog().right(2000));
}

QString PrivateCupsd::errorLog() const
{
    QFile log(m_root + QStringLiteral("/log/error_log"));
    return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
}

void PrivateCupsd::stop()
{
    if (m_cupsd.state() != QProcess::NotRunning) {
        m_cupsd.terminate();
        if (!m_cupsd.waitForFinished(5000)) {
            m_cupsd.kill();
            m_cupsd.waitForFinished(3000);
        }
    }
    m_port = 0;
}

QString PrivateCupsd::server() const
{
    return QStringLiteral("localhost:%1").arg(m_port);
}

} // namespace testsupport
