// One drag on a circular text box: its body turns the ring about the page centre (by 15
// degrees with Shift), its handles change the radii and the span, its centre handle the
// distance from the page centre. Each move is applied to the box as it was when the drag
// began, so the box follows the pointer without drifting.
#pragma once

#include "editor/objects/ArcTextBoxOperations.h"

#include <QPointF>
#include <QRectF>

class TextBoxViewController;

class ArcTextBoxDrag {
public:
    // The handle of `box` under `viewPoint` (pixels from the page's top left at `scale`);
    // 0 when the point is off the ring.
    static int anchorAt(const TextBoxViewController& box, float scale, const QPointF& viewPoint);

    void begin(TextBoxViewController* box, int anchorType, const QPointF& pageStart);
    // Applies the drag so far; false when nothing changed.
    bool update(const QPointF& pagePoint, bool snap);
    bool isActive() const { return m_box != nullptr; }
    void end() { m_box = nullptr; }
    int anchorType() const { return m_type; }

private:
    void restoreStart();

    TextBoxViewController* m_box = nullptr;
    int m_type = 0;
    QPointF m_start;
    QRectF m_frame;
    float m_rotation = 0;
    bool m_reverse = false;
};
