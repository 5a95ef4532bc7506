// Draws the icons an entry plist names into a resource folder, or the icons named on the
// command line:
//   lumeno-entry-icons <entry plist> <folder>
//   lumeno-entry-icons --names <folder> <image name>...
// Every image name of the plist's action controls has the form <kind>_<subject>_<state>.png:
// the kind gives the size (GlobalMenu_Icon 16, ActionButton 36, ArtletTopButton 48,
// NavigationButton 64 pixels), the subject the drawing and the state ("N" normal, "R" under
// the pointer, "C" pressed, "H" held, "D" disabled) the colours. An unknown name stops the
// build, so a typing error in a plist cannot ship as a missing icon.
#include "platform/core/PropertyList.h"

#include <QColor>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QSet>
#include <QString>
#include <QVariantMap>

#include <cmath>
#include <cstdio>
#include <functional>
#include <map>

namespace {

// The four colours a drawing may use for one state. lookOf builds a Look from the subject's
// accent, draw() uses plate and outline for the background, and the drawings take ink for their
// strokes and accent for the part that marks the subject.
struct Look {
    // Also serves drawings that need to look cut open, such as the disc's hole and the sticker's
    // folded corner.
    QColor plate;
    QColor outline;
    QColor ink;
    QColor accent;
};

// The HUD palette: light grey on near black, white under the pointer, dim when disabled; the
// subject's own colour marks it.
Look lookOf(QChar state, QColor accent)
{
    // The subject's colour is brightened under the pointer and darkened when pressed. darker(115)
    // divides the HSV value by 1.15, so Person's blue (90, 160, 220) drops from a value of 220 to
    // about 191, with its hue kept.
    switch (state.unicode()) {
    case 'R':
        return { QColor(58, 58, 58), QColor(255, 255, 255), QColor(255, 255, 255), accent.lighter(125) };
    case 'C':
        return { QColor(84, 84, 84), QColor(160, 160, 160), QColor(210, 210, 210), accent.darker(115) };
    case 'H':
        return { QColor(40, 64, 98), QColor(120, 170, 230), QColor(255, 255, 255), accent };
    // Disabled ignores the accent passed in: every subject gets the same grey, so colour no longer
    // sets them apart.
    case 'D':
        return { QColor(34, 34, 34), QColor(70, 70, 70), QColor(90, 90, 90), QColor(80, 80, 80) };
    // Reached for "N" alone, because draw() refuses any letter outside N, R, C, H and D
    // beforehand.
    default:
        return { QColor(44, 44, 44), QColor(150, 150, 150), QColor(220, 220, 220), accent };
    }
}

// Every drawing works in a 100 x 100 square.
using Drawing = std::function<void(QPainter&, const Look&)>;

QPen line(const QColor& c, double width = 6)
{
    return QPen(c, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// An outlined sheet with its top right corner cut off by 16 units, so r has to be larger than that
// both ways. For QRectF(22, 14, 56, 72) the cut runs from (62, 14) to (78, 30). There is no fill,
// so whatever lies beneath shows through.
void page(QPainter& p, const Look& l, QRectF r)
{
    QPainterPath path;
    path.moveTo(r.topLeft());
    path.lineTo(r.right() - 16, r.top());
    path.lineTo(r.right(), r.top() + 16);
    path.lineTo(r.bottomRight());
    path.lineTo(r.bottomLeft());
    path.closeSubpath();
    p.setPen(line(l.ink, 5));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
}

void calendarSheet(QPainter& p, const Look& l, QRectF r)
{
    p.setPen(line(l.ink, 5));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(r, 6, 6);
    // fillRect ignores the pen and brush and is painted after the outline, so the accent band
    // covers the outline's inner part along the top.
    p.fillRect(QRectF(r.left(), r.top(), r.width(), r.height() * 0.25), l.accent);
    p.setPen(Qt::NoPen);
    p.setBrush(l.ink);
    // Three rows of four day dots placed by fractions of r, starting below the band, which ends at
    // 0.25. In the 64 x 62 sheet at (18, 20) the first dot is at (30.8, 47.9) and the last at
    // about (69.2, 70.2).
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 4; ++col)
            p.drawEllipse(QPointF(r.left() + r.width() * (0.2 + 0.2 * col), r.top() + r.height() * (0.45 + 0.18 * row)), 3.5, 3.5);
}

// A head and shoulders placed around `at`. At (50, 52) with scale 1 the head's centre is (50, 34)
// and the shoulders end at y = 82, running from x = 22 to 78. The scale leaves the pen width
// alone. Without `filled` the accent is not used, so the caller has to add it some other way.
void person(QPainter& p, const Look& l, QPointF at, double scale, bool filled)
{
    p.setPen(line(l.ink, 5));
    p.setBrush(filled ? QBrush(l.accent) : QBrush(Qt::NoBrush));
    p.drawEllipse(at + QPointF(0, -18 * scale), 13 * scale, 13 * scale);
    QPainterPath body;
    body.moveTo(at + QPointF(-28 * scale, 30 * scale));
    body.cubicTo(at + QPointF(-28 * scale, 0), at + QPointF(28 * scale, 0), at + QPointF(28 * scale, 30 * scale));
    body.closeSubpath();
    p.drawPath(body);
}

// A picture frame holding hills and a sun, everything inside placed by fractions of r so that it
// fits any size. The frame itself is not filled, so two overlapping photos show through each
// other.
void photo(QPainter& p, const Look& l, QRectF r)
{
    p.setPen(line(l.ink, 5));
    p.setBrush(Qt::NoBrush);
    p.drawRect(r);
    QPainterPath hills;
    hills.moveTo(r.left(), r.bottom());
    hills.lineTo(r.left() + r.width() * 0.35, r.top() + r.height() * 0.45);
    hills.lineTo(r.left() + r.width() * 0.6, r.top() + r.height() * 0.7);
    hills.lineTo(r.left() + r.width() * 0.75, r.top() + r.height() * 0.55);
    hills.lineTo(r.right(), r.bottom());
    hills.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(l.accent);
    p.drawPath(hills);
    // Both radii come from the width, which keeps the sun round in a frame that is not square.
    p.drawEllipse(QPointF(r.left() + r.width() * 0.72, r.top() + r.height() * 0.28), r.width() * 0.08, r.width() * 0.08);
}

void filmFrame(QPainter& p, const Look& l, QRectF r)
{
    p.setPen(line(l.ink, 5));
    p.setBrush(Qt::NoBrush);
    p.drawRect(r);
    p.setPen(Qt::NoPen);
    p.setBrush(l.ink);
    // The holes keep a fixed size of 8 while their spacing follows the width. In the frame 76 wide
    // at x = 12 they start at about 21, 40, 59 and 78.
    for (int i = 0; i < 4; ++i) {
        const double x = r.left() + r.width() * (0.12 + 0.25 * i);
        p.drawRect(QRectF(x, r.top() + 5, 8, 8));
        p.drawRect(QRectF(x, r.bottom() - 13, 8, 8));
    }
    p.setBrush(l.accent);
    // The picture area is inset by fixed amounts, so r has to be more than 20 wide and 40 high for
    // anything to be seen. A height of 56 leaves 16.
    p.drawRect(QRectF(r.left() + 10, r.top() + 20, r.width() - 20, r.height() - 40));
}

// A four-pointed star made of eight corners 45 degrees apart, alternating between the full radius
// and 0.3 of it. With size 12 the tips are 12 from the centre and the notches 3.6. Taking off M_PI
// / 2 puts the first tip straight up, since y grows downwards.
void sparkle(QPainter& p, const QColor& c, QPointF at, double size)
{
    QPainterPath star;
    for (int i = 0; i < 8; ++i) {
        const double radius = (i % 2 == 0) ? size : size * 0.3;
        const double angle = M_PI / 4 * i - M_PI / 2;
        const QPointF point = at + QPointF(std::cos(angle) * radius, std::sin(angle) * radius);
        if (i == 0)
            star.moveTo(point);
        else
            star.lineTo(point);
    }
    star.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawPath(star);
}

// Maps each subject, spelled as in the file name, to its normal colour and its drawing. The colour
// reaches a drawing only through lookOf, as l.accent, so that the state can alter it. A new
// subject needs just a row here.
const std::map<QString, std::pair<QColor, Drawing>>& drawings()
{
    // Built on the first call and kept, so the iterators that draw() takes from it stay valid. The
    // lambdas capture nothing and draw only from their arguments.
    static const std::map<QString, std::pair<QColor, Drawing>> table {
        { "Calendar", { QColor(214, 84, 64), [](QPainter& p, const Look& l) { calendarSheet(p, l, QRectF(18, 20, 64, 62)); } } },
        { "Event", { QColor(230, 160, 40), [](QPainter& p, const Look& l) {
              p.setPen(line(l.ink, 6));
              p.drawLine(QPointF(28, 16), QPointF(28, 86));
              QPainterPath flag;
              flag.moveTo(30, 18);
              flag.lineTo(80, 30);
              flag.lineTo(30, 48);
              flag.closeSubpath();
              p.setPen(Qt::NoPen);
              p.setBrush(l.accent);
              p.drawPath(flag);
          } } },
        { "Person", { QColor(90, 160, 220), [](QPainter& p, const Look& l) { person(p, l, QPointF(50, 52), 1.0, true); } } },
        { "Folder", { QColor(120, 170, 230), [](QPainter& p, const Look& l) {
              QPainterPath folder;
              folder.moveTo(14, 30);
              folder.lineTo(40, 30);
              folder.lineTo(46, 38);
              folder.lineTo(86, 38);
              folder.lineTo(86, 78);
              folder.lineTo(14, 78);
              folder.closeSubpath();
              p.setPen(line(l.ink, 5));
              p.setBrush(l.accent);
              p.drawPath(folder);
              p.setPen(line(l.ink, 4));
              p.drawLine(QPointF(14, 46), QPointF(86, 46));
          } } },
        { "PersonUnregistered", { QColor(150, 150, 150), [](QPainter& p, const Look& l) {
              // The unfilled figure carries no accent, so the sparkle alone shows the subject's
              // colour.
              person(p, l, QPointF(50, 52), 1.0, false);
              sparkle(p, l.accent, QPointF(78, 24), 12);
          } } },
        { "PersonIgnored", { QColor(200, 70, 70), [](QPainter& p, const Look& l) {
              person(p, l, QPointF(50, 52), 1.0, false);
              // Drawn after the figure so that the bar crosses over it.
              p.setPen(line(l.accent, 7));
              p.drawLine(QPointF(18, 82), QPointF(82, 18));
          } } },
        { "Scan", { QColor(80, 180, 120), [](QPainter& p, const Look& l) {
              p.setPen(line(l.ink, 5));
              p.setBrush(Qt::NoBrush);
              p.drawRoundedRect(QRectF(14, 44, 72, 34), 6, 6);
              p.drawLine(QPointF(18, 38), QPointF(82, 26));
              p.setPen(line(l.accent, 6));
              p.drawLine(QPointF(24, 58), QPointF(76, 58));
          } } },
        { "Mendra", { QColor(240, 190, 60), [](QPainter& p, const Look& l) {
              p.setPen(line(l.ink, 8));
              p.drawLine(QPointF(24, 80), QPointF(62, 42));
              sparkle(p, l.accent, QPointF(70, 30), 20);
          } } },
        { "Effect", { QColor(190, 110, 220), [](QPainter& p, const Look& l) {
              sparkle(p, l.accent, QPointF(40, 56), 26);
              sparkle(p, l.ink, QPointF(72, 28), 14);
              sparkle(p, l.ink, QPointF(74, 74), 10);
          } } },
        { "OCRLink", { QColor(90, 160, 220), [](QPainter& p, const Look& l) {
              page(p, l, QRectF(22, 14, 56, 72));
              p.setPen(line(l.accent, 8));
              p.drawLine(QPointF(36, 36), QPointF(64, 36));
              p.drawLine(QPointF(50, 36), QPointF(50, 72));
          } } },
        { "PDFEdit", { QColor(214, 64, 64), [](QPainter& p, const Look& l) {
              page(p, l, QRectF(22, 14, 56, 72));
              p.setPen(line(l.accent, 5));
              for (int y : { 40, 52, 64 })
                  p.drawLine(QPointF(34, y), QPointF(66, y));
          } } },
        { "MovieCapture", { QColor(80, 140, 220), [](QPainter& p, const Look& l) { filmFrame(p, l, QRectF(12, 22, 76, 56)); } } },
        { "PhotoSharing", { QColor(70, 170, 200), [](QPainter& p, const Look& l) {
              p.setPen(line(l.ink, 5));
              p.setBrush(l.accent);
              p.drawEllipse(QPointF(50, 50), 34, 34);
              // The fill is switched off before the inner ellipse; otherwise it would paint a
              // second filled shape over the globe.
              p.setBrush(Qt::NoBrush);
              p.drawEllipse(QPointF(50, 50), 14, 34);
              p.drawLine(QPointF(16, 50), QPointF(84, 50));
          } } },
        { "Workshop", { QColor(230, 150, 60), [](QPainter& p, const Look& l) {
              p.setPen(line(l.ink, 5));
              // i % 2 gives the column and i / 2 the row, so i = 3 starts at (52, 52). The step of
              // 34 leaves 6 units between squares of 28, just enough to keep their 5 wide outlines
              // apart. Only the first square is filled.
              for (int i = 0; i < 4; ++i) {
                  p.setBrush(i == 0 ? QBrush(l.accent) : QBrush(Qt::NoBrush));
                  p.drawRect(QRectF(18 + (i % 2) * 34, 18 + (i / 2) * 34, 28, 28));
              }
          } } },
        { "MaterialBrowser", { QColor(220, 80, 140), [](QPainter& p, const Look& l) {
              p.setPen(line(l.ink, 5));
              p.setBrush(l.accent);
              p.drawRect(QRectF(18, 42, 64, 42));
              p.drawLine(QPointF(50, 42), QPointF(50, 84));
              p.setBrush(Qt::NoBrush);
              p.drawEllipse(QPointF(38, 32), 12, 9);
              p.drawEllipse(QPointF(62, 32), 12, 9);
          } } },
        { "MaterialManager", { QColor(220, 80, 140), [](QPainter& p, const Look& l) {
              p.setPen(line(l.ink, 5));
              p.setBrush(Qt::NoBrush);
              p.drawRoundedRect(QRectF(16, 50, 68, 34), 4, 4);
              p.setPen(line(l.accent, 8));
              // The arrow's tip at y = 56 lies below the tray's upper edge at 50, so the arrow
              // reads as pointing into it.
              p.drawLine(QPointF(50, 14), QPointF(50, 56));
              p.drawLine(QPointF(36, 42), QPointF(50, 56));
              p.drawLine(QPointF(64, 42), QPointF(50, 56));
          } } },
        { "PhotoLayoutPrint", { QColor(80, 170, 110), [](QPainter& p, const Look& l) { photo(p, l, QRectF(16, 22, 68, 56)); } } },
        { "CollagePrint", { QColor(230, 120, 60), [](QPainter& p, const Look& l) {
              // Moving the origin to the centre makes both photos turn about the middle of the
              // icon. The angles add up: -12 and then 24 leave the second photo at +12. Restoring
              // gives the painter back as it was received.
              p.save();
              p.translate(50, 50);
              p.rotate(-12);
              photo(p, l, QRectF(-38, -24, 44, 36));
              p.rotate(24);
              photo(p, l, QRectF(-6, -10, 44, 36));
              p.restore();
          } } },
        { "CardPrint", { QColor(214, 84, 110), [](QPainter& p, const Look& l) {
              p.setPen(line(l.ink, 5));
              p.setBrush(Qt::NoBrush);
              p.drawRect(QRectF(16, 26, 68, 50));
              p.drawLine(QPointF(16, 26), QPointF(50, 54));
              p.drawLine(QPointF(84, 26), QPointF(50, 54));
              sparkle(p, l.accent, QPointF(72, 66), 10);
          } } },
        { "CalendarPrint", { QColor(214, 84, 64), [](QPainter& p, const Look& l) {
              calendarSheet(p, l, QRectF(18, 24, 64, 60));
              p.setPen(line(l.ink, 6));
              // The rings run from y = 16 to 30 across the sheet's top edge at 24, so they have to
              // be drawn after the sheet.
              p.drawLine(QPointF(36, 16), QPointF(36, 30));
              p.drawLine(QPointF(64, 16), QPointF(64, 30));
          } } },
        { "StickerPrint", { QColor(240, 190, 60), [](QPainter& p, const Look& l) {
              QPainterPath sheet;
              sheet.moveTo(18, 18);
              sheet.lineTo(82, 18);
              sheet.lineTo(82, 60);
              sheet.lineTo(60, 82);
              sheet.lineTo(18, 82);
              sheet.closeSubpath();
              p.setPen(line(l.ink, 5));
              p.setBrush(l.accent);
              p.drawPath(sheet);
              // The folded corner is painted over the sheet in the plate's colour. Its inner point
              // (62, 62) lies on the sheet's side of the slanted cut from (82, 60) to (60, 82),
              // which makes the fold.
              p.setBrush(l.plate);
              QPainterPath corner;
              corner.moveTo(82, 60);
              corner.lineTo(62, 62);
              corner.lineTo(60, 82);
              corner.closeSubpath();
              p.drawPath(corner);
          } } },
        { "DiscLabelPrint", { QColor(150, 110, 220), [](QPainter& p, const Look& l) {
              p.setPen(line(l.ink, 5));
              p.setBrush(l.accent);
              p.drawEllipse(QPointF(50, 50), 36, 36);
              // The hole is painted in the plate's colour, not cut out, so it blends with the
              // plate behind it.
              p.setBrush(l.plate);
              p.drawEllipse(QPointF(50, 50), 9, 9);
          } } },
        { "MovieLayoutPrint", { QColor(80, 140, 220), [](QPainter& p, const Look& l) {
              filmFrame(p, l, QRectF(10, 14, 54, 42));
              photo(p, l, QRectF(40, 48, 48, 36));
          } } },
        { "PaperCraftPrint", { QColor(120, 180, 80), [](QPainter& p, const Look& l) {
              // The seven corners of a box seen from above are shared by three faces, so their
              // edges meet exactly. Only the lid is filled.
              const QPointF top(50, 14), left(18, 32), right(82, 32), middle(50, 50);
              const QPointF bottom(50, 88), leftBottom(18, 70), rightBottom(82, 70);
              p.setPen(line(l.ink, 5));
              p.setBrush(l.accent);
              p.drawPolygon(QPolygonF({ top, right, middle, left }));
              p.setBrush(Qt::NoBrush);
              p.drawPolygon(QPolygonF({ left, middle, bottom, leftBottom }));
              p.drawPolygon(QPolygonF({ middle, right, rightBottom, bottom }));
          } } },
    };
    return table;
}

// What the first part of a file name decides: the edge length in pixels and whether a rounded
// plate is drawn behind the subject.
struct Kind {
    const char* prefix;
    int size;
    bool plate;
};

// Each prefix includes its closing underscore, so what remains after it is the bare subject. No
// prefix may be the beginning of another, because draw() keeps the last match.
const Kind kKinds[] = { { "GlobalMenu_Icon_", 16, false },
                        { "ActionButton_", 36, true },
                        { "ArtletTopButton_", 48, true },
                        { "NavigationButton_", 64, true } };

// Checks the name from its end backwards, finds the kind and the subject's drawing, then paints
// and saves the icon. Each failure prints its reason and returns false before anything is painted,
// except for a failed save.
bool draw(const QString& folder, const QString& fileName)
{
    // <kind>_<subject>_<state>.png
    static const QString suffix = QStringLiteral(".png");
    // The parts sit at fixed distances from the end. In "ActionButton_Person_N.png", 25 characters
    // long, index 19 is the underscore and index 20 the state. The length is tested before at() so
    // that a name like ".png" does not index outside the string.
    if (!fileName.endsWith(suffix) || fileName.size() < 7 || fileName.at(fileName.size() - 6) != QLatin1Char('_')) {
        std::fprintf(stderr, "lumeno-entry-icons: %s is no <kind>_<subject>_<state>.png\n", qPrintable(fileName));
        return false;
    }
    const QChar state = fileName.at(fileName.size() - 5);
    if (!QStringLiteral("NRCHD").contains(state)) {
        std::fprintf(stderr, "lumeno-entry-icons: %s has no state N, R, C, H or D\n", qPrintable(fileName));
        return false;
    }
    const QString stem = fileName.left(fileName.size() - 6);
    const Kind* kind = nullptr;
    // The prefixes are compared whole, since "GlobalMenu_Icon_" has an underscore of its own and
    // splitting at the first one would cut it in two.
    for (const Kind& k : kKinds) {
        if (stem.startsWith(QLatin1String(k.prefix)))
            kind = &k;
    }
    if (!kind) {
        std::fprintf(stderr, "lumeno-entry-icons: %s is of no known kind\n", qPrintable(fileName));
        return false;
    }
    // For "ActionButton_Person" the prefix takes 13 characters and "Person" is left. The lookup
    // wants the whole subject, so "PersonIgnored" is not mistaken for "Person".
    const QString subject = stem.mid(int(qstrlen(kind->prefix)));
    const auto found = drawings().find(subject);
    if (found == drawings().end()) {
        std::fprintf(stderr, "lumeno-entry-icons: no drawing for \"%s\" (%s)\n", qPrintable(subject), qPrintable(fileName));
        return false;
    }
    const Look look = lookOf(state, found->second.first);
    QImage image(kind->size, kind->size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so it has to be cleared before painting.
    image.fill(Qt::transparent);
    {
        // The inner block ends the painter before the image is saved.
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        // From here on coordinates run from 0 to 100 whatever the size; on a 16 pixel icon one
        // unit is 0.16 pixels.
        p.scale(kind->size / 100.0, kind->size / 100.0);
        if (kind->plate) {
            p.setPen(QPen(look.outline, 3));
            p.setBrush(look.plate);
            p.drawRoundedRect(QRectF(2, 2, 96, 96), 14, 14);
            // The drawing sits inside the plate's rim.
            p.translate(10, 10);
            // Together with the shift this maps 0..100 to 10..90 and leaves the centre at 50. The
            // shift has to come first: after the scale it would move the drawing by 8 units
            // instead of 10.
            p.scale(0.8, 0.8);
        }
        found->second.second(p, look);
    }
    const QString path = folder + QLatin1Char('/') + fileName;
    if (!image.save(path, "PNG")) {
        std::fprintf(stderr, "lumeno-entry-icons: cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

} // namespace

// Returns 0 when every icon was written, 1 when a folder, the plist or an icon failed, and 2 for a
// wrong call. Both forms make the folder first if it is missing.
int main(int argc, char** argv)
{
    if (argc >= 3 && qstrcmp(argv[1], "--names") == 0) {
        const QString folder = QString::fromLocal8Bit(argv[2]);
        if (!QDir().mkpath(folder)) {
            std::fprintf(stderr, "lumeno-entry-icons: cannot make %s\n", qPrintable(folder));
            return 1;
        }
        bool ok = true;
        // draw() stands before `&& ok` so that it runs for every name even after a failure, and
        // one run reports all the bad names. The other way round it would stop at the first.
        for (int i = 3; i < argc; ++i)
            ok = draw(folder, QString::fromLocal8Bit(argv[i])) && ok;
        return ok ? 0 : 1;
    }
    if (argc != 3) {
        std::fprintf(stderr, "usage: lumeno-entry-icons <entry plist> <folder>\n"
                             "       lumeno-entry-icons --names <folder> <image name>...\n");
        return 2;
    }
    const QString plistPath = QString::fromLocal8Bit(argv[1]);
    const QString folder = QString::fromLocal8Bit(argv[2]);
    QString error;
    const auto plist = platform::PropertyList::readDictionaryFile(plistPath, &error);
    if (!plist) {
        std::fprintf(stderr, "lumeno-entry-icons: %s\n", qPrintable(error));
        return 1;
    }
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "lumeno-entry-icons: cannot make %s\n", qPrintable(folder));
        return 1;
    }
    static const char* const kImageKeys[] = { "IconImage",       "IconImageMouseOver",    "IconImageButtonDown",
                                              "IconImageDisable", "IconImageHold",         "SubIconImage",
                                              "SubIconImageMouseOver", "SubIconImageButtonDown", "SubIconImageDisable",
                                              "SubIconImageHold" };
    // Controls may share an image name, so a set has each file drawn once. Its order is not fixed,
    // so messages may come in a different order from the plist's.
    QSet<QString> names;
    // Missing keys turn into empty lists and maps, so a plist without ActionControls draws nothing
    // and counts as success.
    for (const QVariant& item : plist->value(QStringLiteral("ActionControls")).toList()) {
        const QVariantMap control = item.toMap().value(QStringLiteral("ActionControl")).toMap();
        for (const char* key : kImageKeys) {
            const QString name = control.value(QLatin1String(key)).toString();
            // A control need not name an image for every state.
            if (!name.isEmpty())
                names.insert(name);
        }
    }
    bool ok = true;
    for (const QString& name : std::as_const(names))
        ok = draw(folder, name) && ok;
    return ok ? 0 : 1;
}
