// One HUD scroller (vertical or horizontal) in the band of a GXHUDScrollView: two arrow
// buttons, a thin knob shown at rest and a large knob that fades in, with the arrows and a
// faint track, while the pointer is over the scroller. A scroller 22 points long or shorter
// never shows.
#pragma once

#include "common/ui/GXFadeAnimation.h"

#include <QPointer>
#include <QWidget>

class GXHUDScrollView;
class GXHUDScrollerArrowButton;
class GXHUDScrollerKnob;

class GXHUDScrollerView : public QWidget, public IGXFadeAnimationDelegate {
    Q_OBJECT
public:
    static constexpr double kFadeSeconds = 0.375;

    explicit GXHUDScrollerView(QWidget* parent = nullptr);
    ~GXHUDScrollerView() override;

    GXHUDScrollView* scrollView() const { return m_scrollView; }
    void setScrollView(GXHUDScrollView* view);
    int direction() const;
    void setDirection(int direction);
    // Lays out the four parts for the current size.
    void frameDidChange();
    // A request to show is turned into one to hide when the scroller is too short.
    void setVisible(bool visible) override;
    double arrowButtonDisplayNeedsSize() const { return 23.0; }

    GXHUDScrollerArrowButton* decArrowButton() const { return m_decArrowButton; }
    GXHUDScrollerArrowButton* incArrowButton() const { return m_incArrowButton; }
    GXHUDScrollerKnob* knob() const { return m_knob; }
    GXHUDScrollerKnob* largeKnob() const { return m_largeKnob; }
    GXFadeAnimation* mouseOverAnimation() const { return m_mouseOverAnimation; }

    bool usesAnimation() const { return m_usesAnimation; }
    void setUsesAnimation(bool uses);
    double leftMargin() const { return m_leftMargin; }
    double rightMargin() const { return m_rightMargin; }
    void setMargins(double left, double right);
    void setLeftMargin(double margin) { setMargins(margin, m_rightMargin); }
    void setRightMargin(double margin) { setMargins(m_leftMargin, margin); }
    double leftLargeOffset() const { return m_leftLargeOffset; }
    void setLeftLargeOffset(double offset) { m_leftLargeOffset = offset; }
    double rightLargeOffset() const { return m_rightLargeOffset; }
    void setRightLargeOffset(double offset) { m_rightLargeOffset = offset; }
    bool mouseEntered() const { return m_mouseEntered; }

    void updateMouseEntered();
    void updateMouseEntered(bool entered);
    void startAnimation();
    void stopAnimation();
    float animationValueForProgress(GXFadeAnimation* animation, float value) override;

protected:
    // Factory of the two knobs; subclasses answer their own kind.
    virtual GXHUDScrollerKnob* newScrollerKnob();
    void resizeEvent(QResizeEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();

    QPointer<GXHUDScrollView> m_scrollView;
    GXHUDScrollerArrowButton* m_decArrowButton = nullptr;
    GXHUDScrollerArrowButton* m_incArrowButton = nullptr;
    GXHUDScrollerKnob* m_knob = nullptr;
    GXHUDScrollerKnob* m_largeKnob = nullptr;
    double m_leftMargin = 0;
    double m_rightMargin = 0;
    double m_leftLargeOffset = 2.0;
    double m_rightLargeOffset = 2.0;
    GXFadeAnimation* m_mouseOverAnimation;
    bool m_usesAnimation = false;
    bool m_mouseEntered = false;
    bool m_built = false;
};
