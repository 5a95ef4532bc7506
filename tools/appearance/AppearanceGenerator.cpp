// Draws the control library's bitmaps into a resource folder, or, with --application, the
// images of the application's own windows:
//   lumeno-appearance <folder>
//   lumeno-appearance --application <folder>
// Every five-state set gets B_N, B_R, B_C, B_H and B_D (normal, pointer over, pressed,
// toggled on, disabled) in the HUD palette of the colour tables: light grey on near black,
// white under the pointer, dark grey when disabled.
#include "controls/appearance/GXBasicColors.h"
#include "controls/appearance/GXBasicWindowColors.h"
#include "controls/appearance/GXColorMaker.h"
#include "controls/appearance/GXFontColors.h"
#include "controls/appearance/GXSelectFrameColors.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QString>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

// The values index kSuffix and bound the loop in fiveStates, so the order here and the order of
// the suffixes must change together. Hold is 3, for example, and kSuffix[3] is "_H".
enum State { Normal, Select, Click, Hold, Grayout };
const char* const kSuffix[] = {"_N", "_R", "_C", "_H", "_D"};

// The colours of one state of a control.
struct Look {
    // The drawings use outline for edges, fill for the body and glyph for the mark on top, so a
    // state is changed in lookOf and not in each drawing.
    QColor outline;
    QColor fill;
    QColor glyph;
};

Look lookOf(State state)
{
    using GXColorMaker::grey;
    // Each enumerator returns from its own case. The return after the switch is reached only by a
    // value outside the enumeration and yields three invalid colours.
    switch (state) {
    case Normal:
        return {GXBasicColors::normalColor(), grey(40), GXFontColors::normalColor()};
    case Select:
        return {GXBasicColors::mouseOverColor(), grey(52), GXFontColors::mouseOverColor()};
    case Click:
        return {GXBasicColors::clickColor(), grey(80), GXFontColors::clickColor()};
    case Hold:
        // The toggled-on state takes its fill from the selection frame's colours, where the other
        // states use a fixed grey.
        return {GXBasicColors::selectColor(), GXSelectFrameColors::innerColor(), GXFontColors::selectColor()};
    case Grayout:
        return {GXBasicColors::grayoutColor(), grey(30), GXFontColors::grayoutColor()};
    }
    return {};
}

using Painter = std::function<void(QPainter&, QSizeF, State)>;

// Cleared by save when a write fails and never set again. The run goes on to the remaining images,
// and the exit code reports the failure at the end.
bool g_ok = true;

// The folder must exist already, since save does not create it. The name is used as given, so a
// caller that wants a state suffix has to include it.
void save(const QString& folder, const QString& name, const QString& extension, QSize size, State state,
          const Painter& paint)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // The image starts with undefined pixels, and the drawings cover only part of it, so it has to
    // be cleared first.
    image.fill(Qt::transparent);
    {
        // The inner block destroys the painter before the image is written, so that painting has
        // ended by the time save reads the pixels.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        paint(painter, QSizeF(size), state);
    }
    const QString file = folder + QLatin1Char('/') + name + QLatin1Char('.') + extension;
    // The format is named outright, so the extension affects the file name only: "png" and "PNG"
    // give the same encoding.
    if (!image.save(file, "PNG")) {
        std::fprintf(stderr, "lumeno-appearance: cannot write %s\n", qPrintable(file));
        g_ok = false;
    }
}

// Joins base, suffix and extension: "CheckBox_Checked" with Hold and "PNG" becomes
// CheckBox_Checked_H.PNG.
void fiveStates(const QString& folder, const QString& base, const QString& extension, QSize size, const Painter& paint)
{
    // The counter is an int because a plain enum has no ++ operator. Each value is cast back to
    // State for the drawing.
    for (int s = Normal; s <= Grayout; ++s)
        save(folder, base + QLatin1String(kSuffix[s]), extension, size, State(s), paint);
}

// --- Drawings ------------------------------------------------------------------------------

void checkBox(QPainter& p, QSizeF size, State state, bool checked)
{
    const Look look = lookOf(state);
    // A pen one pixel wide is centred on its line, so the half-pixel offset makes the straight
    // edges fill whole pixels and stay sharp. At 14 by 14 the box runs from 1.5 to 12.5.
    const QRectF box(1.5, 1.5, size.width() - 3, size.height() - 3);
    p.setPen(QPen(look.outline, 1));
    p.setBrush(look.fill);
    p.drawRoundedRect(box, 2, 2);
    if (checked) {
        QPainterPath mark;
        // For a 14-pixel box the tick goes from (4, 7.5) down to about (6.1, 10) and up to (10.5,
        // 4).
        mark.moveTo(box.left() + 2.5, box.center().y() + 0.5);
        mark.lineTo(box.left() + box.width() * 0.42, box.bottom() - 2.5);
        mark.lineTo(box.right() - 2.0, box.top() + 2.5);
        // Without this the fill brush would still be set, and Qt would fill the open path as if
        // its ends were joined.
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(look.glyph, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(mark);
    }
}

void radioButton(QPainter& p, QSizeF size, State state, bool checked)
{
    const Look look = lookOf(state);
    const QRectF ring(1.5, 1.5, size.width() - 3, size.height() - 3);
    p.setPen(QPen(look.outline, 1));
    p.setBrush(look.fill);
    p.drawEllipse(ring);
    if (checked) {
        p.setPen(Qt::NoPen);
        p.setBrush(look.glyph);
        // This overload takes a centre and two radii. In a 14-pixel image the ring is 11 wide, so
        // the dot has a radius of about 2.4.
        p.drawEllipse(ring.center(), ring.width() * 0.22, ring.height() * 0.22);
    }
}

// A push-button plate with a small printer glyph; `accent` marks the print-order kind.
void printButton(QPainter& p, QSizeF size, State state, bool accent)
{
    const Look look = lookOf(state);
    const QRectF plate(0.5, 0.5, size.width() - 1, size.height() - 1);
    QLinearGradient shade(plate.topLeft(), plate.bottomLeft());
    // A factor of 100 leaves the colour as it is, so a pressed plate is flat. In the other states
    // the top is 35 percent brighter than the bottom: grey 40 becomes about 54.
    shade.setColorAt(0, look.fill.lighter(state == Click ? 100 : 135));
    shade.setColorAt(1, look.fill);
    p.setPen(QPen(look.outline, 1));
    p.setBrush(shade);
    p.drawRoundedRect(plate, 3, 3);
    // Printer: paper above, body, tray.
    const qreal h = size.height();
    // Apart from the left margin of 8, the printer is measured from the height alone, so a wider
    // button does not stretch it. At height 28 the body is about 20 by 9.5.
    const QRectF body(8, h * 0.36, h * 0.72, h * 0.34);
    p.setPen(QPen(look.glyph, 1.2));
    p.setBrush(Qt::NoBrush);
    // At height 28 the paper ends near y 10.6 and the body starts near 10.1. The body is drawn
    // afterwards and covers the overlap, so no gap shows.
    p.drawRect(QRectF(body.left() + body.width() * 0.2, h * 0.18, body.width() * 0.6, h * 0.2));
    p.setBrush(look.glyph);
    p.drawRoundedRect(body, 1.5, 1.5);
    // The tray is painted in the plate's fill colour and starts one pixel above the body's lower
    // edge, so it looks cut out of the body.
    p.setBrush(look.fill);
    p.drawRect(QRectF(body.left() + body.width() * 0.2, body.bottom() - 1, body.width() * 0.6, h * 0.16));
    if (accent) {
        // The dot turns grey with the rest of a disabled button instead of keeping its accent
        // colour.
        const QColor yellow = state == Grayout ? GXBasicColors::grayoutColor() : GXBasicColors::selectThumbnailColor();
        p.setPen(Qt::NoPen);
        p.setBrush(yellow);
        p.drawEllipse(QPointF(size.width() - 9, h / 2), 2.5, 2.5);
    }
}

void sliderThumb(QPainter& p, QSizeF size, State state)
{
    const Look look = lookOf(state);
    const qreal w = size.width();
    const qreal h = size.height();
    // A shield pointing down onto the bar.
    QPainterPath shield;
    // In a 12 by 16 image the sides run down to about y 9.9 and meet in a tip at (6, 15).
    shield.moveTo(1.5, 1.5);
    shield.lineTo(w - 1.5, 1.5);
    shield.lineTo(w - 1.5, h * 0.62);
    shield.lineTo(w / 2, h - 1.0);
    shield.lineTo(1.5, h * 0.62);
    shield.closeSubpath();
    QLinearGradient shade(0, 0, 0, h);
    // Only three faces exist: pointer over, pressed and toggled on all share grey 255.
    const QColor face = state == Grayout ? GXColorMaker::grey(80) : state == Normal ? GXColorMaker::grey(200)
                                                                                    : GXColorMaker::grey(255);
    shade.setColorAt(0, face);
    // Since the pressed face equals the pointer-over face, only the lower end tells them apart:
    // 255 darkened by 150 gives about 170, by 125 about 204.
    shade.setColorAt(1, face.darker(state == Click ? 150 : 125));
    p.setPen(QPen(GXBasicWindowColors::baseColor(), 1));
    p.setBrush(shade);
    p.drawPath(shield);
    (void)look;
}

// A chevron pointing in `direction` (0 left, 1 up, 2 right, 3 down) on a faint round plate.
void arrowButton(QPainter& p, QSizeF size, State state, int direction)
{
    const Look look = lookOf(state);
    const QPointF c(size.width() / 2, size.height() / 2);
    // Measured from the shorter side, so the upright 20 by 32 and the flat 32 by 20 buttons get
    // the same plate, with a radius of 8.4.
    const qreal r = std::min(size.width(), size.height()) * 0.42;
    QColor plate = look.fill;
    // Normal and disabled plates are fainter, so the button stands out more under the pointer,
    // when pressed and when toggled on.
    plate.setAlphaF(state == Normal || state == Grayout ? 0.55f : 0.85f);
    p.setPen(Qt::NoPen);
    p.setBrush(plate);
    p.drawEllipse(c, r, r);
    const qreal a = r * 0.45;
    QPainterPath chevron;
    // Each case moves from one arm to the tip and on to the other arm. Because y grows downwards,
    // the upward tip has the negative y. Any direction other than 0, 1 or 2 draws the downward
    // chevron.
    switch (direction) {
    case 0:
        chevron.moveTo(c + QPointF(a * 0.5, -a));
        chevron.lineTo(c + QPointF(-a * 0.5, 0));
        chevron.lineTo(c + QPointF(a * 0.5, a));
        break;
    case 1:
        chevron.moveTo(c + QPointF(-a, a * 0.5));
        chevron.lineTo(c + QPointF(0, -a * 0.5));
        chevron.lineTo(c + QPointF(a, a * 0.5));
        break;
    case 2:
        chevron.moveTo(c + QPointF(-a * 0.5, -a));
        chevron.lineTo(c + QPointF(a * 0.5, 0));
        chevron.lineTo(c + QPointF(-a * 0.5, a));
        break;
    default:
        chevron.moveTo(c + QPointF(-a, -a * 0.5));
        chevron.lineTo(c + QPointF(0, a * 0.5));
        chevron.lineTo(c + QPointF(a, -a * 0.5));
        break;
    }
    // The plate's brush must go before the stroke, or the inside of the open chevron would be
    // filled too.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(look.glyph, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(chevron);
}

// Three short ridges across the divider.
void splitGrip(QPainter& p, QSizeF size, bool over, bool vertical)
{
    // The ridges do not use lookOf, since the knob is drawn in just two looks.
    const QColor ridge = over ? GXColorMaker::grey(255) : GXColorMaker::grey(60);
    p.setPen(Qt::NoPen);
    p.setBrush(ridge);
    // The ridges lie 5 pixels apart around the middle and are 2 thick. In a knob 24 long they
    // start at 6, 11 and 16. A vertical knob stacks them from top to bottom.
    for (int i = -1; i <= 1; ++i) {
        if (vertical)
            p.drawRoundedRect(QRectF(1, size.height() / 2 + i * 5 - 1, size.width() - 2, 2), 1, 1);
        else
            p.drawRoundedRect(QRectF(size.width() / 2 + i * 5 - 1, 1, 2, size.height() - 2), 1, 1);
    }
}

// Badges and icons of the thumbnail grid.
void pdfBadge(QPainter& p, QSizeF size)
{
    const QRectF page(3.5, 1.5, size.width() - 7, size.height() - 3);
    QPainterPath sheet;
    // The fold is 30 percent of the page width. The outline leaves the top edge that far before
    // the corner and rejoins the right side as far below it, which cuts the corner off.
    const qreal fold = page.width() * 0.3;
    sheet.moveTo(page.topLeft());
    sheet.lineTo(page.right() - fold, page.top());
    sheet.lineTo(page.right(), page.top() + fold);
    sheet.lineTo(page.bottomRight());
    sheet.lineTo(page.bottomLeft());
    sheet.closeSubpath();
    p.setPen(QPen(GXColorMaker::grey(24), 1));
    p.setBrush(GXColorMaker::grey(235));
    p.drawPath(sheet);
    p.setPen(Qt::NoPen);
    p.setBrush(GXColorMaker::rgb(200, 40, 40));
    // The band starts 2 pixels left of the page and stops 1 short of its right edge. At 20 by 24
    // it runs from x 1.5 to 15.5 while the page spans 3.5 to 16.5.
    p.drawRect(QRectF(page.left() - 2, page.top() + page.height() * 0.55, page.width() + 1, page.height() * 0.28));
}

void movieBadge(QPainter& p, QSizeF size)
{
    const QRectF strip(1.5, 3.5, size.width() - 3, size.height() - 7);
    p.setPen(QPen(GXColorMaker::grey(24), 1));
    p.setBrush(GXColorMaker::grey(40));
    p.drawRoundedRect(strip, 2, 2);
    p.setPen(Qt::NoPen);
    p.setBrush(GXColorMaker::grey(220));
    // The holes are 2 wide with 2 between them. On a badge 24 wide the strip ends at 22.5, so x
    // takes 3.5, 7.5, 11.5, 15.5 and 19.5: five pairs, the last ending inside the strip.
    for (qreal x = strip.left() + 2; x < strip.right() - 2; x += 4) {
        p.drawRect(QRectF(x, strip.top() + 1, 2, 2));
        p.drawRect(QRectF(x, strip.bottom() - 3, 2, 2));
    }
    QPainterPath play;
    const QPointF c = strip.center();
    // The triangle keeps the brush of the holes. Its tip lies 4 right of the centre and its back
    // edge 3 left, and it is drawn last, over the strip.
    play.moveTo(c + QPointF(-3, -4));
    play.lineTo(c + QPointF(4, 0));
    play.lineTo(c + QPointF(-3, 4));
    play.closeSubpath();
    p.drawPath(play);
}

void decodeFailedIcon(QPainter& p, QSizeF size)
{
    // At 64 by 64 the frame is 55 by 47. The space left above and below gives the crack room to
    // stick out.
    const QRectF frame(4.5, 8.5, size.width() - 9, size.height() - 17);
    p.setPen(QPen(GXColorMaker::grey(120), 2));
    p.setBrush(GXColorMaker::grey(44));
    p.drawRoundedRect(frame, 3, 3);
    // A cracked picture: a hill and a sun, split by a jagged line.
    p.setPen(Qt::NoPen);
    p.setBrush(GXColorMaker::grey(90));
    QPainterPath hill;
    // The hill's foot stays 2 pixels above the frame's lower edge, so that it does not paint over
    // the outline.
    hill.moveTo(frame.left() + 2, frame.bottom() - 2);
    hill.lineTo(frame.left() + frame.width() * 0.38, frame.top() + frame.height() * 0.45);
    hill.lineTo(frame.left() + frame.width() * 0.62, frame.bottom() - 2);
    hill.closeSubpath();
    p.drawPath(hill);
    p.drawEllipse(QPointF(frame.right() - frame.width() * 0.25, frame.top() + frame.height() * 0.3), 4, 4);
    QPainterPath crack;
    // The crack starts 2 pixels above the frame and ends 2 below, so it visibly breaks the
    // outline. It is drawn last to lie over the hill and the sun.
    crack.moveTo(frame.center().x() + 2, frame.top() - 2);
    crack.lineTo(frame.center().x() - 4, frame.center().y() - 4);
    crack.lineTo(frame.center().x() + 4, frame.center().y() + 3);
    crack.lineTo(frame.center().x() - 2, frame.bottom() + 2);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(GXColorMaker::rgb(229, 0, 18), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(crack);
}

void dropSeparator(QPainter& p, QSizeF size, bool vertical)
{
    // Drawn in the colour of a selected thumbnail. With vertical set, the line runs from top to
    // bottom: in a 6 by 120 image it covers x 2 to 4.
    const QColor line = GXBasicColors::selectThumbnailColor();
    p.setPen(Qt::NoPen);
    p.setBrush(line);
    if (vertical)
        p.drawRoundedRect(QRectF(size.width() / 2 - 1, 0, 2, size.height()), 1, 1);
    else
        p.drawRoundedRect(QRectF(0, size.height() / 2 - 1, size.width(), 2), 1, 1);
}

// The information panel's switch: a lower-case "i" in a ring; held, the ring is filled.
void informationSwitch(QPainter& p, QSizeF size, State state)
{
    const Look look = lookOf(state);
    // Everything is scaled from the shorter side less a margin of 2 all round. For 28 by 22 the
    // side is 18 and the ring starts at (5, 2).
    const double side = std::min(size.width(), size.height()) - 4;
    const QRectF ring((size.width() - side) / 2, (size.height() - side) / 2, side, side);
    p.setPen(QPen(look.outline, 1.5));
    // A transparent brush lets whatever lies behind the image show through the ring in all states
    // but Hold.
    p.setBrush(state == Hold ? QColor(70, 120, 190) : QColor(Qt::transparent));
    p.drawEllipse(ring);
    p.setPen(Qt::NoPen);
    p.setBrush(look.glyph);
    const QPointF c = ring.center();
    // With a side of 18 the dot is centred near y 6.9 with a radius of about 1.4, and the stem
    // runs from about 9.6 to 16.4, which keeps the two apart.
    p.drawEllipse(QPointF(c.x(), ring.top() + side * 0.27), side * 0.08, side * 0.08);
    p.drawRoundedRect(QRectF(c.x() - side * 0.07, ring.top() + side * 0.42, side * 0.14, side * 0.38), 1, 1);
}

// The folder view's control bar: the picture glyph of the zoom buttons (small, large) and
// of the thumbnail and detail mode buttons (a grid of four, one large picture).
void pictureGlyph(QPainter& p, QSizeF size, State state, double fraction, int cells)
{
    // The fraction sets how much of the shorter side the glyph fills, and cells is the number of
    // squares per row and column. It must be at least 1 for anything to be drawn.
    const Look look = lookOf(state);
    const double side = std::min(size.width(), size.height()) * fraction;
    const QRectF box((size.width() - side) / 2, (size.height() - side) / 2, side, side);
    p.setPen(Qt::NoPen);
    p.setBrush(look.glyph);
    const double gap = cells > 1 ? 2 : 0;
    // The gaps are taken off before dividing, so the grid ends exactly at the box. For 28 by 22,
    // fraction 0.7 and two cells, the side is 15.4 and each cell 6.7.
    const double cell = (side - gap * (cells - 1)) / cells;
    for (int r = 0; r < cells; ++r) {
        for (int c = 0; c < cells; ++c)
            p.drawRoundedRect(QRectF(box.left() + c * (cell + gap), box.top() + r * (cell + gap), cell, cell), 1, 1);
    }
}

// The background of the navigation window's rows: a dark panel that lightens towards its top.
void selectMenuBack(QPainter& p, QSizeF size)
{
    // The gradient runs over the full height. Outside the rounded corners the image keeps its
    // transparency.
    QLinearGradient shade(0, 0, 0, size.height());
    shade.setColorAt(0, GXColorMaker::grey(46));
    shade.setColorAt(1, GXColorMaker::grey(30));
    p.setPen(QPen(GXColorMaker::grey(70), 1));
    p.setBrush(shade);
    p.drawRoundedRect(QRectF(0.5, 0.5, size.width() - 1, size.height() - 1), 6, 6);
}

// The splash window's mark: a stack of two photographs.
void splashLogo(QPainter& p, QSizeF size)
{
    // The width measures both directions, so the image has to be square for the mark to sit as
    // intended.
    const double w = size.width();
    // Lines and corners grow with the picture, so that the desktop's icon sizes keep its shape.
    const double unit = w / 96.0;
    // The pen never gets thinner than one pixel: at size 16 the scaled width would be 0.5. At 96
    // it is 3.
    p.setPen(QPen(GXColorMaker::grey(210), std::max(1.0, 3 * unit)));
    p.setBrush(GXColorMaker::grey(60));
    // The rotation is kept between save and restore, so that only the rear photograph is tilted.
    // The origin moves to the centre first because rotate turns about the origin, and the
    // rectangle is therefore given around zero.
    p.save();
    p.translate(w / 2, w / 2);
    p.rotate(-8);
    p.drawRoundedRect(QRectF(-w * 0.36, -w * 0.28, w * 0.72, w * 0.56), 4 * unit, 4 * unit);
    p.restore();
    const QRectF front(w * 0.18, w * 0.26, w * 0.64, w * 0.5);
    p.setBrush(QColor(70, 120, 180));
    p.drawRoundedRect(front, 4 * unit, 4 * unit);
    // The inset equals the scaled pen width, of which only half lies inside the frame, so the
    // hills stay clear of the line.
    const double inset = 3 * unit;
    QPainterPath hills;
    hills.moveTo(front.left() + inset, front.bottom() - inset);
    hills.lineTo(front.left() + front.width() * 0.4, front.top() + front.height() * 0.45);
    hills.lineTo(front.left() + front.width() * 0.62, front.top() + front.height() * 0.68);
    hills.lineTo(front.left() + front.width() * 0.78, front.top() + front.height() * 0.55);
    hills.lineTo(front.right() - inset, front.bottom() - inset);
    hills.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(110, 190, 120));
    p.drawPath(hills);
    p.setBrush(QColor(250, 210, 90));
    p.drawEllipse(QPointF(front.left() + front.width() * 0.75, front.top() + front.height() * 0.28), w * 0.05, w * 0.05);
}

// The application's icon at the sizes of the desktop's icon theme, as the theme lays them out:
// <folder>/hicolor/<n>x<n>/apps/<name>.png.
int desktopIcons(const QString& folder, const QString& name)
{
    for (const int n : {16, 22, 24, 32, 48, 64, 128, 256, 512}) {
        const QString sized = QStringLiteral("%1/hicolor/%2x%2/apps").arg(folder).arg(n);
        // mkpath makes missing parents and also succeeds when the folder exists. A folder that
        // cannot be made ends the run at once, while a failed write only clears g_ok and the next
        // size is still tried.
        if (!QDir().mkpath(sized)) {
            std::fprintf(stderr, "lumeno-appearance: cannot make %s\n", qPrintable(sized));
            return 1;
        }
        // The mark is drawn afresh at each size instead of being scaled, and the state passed here
        // has no effect on it.
        save(sized, name, QStringLiteral("png"), {n, n}, Normal, [](QPainter& p, QSizeF s, State) { splashLogo(p, s); });
    }
    return g_ok ? 0 : 1;
}

int applicationImages(const QString& folder)
{
    const QString png = QStringLiteral("png");
    // informationSwitch already has the signature of Painter and is passed as it is. pictureGlyph
    // takes two more arguments, which the lambdas below supply.
    fiveStates(folder, QStringLiteral("BottomView_InformationViewDisplaySwitch"), png, {28, 22}, informationSwitch);
    // The two ends of the slider share one glyph at different fractions: in 16 pixels the small
    // square is 7.2 wide and the large one 13.6.
    fiveStates(folder, QStringLiteral("BottomView_ScaleSlider_Min"), png, {16, 16},
               [](QPainter& p, QSizeF s, State st) { pictureGlyph(p, s, st, 0.45, 1); });
    fiveStates(folder, QStringLiteral("BottomView_ScaleSlider_Max"), png, {16, 16},
               [](QPainter& p, QSizeF s, State st) { pictureGlyph(p, s, st, 0.85, 1); });
    fiveStates(folder, QStringLiteral("BottomView_ControlView_FolderView_Detail_Thumbnail"), png, {28, 22},
               [](QPainter& p, QSizeF s, State st) { pictureGlyph(p, s, st, 0.7, 2); });
    fiveStates(folder, QStringLiteral("BottomView_ControlView_FolderView_Detail_Detail"), png, {28, 22},
               [](QPainter& p, QSizeF s, State st) { pictureGlyph(p, s, st, 0.7, 1); });
    // These images exist in one state, so they go straight to save and the "_N" is written out by
    // hand. The splash mark carries no suffix.
    save(folder, QStringLiteral("SelectMenu_Back_N"), png, {640, 400}, Normal,
         [](QPainter& p, QSizeF s, State) { selectMenuBack(p, s); });
    save(folder, QStringLiteral("Splash_Logo"), png, {96, 96}, Normal, [](QPainter& p, QSizeF s, State) { splashLogo(p, s); });
    return g_ok ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    // The count is tested before the text, so argv[1] is compared only when it is there.
    if (argc == 3 && qstrcmp(argv[1], "--application") == 0) {
        const QString folder = QString::fromLocal8Bit(argv[2]);
        if (!QDir().mkpath(folder)) {
            std::fprintf(stderr, "lumeno-appearance: cannot make %s\n", argv[2]);
            return 1;
        }
        return applicationImages(folder);
    }
    // No folder is made here, because desktopIcons creates one for each size itself.
    if (argc == 4 && qstrcmp(argv[1], "--desktop-icons") == 0)
        return desktopIcons(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    // Wrong usage returns 2, while a folder or image that cannot be written returns 1, so a
    // calling script can tell them apart.
    if (argc != 2) {
        std::fprintf(stderr, "usage: lumeno-appearance <resource folder>\n"
                             "       lumeno-appearance --application <resource folder>\n"
                             "       lumeno-appearance --desktop-icons <folder> <icon name>\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "lumeno-appearance: cannot make %s\n", argv[1]);
        return 1;
    }
    // The check boxes are asked for with the extension "PNG", every other image with "png".
    const QString PNG = QStringLiteral("PNG");
    const QString png = QStringLiteral("png");
    fiveStates(folder, QStringLiteral("CheckBox_Checked"), PNG, {14, 14},
               [](QPainter& p, QSizeF s, State st) { checkBox(p, s, st, true); });
    fiveStates(folder, QStringLiteral("CheckBox_Unchecked"), PNG, {14, 14},
               [](QPainter& p, QSizeF s, State st) { checkBox(p, s, st, false); });
    fiveStates(folder, QStringLiteral("RadioButton_Checked"), png, {14, 14},
               [](QPainter& p, QSizeF s, State st) { radioButton(p, s, st, true); });
    fiveStates(folder, QStringLiteral("RadioButton_Unchecked"), png, {14, 14},
               [](QPainter& p, QSizeF s, State st) { radioButton(p, s, st, false); });
    fiveStates(folder, QStringLiteral("ActionButton_Print"), png, {96, 28},
               [](QPainter& p, QSizeF s, State st) { printButton(p, s, st, false); });
    fiveStates(folder, QStringLiteral("PrintOrder_Print"), png, {96, 28},
               [](QPainter& p, QSizeF s, State st) { printButton(p, s, st, true); });
    fiveStates(folder, QStringLiteral("BottomView_ScaleSlider_Thumb"), png, {12, 16}, sliderThumb);
    const char* const arrows[] = {"ArrowListBox_LeftArrowButton", "ArrowListBox_UpArrowButton",
                                  "ArrowListBox_RightArrowButton", "ArrowListBox_DownArrowButton"};
    // The index d is also the direction given to arrowButton, so the names above must stay in the
    // order left, up, right, down. Even values are the sideways arrows and get the upright size.
    for (int d = 0; d < 4; ++d) {
        const QSize size = d % 2 == 0 ? QSize(20, 32) : QSize(32, 20);
        fiveStates(folder, QLatin1String(arrows[d]), png, size,
                   [d](QPainter& p, QSizeF s, State st) { arrowButton(p, s, st, d); });
    }
    // The look of a knob comes from the first flag of splitGrip, as the lambda ignores the state.
    // The flag and the suffix in the name therefore have to agree.
    save(folder, QStringLiteral("Splitbar_Knob_Vertical_N"), png, {5, 24}, Normal,
         [](QPainter& p, QSizeF s, State) { splitGrip(p, s, false, true); });
    save(folder, QStringLiteral("Splitbar_Knob_Vertical_R"), png, {5, 24}, Select,
         [](QPainter& p, QSizeF s, State) { splitGrip(p, s, true, true); });
    save(folder, QStringLiteral("Splitbar_Knob_Horizontal_N"), png, {24, 5}, Normal,
         [](QPainter& p, QSizeF s, State) { splitGrip(p, s, false, false); });
    save(folder, QStringLiteral("Splitbar_Knob_Horizontal_R"), png, {24, 5}, Select,
         [](QPainter& p, QSizeF s, State) { splitGrip(p, s, true, false); });
    save(folder, QStringLiteral("FolderView_Thumbnail_PDFIcon_N"), png, {20, 24}, Normal,
         [](QPainter& p, QSizeF s, State) { pdfBadge(p, s); });
    save(folder, QStringLiteral("FolderView_Thumbnail_Movie_N"), png, {24, 20}, Normal,
         [](QPainter& p, QSizeF s, State) { movieBadge(p, s); });
    save(folder, QStringLiteral("FolderView_Thumbnail_DecodeFailed_N"), png, {64, 64}, Normal,
         [](QPainter& p, QSizeF s, State) { decodeFailedIcon(p, s); });
    // The flag follows the image's long side: the 6 by 120 line is vertical, the 120 by 6 one
    // horizontal.
    save(folder, QStringLiteral("PDFEdit_ThumbnailMode_Separater_N"), png, {6, 120}, Normal,
         [](QPainter& p, QSizeF s, State) { dropSeparator(p, s, true); });
    save(folder, QStringLiteral("PDFEdit_PreviewMode_Separater_N"), png, {120, 6}, Normal,
         [](QPainter& p, QSizeF s, State) { dropSeparator(p, s, false); });
    // Reached even after failed writes, so one bad file does not keep the others from being drawn,
    // yet the exit code still becomes 1.
    return g_ok ? 0 : 1;
}
