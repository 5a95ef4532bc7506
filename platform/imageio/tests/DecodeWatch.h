// What the child programs that decode one file under a memory limit report: the image layer's
// words about the decode and the process's own memory figures. Header only.
#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QLoggingCategory>
#include <QString>
#include <QStringList>

#include <sys/resource.h>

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

// Readies the process for one weighed decode: the readers of every format loaded and Qt's
// scaling threads made first, the decode's words kept, and the address space capped at what
// it maps now and `headroomMb` more. False when the cap cannot be set.
inline bool prepare(qint64 headroomMb)
{
    for (const char* format : {"jpeg", "png", "bmp", "tiff", "webp"}) {
        QByteArray data;
        QBuffer buffer(&data);
        buffer.open(QIODevice::WriteOnly);
        QImage tiny(600, 600, QImage::Format_ARGB32);
        tiny.fill(Qt::gray);
        QImageWriter(&buffer, format).write(tiny);
        const QImage scaled = QImage::fromData(data).scaled(30, 30, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        Q_UNUSED(scaled);
    }
    qInstallMessageHandler(&collect);
    const qint64 mapped = statusValue("VmSize:");
    const rlimit cap {rlim_t(mapped + (headroomMb << 20)), RLIM_INFINITY};
    return mapped > 0 && setrlimit(RLIMIT_AS, &cap) == 0;
}

} // namespace decodewatch
