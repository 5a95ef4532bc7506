/*
 * Makes test pages and PDFs and reads text back from PDFs. Pages are drawn with QPainter into grey
 * images, which turnAndTilt can then distort; PDFs are written by QPdfWriter and changed
 * afterwards by the external qpdf program. The functions share no state and pass files by path.
 * Failures come back as false or an empty string.
 */
#include "tools/pdf/PdfFixtures.h"

#include <QFile>
#include <QFont>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QTransform>

namespace pdffixtures {

QStringList sampleLines(int page)
{
    static const QStringList lines = {
        QStringLiteral("The quick brown fox jumps over the lazy dog."),
        QStringLiteral("Pack my box with five dozen liquor jugs."),
        QStringLiteral("Sphinx of black quartz, judge my vow."),
        QStringLiteral("How vexingly quick daft zebras jump."),
        QStringLiteral("The five boxing wizards jump quickly."),
        QStringLiteral("Jackdaws love my big sphinx of quartz."),
        QStringLiteral("Crazy Fredrick bought many very exquisite opal jewels."),
        QStringLiteral("We promptly judged antique ivory buckles for the next prize."),
        QStringLiteral("A mad boxer shot a quick, gloved jab."),
        QStringLiteral("Six big devils from Japan quickly forgot how to waltz."),
    };
    QStringList out;
    for (int i = 0; i < lines.size(); ++i)
        out << lines[(i + page) % lines.size()];
    return out;
}

QImage renderTextPage(const QStringList& lines, int dpi, QSizeF sizeMm)
{
    // Millimetres to inches to pixels: the default 148 x 105 mm at 300 dpi becomes 1748 x 1240.
    const int w = qRound(sizeMm.width() / 25.4 * dpi);
    const int h = qRound(sizeMm.height() / 25.4 * dpi);
    QImage image(w, h, QImage::Format_Grayscale8);
    image.fill(Qt::white);
    image.setDotsPerMeterX(qRound(dpi / 0.0254));
    image.setDotsPerMeterY(qRound(dpi / 0.0254));
    QPainter p(&image);
    p.setRenderHint(QPainter::TextAntialiasing);
    QFont font(QStringLiteral("DejaVu Sans"));
    // Set in pixels, so the size depends on `dpi` alone and not on the screen: 12 points at 300
    // dpi are 50 pixels.
    font.setPixelSize(qRound(12.0 / 72.0 * dpi));
    p.setFont(font);
    p.setPen(Qt::black);
    const int margin = qRound(dpi * 0.6);
    const int step = qRound(font.pixelSize() * 1.6);
    int y = margin + font.pixelSize();
    for (const QString& line : lines) {
        // Lines that would run into the bottom margin are dropped. At the defaults the baselines
        // start at 230 and step by 80 up to a limit of 1060, so eleven lines fit.
        if (y > h - margin)
            break;
        p.drawText(margin, y, line);
        y += step;
    }
    p.end();
    return image;
}

QImage turnAndTilt(const QImage& page, int quarterTurns, double skewDegrees)
{
    QImage turned = page.transformed(QTransform().rotate(90.0 * quarterTurns));
    if (skewDegrees == 0)
        return turned;
    // A new image of the turned size: the tilted page's corners fall outside and are cut off, and
    // white fills the gaps. The resolution has to be copied because a new image starts with a
    // default one.
    QImage out(turned.size(), QImage::Format_Grayscale8);
    out.fill(Qt::white);
    out.setDotsPerMeterX(turned.dotsPerMeterX());
    out.setDotsPerMeterY(turned.dotsPerMeterY());
    QPainter p(&out);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // Read from the bottom up: the page's centre moves to the origin, the page is rotated there
    // and then moved back, so it tilts about its middle.
    p.translate(out.width() / 2.0, out.height() / 2.0);
    p.rotate(-skewDegrees); // Qt turns clockwise on screen for positive angles
    p.translate(-turned.width() / 2.0, -turned.height() / 2.0);
    p.drawImage(0, 0, turned);
    p.end();
    return out;
}

bool writePlainPdf(const QString& path, int pages, QSizeF sizePt, const QString& creator, int rotate)
{
    {
        // The inner block destroys the painter and then the writer, which completes the file
        // before it is checked or handed to qpdf.
        QPdfWriter writer(path);
        writer.setCreator(creator);
        writer.setPageSize(QPageSize(sizePt, QPageSize::Point));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        // At 72 dpi one unit is one point, so the text position and the font size below are in
        // points.
        writer.setResolution(72);
        QPainter p(&writer);
        if (!p.isActive())
            return false;
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(14);
        p.setFont(font);
        // The writer begins with a first page, so newPage is called only between pages.
        for (int i = 0; i < pages; ++i) {
            if (i > 0)
                writer.newPage();
            p.drawText(QPointF(40, 60), QStringLiteral("Page %1 of a plain document").arg(i + 1));
        }
    }
    if (rotate == 0)
        return QFile::exists(path);
    // The rotated copy goes to a neighbouring file, since qpdf reads the source while writing.
    // QFile::rename does not overwrite, hence the removal first.
    const QString rotated = path + QStringLiteral(".rot");
    if (QProcess::execute(QStringLiteral("qpdf"), {QStringLiteral("--rotate=+%1").arg(rotate), path, rotated}) != 0)
        return false;
    QFile::remove(path);
    return QFile::rename(rotated, path);
}

bool encryptPdf(const QString& source, const QString& target, const QString& userPassword, const QString& ownerPassword)
{
    // 256 is the key length in bits, and the bare "--" ends the encryption options. The arguments
    // go to the program as a list, so spaces in paths need no quoting.
    const QStringList args = {QStringLiteral("--encrypt"), userPassword, ownerPassword, QStringLiteral("256"),
                              QStringLiteral("--print=none"), QStringLiteral("--modify=none"), QStringLiteral("--"),
                              source, target};
    // Only exit status 0 counts: a program that cannot start, a crash and qpdf's status for
    // warnings all give false.
    return QProcess::execute(QStringLiteral("qpdf"), args) == 0;
}

bool truncateFile(const QString& source, const QString& target, qint64 keepBytes)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    // A source shorter than keepBytes is copied whole.
    const QByteArray data = in.read(keepBytes);
    QFile out(target);
    return out.open(QIODevice::WriteOnly | QIODevice::Truncate) && out.write(data) == data.size();
}

QString pdfText(const QString& path)
{
    QProcess p;
    // The final "-" sends the text to standard output, where it is collected below.
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-q"), path, QStringLiteral("-")});
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace pdffixtures
