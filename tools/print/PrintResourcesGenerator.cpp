// Writes the print plug-in's generated resources into a folder:
//   lumeno-print-resources <folder>
// "PowTable.plist": the six 256-byte tone tables of the monochrome preview (warm and cold, red,
// green and blue), each output level the tone's curve at that luminance; the expander
// disclosure triangles in five states; the print-direction arrows; the placeholder picture;
// the page, spin-box and image-slot buttons of the previews and the two layout pictures.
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

// Draws small pictures with QPainter and computes tone tables, then writes them all into one
// folder. main goes through the resources in turn and hands save a name, a size and a paint
// function; save prepares the canvas, calls the function and writes the PNG. A failed write does
// not stop the run: it prints a message and clears this flag, which main turns into the exit
// status. Pictures with states rely on one shared order of five, used alike by the suffixes and
// the colour arrays.
bool g_ok = true;

// A power curve over the range 0 to 1 that keeps both ends: 0 stays 0 and 255 stays 255. An
// exponent above 1 darkens the middle and one below 1 lightens it: level 128 becomes 125 with
// 1.0285 and 132 with 0.9460738. The cold set thus lowers red and green and raises blue, and the
// warm set does the reverse.
QByteArray tone(float exponent)
{
    QByteArray table(256, '\0');
    // The result is truncated, not rounded. Going through int keeps the byte right for levels
    // above 127, where a signed char would be negative.
    for (int i = 0; i < 256; ++i)
        table[i] = char(int(std::pow(float(i) / 255.0f, exponent) * 255.0f));
    return table;
}

// Paints one picture on a transparent canvas and writes it as a PNG; the name comes without its
// extension. The paint function is called before save returns, so callers may capture locals by
// reference.
void save(const QString& folder, const QString& name, QSize size, const std::function<void(QPainter&, QSizeF)>& paint)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // A new image holds undefined pixels, so it has to be cleared before anything is drawn around
    // the edges.
    image.fill(Qt::transparent);
    {
        // The inner block ends the painter before the image is saved.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        paint(painter, QSizeF(size));
    }
    if (!image.save(folder + QLatin1Char('/') + name + QStringLiteral(".png"), "PNG")) {
        std::fprintf(stderr, "lumeno-print-resources: cannot write %s\n", qPrintable(name));
        g_ok = false;
    }
}

// Corners are fractions of the size, so the shape scales: open at 14 x 14 it runs from (2.8, 4.2)
// to (11.2, 4.2) and down to (7, 10.5). Closed, it points right.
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
    // In a 36 x 36 picture the landscape sheet is 32 x 20 and the portrait one 20 x 32, both
    // centred.
    const QRectF sheet = landscape ? QRectF(2, 8, size.width() - 4, size.height() - 16)
                                   : QRectF(8, 2, size.width() - 16, size.height() - 4);
    p.setPen(QPen(QColor(200, 200, 200), 1));
    p.setBrush(QColor(60, 60, 60));
    p.drawRect(sheet);
    QPainterPath arrow;
    const QPointF c = sheet.center();
    // The arrow points up in both layouts; only its length follows the sheet. In the portrait
    // picture the tip is at y = 6, the head ends at 14 and the shaft at 30; in the landscape one
    // these are 12, 20 and 24.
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


// A button face in a state: a rounded dark key with a light glyph.
void buttonFace(QPainter& p, QSizeF size, int state, const std::function<void(QPainter&, QRectF)>& glyph)
{
    // Both arrays are indexed by state, in the order of the suffixes in main, so state must be 0
    // to 4 and a new state needs an entry in each.
    const QColor faces[] = {QColor(70, 70, 70), QColor(95, 95, 95), QColor(40, 40, 40), QColor(80, 80, 40), QColor(55, 55, 55)};
    const QColor marks[] = {QColor(225, 225, 225), QColor(255, 255, 255), QColor(190, 190, 190), QColor(255, 225, 0),
                            QColor(120, 120, 120)};
    // The half-pixel inset puts the one-pixel outline on whole pixels, which keeps it sharp under
    // antialiasing.
    const QRectF r(0.5, 0.5, size.width() - 1, size.height() - 1);
    p.setPen(QPen(QColor(20, 20, 20), 1));
    p.setBrush(faces[state]);
    p.drawRoundedRect(r, 4, 4);
    // Pen and brush are both set to the mark colour before the glyph runs, so a glyph can stroke
    // and fill without knowing the state.
    p.setPen(QPen(marks[state], 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(marks[state]);
    // For a 22 x 22 button the glyph gets an 11 x 11 area starting at 5.5.
    glyph(p, r.adjusted(5, 5, -5, -5));
}

// Fills and outlines a triangle with the painter's current pen and brush, so callers must have set
// both.
void arrowHead(QPainter& p, QRectF r, bool right)
{
    QPainterPath path;
    if (right) {
        path.moveTo(r.left(), r.top());
        path.lineTo(r.right(), r.center().y());
        path.lineTo(r.left(), r.bottom());
    } else {
        path.moveTo(r.right(), r.top());
        path.lineTo(r.left(), r.center().y());
        path.lineTo(r.right(), r.bottom());
    }
    path.closeSubpath();
    p.drawPath(path);
}

// A sheet with a photograph on it, with or without a white border.
void layoutPicture(QPainter& p, QSizeF size, bool border)
{
    const QRectF sheet(0, 0, size.width(), size.height());
    p.fillRect(sheet, Qt::white);
    // With a border the photograph keeps 6 pixels clear on each side, so a 59 x 49 picture holds
    // one of 47 x 37.
    const QRectF photo = border ? sheet.adjusted(6, 6, -6, -6) : sheet;
    QLinearGradient sky(photo.topLeft(), photo.bottomLeft());
    sky.setColorAt(0, QColor(90, 150, 220));
    sky.setColorAt(1, QColor(200, 225, 250));
    p.fillRect(photo, sky);
    QPainterPath hill;
    hill.moveTo(photo.left(), photo.bottom());
    // The control point lies 40% down the photograph, but a quadratic curve goes only halfway to
    // it, so the hilltop is 70% down.
    hill.quadTo(photo.center().x(), photo.top() + photo.height() * 0.4, photo.right(), photo.bottom());
    hill.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(70, 140, 60));
    p.drawPath(hill);
    p.setBrush(QColor(255, 210, 60));
    p.drawEllipse(QPointF(photo.right() - photo.width() * 0.25, photo.top() + photo.height() * 0.28), 4, 4);
}
} // namespace

int main(int argc, char** argv)
{
    // Set before the application object reads it, so the tool also runs without a display.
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
    // A failed write is noted and the pictures are still made, so one run reports every problem.
    if (!platform::PropertyList::writeFile(folder + QStringLiteral("/PowTable.plist"), tables)) {
        std::fprintf(stderr, "lumeno-print-resources: cannot write PowTable.plist\n");
        g_ok = false;
    }

    // Position s here must match position s in the colours below and in the arrays of buttonFace.
    // The suffixes are part of the file names, so changing one renames the pictures.
    const char* const suffixes[] = {"_N", "_R", "_C", "_H", "_D"};
    const QColor colours[] = {QColor(200, 200, 200), QColor(255, 255, 255), QColor(160, 160, 160),
                              QColor(255, 225, 0), QColor(90, 90, 90)};
    // Two shapes in five states give ten files, such as
    // "PrintOrder_SettingItemsExpander_Expanded_N.png".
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
        // The frame spans x 4 to 60 and y 8 to 56. The two red strokes cross inside it, from (16,
        // 18) to (48, 46) and from (48, 18) to (16, 46).
        const QRectF frame(4, 8, size.width() - 8, size.height() - 16);
        p.setPen(QPen(QColor(150, 150, 150), 2));
        p.setBrush(QColor(70, 70, 70));
        p.drawRect(frame);
        p.setPen(QPen(QColor(220, 60, 40), 3, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(frame.topLeft() + QPointF(12, 10), frame.bottomRight() - QPointF(12, 10));
        p.drawLine(frame.topRight() + QPointF(-12, 10), frame.bottomLeft() + QPointF(12, -10));
    });
    using Glyph = std::function<void(QPainter&, QRectF)>;
    // Each entry pairs a base file name with the mark to draw; face, colours and suffix are added
    // in the loop below, so a new button needs only a new entry.
    const std::pair<const char*, Glyph> buttons[] = {
        {"Preview_Button_MoveHead", [](QPainter& p, QRectF r) {
             // A bar at the left edge with the arrow head moved 3 pixels away from it; MoveTail
             // mirrors this on the right.
             p.drawLine(QPointF(r.left(), r.top()), QPointF(r.left(), r.bottom()));
             arrowHead(p, r.adjusted(3, 0, 0, 0), false);
         }},
        {"Preview_Button_MoveBack", [](QPainter& p, QRectF r) { arrowHead(p, r.adjusted(2, 0, -2, 0), false); }},
        {"Preview_Button_MoveForward", [](QPainter& p, QRectF r) { arrowHead(p, r.adjusted(2, 0, -2, 0), true); }},
        {"Preview_Button_MoveTail", [](QPainter& p, QRectF r) {
             p.drawLine(QPointF(r.right(), r.top()), QPointF(r.right(), r.bottom()));
             arrowHead(p, r.adjusted(0, 0, -3, 0), true);
         }},
        {"PlusMinusSpinBox_MinusButton", [](QPainter& p, QRectF r) {
             p.drawLine(QPointF(r.left(), r.center().y()), QPointF(r.right(), r.center().y()));
         }},
        {"PlusMinusSpinBox_PlusButton", [](QPainter& p, QRectF r) {
             p.drawLine(QPointF(r.left(), r.center().y()), QPointF(r.right(), r.center().y()));
             p.drawLine(QPointF(r.center().x(), r.top()), QPointF(r.center().x(), r.bottom()));
         }},
        {"PrintOrder_ImageSlot_RotateButton", [](QPainter& p, QRectF r) {
             p.setBrush(Qt::NoBrush);
             // Qt counts arcs in sixteenths of a degree, counter-clockwise from three o'clock. The
             // arc starts at the top and runs 270 degrees round to the right, leaving the upper
             // right quarter open.
             p.drawArc(r, 90 * 16, 270 * 16);
             // The brush was switched off above, and arrowHead needs one to fill its triangle, so
             // the mark colour is taken back from the pen.
             p.setBrush(p.pen().color());
             // A small head, 5 x 6 pixels, at the top end of the arc, pointing right into the gap.
             arrowHead(p, QRectF(r.center().x() - 1, r.top() - 3, 5, 6), true);
         }},
        {"PrintOrder_ImageSlot_ScaleSlider_Min", [](QPainter& p, QRectF r) {
             p.setBrush(Qt::NoBrush);
             // An outlined square of 7 x 7 in the 11 x 11 area; the Max glyph uses 13 x 13, so the
             // two differ only in size.
             p.drawRect(r.adjusted(2, 2, -2, -2));
         }},
        {"PrintOrder_ImageSlot_ScaleSlider_Max", [](QPainter& p, QRectF r) {
             p.setBrush(Qt::NoBrush);
             p.drawRect(r.adjusted(-1, -1, 1, 1));
         }},
    };
    // Nine buttons in five states give 45 files.
    for (const auto& [name, glyph] : buttons)
        for (int state = 0; state < 5; ++state)
            save(folder, QLatin1String(name) + QLatin1String(suffixes[state]), QSize(22, 22),
                 [&](QPainter& p, QSizeF size) { buttonFace(p, size, state, glyph); });
    // The layout pictures look the same in all five states; only the suffix differs, so each
    // state's name has a file.
    for (int state = 0; state < 5; ++state) {
        save(folder, QStringLiteral("PrintOrder_PhotoPrintLayout_Frame") + QLatin1String(suffixes[state]), QSize(59, 49),
             [](QPainter& p, QSizeF size) { layoutPicture(p, size, true); });
        save(folder, QStringLiteral("PrintOrder_PhotoPrintLayout_Frameless") + QLatin1String(suffixes[state]),
             QSize(59, 49), [](QPainter& p, QSizeF size) { layoutPicture(p, size, false); });
    }
    // The status is 1 if any write failed, even though the other files were still written.
    return g_ok ? 0 : 1;
}
