// A CUPS scheduler of the test's own: cupsd with its configuration, state, spool and log
// folders in a temporary folder (or one the test names), listening on a free loopback port.
// Queues come in two ways: written into its printers.conf before it starts (raw queues that
// pass documents on unchanged), or added while it runs the way a user adds a printer,
// `lpadmin -p NAME -v URI -m everywhere -E`, which makes the queue's description from what
// the printer advertises and converts documents with the system's filters. Point libcups at
// it with CUPS_SERVER=server(). Browsing and sharing are off; the machine's own scheduler
// and its settings are never touched.
//
// Run by root, cupsd runs its filters and back ends as the unprivileged user lp, which must
// pass through every folder above the scheduler's files: a folder under a private one (a
// clone in a 0700 folder, a 0700 home) would make every job fail in its filter. start()
// checks that before anything runs and says which folder is in the way.
#pragma once

#include <QList>
#include <QMap>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace testsupport {

class IppTestPrinter;

class PrivateCupsd {
public:
    struct Queue {
        QString name;
        QString deviceUri;
        QString info; // empty: no description
        bool isDefault = false;
    };

    PrivateCupsd() = default;
    ~PrivateCupsd();
    PrivateCupsd(const PrivateCupsd&) = delete;
    PrivateCupsd& operator=(const PrivateCupsd&) = delete;

    static bool isAvailable();
    // lpadmin and the filters an IPP Everywhere queue needs are installed as well.
    static bool canAddQueues(QString* missing = nullptr);

    // In a new temporary folder, or in `folder` (made if missing) when one is given; refused
    // at once when the filters' user could not reach it.
    bool start(const QList<Queue>& queues, QString* error = nullptr, const QString& folder = {});
    void stop();
    // A scheduler that stops answering (halted, its port still taking connections) and goes on.
    void pause();
    void resume();

    // Adds an IPP Everywhere queue for the printer at `uri` as a user does, and waits until
    // the scheduler has made its description from the printer's answers.
    bool addQueue(const QString& name, const QString& uri, QString* error = nullptr, bool isDefault = false);

    // The scheduler's error log so far (for a failing test's output).
    QString errorLog() const;
    // How many jobs the scheduler has been given, printed or not.
    int jobCount() const;
    // How many of them it has completed.
    int completedJobCount() const;
    // Why the scheduler will not print a job it holds: a job stopped, aborted or cancelled,
    // or a queue stopped, with the scheduler's own words; empty while all goes well.
    QString trouble() const;
    // The documents `printer` has received once it has `count` of them, as
    // IppTestPrinter::documents waits for them, but no longer than the scheduler goes without
    // trouble(): a job that stopped is told at once, in `why`, rather than waited out.
    QStringList documents(const IppTestPrinter& printer, int count, int msec, QString* why = nullptr) const;
    // "localhost:<port>", for CUPS_SERVER.
    QString server() const;
    int port() const { return m_port; }

private:
    bool runClient(const QString& program, const QStringList& arguments, QString* output) const;
    // What ipptool's `test` (kept as `name` in the scheduler's folder) reads of the
    // scheduler's jobs or queues: one map a job or queue.
    QList<QMap<QString, QString>> ask(const QString& name, const char* test) const;

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_root;
    QProcess m_cupsd;
    int m_port = 0;
};

} // namespace testsupport
