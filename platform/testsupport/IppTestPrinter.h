// An IPP Everywhere printer of the test's own: ippeveprinter on a free loopback port, kept
// alive for the test and stopped with it. It keeps every document it receives in its spool
// folder, and ipptool reads a job's attributes back. ippeveprinter will not start without a
// DNS-SD client, so it gets a private message bus of its own on which no DNS-SD daemon ever
// answers: nothing is announced and nothing leaves the machine.
#pragma once

#include <QMap>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

namespace testsupport {

class IppTestPrinter {
public:
    // `attributes` are the lines of an ippeveprinter attributes file; they then define every
    // capability of the printer. Empty: ippeveprinter's own monochrome Letter printer.
    explicit IppTestPrinter(const QString& name = QStringLiteral("Lumeno Test Printer"), const QString& attributes = {});
    ~IppTestPrinter();
    IppTestPrinter(const IppTestPrinter&) = delete;
    IppTestPrinter& operator=(const IppTestPrinter&) = delete;

    // ippeveprinter, ipptool and dbus-daemon are installed (scripts/install-deps).
    static bool isAvailable(QString* missing = nullptr);

    // On `port` when given (a printer that comes back at the same address), else on a free one.
    bool start(QString* error = nullptr, int port = 0);
    void stop();
    bool isRunning() const;
    // A printer that stops answering (its process halted, its port still open) and goes on.
    void pause();
    void resume();

    // Before start(): each document is handed to `program` (with the file as its argument) and
    // the job completes when it exits, where ippeveprinter would otherwise pretend to print
    // for 5 to 15 seconds. For timing what reaches the printer.
    void setPrintCommand(const QString& program) { m_printCommand = program; }

    QString name() const { return m_name; }
    int port() const { return m_port; }
    // ipp://localhost:<port>/ipp/print
    QString uri() const;
    QString spoolFolder() const;

    // The documents received so far, in job order; waits up to `msec` for at least `count`.
    QStringList documents(int count = 0, int msec = 5000) const;
    // The attributes of a job as ipptool prints them ("copies" -> "2"); empty on failure.
    QMap<QString, QString> jobAttributes(int jobId, QString* error = nullptr) const;

    // A colour photo printer: A4, Letter, 4x6 and L with borderless variants, photo media
    // types, three sources, two-sided printing, three qualities, portrait and landscape.
    static QString photoPrinterAttributes();
    // A monochrome office printer: A4 and Letter with margins only, plain media, one source,
    // one-sided only.
    static QString officePrinterAttributes();

private:
    bool startOnce(QString* error, int port);

    QString m_name;
    QString m_attributes;
    QString m_printCommand;
    std::unique_ptr<QTemporaryDir> m_dir;
    QProcess m_bus;
    QProcess m_printer;
    int m_port = 0;
};

// A free TCP port on the loopback interface, as the system hands one out; 0 on failure.
int freeLoopbackPort();
// Waits until something accepts connections on the loopback port.
bool waitForLoopbackPort(int port, int msec);

} // namespace testsupport
