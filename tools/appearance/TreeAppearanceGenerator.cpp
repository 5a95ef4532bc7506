// Draws the navigation tree's images into the application's resource folder:
//   lumeno-tree-appearance <folder>
// The disclosure triangles in five states (folded: pointing right, expanded: pointing down;
// light grey, white under the pointer), and the computer, volume and folder icons used when
// the desktop's icon theme has none.
#include "controls/appearance/GXColorMaker.h"
#include "controls/appearance/GXFontColors.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <cstdio>
#include <functional>

namespace {

// Starts true and is only ever cleared, by draw when an image cannot be saved, so one failure does
// not stop the remaining images but still reaches main's exit status.
bool g_ok = true;

// The folder must exist already, which main sees to. paint is called before draw returns, so a
// caller may pass a lambda that captures its local variables by reference.
void draw(const QString& folder, const QString& name, int size, const std::function<void(QPainter&)>& paint)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so it is cleared before anything is drawn.
    image.fill(Qt::transparent);
    {
        // The inner block destroys the painter, which ends the painting, before the image is
        // saved.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        paint(painter);
    }
    const QString file = folder + QLatin1Char('/') + name + QLatin1String(".png");
    if (!image.save(file, "PNG")) {
        std::fprintf(stderr, "lumeno-tree-appearance: cannot write %s\n", qPrintable(file));
        g_ok = false;
    }
}

// A small filled triangle in the middle of a 16-point square.
void triangle(QPainter& p, bool expanded, const QColor& colour)
{
    QPainterPath path;
    if (expanded) {
        path.moveTo(4, 6);
        path.lineTo(12, 6);
        path.lineTo(8, 11);
    } else {
        path.moveTo(6, 4);
        path.lineTo(11, 8);
        path.lineTo(6, 12);
    }
    path.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPath(path);
}

void computer(QPainter& p)
{
    p.setPen(QPen(GXColorMaker::grey(200), 1));
    p.setBrush(GXColorMaker::rgb(70, 110, 160));
    // Half coordinates put a pen one wide on whole pixels: the left edge at 1.5 covers 1 to 2 and
    // the right edge at 14.5 covers 14 to 15, so antialiasing does not blur the straight sides.
    p.drawRoundedRect(QRectF(1.5, 2.5, 13, 9), 1, 1);
    p.setBrush(GXColorMaker::grey(170));
    p.drawRect(QRectF(6.5, 11.5, 3, 1.5));
    p.drawRoundedRect(QRectF(3.5, 13, 9, 1.5), 0.5, 0.5);
}

void volume(QPainter& p)
{
    p.setPen(QPen(GXColorMaker::grey(90), 1));
    p.setBrush(GXColorMaker::grey(185));
    p.drawRoundedRect(QRectF(1.5, 5.5, 13, 6), 1.5, 1.5);
    // Without this the light would get the body's grey outline, as wide as its own radius.
    p.setPen(Qt::NoPen);
    p.setBrush(GXColorMaker::rgb(90, 200, 90));
    p.drawEllipse(QPointF(12, 8.5), 1, 1);
}

void folderIcon(QPainter& p)
{
    p.setPen(QPen(GXColorMaker::rgb(120, 150, 190), 1));
    p.setBrush(GXColorMaker::rgb(150, 185, 225));
    QPainterPath tab;
    tab.moveTo(1.5, 4.5);
    tab.lineTo(6, 4.5);
    tab.lineTo(7.5, 6);
    tab.lineTo(14.5, 6);
    tab.lineTo(14.5, 13.5);
    tab.lineTo(1.5, 13.5);
    tab.closeSubpath();
    p.drawPath(tab);
    p.setBrush(GXColorMaker::rgb(175, 205, 240));
    // Painted last, over the lower part of the outline: it shares the sides and the bottom at
    // 13.5, so just its top edge at 7.5 adds a line.
    p.drawRect(QRectF(1.5, 7.5, 13, 6));
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: lumeno-tree-appearance <resource folder>\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "lumeno-tree-appearance: cannot make %s\n", argv[1]);
        return 1;
    }
    // Normal, pointer over, pressed, toggled on, disabled.
    const char* const suffixes[] = { "_N", "_R", "_C", "_H", "_D" };
    // Matched to the suffixes by index, so both arrays and the loop's bound of five have to change
    // together. _C and _H share a colour and so come out alike.
    const QColor colours[] = { GXFontColors::normalColor(), GXFontColors::mouseOverColor(), GXFontColors::selectColor(),
                               GXFontColors::selectColor(), GXColorMaker::grey(90) };
    for (int state = 0; state < 5; ++state) {
        for (const bool expanded : { false, true }) {
            const QString base = expanded ? QStringLiteral("GlobalMenu_Icon_Expander_Expanded")
                                          : QStringLiteral("GlobalMenu_Icon_Expander_Folded");
            draw(folder, base + QLatin1String(suffixes[state]), 16,
                 [&](QPainter& p) { triangle(p, expanded, colours[state]); });
        }
    }
    draw(folder, QStringLiteral("GlobalMenu_Icon_Computer"), 16, computer);
    draw(folder, QStringLiteral("GlobalMenu_Icon_Volume"), 16, volume);
    draw(folder, QStringLiteral("GlobalMenu_Icon_Folder"), 16, folderIcon);
    return g_ok ? 0 : 1;
}
