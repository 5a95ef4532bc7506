/*
 * Builds numbered JPEG files by splicing a fresh EXIF block into pictures encoded beforehand. make
 * encodes the pictures once through basePicture, then works out a date for each file, has
 * exifSegment wrap it and writes the pieces in order. Nothing is random: dates and pictures follow
 * from the file number and the options.
 */
#include "tools/catalog/JpegLibrary.h"

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>

#include <vector>

namespace jpeglibrary {

namespace {

void put16(QByteArray& b, quint16 v)
{
    b.append(char(v & 0xFF));
    b.append(char(v >> 8));
}

void put32(QByteArray& b, quint32 v)
{
    for (int i = 0; i < 4; ++i)
        b.append(char((v >> (8 * i)) & 0xFF));
}

// APP1 with a little-endian TIFF: IFD0 (orientation, EXIF pointer) and the EXIF IFD with
// DateTimeOriginal and DateTimeDigitized. Always the same length, whatever the date.
QByteArray exifSegment(const QByteArray& date, quint16 orientation)
{
    QByteArray tiff("II*\0", 4);
    put32(tiff, 8);
    // IFD0 at 8: two entries.
    put16(tiff, 2);
    put16(tiff, 274); put16(tiff, 3); put32(tiff, 1); put16(tiff, orientation); put16(tiff, 0);
    // IFD0 starts at 8 and holds a 2-byte count, two 12-byte entries and a 4-byte link, so the
    // EXIF IFD starts at 38. By the same sum the dates lie at 68 and 88, counted from the start of
    // the TIFF header.
    const quint32 exifIfd = 8 + 2 + 2 * 12 + 4;
    put16(tiff, 34665); put16(tiff, 4); put32(tiff, 1); put32(tiff, exifIfd);
    put32(tiff, 0);
    // EXIF IFD: two ASCII dates of 20 bytes after the table.
    const quint32 values = exifIfd + 2 + 2 * 12 + 4;
    put16(tiff, 2);
    put16(tiff, 0x9003); put16(tiff, 2); put32(tiff, 20); put32(tiff, values);
    put16(tiff, 0x9004); put16(tiff, 2); put32(tiff, 20); put32(tiff, values + 20);
    put32(tiff, 0);
    QByteArray d = date.left(19);
    d.append('\0');
    tiff.append(d);
    tiff.append(d);
    const QByteArray body = QByteArray("Exif\0\0", 6) + tiff;
    QByteArray seg;
    seg.append(char(0xFF));
    seg.append(char(0xE1));
    // The length counts its own two bytes but not the marker, and is written high byte first,
    // unlike the TIFF fields. With 20-byte dates the body is 114 bytes, so 116 is stored.
    const int length = int(body.size()) + 2;
    seg.append(char(length >> 8));
    seg.append(char(length & 0xFF));
    return seg + body;
}

QByteArray basePicture(int variant, int width, int height)
{
    QImage img(width, height, QImage::Format_RGB32);
    const QColor sky = QColor::fromHsv((variant * 37) % 360, 90, 230);
    const QColor ground = QColor::fromHsv((variant * 53 + 120) % 360, 160, 120);
    QPainter p(&img);
    QLinearGradient g(0, 0, 0, height);
    g.setColorAt(0, sky);
    g.setColorAt(1, ground);
    p.fillRect(img.rect(), g);
    p.setBrush(QColor::fromHsv((variant * 71) % 360, 200, 250));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPoint(width * (variant % 5 + 1) / 6, height / 3), width / 10, width / 10);
    p.end();
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    img.save(&buffer, "JPG", 85);
    return jpeg;
}

} // namespace

int make(const QString& folder, const Options& options, const std::function<void(int)>& progress)
{
    if (!QDir().mkpath(folder))
        return -1;
    std::vector<QByteArray> bases;
    for (int v = 0; v < kPictures; ++v)
        bases.push_back(basePicture(v, options.width, options.height));
    const QDateTime start(QDate::fromString(options.startDate, Qt::ISODate), QTime(8, 0), Qt::UTC);
    const qint64 span = 2LL * 365 * 86400;
    for (int i = 0; i < options.count; ++i) {
        const QString sub = QStringLiteral("%1/%2").arg(folder).arg(i / std::max(1, options.perFolder), 3, 10,
                                                                     QLatin1Char('0'));
        if (i % std::max(1, options.perFolder) == 0 && !QDir().mkpath(sub))
            return -1;
        const QByteArray& base = bases[std::size_t(i) % bases.size()];
        // Spread evenly, with a deterministic jitter of up to a day.
        const qint64 offset = span * i / std::max(1, options.count) + (qint64(i) * 7919) % 86400;
        // With the default options file 1 gets 6307 + 7919 = 14226 seconds, hence 2023:01:01
        // 11:57:06. The jitter wraps at a day, so dates do not strictly rise with the file number.
        const QByteArray date = start.addSecs(offset).toString(QStringLiteral("yyyy:MM:dd HH:mm:ss")).toLatin1();
        const QByteArray exif = exifSegment(date, quint16(options.orientation));
        const QString path = QStringLiteral("%1/%2%3.jpg").arg(sub, options.prefix).arg(i, 6, 10, QLatin1Char('0'));
        // Only the size is compared, not the date or orientation. A missing file has size 0 and so
        // is written.
        if (QFileInfo(path).size() == base.size() + exif.size())
            continue;
        // The EXIF segment has to follow the two-byte start-of-image marker, so the picture is
        // split there.
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(base.left(2)) != 2 || f.write(exif) != exif.size()
            || f.write(base.mid(2)) != base.size() - 2)
            return -1;
        // Kept files skip this step, so progress comes only from files written in this run.
        if (progress && i % 1000 == 999)
            progress(i + 1);
    }
    return options.count;
}

} // namespace jpeglibrary
