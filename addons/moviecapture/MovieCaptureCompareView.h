// The frame before and after correction, side by side: both panes zoom together and
// scrolling one scrolls the other to the same place, so the same detail is compared. A frame
// without a corrected picture shows a box saying so on the right, and nothing follows the
// left pane's scrolling there.
#pragma once

#include "controls/preview/IGXCenteringViewDelegate.h"

#include <QWidget>

#include <memory>

class GXCenteringView;
class MovieCaptureImageViewController;
class MovieCaptureThumbnail;
class QLabel;
class QFrame;
class QStackedLayout;

class MovieCaptureCompareView : public QWidget, public IGXCenteringViewDelegate {
    Q_OBJECT
public:
    explicit MovieCaptureCompareView(QWidget* parent = nullptr);
    ~MovieCaptureCompareView() override;

    // Every new frame rebuilds both panes.
    void setThumbnail(const std::shared_ptr<MovieCaptureThumbnail>& thumbnail);
    std::shared_ptr<MovieCaptureThumbnail> thumbnail() const { return m_thumbnail; }
    void setScale(double scale);
    void doFit();

    MovieCaptureImageViewController* beforeImageViewController() const { return m_before; }
    MovieCaptureImageViewController* afterImageViewController() const { return m_after; }
    QFrame* notCorrectBox() const { return m_notCorrectBox; }
    bool showsPlaceholder() const;

    void centeringViewDidCentering(GXCenteringView* view) override;

private:
    void viewBoundsDidChange(GXCenteringView* from);

    MovieCaptureImageViewController* m_before = nullptr;
    MovieCaptureImageViewController* m_after = nullptr;
    QLabel* m_beforeText = nullptr;
    QLabel* m_afterText = nullptr;
    QFrame* m_notCorrectBox = nullptr;
    QLabel* m_notCorrectText = nullptr;
    QStackedLayout* m_afterStack = nullptr;
    std::shared_ptr<MovieCaptureThumbnail> m_thumbnail;
    bool m_isZooming = false;
    bool m_isScrolling = false;
};
