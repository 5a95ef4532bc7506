// A listening Unix socket served through the event loop of the thread that made it: what the
// single-instance connection and the journey probe need of a local server. It stays off Qt
// Network, which every start would otherwise load and relocate together with the Kerberos and
// proxy libraries it brings.
//
// The socket file is made for this user alone (mode 0700, set before anyone can connect), and
// every peer is checked as it connects: one of another user is closed at once.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class QSocketNotifier;

// One accepted peer. It owns itself: once closed, by the peer or by abort(), it goes later,
// through the event loop, so that it can be closed from inside its own callback.
class LocalSocketConnection : public QObject {
public:
    ~LocalSocketConnection() override;
    LocalSocketConnection(const LocalSocketConnection&) = delete;
    LocalSocketConnection& operator=(const LocalSocketConnection&) = delete;

    bool isOpen() const { return m_descriptor >= 0; }
    // What has arrived and was not taken yet; the reader removes what it took.
    QByteArray& received() { return m_received; }
    // Sends `bytes`, keeping what the peer does not take yet; false once closed.
    bool write(const QByteArray& bytes);
    // Closes at once; unsent bytes are dropped.
    void abort();

    // Called each time new bytes were added to received(). A peer that hangs up has its last
    // bytes delivered before the connection closes.
    std::function<void()> onReadyRead;

private:
    friend class LocalSocketServer;
    explicit LocalSocketConnection(int descriptor);
    void readAvailable();
    void sendQueued();

    int m_descriptor = -1;
    QSocketNotifier* m_readNotifier = nullptr;
    QSocketNotifier* m_writeNotifier = nullptr;
    QByteArray m_received;
    QByteArray m_unsent;
};

class LocalSocketServer {
public:
    LocalSocketServer();
    ~LocalSocketServer();
    LocalSocketServer(const LocalSocketServer&) = delete;
    LocalSocketServer& operator=(const LocalSocketServer&) = delete;

    // Binds `path`, which must not exist, and listens there; false with the reason otherwise.
    bool listen(const QString& path, QString* error = nullptr);
    bool isListening() const { return m_descriptor >= 0; }
    // Stops listening and removes the socket file. Accepted connections stay open.
    void close();

    // Told of each new peer of this user; the callback may destroy the server.
    std::function<void(LocalSocketConnection*)> onConnection;

private:
    void acceptPending();

    int m_descriptor = -1;
    QByteArray m_path;
    QSocketNotifier* m_notifier = nullptr;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
