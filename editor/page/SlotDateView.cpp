/*
 * Turns the add-on's settings map into a font, a starting point and a painter state, and writes
 * the text with them. The painting entry measures the text in the font made for the slot and
 * passes those measures on to find the corner. Nothing is kept between calls; the font size and
 * the margin both follow the slot's width.
 */
#include "editor/page/SlotDateView.h"

#include <QFontMetricsF>
#include <QPainter>

namespace {

// The margin on every side: 4/75 of the slot's width.
constexpr double kMarginRatio = 0.053333335;

} // namespace

SlotDateView::Settings SlotDateView::settingsFrom(const std::optional<QVariantMap>& info)
{
    Settings s;
    if (!info)
        return s;
    // A key the map lacks gives an invalid QVariant; the check keeps the default instead of
    // reading it as false or 0.
    if (const QVariant v = info->value(QStringLiteral("setting_photoLayout_date_direction")); v.isValid())
        s.alongSide = v.toBool();
    if (const QVariant v = info->value(QStringLiteral("setting_photoLayout_date_position")); v.isValid())
        s.position = v.toInt();
    if (const QVariant v = info->value(QStringLiteral("setting_photoLayout_date_size")); v.isValid())
        s.sizeIndex = v.toInt();
    if (const QVariant v = info->value(QStringLiteral("setting_photoLayout_date_color")); v.canConvert<QColor>())
        s.color = v.value<QColor>();
    return s;
}

double SlotDateView::sizeFactor(int sizeIndex)
{
    switch (sizeIndex) {
    case 0: return 1.2;
    case 2: return 0.7;
    default: return 1.0;
    }
}

QFont SlotDateView::dateFont(double slotWidth, int sizeIndex)
{
    // "Lucida Grande" is DejaVu Sans here.
    QFont font(QStringLiteral("DejaVu Sans"));
    // A slot 100 points wide with size index 0 gets 100 / 25 * 1.2 = 4.8 points. The floor of 1
    // keeps the size positive, as setPointSizeF requires.
    font.setPointSizeF(std::max(1.0, slotWidth / 25 * sizeFactor(sizeIndex)));
    return font;
}

QPointF SlotDateView::textOrigin(const QSizeF& slot, const Settings& s, double textWidth, double ascent, double descent)
{
    const double fw = slot.width(), fh = slot.height();
    const double m = kMarginRatio * fw;
    const double d = descent;
    // Positions 0 to 3 are lower right, lower left, upper left and upper right. In a 150 by 100
    // slot the margin is 8; text 40 wide with descent -2 starts at (102, 90) for position 0.
    if (!s.alongSide) {
        switch (s.position) {
        case 0: return { fw - m - textWidth, fh - m + d };
        case 1: return { m, fh - m + d };
        case 2: return { m, m + ascent };
        case 3: return { fw - m - textWidth, m + ascent };
        default: return {};
        }
    }
    // Here X runs up the slot's height and Y across its width, so each number names the same
    // corner as above.
    switch (s.position) {
    case 0: return { m, fw - m + d };
    case 1: return { m, m + ascent };
    case 2: return { fh - m - textWidth, m + ascent };
    case 3: return { fh - m - textWidth, fw - m + d };
    default: return {};
    }
}

void SlotDateView::draw(QPainter& painter, const QSizeF& slot, const QString& text, const Settings& s)
{
    if (text.isEmpty() || slot.isEmpty())
        return;
    const QFont font = dateFont(slot.width(), s.sizeIndex);
    const QFontMetricsF metrics(font);
    // Qt's descent is positive; the table counts it downwards as a negative number.
    const QPointF origin = textOrigin(slot, s, metrics.horizontalAdvance(text), metrics.ascent(), -metrics.descent());
    painter.save();
    if (s.alongSide) {
        // A text point (X, Y) lands at (Y, fh - X) of the slot: the text runs upwards.
        painter.translate(0, slot.height());
        painter.rotate(-90);
    }
    painter.setFont(font);
    painter.setPen(s.color);
    painter.drawText(origin, text);
    painter.restore();
}
