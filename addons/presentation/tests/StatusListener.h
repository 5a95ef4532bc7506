// The outside launcher's end of the proposal jobs' status connection, for the tests and the
// benchmark: it records every status code and answers each one as done.
#pragma once

#include <QByteArray>
#include <QList>
#include <QLocalServer>
#include <QString>

class StatusListener {
public:
    explicit StatusListener(const QString& name);

    bool listening = false;
    QList<qint32> codes;

private:
    QLocalServer m_server;
    QByteArray m_buffer;
};
