// Draws the pictures of the thumbnail engine in the library's dark HUD style: the PDF and
// movie badges, the failure icon and the two drop separators, as PNG files into a folder.
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <cstdio>

namespace {

// Paints five small pictures with QPainter and saves them as PNG files in the folder given on the
// command line. Each drawing function takes a transparent image from canvas(), paints on it in
// greys from grey() and returns it. main() builds all five in a table before the first is written.
// The QGuiApplication has to exist by then, because pdfBadge() draws text and needs the font
// system. The first picture that cannot be saved ends the run with exit code 1; those saved before
// it stay in the folder.
QColor grey(int g, int a = 255)
{
    return QColor(g, g, g, a);
}

QImage canvas(int w, int h)
{
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels, so without this fill the antialiased edges would
    // blend with garbage.
    image.fill(Qt::transparent);
    return image;
}

QImage pdfBadge()
{
    QImage image = canvas(26, 18);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    // The half-pixel inset puts the one-pixel outline on whole pixels: the right edge at 25.5 is
    // stroked from 25 to 26, the last column of the 26-pixel image.
    path.addRoundedRect(QRectF(0.5, 0.5, 25, 17), 3, 3);
    p.fillPath(path, grey(24, 230));
    p.setPen(QPen(grey(200), 1));
    p.drawPath(path);
    QFont font(QStringLiteral("DejaVu Sans"));
    // A size in pixels keeps the text within the 18-pixel badge whatever the screen's resolution.
    font.setPixelSize(9);
    font.setBold(true);
    p.setFont(font);
    p.setPen(grey(255));
    p.drawText(QRectF(0, 0, 26, 18), Qt::AlignCenter, QStringLiteral("PDF"));
    return image;
}

QImage movieBadge()
{
    QImage image = canvas(26, 18);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(0.5, 0.5, 25, 17), 3, 3);
    p.fillPath(path, grey(24, 230));
    p.setPen(QPen(grey(200), 1));
    p.drawPath(path);
    // A film frame with a play mark.
    p.setPen(Qt::NoPen);
    p.setBrush(grey(200));
    for (int i = 0; i < 4; ++i) {
        // The holes start at x = 4, 9, 14 and 19. The rows end at y = 4.5 and begin again at 13.5,
        // which leaves one pixel free above and below the play mark (5.5 to 12.5).
        p.drawRect(QRectF(4 + i * 5, 2.5, 2, 2));
        p.drawRect(QRectF(4 + i * 5, 13.5, 2, 2));
    }
    p.setBrush(grey(255));
    QPolygonF play;
    play << QPointF(10, 5.5) << QPointF(17.5, 9) << QPointF(10, 12.5);
    p.drawPolygon(play);
    return image;
}

QImage failedIcon()
{
    QImage image = canvas(64, 64);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // A sheet with a folded corner, crossed out.
    QPainterPath sheet;
    sheet.moveTo(14, 6);
    sheet.lineTo(40, 6);
    sheet.lineTo(50, 16);
    sheet.lineTo(50, 58);
    sheet.lineTo(14, 58);
    sheet.closeSubpath();
    p.fillPath(sheet, grey(44));
    p.setPen(QPen(grey(160), 2));
    p.drawPath(sheet);
    // These two lines meet at (40, 16) and, with the slanted edge of the sheet, close the triangle
    // of the fold.
    p.drawLine(QPointF(40, 6), QPointF(40, 16));
    p.drawLine(QPointF(40, 16), QPointF(50, 16));
    p.setPen(QPen(grey(200), 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(23, 28), QPointF(41, 46));
    p.drawLine(QPointF(41, 28), QPointF(23, 46));
    return image;
}

QImage verticalSeparator()
{
    QImage image = canvas(4, 32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    // The radius is half of the 3-pixel width, so the ends become full half circles.
    path.addRoundedRect(QRectF(0.5, 0, 3, 32), 1.5, 1.5);
    p.fillPath(path, grey(255));
    return image;
}

QImage horizontalSeparator()
{
    QImage image = canvas(32, 4);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(0, 0.5, 32, 3), 1.5, 1.5);
    p.fillPath(path, grey(255));
    return image;
}

} // namespace

int main(int argc, char** argv)
{
    // Qt picks its platform plug-in while the application object is constructed, so this must come
    // first; it lets the program run without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "cannot make %s\n", argv[1]);
        return 1;
    }
    const struct {
        const char* name;
        QImage image;
    } pictures[] = {
        {"FolderView_Thumbnail_PDFIcon_N", pdfBadge()},
        {"FolderView_Thumbnail_Movie_N", movieBadge()},
        {"FolderView_Thumbnail_DecodeFailed_N", failedIcon()},
        {"PDFEdit_ThumbnailMode_Separater_N", verticalSeparator()},
        {"PDFEdit_PreviewMode_Separater_N", horizontalSeparator()},
    };
    for (const auto& picture : pictures) {
        const QString path = folder + QLatin1Char('/') + QLatin1String(picture.name) + QLatin1String(".png");
        if (!picture.image.save(path, "PNG")) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}
