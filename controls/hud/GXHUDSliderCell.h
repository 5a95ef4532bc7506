// The zoom slider's drawing and tracking: a flat 4-point bar and a bitmap knob that shows
// its pointer-over bitmap, with margins by control size and tick marks, and a delegate that
// may refuse or end a drag.
#pragma once

#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <memory>

// Holds the state that a slider's drawing and hit testing work from: knob size, control size, tick
// position, enabled flag, mouse state and a shared knob image. Value, range and width are not
// stored; callers pass them on each call, so ptInKnob must get the same ones as the last drawing
// for a hit to match the picture. The inline setters only store, so the owner has to repaint its
// view after a change.
class GXPartsImage;
class QImage;
class QPainter;
class QWidget;

class GXHUDSliderCell {
public:
    enum ControlSize { Regular = 0, Small = 1, Mini = 2 };
    enum TickPosition { TicksBelow = 0, TicksAbove = 1, NoTicks = 2 };

    // Each hook has a default body, so a delegate overrides just the ones it needs. The defaults
    // let a drag start and go on, and do nothing at its end.
    class Delegate {
    public:
        virtual ~Delegate() = default;
        virtual bool sliderCellWillStartTrackingAt(GXHUDSliderCell* cell, const QPointF& start, QWidget* view)
        {
            (void)cell;
            (void)start;
            (void)view;
            return true;
        }
        virtual bool sliderCellContinueTracking(GXHUDSliderCell* cell, const QPointF& last, const QPointF& at, QWidget* view)
        {
            (void)cell;
            (void)last;
            (void)at;
            (void)view;
            return true;
        }
        virtual void sliderCellWillStopTracking(GXHUDSliderCell* cell, const QPointF& last, const QPointF& at,
                                                QWidget* view, bool mouseIsUp)
        {
            (void)cell;
            (void)last;
            (void)at;
            (void)view;
            (void)mouseIsUp;
        }
    };

    GXHUDSliderCell();

    double knobTopMargin() const;
    double barTopMargin() const;
    // The knob's rectangle as the original layout states it (y before the vertical flip).
    QRectF knobRectFlipped(double value, double minimum, double maximum, double boundsWidth) const;
    // Where the knob is drawn.
    QRectF knobDrawRect(double value, double minimum, double maximum, double boundsWidth) const;
    QImage knobImage() const;
    bool ptInKnob(const QPointF& point, double value, double minimum, double maximum, double boundsWidth) const;
    void drawWithFrame(QPainter& painter, const QRectF& frame, double value, double minimum, double maximum);
    void drawBarInside(QPainter& painter, const QRectF& rect);

    QSizeF knobSize() const { return m_knobSize; }
    Delegate* delegate() const { return m_delegate; }
    // Kept as a raw pointer and not deleted here: the delegate must outlive the cell, or be
    // replaced by null before it goes.
    void setDelegate(Delegate* delegate) { m_delegate = delegate; }
    int mouseState() const { return m_mouseState; }
    void setMouseState(int state) { m_mouseState = state; }
    std::shared_ptr<GXPartsImage> knobPartsImage() const { return m_knobPartsImage; }
    void setKnobPartsImage(std::shared_ptr<GXPartsImage> image);
    int controlSize() const { return m_controlSize; }
    void setControlSize(int size) { m_controlSize = size; }
    int tickPosition() const { return m_tickPosition; }
    void setTickPosition(int position) { m_tickPosition = position; }
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled) { m_enabled = enabled; }

private:
    // Readable through knobSize(), but without a setter of its own.
    QSizeF m_knobSize;
    Delegate* m_delegate = nullptr;
    int m_mouseState = 0;
    std::shared_ptr<GXPartsImage> m_knobPartsImage;
    // A ControlSize held as a plain int; the setter stores the number as given, so callers must
    // pass one of the enumerators.
    int m_controlSize = Regular;
    int m_tickPosition = NoTicks;
    bool m_enabled = true;
};
