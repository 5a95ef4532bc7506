// What the child programs that decode one file under a memory limit report: the image layer's
// words about the decode and the process's own memory figures. Header only.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QLoggingCategory>
#include <QString>
#include <QStringList>

namespace decodewatch {

inline QStringList& said()
{
    static QStringList lines;
    return lines;
}

// A message handler keeping what the image layer's decode category says.
inline void collect(QtMsgType, const QMessageLogContext& context, const QString& message)
{
    if (context.category && QByteArray(context.category) == "lumeno.imageio.decode")
        said().append(message);
}

// A figure of /proc/self/status in bytes ("VmHWM:", "VmSize:"); -1 when it cannot be read.
inline qint64 statusValue(const char* key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(key))
            return line.mid(qsizetype(qstrlen(key))).trimmed().split(' ').value(0).toLongLong() * 1024;
    }
    return -1;
}

} // namespace decodewatch
