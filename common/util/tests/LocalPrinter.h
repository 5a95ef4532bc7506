// A private print system for the printer tests, started on loopback without root and without
// touching the machine's CUPS set-up: an IPP Everywhere printer (ippeveprinter) on a free
// loopback port, and a CUPS scheduler of its own (cupsd) with queues that print to it,
// reached through a socket in a temporary folder. While it lives, CUPS_SERVER,
// CUPS_SERVERROOT and HOME point the process's CUPS client there, so it must exist before
// the process first asks for printers.
//
// ippeveprinter's DNS-SD client needs a D-Bus to talk to (announcing is switched off), so a
// private message bus runs beside it.
#pragma once

#include "platform/testsupport/TestSupport.h"

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <memory>
#include <vector>

class LocalPrinter {
public:
    struct Queue {
        QString name;        // the queue name
        QString info;        // the description users see; empty for none
        bool isDefault = false;
    };

    explicit LocalPrinter(const std::vector<Queue>& queues);
    ~LocalPrinter();
    LocalPrinter(const LocalPrinter&) = delete;
    LocalPrinter& operator=(const LocalPrinter&) = delete;

    // Empty when everything runs; otherwise what failed, with the logs.
    QString failure() const { return m_failure; }
    QString printerUri() const;

private:
    bool startBus();
    bool startPrinter();
    bool startScheduler(const std::vector<Queue>& queues);
    bool fail(const QString& what);
    QProcess* launch(const QString& program, const QStringList& arguments, const QString& log);

    QTemporaryDir m_dir;
    quint16 m_port = 0;
    std::vector<std::unique_ptr<QProcess>> m_processes; // stopped in reverse order
    testsupport::ScopedEnv m_env;
    QString m_failure;
};
