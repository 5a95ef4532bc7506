/*
 * Turns scanned pages into files in two stages: each file's bytes are first encoded in memory,
 * then written under a name reserved in the save folder. An empty byte array means that encoding
 * failed, and writePages() turns it into an error. writePages() either delivers all its files or
 * removes those it made, so a caller gets a complete set or an empty list. writeList() is called
 * separately with the returned paths.
 */
#include "addons/scan/scanutility/ScanUtilityWriter.h"

#include "common/util/FileUtility.h"

#include "platform/core/SecureFile.h"

#include <QBuffer>
#include <QDateTime>
#include <QFile>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <unistd.h>

namespace {

// A quality of -1 leaves the choice to Qt's image writer. Qt picks the writer by the format name,
// so a format without an installed plugin ends in the empty result.
QByteArray encodeImage(const QImage& page, const char* format, int quality)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!page.save(&buffer, format, quality))
        return {};
    return bytes;
}

QByteArray encodePdf(const QList<QImage>& pages)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setCreator(QStringLiteral("KQVUtility"));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter painter;
    for (qsizetype i = 0; i < pages.size(); ++i) {
        const QImage& page = pages.at(i);
        // QImage stores whole dots per metre, so 300 dpi comes back as 11811 * 0.0254 = 299.9994;
        // the writer's whole-number resolution needs the rounding below. An image without a
        // resolution counts as 300 dpi.
        const double dpi = page.dotsPerMeterX() > 0 ? page.dotsPerMeterX() * 0.0254 : 300.0;
        // The PDF page is the scanned area: pixels at the scan's resolution.
        writer.setResolution(int(dpi + 0.5));
        // Exactly: a near-standard size is not rounded to the standard one.
        writer.setPageSize(QPageSize(QSizeF(page.width() / dpi * 72.0, page.height() / dpi * 72.0), QPageSize::Point,
                                     QString(), QPageSize::ExactMatch));
        // Resolution and size are set before begin() and before each newPage(), because a page
        // takes its layout when it starts. Changing them afterwards would not resize the page
        // already open.
        if (i == 0) {
            if (!painter.begin(&writer))
                return {};
        } else if (!writer.newPage()) {
            return {};
        }
        // With no margins and the writer at the scan's resolution, one painter unit is one pixel,
        // so the image fills the page: 600 pixels at 300 dpi cover 144 points.
        painter.drawImage(QRectF(0, 0, page.width(), page.height()), page);
    }
    // Ending the painter finishes the document in the buffer; the bytes are not a complete PDF
    // before that.
    painter.end();
    return bytes;
}

} // namespace

QByteArray ScanUtilityWriter::encode(const QList<QImage>& pages, ScanUtilityOptions::Format format)
{
    if (pages.isEmpty())
        return {};
    switch (format) {
    // The picture formats take the first page only, so writePages() passes them one page at a
    // time.
    case ScanUtilityOptions::Format::JPG: return encodeImage(pages.first(), "JPEG", 90);
    case ScanUtilityOptions::Format::PNG: return encodeImage(pages.first(), "PNG", -1);
    case ScanUtilityOptions::Format::TIF: return encodeImage(pages.first(), "TIFF", -1);
    case ScanUtilityOptions::Format::PDF:
    case ScanUtilityOptions::Format::MPDF: return encodePdf(pages);
    }
    return {};
}

QStringList ScanUtilityWriter::writePages(const QList<QImage>& pages, ScanUtilityOptions::Format format,
                                          const QString& folder, const QString& baseName, QString* error)
{
    QStringList written;
    // Undoes the whole call: files of earlier pages go too, not just the one that failed.
    const auto fail = [&](const QString& why) {
        for (const QString& path : written)
            QFile::remove(path);
        if (error)
            *error = why;
        return QStringList();
    };
    if (pages.isEmpty())
        return fail(QStringLiteral("nothing was scanned"));
    if (!platform::SecureFile::makeFolders(folder, error, 0777))
        return fail(error ? *error : QString());
    // Each inner list becomes one file: three pages give one list of three for MPDF, and three
    // lists of one for the other formats, PDF included.
    QList<QList<QImage>> files;
    if (format == ScanUtilityOptions::Format::MPDF) {
        files.append(pages);
    } else {
        for (const QImage& page : pages)
            files.append(QList<QImage> { page });
    }
    const QString extension = ScanUtilityOptions::extensionOf(format);
    for (const QList<QImage>& file : files) {
        const QByteArray bytes = encode(file, format);
        if (bytes.isEmpty())
            return fail(QStringLiteral("the page cannot be written as %1").arg(ScanUtilityOptions::nameOf(format)));
        // The name is taken with an exclusive create first, so that a file that appears under
        // it meanwhile is never replaced.
        QString path;
        // Another program can take the candidate between the search and the create. The create
        // then fails and the next turn looks for a new name. The limit also ends the loop where
        // creating fails every time, as in a folder that cannot be written.
        for (int attempt = 0; attempt < 100 && path.isEmpty(); ++attempt) {
            const QString candidate = FileUtility::uniqueFilePath(folder, baseName, extension);
            if (candidate.isEmpty())
                break;
            // 0666 as any program's new file, less the umask.
            const int fd = platform::SecureFile::createExclusive(candidate, nullptr, 0666);
            if (fd >= 0) {
                ::close(fd);
                path = candidate;
            }
        }
        if (path.isEmpty())
            return fail(QStringLiteral("no free file name is left in %1").arg(folder));
        // Recorded before the content is written, so that fail() also removes the empty file that
        // holds the name if writing goes wrong.
        written.append(path);
        QString why;
        // A scan is the user's picture: it keeps the mode the umask gave the name's file.
        if (!platform::SecureFile::writeAtomically(path, bytes, &why, platform::SecureFile::kUserFileMode))
            return fail(QStringLiteral("%1 cannot be written: %2").arg(path, why));
    }
    return written;
}

bool ScanUtilityWriter::writeList(const QString& listPath, const QStringList& paths, QString* error)
{
    QByteArray text;
    for (const QString& path : paths)
        text += path.toUtf8() + "\r\n";
    return platform::SecureFile::writeAtomically(listPath, text, error);
}

// Two scans within one second get the same base name; writePages() tells their files apart by its
// search for a free name.
QString ScanUtilityWriter::baseNameNow()
{
    return QStringLiteral("Scan_") + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd_HHmmss"));
}
