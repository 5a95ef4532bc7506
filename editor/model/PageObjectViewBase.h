// The drawable side of a page object (image slot, text box): its outline in page
// coordinates at any scale, the band that hit tests use, the hover frame, and what a press
// on the object means for selection and editing. Views are plain objects painted by the
// page, not widgets, so a page renders into any QImage on any thread; the frame and the
// turn (about the frame's origin) are the controller's.
#pragma once

#include "workdocs/svg/SVGClipPathEntry.h"

#include <QCursor>
#include <QPainterPath>
#include <QRectF>

class PageObjectControllerBase;
class QPainter;

class PageObjectViewBase {
public:
    explicit PageObjectViewBase(PageObjectControllerBase* controller = nullptr);
    virtual ~PageObjectViewBase();
    PageObjectViewBase(const PageObjectViewBase&) = delete;
    PageObjectViewBase& operator=(const PageObjectViewBase&) = delete;

    PageObjectControllerBase* controller() const { return m_controller; }
    void setController(PageObjectControllerBase* controller) { m_controller = controller; }

    // Page points; empty and 0 without a controller.
    QRectF frame() const;
    float frameRotation() const;

    // The outline, turned, in page coordinates multiplied by `scale`.
    virtual QPainterPath path(double scale) const;
    // The outline of the frame scaled and rounded to whole units, grown (stickOut) or shrunk
    // (stickIn) by `distance`. The two run in opposite directions, so one path holding both
    // and filled by the winding rule is a band. stickIn is empty for an object no more than
    // twice the distance across.
    virtual QPainterPath stickOutPath(double distance, double scale) const;
    virtual QPainterPath stickInPath(double distance, double scale) const;
    // Whether a page point lies on the object.
    virtual bool hitTest(const QPointF& pagePoint) const;

    // A left press the tracker hands over; `withAnchor` when it hit one of the object's
    // handles. Selects the object (Ctrl or Shift add it to the selection or, on an already
    // selected one, take it out at the release) or puts it in its own editing mode.
    // Answers whether the view took the press; the canvas then clears the information line
    // and shows a pending invalid-image message.
    virtual bool mouseDownEvent(Qt::KeyboardModifiers modifiers, bool withAnchor);
    // Answers true when the view takes the drag over (the tracker then lets it go).
    virtual bool mouseDraggedEvent(const QPointF& pagePoint);
    virtual void mouseUp();
    // Puts the page's hover frame on this view.
    virtual void mouseOver();
    // The cursor over the object when no handle is under the pointer.
    virtual QCursor cursor() const;

    // The light outline of the object under the pointer, in page units times `scale` (the
    // painter's origin at the page's top left); nothing for a selected object.
    void drawHoverFrame(QPainter& painter, double scale) const;

    bool wasCommandAtMouseDown() const { return m_wasCommandAtMouseDown; }

    // The page's clip paths over the object, in the object's own coordinates.
    const SVGClipPathList& clipPathList() const { return m_clipPathList; }
    void setClipPathList(const SVGClipPathList& list) { m_clipPathList = list; }
    // Clips a painter in the object's coordinates by such a list: the outlines of a group
    // unite, the groups intersect.
    static void clipPainter(QPainter& painter, const SVGClipPathList& list);

private:
    SVGClipPathList m_clipPathList;
    PageObjectControllerBase* m_controller;
    bool m_wasCommandAtMouseDown = false;
};
