// A CUPS scheduler of the test's own: cupsd with its configuration, state, spool and log
// folders in a temporary folder, listening on a free loopback port, with the queues the test
// names written into its printers.conf before it starts. Point libcups at it with
// CUPS_SERVER=server(). Browsing and sharing are off; the machine's own scheduler and its
// settings are never touched.
#pragma once

#include <QList>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace testsupport {

class PrivateCupsd {
public:
    struct Queue {
        QString name;
        QString deviceUri;
        QString info;
        bool isDefault = false;
    };

    PrivateCupsd() = default;
    ~PrivateCupsd();
    PrivateCupsd(const PrivateCupsd&) = delete;
    PrivateCupsd& operator=(const PrivateCupsd&) = delete;

    static bool isAvailable();

    bool start(const QList<Queue>& queues, QString* error = nullptr);
    void stop();

    // "localhost:<port>", for CUPS_SERVER.
    QString server() const;
    int port() const { return m_port; }

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QProcess m_cupsd;
    int m_port = 0;
};

} // namespace testsupport
