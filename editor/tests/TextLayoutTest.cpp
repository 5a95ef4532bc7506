// Text laid out and drawn offscreen: horizontal lines with vertical alignment, vertical
// columns (breaks, placement, the Latin shift), arc lines with middle and far alignment, and
// the ink of drawn boxes against where it must lie.
#include "editor/objects/ArcTextView.h"
#include "editor/objects/TextBoxViewController.h"
#include "editor/objects/TextView.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr double kPi = 3.141592653589793;

std::unique_ptr<TextBoxViewController> box(const QRectF& frame, const QString& text)
{
    auto b = std::make_unique<TextBoxViewController>();
    b->initWithFrame(frame, QRectF(0, 0, 600, 800), nullptr, TextBoxViewController::kObjType);
    b->setFontName(QStringLiteral("Liberation Sans"));
    b->setFontSize(20);
    b->setUserText(text);
    b->setAlignmentType(0);
    b->prepareDrawing();
    return b;
}

QImage render(const TextBoxViewController& b, double scale = 1)
{
    QImage image(int(600 * scale), int(800 * scale), QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(scale, scale);
    b.drawOnPage(p);
    p.end();
    return image;
}

// The bounding rectangle of the non-white pixels; null when there are none.
QRect ink(const QImage& image)
{
    QRect r;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 200)
                r |= QRect(x, y, 1, 1);
    return r;
}

TEST(TextLayout, HorizontalVerticalAlignment)
{
    auto b = box(QRectF(100, 100, 300, 200), QStringLiteral("Summer"));
    EXPECT_FLOAT_EQ(b->textView()->horizontalTextOffset(200), 0);
    // Bottom alignment leaves the height of the text below the offset.
    b->setValignmentType(2);
    const float used = 200 - b->textView()->horizontalTextOffset(200);
    EXPECT_GT(used, 15);
    EXPECT_LT(used, 30);
    // Middle alignment in a box twice as high as the text starts at a quarter of it.
    b->setValignmentType(1);
    b->setControlFrame(QRectF(100, 100, 300, 2 * used));
    EXPECT_NEAR(b->textView()->horizontalTextOffset(2 * used), 2 * used / 4, 1e-3);
    // Two lines need twice the height.
    b->setUserText(QStringLiteral("Summer\nWinter"));
    b->setValignmentType(2);
    EXPECT_NEAR(200 - b->textView()->horizontalTextOffset(200), 2 * used, 1e-3);
    // Text taller than its box starts at the top.
    EXPECT_FLOAT_EQ(b->textView()->horizontalTextOffset(used / 2), 0);
}

TEST(TextLayout, HorizontalInkFollowsAlignmentAndStaysInTheBox)
{
    auto b = box(QRectF(100, 100, 300, 60), QStringLiteral("Summer"));
    const QRect left = ink(render(*b));
    ASSERT_FALSE(left.isNull());
    EXPECT_GE(left.left(), 101);
    EXPECT_LT(left.left(), 110);
    b->setAlignmentType(2);
    const QRect right = ink(render(*b));
    EXPECT_LE(right.right(), 399);
    EXPECT_GT(right.right(), 390);
    EXPECT_NEAR(right.width(), left.width(), 2);
    b->setAlignmentType(1);
    const QRect centre = ink(render(*b));
    EXPECT_NEAR(centre.center().x(), 250, 3);

    // Wrapping by characters: a long word breaks inside the box instead of running out.
    b->setUserText(QStringLiteral("Supercalifragilisticexpialidocious"));
    b->setControlFrame(QRectF(100, 100, 120, 200));
    const QRect wrapped = ink(render(*b));
    EXPECT_LE(wrapped.right(), 219);
    EXPECT_GT(wrapped.height(), 40);
}

TEST(TextLayout, VerticalColumnBreaks)
{
    auto b = box(QRectF(100, 100, 300, 200), QStringLiteral("AB\n\nCD"));
    b->setIsWritingModeTbRlObj(QStringLiteral("1"));
    TextView::VerticalLayout l = b->textView()->verticalLayout({ 300, 200 });
    ASSERT_EQ(l.freeLengths.size(), 3);
    EXPECT_FLOAT_EQ(l.freeLengths[1], 200);
    ASSERT_EQ(l.glyphs.size(), 4);
    EXPECT_EQ(l.glyphs[2].column, 2);
    // Each column is one pitch left of the one before.
    EXPECT_NEAR(l.glyphs[0].baseline.x() - l.glyphs[2].baseline.x(), 2 * l.pitch, 1e-3);
    // The caret's places: a line break stands at the end of the column it ends, the empty
    // column holds one place, the end follows the last glyph.
    ASSERT_EQ(l.carets.size(), 7);
    const auto caret = [&](int i) { return std::pair(l.carets[i].column, l.carets[i].y); };
    EXPECT_EQ(caret(0), std::pair(0, 0.f));
    EXPECT_EQ(caret(2).first, 0);
    EXPECT_FLOAT_EQ(caret(2).second, l.glyphs[1].baseline.y() + (l.glyphs[1].baseline.y() - l.glyphs[0].baseline.y()));
    EXPECT_EQ(caret(3), std::pair(1, 0.f));
    EXPECT_EQ(caret(4), std::pair(2, 0.f));
    EXPECT_EQ(caret(6).first, 2);
    EXPECT_GT(caret(6).second, caret(5).second);
    EXPECT_NEAR(l.columnRight(2), l.blockRight - 2 * l.pitch, 1e-3);

    b->setUserText(QStringLiteral("AB\r\nCD"));
    l = b->textView()->verticalLayout({ 300, 200 });
    EXPECT_EQ(l.freeLengths.size(), 2);
    EXPECT_EQ(l.carets[3].column, 1) << "the line feed after a carriage return starts no column of its own";
    EXPECT_EQ(l.carets[4].column, 1);

    // Nothing typed yet: one place, at the top of a column that has the font's pitch.
    const TextView::VerticalLayout empty = b->textView()->verticalLayout({ 300, 200 }, QString());
    ASSERT_EQ(empty.carets.size(), 1);
    EXPECT_GT(empty.pitch, 0);

    // A column that is full starts the next one; glyphs run down a column.
    b->setUserText(QStringLiteral("WWWWWWWWWWWWWWWWWWWW"));
    l = b->textView()->verticalLayout({ 300, 60 });
    EXPECT_GT(l.freeLengths.size(), 3);
    EXPECT_GT(l.glyphs[1].baseline.y(), l.glyphs[0].baseline.y());
    for (const float free : l.freeLengths)
        EXPECT_GE(free, 0);
}

TEST(TextLayout, VerticalPlacementByAlignment)
{
    auto b = box(QRectF(100, 100, 10, 200), QStringLiteral("ABC"));
    b->setIsWritingModeTbRlObj(QStringLiteral("1"));
    const float pitch = b->textView()->verticalLayout({ 10, 200 }).pitch;
    const QSizeF wide(3 * pitch, 200);
    QList<double> xs;
    for (quint32 alignment : { 0u, 1u, 2u }) {
        b->setAlignmentType(alignment);
        xs.append(b->textView()->verticalLayout(wide).glyphs.first().baseline.x());
    }
    // Left, middle and right: one pitch apart.
    EXPECT_NEAR(xs[1] - xs[0], pitch, 1e-3);
    EXPECT_NEAR(xs[2] - xs[1], pitch, 1e-3);
    // At the right, the column's ascent side is 4 points inside the edge.
    const TextView::VerticalLayout right = b->textView()->verticalLayout(wide);
    EXPECT_NEAR(right.glyphs.first().baseline.x() + right.maxAscent, wide.width() - 4, 1e-3);

    // Middle alignment down the column puts half the free length above the text.
    b->setValignmentType(1);
    const TextView::VerticalLayout middle = b->textView()->verticalLayout(wide);
    EXPECT_NEAR(middle.glyphs.first().baseline.y(), middle.freeLengths.first() / 2, 1e-3);
}

TEST(TextLayout, LatinShiftOnlyWhenLatinIsTallest)
{
    auto b = box(QRectF(100, 100, 300, 300), QString::fromUtf8("ab\u6f22\u5b57"));
    b->setIsWritingModeTbRlObj(QStringLiteral("1"));
    const TextView::VerticalLayout mixed = b->textView()->verticalLayout({ 300, 300 });
    EXPECT_FLOAT_EQ(mixed.shift, std::floor(0.32f * mixed.maxAscent) + 2);
    EXPECT_TRUE(mixed.glyphs[0].sideways);
    EXPECT_FALSE(mixed.glyphs[2].sideways);
    b->setUserText(QString::fromUtf8("\u6f22\u5b57\u6f22"));
    EXPECT_FLOAT_EQ(b->textView()->verticalLayout({ 300, 300 }).shift, 0);
}

TEST(TextLayout, VerticalInkRunsDownFromTheRight)
{
    auto b = box(QRectF(100, 100, 200, 300), QString::fromUtf8("\u6f22\u5b57ABC"));
    b->setIsWritingModeTbRlObj(QStringLiteral("1"));
    b->setAlignmentType(2);
    const QRect r = ink(render(*b));
    ASSERT_FALSE(r.isNull());
    EXPECT_GT(r.right(), 270);
    EXPECT_LE(r.right(), 299);
    EXPECT_GT(r.height(), 3 * r.width());
}

TEST(TextLayout, VerticalPunctuationTakesItsColumnForm)
{
    // Each character alone in the column, drawn large; an ideograph fills the cell.
    auto inkOf = [](const QString& text) {
        auto b = box(QRectF(100, 100, 200, 300), text);
        b->setFontSize(60);
        b->setIsWritingModeTbRlObj(QStringLiteral("1"));
        b->setAlignmentType(2);
        return ink(render(*b));
    };
    const QRect cell = inkOf(QString::fromUtf8("\u6f22"));
    ASSERT_FALSE(cell.isNull());
    struct Case {
        const char* text;
        bool upperRight; // the mark sits high and to the right, as it does in a column
    };
    for (const Case& c : { Case { "\u3002", true }, Case { "\u3001", true }, Case { "\uff0c", true } }) {
        const QRect r = inkOf(QString::fromUtf8(c.text));
        ASSERT_FALSE(r.isNull()) << c.text;
        EXPECT_GT(r.center().x(), cell.center().x()) << c.text;
        EXPECT_LT(r.center().y(), cell.center().y()) << c.text;
    }
    // Brackets open downwards; the long vowel mark runs along the column.
    const QRect opening = inkOf(QString::fromUtf8("\u300c"));
    EXPECT_GT(opening.width(), opening.height()) << "the corner bracket lies across the column";
    const QRect mark = inkOf(QString::fromUtf8("\u30fc"));
    EXPECT_GT(mark.height(), 2 * mark.width()) << "the long vowel mark stands along the column";
}

TEST(TextLayout, ArcLinesAlignBetweenTheCircles)
{
    // A ring of radius 200, 100 thick, over the top of the page centre.
    ArcSector s { 200, 100, float(3 * kPi / 2 - 0.5), float(3 * kPi / 2 + 0.5) };
    QRectF frame;
    float rotation = 0;
    ASSERT_TRUE(ArcTextView::getRectParameter({ 300, 400 }, false, s, &frame, &rotation));
    auto b = box(frame, QStringLiteral("Arc"));
    b->setControlRotation(rotation);
    b->setIsCircular(true);
    b->prepareDrawing();
    const ArcTextView& view = *b->arcTextView();
    const float line = float(QFontMetricsF(b->displayFont(20)).height());
    // The container holds whole lines just past the ring's width; line breaks alone hold none.
    EXPECT_NEAR(view.containerHeight(), (std::floor(100 / line) + 1) * line, 1e-3);
    b->setUserText(QStringLiteral("\n\r\n"));
    b->prepareDrawing();
    EXPECT_FLOAT_EQ(b->arcTextView()->containerHeight(), 100);
    b->setUserText(QStringLiteral("Arc"));
    b->prepareDrawing();
    QImage scratch(10, 10, QImage::Format_ARGB32);
    QPainter p(&scratch);
    view.draw(p);
    EXPECT_FLOAT_EQ(view.lineOffset(), 0);
    b->setValignmentType(1);
    view.draw(p);
    EXPECT_NEAR(view.lineOffset(), (100 - line) / 2, 1.0);
    b->setValignmentType(2);
    view.draw(p);
    EXPECT_NEAR(view.lineOffset(), 100 - line, 1.0);
    p.end();
}

TEST(TextLayout, ArcInkLiesInTheSector)
{
    ArcSector s { 200, 150, float(3 * kPi / 2 - 0.6), float(3 * kPi / 2 + 0.6) };
    QRectF frame;
    float rotation = 0;
    ASSERT_TRUE(ArcTextView::getRectParameter({ 300, 400 }, false, s, &frame, &rotation));
    auto b = box(frame, QStringLiteral("HAPPY BIRTHDAY"));
    b->setControlRotation(rotation);
    b->setIsCircular(true);
    b->prepareDrawing();
    const QImage image = render(*b);
    const QRect r = ink(image);
    ASSERT_FALSE(r.isNull());
    const QPainterPath sector = b->arcTextView()->path(1);
    int outside = 0, inside = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (qGray(image.pixel(x, y)) < 128)
                (sector.contains(QPointF(x + 0.5, y + 0.5)) ? inside : outside) += 1;
    EXPECT_GT(inside, 200);
    EXPECT_EQ(outside, 0);
    // The first line runs along the outer circle: the ink starts near radius 200 at the top.
    EXPECT_NEAR(r.top(), 400 - 200, 6);

    // Reversed below the centre the text stands upright too: its ink is below the centre.
    ArcSector below { 200, 150, float(kPi / 2 - 0.6), float(kPi / 2 + 0.6) };
    ASSERT_TRUE(ArcTextView::getRectParameter({ 300, 400 }, true, below, &frame, &rotation));
    b->setControlFrame(frame);
    b->setControlRotation(rotation);
    b->setIsReverse(true);
    b->prepareDrawing();
    const QRect under = ink(render(*b));
    ASSERT_FALSE(under.isNull());
    EXPECT_GT(under.top(), 400 + 100);
    EXPECT_LT(under.bottom(), 400 + 205);
    const QImage reversed = render(*b);
    const QPainterPath lower = b->arcTextView()->path(1);
    int stray = 0;
    for (int y = under.top(); y <= under.bottom(); ++y)
        for (int x = under.left(); x <= under.right(); ++x)
            stray += qGray(reversed.pixel(x, y)) < 128 && !lower.contains(QPointF(x + 0.5, y + 0.5));
    EXPECT_EQ(stray, 0);
}

TEST(TextLayout, EmptyBoxShowsNothingOffTheEditPage)
{
    auto b = box(QRectF(100, 100, 300, 60), QString());
    EXPECT_TRUE(b->textToDisplay().isEmpty());
    EXPECT_TRUE(ink(render(*b)).isNull());
    b->setIsFillObj(QStringLiteral("1"));
    b->setBgColorObj(QColor(Qt::blue));
    EXPECT_EQ(ink(render(*b)), QRect(100, 100, 300, 60));
}

TEST(TextLayout, LayoutOpacityFadesTheTextNotTheBackground)
{
    auto b = box(QRectF(100, 100, 300, 60), QStringLiteral("MMMM"));
    b->setIsFillObj(QStringLiteral("1"));
    b->setBgColorObj(QColor(0, 0, 255));
    const QImage full = render(*b);
    b->setViewOpacity(0.5);
    const QImage faded = render(*b);
    // A pixel of solid black text on the blue background turns half blue; the background stays.
    QPoint solid(-1, -1);
    for (int y = 100; y < 160 && solid.x() < 0; ++y)
        for (int x = 100; x < 400; ++x)
            if (full.pixel(x, y) == qRgb(0, 0, 0)) {
                solid = QPoint(x, y);
                break;
            }
    ASSERT_GE(solid.x(), 0);
    EXPECT_NEAR(qBlue(faded.pixel(solid)), 128, 2);
    EXPECT_EQ(QColor(faded.pixel(395, 155)), QColor(0, 0, 255));
}

} // namespace
