/*
 * Draws a string over a blurred copy of its own shape, and can render the result into an image of
 * its own. drawWithFrame paints the text into a temporary image, blurs its alpha, tints it and
 * lays it under the sharp text. sizeToFit adds the blur radius on every side of the measured text,
 * and imageOfCell takes that size and passes the inner part as the frame. Font, string and radius
 * therefore have to be set before either is called.
 */
#include "controls/hud/GXShadowTextFieldCell.h"

#include "common/ui/InterfaceFont.h"
#include "controls/appearance/GXFontColors.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>
#include <vector>

namespace {

// One horizontal and one vertical box pass over the alpha channel; three of them come close
// to a gaussian of the radius.
void boxBlur(QImage& image, int radius)
{
    if (radius < 1)
        return;
    const int w = image.width();
    const int h = image.height();
    // Holds the old alphas of one row or column, because the pass overwrites the image while later
    // sums still need them. The longer side's length serves both directions.
    std::vector<int> line(size_t(std::max(w, h)));
    for (int pass = 0; pass < 3; ++pass) {
        for (int y = 0; y < h; ++y) {
            auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < w; ++x)
                line[size_t(x)] = qAlpha(row[x]);
            // Sum of the window around x = 0. Places outside the image count as 0 while the
            // divisor stays 2 * radius + 1, so the alpha fades towards the edges.
            int sum = 0;
            for (int x = -radius; x <= radius; ++x)
                sum += (x >= 0 && x < w) ? line[size_t(x)] : 0;
            for (int x = 0; x < w; ++x) {
                row[x] = qRgba(0, 0, 0, sum / (2 * radius + 1));
                const int out = x - radius;
                const int in = x + radius + 1;
                // Slides the window by one instead of summing it again: with radius 1, going from
                // x = 3 to 4 adds line[5] and drops line[2].
                sum += (in < w ? line[size_t(in)] : 0) - (out >= 0 ? line[size_t(out)] : 0);
            }
        }
        for (int x = 0; x < w; ++x) {
            for (int y = 0; y < h; ++y)
                line[size_t(y)] = qAlpha(image.pixel(x, y));
            int sum = 0;
            for (int y = -radius; y <= radius; ++y)
                sum += (y >= 0 && y < h) ? line[size_t(y)] : 0;
            for (int y = 0; y < h; ++y) {
                image.setPixel(x, y, qRgba(0, 0, 0, sum / (2 * radius + 1)));
                const int out = y - radius;
                const int in = y + radius + 1;
                sum += (in < h ? line[size_t(in)] : 0) - (out >= 0 ? line[size_t(out)] : 0);
            }
        }
    }
}

} // namespace

GXShadowTextFieldCell::GXShadowTextFieldCell()
    : m_font(interfaceFont(11))
    , m_textColor(GXFontColors::normalColor())
    , m_shadowColor(Qt::black)
{
}

QSizeF GXShadowTextFieldCell::textSize() const
{
    const QFontMetricsF metrics(m_font);
    return QSizeF(metrics.horizontalAdvance(m_string), metrics.height());
}

QSizeF GXShadowTextFieldCell::sizeToFit() const
{
    const QSizeF text = textSize();
    return QSizeF(text.width() + 2 * m_blurRadius, text.height() + 2 * m_blurRadius);
}

void GXShadowTextFieldCell::drawWithFrame(QPainter& painter, const QRectF& frame) const
{
    // The glow: the text's shape, blurred, in the shadow colour, laid three times.
    const int pad = int(std::ceil(m_blurRadius)) * 2;
    // The padding gives the blur room to spread: at radius 5 pad is 10, so a 40 x 14 frame makes a
    // 60 x 34 image.
    QImage glow(QSize(int(std::ceil(frame.width())) + 2 * pad, int(std::ceil(frame.height())) + 2 * pad),
                QImage::Format_ARGB32);
    glow.fill(Qt::transparent);
    {
        // The block ends this painter before boxBlur writes to the same image's pixels.
        QPainter text(&glow);
        text.setFont(m_font);
        text.setPen(Qt::black);
        text.drawText(QRectF(pad, pad, frame.width(), frame.height()), Qt::AlignCenter | Qt::TextSingleLine, m_string);
    }
    // The default radius 5 halves to 2.5, which rounds to 3; three passes then spread the shape 9
    // pixels, within the padding of 10.
    boxBlur(glow, std::max(1, int(std::lround(m_blurRadius / 2))));
    {
        QPainter tint(&glow);
        // SourceIn keeps the blurred alpha and replaces the black by the shadow colour, scaled by
        // that colour's own alpha.
        tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
        tint.fillRect(glow.rect(), m_shadowColor);
    }
    painter.save();
    // Stacking makes the glow denser: a half-opaque pixel reaches 0.75 after the second layer and
    // 0.875 after the third.
    for (int i = 0; i < 3; ++i)
        painter.drawImage(QPointF(frame.x() - pad, frame.y() - pad), glow);
    painter.setFont(m_font);
    painter.setPen(m_textColor);
    painter.drawText(frame, Qt::AlignCenter | Qt::TextSingleLine, m_string);
    painter.restore();
}

QImage GXShadowTextFieldCell::imageOfCell() const
{
    const QSizeF s = sizeToFit();
    QImage image(QSize(int(std::ceil(s.width())), int(std::ceil(s.height()))), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // This frame is the bare text size again. At radius 5 the glow image starts at 5 - 10 = -5, so
    // its outermost 5 points are clipped.
    drawWithFrame(painter, QRectF(m_blurRadius, m_blurRadius, s.width() - 2 * m_blurRadius, s.height() - 2 * m_blurRadius));
    return image;
}
