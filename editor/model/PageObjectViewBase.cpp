/*
 * Gives a page object its outlines, hover frame, clipping and answers to the mouse. Geometry is
 * read from the controller at each call and built in the object's own coordinates, then turned and
 * moved onto the page, so nothing here has to be kept in step with the controller. A press changes
 * the selection through the page manager or starts editing through the controller. The one piece
 * of state carried from press to release is a flag that postpones a deselection.
 */
#include "editor/model/PageObjectViewBase.h"

#include "editor/model/PageObjectControllerBase.h"
#include "editor/page/EditPageManagerBase.h"

#include "controls/appearance/GXBasicColors.h"

#include <QPainter>

#include <cmath>

namespace {

bool isCommand(Qt::KeyboardModifiers modifiers)
{
    return modifiers & (Qt::ControlModifier | Qt::ShiftModifier);
}

// The frame scaled with its edges rounded to whole units.
QRectF roundedScaled(const QRectF& frame, double scale)
{
    // Rounding the edges and not the size lets frames that share an edge still share it. At scale
    // 1, left 10.4 and right 20.6 become 10 and 21, so a width of 10.2 turns into 11.
    const double x0 = std::round(frame.left() * scale), x1 = std::round(frame.right() * scale);
    const double y0 = std::round(frame.top() * scale), y1 = std::round(frame.bottom() * scale);
    return QRectF(x0, y0, x1 - x0, y1 - y0);
}

} // namespace

PageObjectViewBase::PageObjectViewBase(PageObjectControllerBase* controller)
    : m_controller(controller)
{
}

PageObjectViewBase::~PageObjectViewBase()
{
    // The page may still hold this view as its hover target and would be left with a dangling
    // pointer. The controller is not owned, so it must still be alive here or have been set to
    // null before.
    if (m_controller)
        if (EditPageManagerBase* page = m_controller->editablePageManager(); page && page->hoverFrameTarget() == this)
            page->removeHoverFrame();
}

QRectF PageObjectViewBase::frame() const
{
    return m_controller ? m_controller->controlFrame() : QRectF();
}

float PageObjectViewBase::frameRotation() const
{
    return m_controller ? m_controller->controlRotation() : 0;
}

QPainterPath PageObjectViewBase::path(double scale) const
{
    const QRectF f = frame();
    QPainterPath p;
    p.addRect(QRectF(0, 0, f.width() * scale, f.height() * scale));
    // QTransform applies the last call first: the rectangle turns about its own top left and is
    // then moved into place. Unlike the stick paths, this outline is not rounded.
    return QTransform().translate(f.x() * scale, f.y() * scale).rotate(frameRotation()).map(p);
}

QPainterPath PageObjectViewBase::stickOutPath(double distance, double scale) const
{
    const QRectF r = roundedScaled(frame(), scale);
    const double d = distance;
    QPainterPath p;
    // Runs right, down, left; stickInPath starts downwards instead. Changing the order of points
    // in one of them would fill the band's hole.
    p.moveTo(-d, -d);
    p.lineTo(r.width() + d, -d);
    p.lineTo(r.width() + d, r.height() + d);
    p.lineTo(-d, r.height() + d);
    p.closeSubpath();
    return QTransform().translate(r.x(), r.y()).rotate(frameRotation()).map(p);
}

QPainterPath PageObjectViewBase::stickInPath(double distance, double scale) const
{
    const QRectF r = roundedScaled(frame(), scale);
    const double d = distance;
    // Written as a negated comparison so that a NaN size also gives the empty path. With a
    // distance of 3, a width of 6 is already too small.
    if (!(r.width() > 2 * d) || !(r.height() > 2 * d))
        return {};
    QPainterPath p;
    p.moveTo(d, d);
    p.lineTo(d, r.height() - d);
    p.lineTo(r.width() - d, r.height() - d);
    p.lineTo(r.width() - d, d);
    p.closeSubpath();
    return QTransform().translate(r.x(), r.y()).rotate(frameRotation()).map(p);
}

bool PageObjectViewBase::hitTest(const QPointF& pagePoint) const
{
    return m_controller && path(1).contains(pagePoint);
}

bool PageObjectViewBase::mouseDownEvent(Qt::KeyboardModifiers modifiers, bool withAnchor)
{
    PageObjectControllerBase* c = m_controller;
    EditPageManagerBase* page = c ? c->editablePageManager() : nullptr;
    if (!c)
        return true;
    // Without a handle or a modifier, or when the object is not editable, the press goes to the
    // editing branch below.
    if (c->isEditable() && (withAnchor || isCommand(modifiers))) {
        if (isCommand(modifiers)) {
            const bool wasSelected = c->isPageObjectSelected();
            // Despite its name, the flag is set only when the modifier press hit an object that
            // was already selected.
            m_wasCommandAtMouseDown = wasSelected;
            // An object already selected becomes the primary one now and leaves the
            // selection at the release, unless the press turns into a gesture.
            if (page)
                page->selectObject(c, !wasSelected);
        } else {
            m_wasCommandAtMouseDown = false;
            if (page)
                page->selectObject(c, false);
        }
    } else {
        c->setPageObjectEditing(true);
        m_wasCommandAtMouseDown = false;
    }
    return true;
}

bool PageObjectViewBase::mouseDraggedEvent(const QPointF&)
{
    return false;
}

void PageObjectViewBase::mouseUp()
{
    if (!m_wasCommandAtMouseDown)
        return;
    // Cleared before the page is called, so one press leads to at most one deselection.
    m_wasCommandAtMouseDown = false;
    if (m_controller)
        if (EditPageManagerBase* page = m_controller->editablePageManager())
            page->selectObject(m_controller, true);
}

void PageObjectViewBase::mouseOver()
{
    if (m_controller)
        if (EditPageManagerBase* page = m_controller->editablePageManager())
            page->setHoverFrame(this);
}

QCursor PageObjectViewBase::cursor() const
{
    return QCursor(Qt::ArrowCursor);
}

void PageObjectViewBase::drawHoverFrame(QPainter& painter, double scale) const
{
    if (!m_controller || m_controller->isPageObjectSelected())
        return;
    const QRectF f = frame();
    // Half of the 3 unit pen lies outside the line it follows, so the inset of 1.5 keeps the
    // stroke within the object. Objects up to 3 units across get no frame.
    const QRectF bounds = QRectF(0, 0, f.width() * scale, f.height() * scale).adjusted(1.5, 1.5, -1.5, -1.5);
    if (bounds.isEmpty())
        return;
    QPainterPath p;
    p.addRect(bounds);
    p = PageObjectControllerBase::scaledTransformForPoint(f.topLeft(), frameRotation()).map(p);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(GXBasicColors::grayoutColor(), 3));
    painter.drawPath(p);
    // The thin line covers the middle of the wide one, which stays visible for one unit on both
    // sides.
    painter.setPen(QPen(GXBasicColors::mouseOverColor(), 1));
    painter.drawPath(p);
    painter.restore();
}

// The clip stays on the painter after the call, so a caller that goes on drawing must save and
// restore around it.
void PageObjectViewBase::clipPainter(QPainter& painter, const SVGClipPathList& list)
{
    for (const std::vector<SVGClipPathEntry>& group : list) {
        QPainterPath area;
        bool any = false;
        for (const SVGClipPathEntry& entry : group) {
            QPainterPath outline = entry.clipPath.path();
            // A lone outline of an unknown rule, or an empty one, clips nothing.
            if (outline.isEmpty() || (group.size() == 1 && entry.rule != 0 && entry.rule != 1))
                continue;
            // Rule 1 fills odd-even. Other values fill by winding, including unknown ones in a
            // group of several outlines.
            outline.setFillRule(entry.rule == 1 ? Qt::OddEvenFill : Qt::WindingFill);
            area = any ? area.united(outline) : outline;
            any = true;
        }
        if (any)
            painter.setClipPath(area, Qt::IntersectClip);
        else if (group.size() > 1)
            painter.setClipRect(QRectF(), Qt::IntersectClip); // a mask with nothing filled
    }
}
