#include "platform/testsupport/PrivateCupsd.h"

#include "platform/testsupport/IppTestPrinter.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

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

bool PrivateCupsd::start(const QList<Queue>& queues, QString* error)
{
    stop();
    auto fail = [error](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    if (!isAvailable())
        return fail(QStringLiteral("cupsd is not installed"));
    m_dir = std::make_unique<QTemporaryDir>(QStringLiteral("/tmp/lumeno-cupsd-XXXXXX"));
    if (!m_dir->isValid())
        return fail(QStringLiteral("no temporary folder"));
    const QString root = m_dir->path();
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
