/*
 * Runs a CUPS scheduler of the test's own on a loopback port, with its configuration, spool and
 * logs under one folder. Queues come from the printers.conf written at the start or later from
 * lpadmin, which is pointed at this scheduler through its environment. State is read back by
 * running ipptool queries and parsing their comma-separated rows; the job counts and the search
 * for trouble build on those rows. Waiting for documents combines that search with an
 * IppTestPrinter's spool folder, so a failed job ends the wait early. While m_port is 0, the
 * queries return nothing and adding a queue is refused.
 */
#include "platform/testsupport/PrivateCupsd.h"

#include "platform/testsupport/IppTestPrinter.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QThread>

#include <algorithm>
#include <vector>

#include <csignal>

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace testsupport {

namespace {

// PATH is searched first, then /usr/sbin, which an ordinary user's PATH often lacks. An empty
// result means not installed, and isAvailable() relies on that.
QString cupsdProgram()
{
    QString program = QStandardPaths::findExecutable(QStringLiteral("cupsd"));
    if (program.isEmpty())
        program = QStandardPaths::findExecutable(QStringLiteral("cupsd"), {QStringLiteral("/usr/sbin")});
    return program;
}

// Returns an empty string when the program is in none of the places, which canAddQueues() reports
// as missing.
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
    // Zero bytes written is a success: with no queues, printers.conf is an empty file. The QFile
    // closes as it goes out of scope, so the text is on its way to disk before a program is told
    // to read it.
    return file.open(QIODevice::WriteOnly) && file.write(text.toUtf8()) >= 0;
}

// Run by root, the scheduler hands its jobs to filters running as this user.
const char kFilterUser[] = "lp";

// The first folder from / down to `path` that `user` may not pass through (by the folders'
// modes), or empty when it reaches `path`.
QString blockingFolder(const passwd& user, const QString& path)
{
    // 64 is a first guess. When the user is in more groups, getgrouplist() returns -1 and stores
    // the number needed in count, and the second call has room for them.
    std::vector<gid_t> groups(64);
    int count = int(groups.size());
    if (::getgrouplist(user.pw_name, user.pw_gid, groups.data(), &count) < 0) {
        groups.resize(size_t(count));
        ::getgrouplist(user.pw_name, user.pw_gid, groups.data(), &count);
    }
    // Cut to the groups really found: the unused entries are 0 and would make the user look like a
    // member of group 0.
    groups.resize(size_t(std::max(count, 0)));
    QString folder;
    const QStringList parts = QDir::cleanPath(path).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    // The round with i = -1 checks / itself. For /tmp/x the folders checked are /, /tmp and
    // /tmp/x, and no slash is added at i = 0 because `folder` already ends in one.
    for (int i = -1; i < parts.size(); ++i) {
        folder = i < 0 ? QStringLiteral("/") : folder + (i == 0 ? QString() : QStringLiteral("/")) + parts[i];
        struct stat info {};
        // A folder that cannot be examined counts as blocking.
        if (::stat(QFile::encodeName(folder).constData(), &info) != 0)
            return folder;
        // Just one class of permission bits applies, as in the kernel: the owner's, else the
        // group's, else the others'. A folder of mode 0700 owned by root therefore stops any other
        // user, while an owner without the x bit is stopped even if others have it.
        mode_t bit = S_IXOTH;
        if (info.st_uid == user.pw_uid)
            bit = S_IXUSR;
        else if (std::find(groups.begin(), groups.end(), info.st_gid) != groups.end())
            bit = S_IXGRP;
        if (!(info.st_mode & bit))
            return folder;
    }
    return {};
}

// The fields of one line of ipptool's comma-separated output.
QStringList csvFields(const QString& line)
{
    // For example 4,"a ""b"", c",x gives three fields: 4, then a "b", c and then x.
    QStringList fields;
    QString field;
    bool quoted = false;
    for (int i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (quoted) {
            // Inside quotes a doubled quote stands for one quote character. It has to be tested
            // before the single quote, which ends the quoted part.
            if (c == QLatin1Char('"') && i + 1 < line.size() && line[i + 1] == QLatin1Char('"'))
                field += line[++i];
            else if (c == QLatin1Char('"'))
                quoted = false;
            else
                field += c;
        } else if (c == QLatin1Char('"')) {
            quoted = true;
        } else if (c == QLatin1Char(',')) {
            fields.append(field);
            field.clear();
        } else {
            field += c;
        }
    }
    // The last field has no comma after it, so it is added here; an empty line gives one empty
    // field.
    fields.append(field);
    return fields;
}

// The value `all` for which-jobs brings in finished jobs too, without which completed and aborted
// ones would be missed. The DISPLAY lines become the CSV columns, and their names are the keys
// that completedJobCount() and trouble() look up.
const char kGetJobs[] = R"({
  OPERATION Get-Jobs
  GROUP operation-attributes-tag
  ATTR charset attributes-charset utf-8
  ATTR naturalLanguage attributes-natural-language en
  ATTR uri printer-uri $uri
  ATTR keyword which-jobs all
  ATTR keyword requested-attributes job-id,job-state,job-state-reasons,job-printer-state-message
  STATUS successful-ok
  DISPLAY job-id
  DISPLAY job-state
  DISPLAY job-state-reasons
  DISPLAY job-printer-state-message
}
)";

// There is no printer-uri because the question goes to the scheduler as a whole; the reply has one
// row for each queue.
const char kGetPrinters[] = R"({
  OPERATION CUPS-Get-Printers
  GROUP operation-attributes-tag
  ATTR charset attributes-charset utf-8
  ATTR naturalLanguage attributes-natural-language en
  ATTR keyword requested-attributes printer-name,printer-state,printer-state-message
  STATUS successful-ok
  DISPLAY printer-name
  DISPLAY printer-state
  DISPLAY printer-state-message
}
)";

} // namespace

// cupsd ends here, before m_dir is destroyed and removes a temporary folder cupsd still writes to.
PrivateCupsd::~PrivateCupsd()
{
    stop();
}

// Covers what start() needs; addQueue() needs more programs and checks canAddQueues() itself.
bool PrivateCupsd::isAvailable()
{
    return !cupsdProgram().isEmpty();
}

bool PrivateCupsd::canAddQueues(QString* missing)
{
    for (const char* program : {"cupsd", "lpadmin", "lpoptions", "ipptool"}) {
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

// An earlier scheduler is stopped first, so the same object can be started again. If cupsd was
// launched but did not answer, it may still be running after false is returned; stop(), the next
// start() or the destructor ends it.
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
        // Dropping m_dir deletes the temporary folder of an earlier start. A folder named by the
        // caller is not owned, so its logs and spool outlive this object.
        m_dir.reset();
        if (!QDir().mkpath(folder))
            return fail(QStringLiteral("cannot make ") + folder);
        m_root = QDir(folder).absolutePath();
    }
    const QString root = m_root;
    // Run by root, cupsd runs the filters as its own unprivileged user, who must reach the
    // spool and the queues' descriptions below this folder.
    const passwd* filterUser = nullptr;
    QString filterGroup;
    if (::getuid() == 0) {
        // The lookup returns storage that later lookups may overwrite. The group's name is
        // therefore copied below, and after this block filterUser is only tested for null.
        filterUser = ::getpwnam(kFilterUser);
        const group* grp = filterUser ? ::getgrgid(filterUser->pw_gid) : nullptr;
        if (!filterUser || !grp)
            return fail(QStringLiteral("there is no user %1 for the scheduler's filters").arg(QLatin1String(kFilterUser)));
        filterGroup = QString::fromLocal8Bit(grp->gr_name);
        // QTemporaryDir makes its folder accessible to the owner alone, which would shut the
        // filter user out; this opens it to mode 0755.
        QFile::setPermissions(root, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                        | QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther
                                        | QFileDevice::ExeOther);
        // The folders above the root count as well: one inside a home directory of mode 0700 is
        // refused here with a clear message, where the filters would otherwise fail in the middle
        // of a job.
        const QString blocker = blockingFolder(*filterUser, root);
        if (!blocker.isEmpty()) {
            return fail(QStringLiteral("the scheduler's filters run as %1, who cannot pass through %2 to reach %3; "
                                       "start the scheduler in a folder %1 can reach")
                            .arg(QLatin1String(kFilterUser), blocker, root));
        }
    }
    for (const char* folder : {"conf", "conf/ppd", "state", "cache", "spool", "tmp", "log"})
        QDir(root).mkpath(QLatin1String(folder));
    m_port = freeLoopbackPort();
    if (m_port <= 0)
        return fail(QStringLiteral("no free port"));

    // What cupsd writes goes below the root, while filters, backends and data files come from the
    // system's CUPS installation.
    QString files = QStringLiteral("ServerRoot %1/conf\nStateDir %1/state\nCacheDir %1/cache\nRequestRoot %1/spool\n"
                                   "TempDir %1/tmp\nAccessLog %1/log/access_log\nErrorLog %1/log/error_log\n"
                                   "PageLog %1/log/page_log\nPrintcap %1/printcap\nServerBin /usr/lib/cups\n"
                                   "DataDir /usr/share/cups\nFileDevice No\n")
                        .arg(root);
    if (filterUser) {
        // Named, so that the folders were checked for the user who runs the filters.
        files += QStringLiteral("User %1\nGroup %2\n").arg(QLatin1String(kFilterUser), filterGroup);
    } else {
        // Run by an ordinary user, cupsd can only be that user.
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
        // A queue without a description has none, as users may leave it.
        const QString info = queue.info.isEmpty() ? QString() : QStringLiteral("Info %1\n").arg(queue.info);
        // %3 is either empty or a line with its own line break, so a missing description leaves no
        // blank line. All four values go into one arg() call, which does not look at inserted text
        // again; with chained calls a URI containing %20 could be taken for placeholder %2.
        printers += QStringLiteral("<%1 %2>\n%3DeviceURI %4\nState Idle\nAccepting Yes\nShared No\n</%1>\n")
                        .arg(tag, queue.name, info, queue.deviceUri);
    }
    if (!writeText(root + QStringLiteral("/conf/cups-files.conf"), files)
        || !writeText(root + QStringLiteral("/conf/cupsd.conf"), daemon)
        || !writeText(root + QStringLiteral("/conf/printers.conf"), printers))
        return fail(QStringLiteral("cannot write the scheduler's configuration"));

    m_cupsd.setProgram(cupsdProgram());
    // -f keeps cupsd in the foreground, so m_cupsd stays the process that stop() and pause()
    // signal.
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

// Succeeds only when the program ended by itself within 60 seconds with exit code 0. `output` is
// filled on failure too, so callers can quote it in their messages.
bool PrivateCupsd::runClient(const QString& program, const QStringList& arguments, QString* output) const
{
    QProcess client;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Sends the CUPS tools to this scheduler instead of the system's own.
    environment.insert(QStringLiteral("CUPS_SERVER"), server());
    client.setProcessEnvironment(environment);
    // The tools write their complaints to standard error; merging puts them into `output`.
    client.setProcessChannelMode(QProcess::MergedChannels);
    client.start(clientProgram(program), arguments);
    const bool finished = client.waitForFinished(60000);
    if (output)
        *output = QString::fromUtf8(client.readAll());
    return finished && client.exitStatus() == QProcess::NormalExit && client.exitCode() == 0;
}

// Works in three steps: lpadmin creates the queue, a second call makes it the default if asked,
// and lpoptions is polled until the queue has a real description. Returning earlier would let a
// test print to a queue that does not convert yet.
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
    // lpadmin asks the printer itself for its description; on a loaded machine that question
    // can fail once ("lpadmin: Success") while the printer is still coming up.
    bool added = false;
    // At most four tries, with half a second before each but the first.
    for (int attempt = 0; attempt < 4 && !added; ++attempt) {
        if (attempt > 0)
            QThread::msleep(500);
        // -E has to follow -p, where it enables the queue and makes it accept jobs; placed before
        // it, lpadmin reads it as a request for encryption.
        added = runClient(QStringLiteral("lpadmin"), {QStringLiteral("-p"), name, QStringLiteral("-v"), uri,
                                                      QStringLiteral("-m"), QStringLiteral("everywhere"), QStringLiteral("-E")},
                          &output);
    }
    if (!added)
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
            // The captured value keeps its quotes, as in 'Local Raw Printer', which is why it is
            // searched with contains() and not compared.
            const QRegularExpressionMatch match = model.match(output);
            if (match.hasMatch() && !match.captured(1).contains(QLatin1String("Local Raw Printer")))
                return true;
        }
        QThread::msleep(100);
    }
    // The last 2000 characters of the log keep the message readable.
    return fail(QStringLiteral("the scheduler made no description of ") + name + QStringLiteral(": ") + errorLog().right(2000));
}

// Returns an empty string when there is no log to read. m_root survives stop(), so the log can
// still be read afterwards.
QString PrivateCupsd::errorLog() const
{
    QFile log(m_root + QStringLiteral("/log/error_log"));
    return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
}

// Runs one ipptool query and returns a map for each row, keyed by the column names. A failed query
// returns no rows and so looks the same as an empty answer.
QList<QMap<QString, QString>> PrivateCupsd::ask(const QString& name, const char* test) const
{
    QList<QMap<QString, QString>> rows;
    if (m_port <= 0)
        return rows;
    const QString testFile = m_root + QLatin1Char('/') + name + QStringLiteral(".test");
    // The file is written once and reused, so each `name` must stand for a single test text. In a
    // folder kept between runs, a changed query would need a new name.
    if (!QFileInfo::exists(testFile) && !writeText(testFile, QString::fromLatin1(test)))
        return rows;
    QProcess tool;
    tool.start(clientProgram(QStringLiteral("ipptool")),
               {QStringLiteral("-c"), QStringLiteral("ipp://localhost:%1/").arg(m_port), testFile});
    if (!tool.waitForFinished(10000) || tool.exitCode() != 0)
        return rows;
    const QStringList lines = QString::fromUtf8(tool.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // The first line of the CSV output holds the column names. With the line "job-id,job-state"
    // above "3,completed", the row maps job-id to 3 and job-state to completed.
    const QStringList names = lines.isEmpty() ? QStringList() : csvFields(lines.first());
    for (int i = 1; i < lines.size(); ++i) {
        const QStringList values = csvFields(lines[i]);
        QMap<QString, QString> row;
        for (int j = 0; j < names.size() && j < values.size(); ++j)
            row.insert(names[j], values[j]);
        rows.append(row);
    }
    return rows;
}

// Counts finished jobs along with waiting ones; 0 can also mean that the query failed.
int PrivateCupsd::jobCount() const
{
    return int(ask(QStringLiteral("get-jobs"), kGetJobs).size());
}

int PrivateCupsd::completedJobCount() const
{
    const QList<QMap<QString, QString>> jobs = ask(QStringLiteral("get-jobs"), kGetJobs);
    // ipptool prints the state as a word, so it is compared with "completed" and not with its enum
    // number.
    return int(std::count_if(jobs.begin(), jobs.end(),
                             [](const auto& job) { return job.value(QStringLiteral("job-state")) == QLatin1String("completed"); }));
}

// An empty string means that no trouble was seen, and documents() goes on waiting on that basis.
// Otherwise the findings are joined with semicolons, followed by the end of the error log.
QString PrivateCupsd::trouble() const
{
    QStringList found;
    for (const auto& job : ask(QStringLiteral("get-jobs"), kGetJobs)) {
        // ipptool names the job-state enums 6 to 8 so.
        const QString state = job.value(QStringLiteral("job-state"));
        if (state == QLatin1String("processing-stopped") || state == QLatin1String("canceled")
            || state == QLatin1String("aborted")) {
            found.append(QStringLiteral("job %1 %2 (%3): %4")
                             .arg(job.value(QStringLiteral("job-id")), state, job.value(QStringLiteral("job-state-reasons")),
                                  job.value(QStringLiteral("job-printer-state-message"))));
        }
    }
    // A queue can stop while its jobs merely wait, so the queues are asked as well as the jobs.
    for (const auto& queue : ask(QStringLiteral("get-printers"), kGetPrinters)) {
        if (queue.value(QStringLiteral("printer-state")) == QLatin1String("stopped")) {
            found.append(QStringLiteral("queue %1 stopped: %2")
                             .arg(queue.value(QStringLiteral("printer-name")), queue.value(QStringLiteral("printer-state-message"))));
        }
    }
    if (found.isEmpty())
        return {};
    return found.join(QStringLiteral("; ")) + QStringLiteral("\n") + errorLog().right(2000);
}

// Ends when enough documents have arrived, when trouble shows or when the time is up. Each round
// runs two ipptool queries, so the wait can overrun msec by as long as those take.
QStringList PrivateCupsd::documents(const IppTestPrinter& printer, int count, int msec, QString* why) const
{
    QElapsedTimer timer;
    timer.start();
    for (;;) {
        // The scheduler's state first: a job that ended badly just before its document
        // arrived is still found.
        const QString problem = trouble();
        // A wait of 0 makes the printer list its folder once; the waiting is done here, so that
        // trouble is looked for in every round.
        const QStringList found = printer.documents(count, 0);
        if (found.size() >= count || timer.elapsed() >= msec || !problem.isEmpty()) {
            // Enough documents win over a problem seen in the same round and leave `why` empty.
            if (why)
                *why = found.size() >= count ? QString() : !problem.isEmpty() ? problem : QStringLiteral("no trouble seen; ") + errorLog().right(2000);
            return found;
        }
        QThread::msleep(200);
    }
}

void PrivateCupsd::pause()
{
    // processId() is 0 when cupsd does not run, and kill(0, ...) would halt the test's own process
    // group.
    if (m_cupsd.state() == QProcess::Running)
        ::kill(pid_t(m_cupsd.processId()), SIGSTOP);
}

void PrivateCupsd::resume()
{
    if (m_cupsd.state() == QProcess::Running)
        ::kill(pid_t(m_cupsd.processId()), SIGCONT);
}

void PrivateCupsd::stop()
{
    // A halted cupsd would not act on SIGTERM until continued and would have to be killed after 5
    // seconds.
    resume();
    if (m_cupsd.state() != QProcess::NotRunning) {
        m_cupsd.terminate();
        if (!m_cupsd.waitForFinished(5000)) {
            m_cupsd.kill();
            m_cupsd.waitForFinished(3000);
        }
    }
    m_port = 0;
}

// The host and port in the form that CUPS_SERVER takes; of use only while the scheduler runs,
// since stop() sets the port to 0.
QString PrivateCupsd::server() const
{
    return QStringLiteral("localhost:%1").arg(m_port);
}

} // namespace testsupport
