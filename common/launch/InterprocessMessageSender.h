// The sending end of a named connection: a later process hands its request to the running
// instance, and the proposal worker sends its status codes. Calls are synchronous: a send
// returns once the server has run it. One thread uses a sender at a time; it needs no event
// loop.
#pragma once

#include <QString>

class InterprocessMessageSender {
public:
    // connectServer(): kConnected or kNoServer. Sends: kDelivered, kNotConnected or kFailed.
    static constexpr qint32 kConnected = 0;
    static constexpr qint32 kDelivered = 0;
    static constexpr qint32 kNotConnected = 1;
    static constexpr qint32 kNoServer = 2;
    static constexpr qint32 kFailed = 2;

    // A call not answered within this time counts as failed and ends the connection.
    static constexpr int kReplyTimeoutMs = 60000;
    // A server that queues no more connections (stuck, its queue full) for this long counts
    // as none: a blocking connect would wait for it for good.
    static constexpr int kConnectTimeoutMs = 3000;

    // What waitForAnswer() found.
    enum class Answer { kDone, kNotServed, kNotYet, kGone, kQuitAsked };

    InterprocessMessageSender() = default;
    ~InterprocessMessageSender();
    InterprocessMessageSender(const InterprocessMessageSender&) = delete;
    InterprocessMessageSender& operator=(const InterprocessMessageSender&) = delete;

    qint32 connectServer(const QString& name);
    // The same, giving up on a server that queues no connection after `timeoutMs`.
    qint32 connectServer(const QString& name, int timeoutMs);
    // The server went away.
    void connectionDidDie();
    qint32 sendIntegerValue(qint32 value);
    // A null string is sent as a nil request.
    qint32 sendStringValue(const QString& value);
    // True from a successful connect until the server is seen to be gone.
    bool bServerConnected();

    // The two halves of a string call, for a caller that waits in its own way: post() sends
    // the request (kDelivered once it is sent, not answered), waitForAnswer() waits at most
    // `timeoutMs` for the server's answer, and may be called again while it says kNotYet. A
    // signal that asks this process to end (platform::QuitOnSignals) ends every wait here.
    qint32 post(const QString& value);
    Answer waitForAnswer(int timeoutMs);
    // The process that serves the connection (as the kernel recorded it at its listen); 0
    // when not connected.
    qint64 peerProcessId() const;
    // Hands the connected socket over (to the program this process becomes) and forgets it;
    // adopt() takes such a socket on the other side. -1 when not connected.
    int releaseDescriptor();
    void adopt(int descriptor);

private:
    void closeConnection();
    bool noticeDeath();
    qint32 call(char kind, const QByteArray& payload);
    qint32 postFrame(char kind, const QByteArray& payload);

    int m_descriptor = -1;
    bool m_connected = false;
};
