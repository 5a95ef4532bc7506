// Writes the print plug-in's generated resources into a folder:
//   lumeno-print-resources <folder>
// "PowTable.plist": the six 256-byte tone tables of the monochrome preview (warm and cold, red,
// green and blue), each output level the tone's curve at that luminance; the expander
// disclosure triangles in five states; the print-direction arrows; the placeholder picture.
#include "platform/core/PropertyList.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <cstdio>
#include <functional>

namespace {

bool g_ok = true;

QByteArray tone(float exponent)
{
    QByteArray table(256, '\0');
    for (int i = 0; i < 256; ++i)
        table[i] = char(int(std::pow(float(i) / 255.0f, exponent) * 255.0f));
    return table;
}

void save(const QString& folder, const QString& name, QSize size, const std::function<void(QPainter&, QSizeF)>& paint)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        paint(painter, QSizeF(size));
    }
    if (!image.save(folder + QLatin1Char('/') + name + QStringLiteral(".png"), "PNG")) {
        std::fprintf(stderr, "lumeno-print-resources: cannot write %s\n", qPrintable(name));
        g_ok = false;
    }
}

void triangle(QPainter& p, QSizeF size, bool open, const QColor& colour)
{
    QPainterPath path;
    const double w = size.width(), h = size.height();
    if (open) {
        path.moveTo(w * 0.2, h * 0.3);
        path.lineTo(w * 0.8, h * 0.3);
        path.lineTo(w * 0.5, h * 0.75);
    } else {
        path.moveTo(w * 0.3, h * 0.2);
        path.lineTo(w * 0.75, h * 0.5);
        path.lineTo(w * 0.3, h * 0.8);
    }
    path.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPath(path);
}

// A sheet with an arrow pointing the way the paper feeds.
void direction(QPainter& p, QSizeF size, bool landscape)
{
    const QRectF sheet = landscape ? QRectF(2, 8, size.width() - 4, size.height() - 16)
                                   : QRectF(8, 2, size.width() - 16, size.height() - 4);
    p.setPen(QPen(QColor(200, 200, 200), 1));
    p.setBrush(QColor(60, 60, 60));
    p.drawRect(sheet);
    QPainterPath arrow;
    const QPointF c = sheet.center();
    arrow.moveTo(c.x(), sheet.top() + 4);
    arrow.lineTo(c.x() + 6, sheet.top() + 12);
    arrow.lineTo(c.x() + 2, sheet.top() + 12);
    arrow.lineTo(c.x() + 2, sheet.bottom() - 4);
    arrow.lineTo(c.x() - 2, sheet.bottom() - 4);
    arrow.lineTo(c.x() - 2, sheet.top() + 12);
    arrow.lineTo(c.x() - 6, sheet.top() + 12);
    arrow.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 225, 0));
    p.drawPath(arrow);
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: lumeno-print-resources <folder>\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(folder);

    // The curves of the cold and warm tones, by channel.
    const QVariantMap tables {
        {QStringLiteral("coldR"), tone(1.0285f)},      {QStringLiteral("coldG"), tone(1.0285f)},
        {QStringLiteral("coldB"), tone(0.9460738f)},   {QStringLiteral("warmR"), tone(0.97418416f)},
        {QStringLiteral("warmG"), tone(0.97418416f)},  {QStringLiteral("warmB"), tone(1.053f)},
    };
    if (!platform::PropertyList::writeFile(folder + QStringLiteral("/PowTable.plist"), tables)) {
        std::fprintf(stderr, "lumeno-print-resources: cannot write PowTable.plist\n");
        g_ok = false;
    }

    const char* const suffixes[] = {"_N", "_R", "_C", "_H", "_D"};
    const QColor colours[] = {QColor(200, 200, 200), QColor(255, 255, 255), QColor(160, 160, 160),
                              QColor(255, 225, 0), QColor(90, 90, 90)};
    for (int s = 0; s < 5; ++s) {
        for (bool open : {true, false}) {
            const QString name = QStringLiteral("PrintOrder_SettingItemsExpander_") +
                                 (open ? QStringLiteral("Expanded") : QStringLiteral("Folded")) + QLatin1String(suffixes[s]);
            save(folder, name, QSize(14, 14), [&](QPainter& p, QSizeF size) { triangle(p, size, open, colours[s]); });
        }
    }
    save(folder, QStringLiteral("PrintOrder_PrintPosition_Portrait_DirectionArrow_N"), QSize(36, 36),
         [](QPainter& p, QSizeF size) { direction(p, size, false); });
    save(folder, QStringLiteral("PrintOrder_PrintPosition_Landscape_DirectionArrow_N"), QSize(36, 36),
         [](QPainter& p, QSizeF size) { direction(p, size, true); });
    save(folder, QStringLiteral("FolderView_Thumbnail_DecodeFailed_N"), QSize(64, 64), [](QPainter& p, QSizeF size) {
        const QRectF frame(4, 8, size.width() - 8, size.height() - 16);
        p.setPen(QPen(QColor(150, 150, 150), 2));
        p.setBrush(QColor(70, 70, 70));
        p.drawRect(frame);
        p.setPen(QPen(QColor(220, 60, 40), 3, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(frame.topLeft() + QPointF(12, 10), frame.bottomRight() - QPointF(12, 10));
        p.drawLine(frame.topRight() + QPointF(-12, 10), frame.bottomLeft() + QPointF(12, -10));
    });
    return g_ok ? 0 : 1;
}
