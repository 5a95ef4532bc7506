// A private print system for the printer tests, started on loopback without touching the
// machine's CUPS set-up: an IPP Everywhere printer (ippeveprinter) and a CUPS scheduler of
// its own (cupsd) with queues that print to it. While it lives, CUPS_SERVER,
// CUPS_SERVERROOT and HOME point the process's CUPS client there (no client.conf, no user
// lpoptions), so it must exist before the process first asks for printers.
#pragma once

#include "platform/testsupport/IppTestPrinter.h"
#include "platform/testsupport/PrivateCupsd.h"
#include "platform/testsupport/TestSupport.h"

#include <QString>
#include <QTemporaryDir>

#include <vector>

class LocalPrinter {
public:
    struct Queue {
        QString name;        // the queue name
        QString info;        // the description users see; empty for none
        bool isDefault = false;
    };

    explicit LocalPrinter(const std::vector<Queue>& queues);

    // Empty when everything runs; otherwise what failed.
    QString failure() const { return m_failure; }
    // The scheduler takes connections and says nothing, then goes on.
    void pause() { m_cupsd.pause(); }
    void resume() { m_cupsd.resume(); }

private:
    testsupport::IppTestPrinter m_printer {QStringLiteral("Lumeno Test Device")};
    testsupport::PrivateCupsd m_cupsd;
    QTemporaryDir m_client;
    testsupport::ScopedEnv m_env;
    QString m_failure;
};
