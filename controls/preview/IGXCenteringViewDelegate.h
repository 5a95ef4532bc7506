// The owner of a centering view: it decides zoom steps, fitting and paging from the keys,
// double clicks and wheel that the view reports. Every method is optional; a wheel method
// answers true when it took the event, and then the view does not scroll.
#pragma once

class GXCenteringView;
class QKeyEvent;
class QMouseEvent;
class QWheelEvent;

class IGXCenteringViewDelegate {
public:
    virtual ~IGXCenteringViewDelegate() = default;
    virtual void centeringViewDidCentering(GXCenteringView*) {}
    virtual void centeringViewKeyDown(GXCenteringView*, QKeyEvent*) {}
    virtual void centeringViewDidDoubleClick(GXCenteringView*, QMouseEvent*) {}
    virtual void centeringViewWillMouseUp(GXCenteringView*, QMouseEvent*) {}
    virtual void centeringViewDidMouseUp(GXCenteringView*, QMouseEvent*) {}
    virtual void centeringViewDidHandScroll(GXCenteringView*) {}
    virtual bool centeringViewDidWheelUp(GXCenteringView*, QWheelEvent*) { return false; }
    virtual bool centeringViewDidWheelDown(GXCenteringView*, QWheelEvent*) { return false; }
    // False keeps the view from showing its hand cursor.
    virtual bool centeringViewShouldSetCursor(GXCenteringView*) { return true; }
};
