/*
 * Draws a splitter's dividers and lights them up by pointer position. The handles translate their
 * pointer events into split view coordinates and call changeSeparatorColor, which recomputes the
 * hit rectangles from the first pane and sets the status. A changed status schedules a repaint of
 * the first divider, whose paintEvent comes back to drawDividerInRect to pick colour and grip by
 * that status.
 */
#include "controls/hud/GXSplitView.h"

#include "controls/appearance/GXBasicWindowColors.h"
#include "controls/appearance/GXPartsImage.h"

#include <QMouseEvent>
#include <QPainter>
#include <QHash>
#include <QSplitterHandle>

#include <cmath>

namespace {

// A divider: it draws through the split view and passes the pointer on to it.
class GXSplitViewHandle : public QSplitterHandle {
public:
    GXSplitViewHandle(Qt::Orientation orientation, GXSplitView* parent)
        : QSplitterHandle(orientation, parent)
        , m_split(parent)
    {
        // Without tracking, move events come only while a button is held, and hovering along the
        // handle would go unnoticed.
        setMouseTracking(true);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        m_split->drawDividerInRect(painter, QRectF(rect()));
    }
    void mouseMoveEvent(QMouseEvent* event) override
    {
        // The base class goes first, so that with live resizing the pane geometry read next is
        // already the dragged one.
        QSplitterHandle::mouseMoveEvent(event);
        m_split->changeSeparatorColor(mapTo(m_split, event->position().toPoint()));
    }
    void leaveEvent(QEvent* event) override
    {
        QSplitterHandle::leaveEvent(event);
        // A leave event carries no position, so the cursor is asked for it.
        m_split->changeSeparatorColor(m_split->mapFromGlobal(QCursor::pos()));
    }
    void enterEvent(QEnterEvent* event) override
    {
        QSplitterHandle::enterEvent(event);
        m_split->changeSeparatorColor(mapTo(m_split, event->position().toPoint()));
    }

private:
    GXSplitView* m_split;
};

} // namespace

GXSplitView::GXSplitView(Qt::Orientation orientation, QWidget* parent)
    : QSplitter(orientation, parent)
{
    // Matches the initial thickness of 0; otherwise the style would choose the handle's width.
    setHandleWidth(0);
    setChildrenCollapsible(false);
}

QSplitterHandle* GXSplitView::createHandle()
{
    return new GXSplitViewHandle(orientation(), this);
}

void GXSplitView::setDividerThickness(float thickness)
{
    m_dividerThickness = thickness;
    // Handles have whole widths, while the hit rectangles and the grip use the unrounded value:
    // 4.6 gives a handle of 5.
    setHandleWidth(int(std::lround(thickness)));
}

QRectF GXSplitView::calcLineSeparatorRect() const
{
    if (count() == 0)
        return {};
    // Measured from the first pane alone: a pane 200 wide at x = 0 with thickness 5 puts the line
    // at 200 to 205.
    const QRectF s = widget(0)->geometry();
    if (isVertical())
        return QRectF(s.x() + s.width(), s.y(), m_dividerThickness, s.height());
    return QRectF(s.x(), s.y() + s.height(), s.width(), m_dividerThickness);
}

QRectF GXSplitView::calcLineSeparatorAreaRect() const
{
    if (count() == 0)
        return {};
    const QRectF s = widget(0)->geometry();
    // Reaches 5 points past the line on both sides: for a line at 200 to 205 the area runs from
    // 195 to 210.
    if (isVertical())
        return QRectF(s.x() + s.width() - 5, s.y(), m_dividerThickness + 10, s.height());
    return QRectF(s.x(), s.y() + s.height() - 5, s.width(), m_dividerThickness + 10);
}

void GXSplitView::changeSeparatorColor(const QPointF& point)
{
    m_lineSeparatorRect = calcLineSeparatorRect();
    m_lineSeparatorAreaRect = calcLineSeparatorAreaRect();
    // The point must lie in both rectangles: for a line at 200 to 205, x = 197 is in the area
    // alone and gives 0. At thickness 0 the line rectangle is empty and contains no point.
    const bool on = m_lineSeparatorAreaRect.contains(point) && m_lineSeparatorRect.contains(point);
    setSeparatorColorStatus(on ? 1 : 0);
}

void GXSplitView::setSeparatorColorStatus(int status)
{
    // Pointer moves arrive constantly; leaving here keeps them from causing a repaint each time.
    if (status == m_separatorColorStatus)
        return;
    m_separatorColorStatus = status;
    ++m_redisplays;
    // In QSplitter handle(0) is the hidden one before the first pane; handle(1) is the divider
    // after it and needs a second pane.
    if (count() > 1 && handle(1))
        handle(1)->update();
}

void GXSplitView::drawDividerInRect(QPainter& painter, const QRectF& r) const
{
    painter.fillRect(r, m_separatorColorStatus == 1 ? GXBasicWindowColors::lineSeparatorMouseOverColor()
                                                    : GXBasicWindowColors::lineSeparatorColor());
    const bool on = m_separatorColorStatus == 1;
    const QString name = isVertical() ? (on ? QStringLiteral("Splitbar_Knob_Vertical_R") : QStringLiteral("Splitbar_Knob_Vertical_N"))
                                      : (on ? QStringLiteral("Splitbar_Knob_Horizontal_R") : QStringLiteral("Splitbar_Knob_Horizontal_N"));
    // Shared by all split views, so each grip is loaded on first use only. A null image is cached
    // too and is not looked up again.
    static QHash<QString, QImage> grips;
    if (!grips.contains(name))
        grips.insert(name, GXPartsImage::libraryImage(name));
    const QImage grip = grips.value(name);
    if (grip.isNull())
        return;
    const double iw = grip.deviceIndependentSize().width();
    const double ih = grip.deviceIndependentSize().height();
    const double t = m_dividerThickness;
    double x;
    double y;
    if (isVertical()) {
        // Centred across the thickness and along the rectangle, then floored to whole coordinates:
        // thickness 5 and a grip 4 wide give 0.5, drawn at 0.
        x = std::floor(r.x() + t / 2 - iw / 2);
        y = std::floor(r.y() + r.height() / 2 - ih / 2);
    } else {
        x = std::floor(r.x() + r.width() / 2 - iw / 2);
        y = std::floor(r.y() + t / 2 - ih / 2);
    }
    painter.save();
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.setOpacity(1.0);
    painter.drawImage(QRectF(x, y, iw, ih), grip);
    painter.restore();
}
