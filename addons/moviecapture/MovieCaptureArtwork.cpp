/*
 * Draws the movie capture controls in code, choosing each picture by the name of the artwork.
 * partsImage is the way in: it calls draw once for each of the five states and keeps the set in a
 * cache shared by all callers. draw handles the slider knobs and switch parts itself, each with
 * its own size, and sends the remaining names through buttonFace and glyph. The names are matched
 * by endings and fragments, so renaming an artwork can change its shape and size without any
 * error.
 */
#include "addons/moviecapture/MovieCaptureArtwork.h"

#include "controls/appearance/GXPartsImage.h"

#include <QHash>
#include <QMutex>
#include <QPainter>
#include <QPainterPath>

namespace {

enum class State { Normal, Select, Click, Hold, Disabled };

// Normal leaves the switch for the last return, which also gives every path a value.
QColor glyphColour(State state)
{
    switch (state) {
    case State::Select: return QColor(255, 255, 255);
    case State::Click: return QColor(150, 190, 255);
    case State::Hold: return QColor(120, 180, 255);
    case State::Disabled: return QColor(110, 110, 110);
    case State::Normal: break;
    }
    return QColor(215, 215, 215);
}

QImage canvas(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    // The memory of a new QImage is not cleared; without this fill, leftover bytes would show
    // around the shapes.
    image.fill(Qt::transparent);
    return image;
}

void buttonFace(QPainter& painter, const QRectF& rect, State state)
{
    QLinearGradient gradient(rect.topLeft(), rect.bottomLeft());
    // Pressed faces run from dark at the top to lighter at the bottom, the reverse of the raised
    // look. Select and Disabled keep the raised face and differ only in the glyph colour.
    const bool pressed = state == State::Click || state == State::Hold;
    gradient.setColorAt(0, pressed ? QColor(40, 40, 44) : QColor(84, 84, 90));
    gradient.setColorAt(1, pressed ? QColor(60, 60, 66) : QColor(44, 44, 48));
    painter.setPen(QPen(QColor(20, 20, 22), 1));
    painter.setBrush(gradient);
    // A pen 1 wide is centred on its path, so the half pixel inset puts the border on whole
    // pixels: a 30 wide button is outlined from 0.5 to 29.5.
    painter.drawRoundedRect(rect.adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
}

// The glyph of a transport or capture button inside `r`.
void glyph(QPainter& painter, const QString& name, const QRectF& r, const QColor& colour)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    const QPointF c = r.center();
    // The glyphs are laid out in units of s around the centre, so they scale with the button. A 30
    // x 24 button arrives here inset by 3 as 24 x 18, giving s = 18 * 0.32 = 5.76.
    const double s = std::min(r.width(), r.height()) * 0.32;
    // Takes a direction of 1 to point right and -1 to point left. It uses whatever pen and brush
    // are set at the time of the call, so a branch must set them first.
    auto triangle = [&](double cx, double dir) {
        QPainterPath path;
        path.moveTo(cx - dir * s * 0.6, c.y() - s);
        path.lineTo(cx + dir * s * 0.9, c.y());
        path.lineTo(cx - dir * s * 0.6, c.y() + s);
        path.closeSubpath();
        painter.drawPath(path);
    };
    // The first matching test wins. Several tests look only at the ending or a fragment, so a new
    // one placed early can take names from those below it.
    if (name.endsWith(QLatin1String("_Play"))) {
        triangle(c.x(), 1);
    } else if (name.endsWith(QLatin1String("_Pause"))) {
        painter.drawRect(QRectF(c.x() - s * 0.8, c.y() - s, s * 0.55, 2 * s));
        painter.drawRect(QRectF(c.x() + s * 0.25, c.y() - s, s * 0.55, 2 * s));
    } else if (name.endsWith(QLatin1String("_Stop"))) {
        painter.drawRect(QRectF(c.x() - s * 0.8, c.y() - s * 0.8, s * 1.6, s * 1.6));
    } else if (name.endsWith(QLatin1String("_Back"))) {
        painter.drawRect(QRectF(c.x() - s * 1.1, c.y() - s, s * 0.35, 2 * s));
        triangle(c.x() + s * 0.1, -1);
    } else if (name.endsWith(QLatin1String("_Forwaed")) || name.endsWith(QLatin1String("_Forward"))) {
        // Mirrors the _Back glyph: the triangle points right and the bar stands on its far side.
        triangle(c.x() - s * 0.1, 1);
        painter.drawRect(QRectF(c.x() + s * 0.75, c.y() - s, s * 0.35, 2 * s));
    } else if (name.contains(QLatin1String("Mute"))) {
        QPainterPath speaker;
        speaker.moveTo(c.x() - s, c.y() - s * 0.4);
        speaker.lineTo(c.x() - s * 0.4, c.y() - s * 0.4);
        speaker.lineTo(c.x() + s * 0.2, c.y() - s);
        speaker.lineTo(c.x() + s * 0.2, c.y() + s);
        speaker.lineTo(c.x() - s * 0.4, c.y() + s * 0.4);
        speaker.lineTo(c.x() - s, c.y() + s * 0.4);
        speaker.closeSubpath();
        painter.drawPath(speaker);
        // The marks beside the speaker are strokes, so the pen comes on and the fill goes off
        // after the filled body is drawn.
        painter.setPen(QPen(colour, 1.6));
        painter.setBrush(Qt::NoBrush);
        if (name.endsWith(QLatin1String("MuteOn"))) {
            // Sound is off: a cross.
            painter.drawLine(QPointF(c.x() + s * 0.5, c.y() - s * 0.5), QPointF(c.x() + s * 1.2, c.y() + s * 0.5));
            painter.drawLine(QPointF(c.x() + s * 0.5, c.y() + s * 0.5), QPointF(c.x() + s * 1.2, c.y() - s * 0.5));
        } else {
            // Qt counts arc angles in sixteenths of a degree: from -60 degrees over a span of 120,
            // this is the right-hand side of the ellipse, bulging away from the speaker.
            painter.drawArc(QRectF(c.x() - s * 0.2, c.y() - s * 0.7, s * 1.2, s * 1.4), -60 * 16, 120 * 16);
        }
    } else if (name.endsWith(QLatin1String("PluralStart")) || name.endsWith(QLatin1String("PluralEnd"))) {
        const bool start = name.endsWith(QLatin1String("Start"));
        painter.drawRect(QRectF(start ? c.x() - s : c.x() + s * 0.7, c.y() - s, s * 0.3, 2 * s));
        QPainterPath flag;
        // The flag starts at the inner edge of its bar and runs towards the other side. For the
        // start glyph the bar covers -s to -0.7 s from the centre and the flag reaches +0.7 s; the
        // end glyph is the mirror image.
        const double x = start ? c.x() - s * 0.7 : c.x() + s * 0.7;
        const double dir = start ? 1 : -1;
        flag.moveTo(x, c.y() - s);
        flag.lineTo(x + dir * s * 1.4, c.y() - s * 0.4);
        flag.lineTo(x, c.y() + s * 0.2);
        flag.closeSubpath();
        painter.drawPath(flag);
    } else if (name.endsWith(QLatin1String("SingleIcon"))) {
        painter.setPen(QPen(colour, 1.5));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRectF(c.x() - s, c.y() - s * 0.75, 2 * s, 1.5 * s));
        painter.drawEllipse(c, s * 0.4, s * 0.4);
    } else if (name.endsWith(QLatin1String("PluralIcon"))) {
        painter.setPen(QPen(colour, 1.3));
        painter.setBrush(Qt::NoBrush);
        // Each frame is shifted by 0.45 s right and down. The third ends at -1.1 + 0.9 + 1.3 = 1.1
        // s, so the stack is centred across the button.
        for (int i = 0; i < 3; ++i)
            painter.drawRect(QRectF(c.x() - s * 1.1 + i * s * 0.45, c.y() - s * 0.9 + i * s * 0.45, 1.3 * s, s));
    } else if (name.contains(QLatin1String("FitButton"))) {
        painter.setPen(QPen(colour, 1.5));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRectF(c.x() - s, c.y() - s * 0.7, 2 * s, 1.4 * s));
        painter.drawLine(QPointF(c.x() - s * 0.5, c.y()), QPointF(c.x() + s * 0.5, c.y()));
    } else if (name.endsWith(QLatin1String("ScaleSlider_Min")) || name.endsWith(QLatin1String("ScaleSlider_Max"))) {
        // Both ends share one shape: the Min icon measures 1.2 s by 0.9 s, the Max icon 2 s by 1.5
        // s.
        const double k = name.endsWith(QLatin1String("Max")) ? 1.0 : 0.6;
        painter.drawRect(QRectF(c.x() - s * k, c.y() - s * k * 0.75, 2 * s * k, 1.5 * s * k));
    } else if (name.endsWith(QLatin1String("Detail_Mcap"))) {
        // Player: a film strip.
        painter.setPen(QPen(colour, 1.4));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRectF(c.x() - s * 1.2, c.y() - s * 0.8, 2.4 * s, 1.6 * s));
        // The frame was drawn hollow; the brush must be set again or the triangle would be an
        // outline too.
        painter.setBrush(colour);
        triangle(c.x() + s * 0.1, 1);
    } else if (name.endsWith(QLatin1String("Detail_Detail"))) {
        painter.setPen(QPen(colour, 1.4));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRectF(c.x() - s * 1.2, c.y() - s * 0.8, 2.4 * s, 1.6 * s));
        painter.drawLine(QPointF(c.x() - s * 0.8, c.y() + s * 0.4), QPointF(c.x() - s * 0.1, c.y() - s * 0.3));
        painter.drawLine(QPointF(c.x() - s * 0.1, c.y() - s * 0.3), QPointF(c.x() + s * 0.8, c.y() + s * 0.4));
    } else if (name.endsWith(QLatin1String("Compare_Correct"))) {
        // One picture with a sparkle: the corrected frame alone.
        painter.setPen(QPen(colour, 1.4));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRectF(c.x() - s * 1.2, c.y() - s * 0.8, 2.4 * s, 1.6 * s));
        painter.drawLine(QPointF(c.x(), c.y() - s * 0.5), QPointF(c.x(), c.y() + s * 0.5));
        painter.drawLine(QPointF(c.x() - s * 0.5, c.y()), QPointF(c.x() + s * 0.5, c.y()));
    } else if (name.endsWith(QLatin1String("Compare_Compare"))) {
        // Two pictures side by side.
        painter.setPen(QPen(colour, 1.4));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRectF(c.x() - s * 1.3, c.y() - s * 0.7, 1.15 * s, 1.4 * s));
        painter.drawRect(QRectF(c.x() + s * 0.15, c.y() - s * 0.7, 1.15 * s, 1.4 * s));
    } else {
        // A name that matches nothing gets a plain dot, so an unknown artwork still yields a
        // visible button.
        painter.drawEllipse(c, s * 0.5, s * 0.5);
    }
}

QImage draw(const QString& name, State state)
{
    // Names with a shape and size of their own are dealt with first and return early; what is left
    // takes the common button path at the end.
    if (name == QLatin1String("McapRemoCon_BarThumb")) {
        QImage image = canvas(15, 15);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        // The gradient starts at (6, 5), up and left of the circle's centre at (7.5, 7.5), which
        // makes the thumb look lit from that side.
        QRadialGradient gradient(QPointF(6, 5), 9);
        // Hold has no case here and takes the normal colour.
        const QColor base = state == State::Disabled ? QColor(120, 120, 120)
                            : state == State::Click  ? QColor(170, 200, 255)
                            : state == State::Select ? QColor(250, 250, 250)
                                                     : QColor(220, 220, 224);
        gradient.setColorAt(0, base.lighter(115));
        gradient.setColorAt(1, base.darker(140));
        painter.setPen(QPen(QColor(30, 30, 34), 1));
        painter.setBrush(gradient);
        painter.drawEllipse(QRectF(1.5, 1.5, 12, 12));
        return image;
    }
    // Only PluralStart and PluralEnd names that end in the Main_ form become range knobs here.
    // Others with those endings go on to glyph and get a flag on a button.
    const bool barStart = name.endsWith(QLatin1String("BarStart")) || name.endsWith(QLatin1String("Main_PluralStart"));
    const bool barEnd = name.endsWith(QLatin1String("BarEnd")) || name.endsWith(QLatin1String("Main_PluralEnd"));
    if (barStart || barEnd) {
        // A range knob: a tab under the bar whose pointed top marks the position, at its
        // right edge for the start knob and its left edge for the end knob.
        QImage image = canvas(9, 12);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        if (barStart) {
            path.moveTo(9, 0);
            path.lineTo(9, 12);
            path.lineTo(0, 12);
            path.lineTo(0, 5);
        } else {
            path.moveTo(0, 0);
            path.lineTo(9, 5);
            path.lineTo(9, 12);
            path.lineTo(0, 12);
        }
        path.closeSubpath();
        painter.setPen(QPen(QColor(20, 40, 70), 1));
        // Only Select changes the colour; the other four states look the same.
        painter.setBrush(state == State::Select ? QColor(255, 214, 90) : QColor(240, 176, 40));
        painter.drawPath(path);
        return image;
    }
    // The switch track and its thumb ignore the state, so all five pictures of each are alike. The
    // 18 high thumb centred in the 22 high track leaves 2 pixels above and below.
    if (name == QLatin1String("McapRemoCon_SinglePluralSwitch_Switch_N")) {
        QImage image = canvas(60, 22);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(QColor(18, 18, 20), 1));
        painter.setBrush(QColor(30, 30, 34));
        painter.drawRoundedRect(QRectF(0.5, 0.5, 59, 21), 5, 5);
        return image;
    }
    if (name == QLatin1String("McapRemoCon_SinglePluralSwitch_Thumb_N")) {
        QImage image = canvas(24, 18);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        QLinearGradient gradient(0, 0, 0, 18);
        gradient.setColorAt(0, QColor(200, 200, 206));
        gradient.setColorAt(1, QColor(130, 130, 138));
        painter.setPen(QPen(QColor(40, 40, 44), 1));
        painter.setBrush(gradient);
        painter.drawRoundedRect(QRectF(0.5, 0.5, 23, 17), 4, 4);
        painter.setPen(QPen(QColor(90, 90, 96), 1));
        // Three grip lines at x = 8, 12 and 16, balanced around the middle of the 24 wide thumb.
        for (int x = 8; x <= 16; x += 4)
            painter.drawLine(QPointF(x, 5), QPointF(x, 13));
        return image;
    }
    const bool large = name.endsWith(QLatin1String("SingleIcon")) && !name.contains(QLatin1String("Switch"));
    const bool largePlural = name.endsWith(QLatin1String("PluralIcon")) && !name.contains(QLatin1String("Switch"));
    // Icons outside the switch get 64 x 40. An icon name containing Switch falls through to the
    // small sizes, 28 x 22 for names starting with BottomView and 30 x 24 otherwise.
    const QSize size = large || largePlural ? QSize(64, 40) : name.startsWith(QLatin1String("BottomView")) ? QSize(28, 22) : QSize(30, 24);
    QImage image = canvas(size.width(), size.height());
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool switchEnd = name.contains(QLatin1String("SinglePluralSwitch"));
    // The icons of the switch get no button face, only the glyph on a transparent ground.
    if (!switchEnd)
        buttonFace(painter, QRectF(image.rect()), state);
    glyph(painter, name, QRectF(image.rect()).adjusted(3, 3, -3, -3), glyphColour(state));
    return image;
}

} // namespace

std::shared_ptr<GXPartsImage> MovieCaptureArtwork::partsImage(const QString& name)
{
    static QMutex lock;
    static QHash<QString, std::shared_ptr<GXPartsImage>> cache;
    // Held until the set is complete, so two threads asking for the same new name get one shared
    // object and it is drawn once. QMutex is not recursive: nothing called from draw may come back
    // to partsImage, or the thread would wait for itself.
    QMutexLocker guard(&lock);
    // value() gives a null pointer for a name not yet cached, which falls through to the drawing.
    if (auto found = cache.value(name))
        return found;
    auto parts = std::make_shared<GXPartsImage>();
    parts->setNormal(draw(name, State::Normal));
    parts->setSelect(draw(name, State::Select));
    parts->setClick(draw(name, State::Click));
    parts->setHold(draw(name, State::Hold));
    parts->setGrayout(draw(name, State::Disabled));
    // Entries are not removed here and every caller gets the same object, so changing a returned
    // set changes it for all users of that name.
    cache.insert(name, parts);
    return parts;
}

QImage MovieCaptureArtwork::image(const QString& name)
{
    // The first request for a name draws and caches all five states, though only the normal one is
    // returned. partsImage returns a set for any name, so the result needs no null check.
    return partsImage(name)->normal();
}
