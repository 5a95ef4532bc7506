/*
 * Builds the photo folder and the two XML files a test's work needs. writePhotos paints each
 * picture, passes it to writeJpeg and hands the paths that were written to writePhotoInfo. That
 * one reads the sizes back from the JPEGs, so they must exist first. sampleTheme stands apart and
 * looks up a theme folder under LUMENO_APP_DIR.
 */
#include "EditorPhotos.h"

#include "platform/testsupport/TestSupport.h"
#include "templates/layoutinfo/PersonGroupInfo.h"
#include "templates/utility/TemplateUtility.h"

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>

namespace edittest {

bool writeJpeg(const QString& path, const QImage& stored, int orientation, int quality)
{
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    if (!stored.save(&buffer, "JPG", quality) || jpeg.size() < 4)
        return false;
    if (orientation != 1) {
        // "Exif\0\0", a big-endian TIFF header and one IFD entry: 0x0112 SHORT 1 = orientation.
        QByteArray app1 = QByteArray::fromHex("FFE10022457869660000" "4D4D002A00000008" "0001" "011200030000000100");
        // The low byte of the big-endian SHORT; two zero bytes then pad its value field to four,
        // and four more end the IFD chain. The length field 0x0022 is 34 = 2 + 6 + 8 + 2 + 12 + 4,
        // so it must change with the block's size.
        app1.append(char(orientation));
        app1.append(QByteArray::fromHex("0000" "00000000"));
        // Offset 2 lies just behind the SOI marker, where the application segments begin; the size
        // check above keeps it inside the data.
        jpeg.insert(2, app1);
    }
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(jpeg) == jpeg.size();
}

QStringList writePhotos(const QString& folder, int count, const QSize& landscapeSize)
{
    QDir().mkpath(folder);
    QStringList paths;
    for (int i = 0; i < count; ++i) {
        const QSize size = i % 3 == 2 ? landscapeSize.transposed() : landscapeSize;
        QImage photo(size, QImage::Format_RGB32);
        QPainter p(&photo);
        QLinearGradient g(0, 0, size.width(), size.height());
        g.setColorAt(0, QColor::fromHsv((i * 53) % 360, 220, 240));
        g.setColorAt(1, QColor::fromHsv((i * 53 + 40) % 360, 200, 150));
        p.fillRect(photo.rect(), g);
        p.setBrush(QColor::fromHsv((i * 53 + 180) % 360, 160, 230));
        p.setPen(Qt::NoPen);
        p.drawEllipse(QPointF(size.width() * 0.6, size.height() * 0.45), size.height() * 0.22, size.height() * 0.22);
        p.end();
        const QString path = folder + QStringLiteral("/photo%1.jpg").arg(i, 3, 10, QLatin1Char('0'));
        // A photo that cannot be saved is left out, so the result may be shorter than `count`.
        if (writeJpeg(path, photo))
            paths.append(path);
    }
    writePhotoInfo(folder, paths);
    return paths;
}

void writePhotoInfo(const QString& folder, const QStringList& paths)
{
    QList<QSizeF> sizes;
    QList<QDateTime> dates;
    for (qsizetype i = 0; i < paths.size(); ++i) {
        sizes.append(QSizeF(QImageReader(paths.at(i)).size()));
        dates.append(QDateTime(QDate(2024, 1, 1).addDays(i), QTime(12, 0)));
    }
    // The XML files go beside the photo folder: /work/srcimage gives /work. With a trailing slash
    // it would give /work/srcimage.
    const QString work = QFileInfo(folder).path();
    auto doc = TemplateUtility::createImageInfoXml(paths, sizes, dates);
    TemplateUtility::updatePathImageInfoXml(doc.get(), QStringLiteral("./srcimage"));
    doc->writeToFile(work + QStringLiteral("/imageinfo.xml"));
    testsupport::writeFile(work + QStringLiteral("/layoutinfo.xml"),
                           TemplateUtility::createLayoutInfoXml(PersonGroupInfo()).toUtf8());
}

QString sampleTheme(const QString& addOn)
{
    const QDir root(qEnvironmentVariable("LUMENO_APP_DIR") + QStringLiteral("/AddOn/") + addOn + QStringLiteral("/template"));
    const QStringList themes = root.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    return themes.isEmpty() ? QString() : root.filePath(themes.front());
}

} // namespace edittest
