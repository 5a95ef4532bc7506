// A place holder whose empty area lets mouse events through to the views behind it, while its
// content view still receives its own.
#pragma once

#include "common/contract/PlaceHolderView.h"

class HitTestThroughPlaceHolderView : public PlaceHolderView {
public:
    explicit HitTestThroughPlaceHolderView(QWidget* parent = nullptr);

    void setDisplayView(QWidget* view) override;
    // The view hit at `point` (holder coordinates): a descendant, or null when the point falls
    // on the holder itself or outside it.
    QWidget* hitTest(const QPoint& point) const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void childEvent(QChildEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Mouse events reach a widget only inside its mask: the mask is the area of the children.
    void updateMask();
};
