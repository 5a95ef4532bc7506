/*
 * Listens on a local socket and collects incoming bytes in one buffer until a header and four
 * value bytes are there, then records the value and sends back one answer byte. The handlers run
 * from Qt's event loop, so codes arrive only while events are processed.
 */
#include "addons/presentation/tests/StatusListener.h"

#include "common/launch/LocalConnection.h"

#include <QLocalSocket>

StatusListener::StatusListener(const QString& name)
{
    const QString path = localconnection::socketPath(name);
    // A socket file left by an earlier run would make listen fail.
    QLocalServer::removeServer(path);
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    listening = m_server.listen(path);
    QObject::connect(&m_server, &QLocalServer::newConnection, [this] {
        while (QLocalSocket* socket = m_server.nextPendingConnection()) {
            QObject::connect(socket, &QLocalSocket::readyRead, [this, socket] {
                m_buffer += socket->readAll();
                while (m_buffer.size() >= localconnection::kHeaderSize + 4 && m_buffer.at(0) == localconnection::kKindInteger) {
                    qint32 value = 0;
                    // Least significant byte first: 01 02 00 00 gives 513. The quint8 step keeps
                    // bytes above 127 from sign-extending.
                    for (int i = 0; i < 4; ++i)
                        value |= qint32(quint8(m_buffer.at(localconnection::kHeaderSize + i))) << (8 * i);
                    codes.append(value);
                    m_buffer.remove(0, localconnection::kHeaderSize + 4);
                    socket->write(QByteArray(1, localconnection::kAnswerDone));
                    socket->flush();
                }
            });
        }
    });
}
