// The server end of a named connection between processes of this user. Creating it registers
// the name: it fails while another live process holds the name, and recovers a name left
// behind by a process that died. Calls are served on the thread that created the stream,
// through its event loop, and each caller waits until its call has run.
#pragma once

#include "common/launch/KSMainApplicationServices.h"

#include <QList>
#include <QPointer>
#include <QString>

#include <memory>

class LocalSocketConnection;
class LocalSocketServer;
class NamedPipeServerStreamDelegate;

class NamedPipeServerStream : public KSMainApplicationServices {
public:
    ~NamedPipeServerStream() override;
    NamedPipeServerStream(const NamedPipeServerStream&) = delete;
    NamedPipeServerStream& operator=(const NamedPipeServerStream&) = delete;

    // Null when the name is empty, taken by a live process, or no safe socket can be made
    // (`error` says which).
    static std::unique_ptr<NamedPipeServerStream> initWithName(const QString& name, QString* error = nullptr);
    // Starts serving calls; until then calls are answered without being run.
    bool beginWaitForConnection();

    bool endWrite(const QByteArray& data) override;
    bool endWriteWithString(const QString& request) override;
    // The last request kept, or null.
    QString BeginRead() const { return m_message; }

    NamedPipeServerStreamDelegate* delegate() const { return m_delegate; }
    void setDelegate(NamedPipeServerStreamDelegate* delegate) { m_delegate = delegate; }
    QString serverName() const { return m_serverName; }

private:
    NamedPipeServerStream() = default;
    void accept(LocalSocketConnection* socket);
    void readFrom(LocalSocketConnection* socket);

    QString m_serverName;
    QString m_socketPath;
    int m_lockDescriptor = -1;
    std::unique_ptr<LocalSocketServer> m_server;
    QList<QPointer<LocalSocketConnection>> m_sockets;
    bool m_serving = false;
    QString m_message;
    NamedPipeServerStreamDelegate* m_delegate = nullptr;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
