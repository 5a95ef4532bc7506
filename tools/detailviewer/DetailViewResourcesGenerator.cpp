// Draws the detail viewer plug-in's images into its resource folder:
//   lumeno-detailview-resources <folder>
// Button sets come in the five states the control library reads ("_N" normal, "_R" pointer
// over, "_C" pressed, "_H" on, "_D" disabled): light glyphs on the dark HUD, white under the
// pointer, dim when disabled.
#include "controls/appearance/GXBasicColors.h"
#include "controls/appearance/GXColorMaker.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QString>

#include <cstdio>
#include <functional>

namespace {

// Paints button sets and single pictures with QPainter and saves each as a PNG file. main() pairs
// file names with glyph functions; buttonSet() and largeButton() run through the five states and
// pass a paint callback to write(), which makes the image, calls back and saves it. Glyph
// functions get a painter, a size and a colour but not the state, which glyphColor() has already
// turned into that colour. No text is drawn, so no application object is created. A failed save
// clears a shared flag and the run goes on; main() turns the flag into the exit code.
enum State { Normal, Select, Click, Hold, Grayout };
// Indexed by State, so the order must follow the enum: Hold is 3 and gives "_H". A new state needs
// an entry here and a case in glyphColor(), and the loops over the states end at Grayout.
const char* const kSuffix[] = {"_N", "_R", "_C", "_H", "_D"};

using Glyph = std::function<void(QPainter&, QSizeF, const QColor&)>;

// Cleared by write() when a save fails and not set again, so one failure among many files still
// shows in the exit code.
bool g_ok = true;

QColor glyphColor(State state)
{
    switch (state) {
    case Normal:
        return GXColorMaker::grey(200);
    case Select:
        return GXColorMaker::grey(255);
    case Click:
        return GXColorMaker::grey(150);
    case Hold:
        // The one state whose colour comes from the shared palette instead of being a fixed grey
        // here.
        return GXBasicColors::selectThumbnailColor();
    case Grayout:
        return GXColorMaker::grey(85);
    }
    // Reached only with a value outside the enum; the result is an invalid QColor. The switch has
    // no default, so a compiler can warn about a state without a case.
    return {};
}

// Makes one image file. The callback gets a painter with antialiasing on, over a fully transparent
// image of the given size, and is called once before this function returns.
void write(const QString& folder, const QString& name, QSize size, const std::function<void(QPainter&)>& paint)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        // The inner block ends the painter before the image is saved, so all drawing is finished
        // by then.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        paint(painter);
    }
    const QString file = folder + QLatin1Char('/') + name + QStringLiteral(".png");
    if (!image.save(file, "PNG")) {
        std::fprintf(stderr, "lumeno-detailview-resources: cannot write %s\n", qPrintable(file));
        // No early exit: the remaining images are still written, and each failure gets its own
        // message.
        g_ok = false;
    }
}

// A set on a faint rounded plate (`plate`) or bare.
void buttonSet(const QString& folder, const QString& base, QSize size, bool plate, const Glyph& glyph)
{
    for (int s = Normal; s <= Grayout; ++s) {
        const State state = State(s);
        // The callback captures by reference, which is valid because write() runs it at once and
        // does not keep it.
        write(folder, base + QLatin1String(kSuffix[s]), size, [&](QPainter& p) {
            if (plate) {
                // Pressed and on share the lighter plate and differ in glyph colour alone. The
                // pointer-over state keeps the normal fill and gets a brighter border.
                QColor fill = state == Click || state == Hold ? GXColorMaker::grey(70) : GXColorMaker::grey(52);
                fill.setAlpha(state == Grayout ? 110 : 220);
                p.setPen(QPen(GXColorMaker::grey(state == Select ? 130 : 90), 1));
                p.setBrush(fill);
                // Inset by half a pixel so that the one-pixel border falls on whole pixels: at a
                // width of 30 it runs from 0.5 to 29.5.
                p.drawRoundedRect(QRectF(0.5, 0.5, size.width() - 1, size.height() - 1), 4, 4);
            }
            // Drawn after the plate, whose pen and brush are still set; each glyph function
            // therefore sets both itself.
            glyph(p, QSizeF(size), glyphColor(state));
        });
    }
}

// The corners may come in either turning direction, since a single triangle fills the same way.
// Callers switch the pen off and fill it.
QPainterPath triangle(QPointF a, QPointF b, QPointF c)
{
    QPainterPath path;
    path.moveTo(a);
    path.lineTo(b);
    path.lineTo(c);
    path.closeSubpath();
    return path;
}

// The large previous and next buttons beside the picture: a tall translucent plate with a chevron.
void largeButton(const QString& folder, const QString& base, bool forward)
{
    const QSize size(40, 80);
    for (int s = Normal; s <= Grayout; ++s) {
        const State state = State(s);
        write(folder, base + QLatin1String(kSuffix[s]), size, [&](QPainter& p) {
            // write() still saves the file, fully transparent and 40 x 80, so the set has all five
            // files.
            if (state == Grayout)
                return; // a button at the end of the list disappears
            // Black at low opacity lets the picture show through; every drawn state other than
            // normal is twice as opaque.
            QColor plate(0, 0, 0, state == Normal ? 70 : 140);
            p.setPen(Qt::NoPen);
            p.setBrush(plate);
            p.drawRoundedRect(QRectF(0, 0, size.width(), size.height()), 8, 8);
            const double cx = size.width() / 2.0, cy = size.height() / 2.0, a = 9;
            QPainterPath chevron;
            // With cx = 20, cy = 40 and a = 9 the forward chevron runs from (15.5, 25.6) to its
            // tip at (24.5, 40) and back to (15.5, 54.4). The back button swaps the signs in x and
            // is its mirror image.
            chevron.moveTo(cx + (forward ? -a / 2 : a / 2), cy - a * 1.6);
            chevron.lineTo(cx + (forward ? a / 2 : -a / 2), cy);
            chevron.lineTo(cx + (forward ? -a / 2 : a / 2), cy + a * 1.6);
            p.setBrush(Qt::NoBrush);
            p.setPen(QPen(glyphColor(state), 3.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.drawPath(chevron);
        });
    }
}

void thumbnailsGlyph(QPainter& p, QSizeF s, const QColor& c)
{
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    const double w = 6, h = 5, gap = 2;
    // Centres the block of 3 x 2 cells with its gaps, 22 x 12 in all: on a 30 x 22 button it
    // starts at (4, 5).
    const double x0 = (s.width() - (3 * w + 2 * gap)) / 2, y0 = (s.height() - (2 * h + gap)) / 2;
    for (int row = 0; row < 2; ++row)
        for (int col = 0; col < 3; ++col)
            p.drawRect(QRectF(x0 + col * (w + gap), y0 + row * (h + gap), w, h));
}

void detailGlyph(QPainter& p, QSizeF s, const QColor& c)
{
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    // As high as the block of cells in thumbnailsGlyph(), so both mode buttons have glyphs on the
    // same lines.
    p.drawRect(QRectF((s.width() - 18) / 2, (s.height() - 12) / 2, 18, 12));
}

void fitGlyph(QPainter& p, QSizeF s, const QColor& c)
{
    // Square caps extend each line by half the pen width, which fills the outer corner where two
    // lines meet.
    p.setPen(QPen(c, 1.6, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.setBrush(Qt::NoBrush);
    const QRectF r((s.width() - 16) / 2, (s.height() - 12) / 2, 16, 12);
    const double k = 4;
    for (const QPointF& corner : {r.topLeft(), r.topRight(), r.bottomLeft(), r.bottomRight()}) {
        // Both offsets point towards the centre. In a 26 x 22 button the top left corner (5, 5)
        // gets lines to (9, 5) and (5, 9), the bottom right corner (21, 17) lines to (17, 17) and
        // (21, 13).
        const double dx = corner.x() < r.center().x() ? k : -k;
        const double dy = corner.y() < r.center().y() ? k : -k;
        p.drawLine(corner, corner + QPointF(dx, 0));
        p.drawLine(corner, corner + QPointF(0, dy));
    }
}

// A small (zoom out) or large (zoom in) picture with a mountain.
void pictureGlyph(QPainter& p, QSizeF s, const QColor& c, double side)
{
    // The frame is centred and its height is 0.8 of `side`: 9 gives 9 x 7.2, 15 gives 15 x 12. The
    // mountain is placed in fractions of the frame and grows with it.
    const QRectF r((s.width() - side) / 2, (s.height() - side * 0.8) / 2, side, side * 0.8);
    p.setPen(QPen(c, 1.2));
    p.setBrush(Qt::NoBrush);
    p.drawRect(r);
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawPath(triangle(QPointF(r.left() + 1, r.bottom()), QPointF(r.left() + r.width() * 0.45, r.top() + r.height() * 0.35),
                        QPointF(r.right() - 1, r.bottom())));
}

void closeGlyph(QPainter& p, QSizeF s, const QColor& c)
{
    const QRectF r(1, 1, s.width() - 2, s.height() - 2);
    p.setPen(Qt::NoPen);
    // The disc is painted here because this set is made without a plate. It looks the same in
    // every state; only the cross takes the state's colour.
    p.setBrush(QColor(20, 20, 20, 220));
    p.drawEllipse(r);
    p.setPen(QPen(c, 1.8, Qt::SolidLine, Qt::RoundCap));
    // For a 16-pixel button the disc is 14 wide and k is 3.92. Each arm then reaches about 5.5
    // from the centre, inside the disc's radius of 7 even with its round cap.
    const double k = r.width() * 0.28;
    p.drawLine(r.center() + QPointF(-k, -k), r.center() + QPointF(k, k));
    p.drawLine(r.center() + QPointF(-k, k), r.center() + QPointF(k, -k));
}

// Page bar glyphs: a bar and a triangle pointing to the first page, back, forward, the last.
void pageGlyph(QPainter& p, QSizeF s, const QColor& c, bool forward, bool toEnd)
{
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    const double cx = s.width() / 2, cy = s.height() / 2, a = 5;
    // On a 24 x 20 button the forward triangle runs from x = 9 to its tip at 17, the backward one
    // from 15 to 7.
    const double tip = forward ? cx + a : cx - a;
    const double back = forward ? cx - a * 0.6 : cx + a * 0.6;
    p.drawPath(triangle(QPointF(back, cy - a), QPointF(tip, cy), QPointF(back, cy + a)));
    // The bar touches the tip on its outer side: x = 17 to 19 forward, 5 to 7 backward.
    if (toEnd)
        p.drawRect(QRectF(forward ? tip : tip - 2, cy - a, 2, 2 * a));
}

// `kind` is the position in the name table of main(), so the cases and that table must keep the
// same order.
void transportGlyph(QPainter& p, QSizeF s, const QColor& c, int kind)
{
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    const double cx = s.width() / 2, cy = s.height() / 2, a = 7;
    switch (kind) {
    case 0: // one frame back: bar and triangle
        p.drawRect(QRectF(cx - a, cy - a, 2.5, 2 * a));
        // The tip stops half a pixel short of the bar: on a 32-pixel button the bar covers 9 to
        // 11.5 and the tip is at 12.
        p.drawPath(triangle(QPointF(cx + a, cy - a), QPointF(cx - a + 3, cy), QPointF(cx + a, cy + a)));
        break;
    case 1: // one frame forward
        p.drawRect(QRectF(cx + a - 2.5, cy - a, 2.5, 2 * a));
        p.drawPath(triangle(QPointF(cx - a, cy - a), QPointF(cx + a - 3, cy), QPointF(cx - a, cy + a)));
        break;
    case 2: // play
        p.drawPath(triangle(QPointF(cx - a * 0.7, cy - a), QPointF(cx + a, cy), QPointF(cx - a * 0.7, cy + a)));
        break;
    case 3: // pause
        // The bars mirror each other about the centre: with cx = 16 they cover 10.75 to 14.6 and
        // 17.4 to 21.25.
        p.drawRect(QRectF(cx - a * 0.75, cy - a, a * 0.55, 2 * a));
        p.drawRect(QRectF(cx + a * 0.2, cy - a, a * 0.55, 2 * a));
        break;
    case 4: // stop
        p.drawRect(QRectF(cx - a * 0.8, cy - a * 0.8, a * 1.6, a * 1.6));
        break;
    default: { // loudspeaker, crossed out while muted (5) or with waves (6)
        QPainterPath speaker;
        speaker.moveTo(cx - a, cy - a * 0.35);
        speaker.lineTo(cx - a * 0.45, cy - a * 0.35);
        speaker.lineTo(cx + a * 0.1, cy - a);
        speaker.lineTo(cx + a * 0.1, cy + a);
        speaker.lineTo(cx - a * 0.45, cy + a * 0.35);
        speaker.lineTo(cx - a, cy + a * 0.35);
        speaker.closeSubpath();
        p.drawPath(speaker);
        p.setBrush(Qt::NoBrush);
        if (kind == 5) {
            p.setPen(QPen(c, 1.6, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(cx + a * 0.4, cy - a * 0.45), QPointF(cx + a * 1.2, cy + a * 0.45));
            p.drawLine(QPointF(cx + a * 0.4, cy + a * 0.45), QPointF(cx + a * 1.2, cy - a * 0.45));
        } else {
            p.setPen(QPen(c, 1.4, Qt::SolidLine, Qt::RoundCap));
            // drawArc() counts in sixteenths of a degree from three o'clock, so this is an arc
            // from -50 to +50 degrees that bulges to the right, away from the loudspeaker.
            p.drawArc(QRectF(cx - a * 0.4, cy - a * 0.6, a * 1.2, a * 1.2), -50 * 16, 100 * 16);
            p.drawArc(QRectF(cx - a * 0.6, cy - a, a * 1.8, a * 2.0), -50 * 16, 100 * 16);
        }
        break;
    }
    }
}

// A picture that could not be read: a frame with a torn corner and a red cross.
void decodeFailed(QPainter& p, QSizeF s)
{
    // Sizes are fractions of the image, but pen widths and the small insets are fixed pixels. At
    // 128 x 128 the frame starts at (19.2, 25.6) and measures 89.6 x 76.8.
    const QRectF frame(s.width() * 0.15, s.height() * 0.2, s.width() * 0.7, s.height() * 0.6);
    p.setPen(QPen(GXColorMaker::grey(150), 3));
    p.setBrush(GXColorMaker::grey(45));
    p.drawRect(frame);
    p.setPen(Qt::NoPen);
    p.setBrush(GXColorMaker::grey(110));
    p.drawPath(triangle(QPointF(frame.left() + 6, frame.bottom() - 4),
                        QPointF(frame.left() + frame.width() * 0.4, frame.top() + frame.height() * 0.35),
                        QPointF(frame.right() - 6, frame.bottom() - 4)));
    // Painted last so that the cross lies over the mountain; at 128 pixels its arms run from 43.52
    // to 84.48, within the frame.
    p.setPen(QPen(GXColorMaker::rgb(229, 0, 18), 6, Qt::SolidLine, Qt::RoundCap));
    const QPointF c = frame.center();
    const double k = s.width() * 0.16;
    p.drawLine(c + QPointF(-k, -k), c + QPointF(k, k));
    p.drawLine(c + QPointF(-k, k), c + QPointF(k, -k));
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: lumeno-detailview-resources <resource folder>\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    // mkpath() also succeeds when the folder is already there, so the program can be run again
    // over its earlier output.
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "lumeno-detailview-resources: cannot make %s\n", argv[1]);
        return 1;
    }
    largeButton(folder, QStringLiteral("Preview_LargeButton_Back"), false);
    largeButton(folder, QStringLiteral("Preview_LargeButton_Forward"), true);
    const QSize mode(30, 22);
    buttonSet(folder, QStringLiteral("BottomView_ControlView_FolderView_Detail_Thumbnail"), mode, true, thumbnailsGlyph);
    buttonSet(folder, QStringLiteral("BottomView_ControlView_FolderView_Detail_Detail"), mode, true, detailGlyph);
    buttonSet(folder, QStringLiteral("BottomView_FitButton"), QSize(26, 22), true, fitGlyph);
    buttonSet(folder, QStringLiteral("BottomView_ScaleSlider_Min"), QSize(16, 18), false,
              [](QPainter& p, QSizeF s, const QColor& c) { pictureGlyph(p, s, c, 9); });
    buttonSet(folder, QStringLiteral("BottomView_ScaleSlider_Max"), QSize(18, 18), false,
              [](QPainter& p, QSizeF s, const QColor& c) { pictureGlyph(p, s, c, 15); });
    buttonSet(folder, QStringLiteral("Detail_PersonEdit_Close"), QSize(16, 16), false, closeGlyph);
    const QSize page(24, 20);
    buttonSet(folder, QStringLiteral("PDFPreview_Button_MoveHead"), page, true,
              [](QPainter& p, QSizeF s, const QColor& c) { pageGlyph(p, s, c, false, true); });
    buttonSet(folder, QStringLiteral("PDFPreview_Button_MoveBack"), page, true,
              [](QPainter& p, QSizeF s, const QColor& c) { pageGlyph(p, s, c, false, false); });
    buttonSet(folder, QStringLiteral("PDFPreview_Button_MoveForward"), page, true,
              [](QPainter& p, QSizeF s, const QColor& c) { pageGlyph(p, s, c, true, false); });
    buttonSet(folder, QStringLiteral("PDFPreview_Button_MoveTail"), page, true,
              [](QPainter& p, QSizeF s, const QColor& c) { pageGlyph(p, s, c, true, true); });
    // The remote control; "Forwaed" is the name the viewer asks for.
    const char* const transport[] = {"McapRemoCon_Button_Back", "McapRemoCon_Button_Forwaed", "McapRemoCon_Button_Play",
                                     "McapRemoCon_Button_Pause", "McapRemoCon_Button_Stop", "McapRemoCon_Button_MuteOn",
                                     "McapRemoCon_Button_MuteOff"};
    for (int kind = 0; kind < 7; ++kind) {
        // The index picks both the name and the drawing: entry 5, the "MuteOn" file, gets the
        // crossed-out loudspeaker and entry 6 the one with waves.
        buttonSet(folder, QLatin1String(transport[kind]), QSize(32, 26), true,
                  [kind](QPainter& p, QSizeF s, const QColor& c) { transportGlyph(p, s, c, kind); });
    }
    // Written directly, in the "_N" state alone. The size is given twice, for the image and for
    // the drawing, and the two must agree.
    write(folder, QStringLiteral("Detail_Thumbnail_DecodeFailed_N"), QSize(128, 128),
          [](QPainter& p) { decodeFailed(p, QSizeF(128, 128)); });
    return g_ok ? 0 : 1;
}
