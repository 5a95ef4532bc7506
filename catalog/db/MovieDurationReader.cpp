#include "catalog/db/MovieDurationReader.h"

#include <QFile>

#include <algorithm>

namespace catalogmedia {

namespace {

quint32 be32(const uchar* p) { return (quint32(p[0]) << 24) | (quint32(p[1]) << 16) | (quint32(p[2]) << 8) | p[3]; }

quint64 be64(const uchar* p) { return (quint64(be32(p)) << 32) | be32(p + 4); }

struct Box {
    QByteArray type;
    qint64 bodyStart = 0;
    qint64 end = 0;
};

// The box at `offset` inside [offset, limit), or none when its header does not fit.
std::optional<Box> boxAt(QFile& file, qint64 offset, qint64 limit)
{
    if (offset + 8 > limit || !file.seek(offset))
        return std::nullopt;
    const QByteArray head = file.read(8);
    if (head.size() != 8)
        return std::nullopt;
    const auto* p = reinterpret_cast<const uchar*>(head.constData());
    quint64 size = be32(p);
    Box box;
    box.type = head.mid(4, 4);
    box.bodyStart = offset + 8;
    if (size == 1) {
        const QByteArray large = file.read(8);
        if (large.size() != 8)
            return std::nullopt;
        size = be64(reinterpret_cast<const uchar*>(large.constData()));
        box.bodyStart = offset + 16;
    } else if (size == 0) {
        size = quint64(limit - offset);
    }
    if (size < quint64(box.bodyStart - offset) || size > quint64(limit - offset))
        return std::nullopt;
    box.end = offset + qint64(size);
    return box;
}

std::optional<Box> findBox(QFile& file, qint64 start, qint64 limit, const char* type)
{
    qint64 offset = start;
    for (int i = 0; i < 100000 && offset < limit; ++i) {
        const std::optional<Box> box = boxAt(file, offset, limit);
        if (!box)
            return std::nullopt;
        if (box->type == type)
            return box;
        offset = box->end;
    }
    return std::nullopt;
}

} // namespace

std::optional<double> readMovieDuration(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const qint64 size = file.size();
    const std::optional<Box> moov = findBox(file, 0, size, "moov");
    if (!moov)
        return std::nullopt;
    const std::optional<Box> mvhd = findBox(file, moov->bodyStart, moov->end, "mvhd");
    if (!mvhd || !file.seek(mvhd->bodyStart))
        return std::nullopt;
    const QByteArray body = file.read(std::min<qint64>(mvhd->end - mvhd->bodyStart, 32));
    if (body.size() < 20)
        return std::nullopt;
    const auto* p = reinterpret_cast<const uchar*>(body.constData());
    quint32 timescale = 0;
    quint64 duration = 0;
    if (p[0] == 1) {
        if (body.size() < 32)
            return std::nullopt;
        timescale = be32(p + 20);
        duration = be64(p + 24);
    } else {
        timescale = be32(p + 12);
        duration = be32(p + 16);
    }
    // All ones means "unknown" in both versions.
    if (timescale == 0 || duration == 0xFFFFFFFFu || duration == ~quint64(0))
        return std::nullopt;
    return double(duration) / double(timescale);
}

} // namespace catalogmedia
