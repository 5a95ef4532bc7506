// What both ends of the single-instance connection share: where the socket of a connection
// name lives, how a peer is checked, and the framing of a call.
//
// The socket lies in a folder only this user can enter ($XDG_RUNTIME_DIR, or a private folder
// of our own in the system temporary folder). Every peer is checked with SO_PEERCRED: a
// process of another user is refused even when it gets to the socket.
//
// A call is one frame, [kind: 1 byte][length: 4 bytes, little-endian][payload], answered by one
// byte once the server has run it: kAnswerDone, or kAnswerNotServed when the server does not
// implement the call.
#pragma once

#include <QByteArray>
#include <QString>

namespace localconnection {

enum Kind : char {
    kKindInteger = 'I', // payload: 4 bytes, the signed 32-bit value, little-endian
    kKindString = 'S',  // payload: UTF-8
    kKindNullString = 'N',
};

inline constexpr char kAnswerDone = 0x06;
inline constexpr char kAnswerNotServed = 0x15;
inline constexpr int kHeaderSize = 5;
// Larger payloads are refused: a launch request is a few hundred bytes.
inline constexpr quint32 kMaxPayload = 1024 * 1024;

// The private folder of this user's sockets, created when missing; empty with a reason when no
// safe one can be had.
QString socketFolder(QString* error = nullptr);
// The socket path of a connection name; empty for a name that is no plain file name.
QString socketPath(const QString& name, QString* error = nullptr);
// True when the process at the other end of the connected socket runs as this user.
bool peerIsSameUser(int socketDescriptor);

QByteArray frame(Kind kind, const QByteArray& payload);

// The mark of an instance that is quitting: taken when its quit begins, before it gives the
// connection up, and held until its process ends (the kernel lets it go). A start that finds
// it held waits for that end, so that it neither hands its request to an instance that takes
// none any more nor opens the catalog while the quitting one still closes it.
bool markQuitting(const QString& name);
// Waits while another process holds the mark of `name`; false when it still does after
// `timeoutMs`, or when a signal asked this process to end meanwhile.
bool waitWhileQuitting(const QString& name, int timeoutMs);

// Another process holds `name` (its lock, which a serving instance keeps to its end).
bool nameIsHeld(const QString& name);
// The process that holds `name`, as the kernel's list of locks says; 0 when none or unknown.
qint64 nameHolder(const QString& name);

// What runs as a process, so that a start ends only a Lumeno: whether it runs, whether it is
// this program (its executable the very file ours is, by device and inode) of this user, and
// the name of its program as a person reads it ("sleep", "python3.11").
struct ProcessIdentity {
    bool running = false;
    bool thisProgram = false;
    QString program;
};
ProcessIdentity identifyProcess(qint64 pid);

} // namespace localconnection
