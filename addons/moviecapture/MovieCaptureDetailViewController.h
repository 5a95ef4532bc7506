// The detail screen: one captured frame large, with previous and next buttons that walk the
// player screen's strip. From here a frame is saved, printed, deleted or corrected; Space or
// a double click goes back to the player.
#pragma once

#include "controls/preview/IGXCenteringViewDelegate.h"

#include <QList>
#include <QWidget>

#include <memory>

class GXHUDButton;
class MovieCaptureImageViewController;
class MovieCaptureThumbnail;
class MovieCaptureThumbnailViewController;
class QMenu;

class MovieCaptureDetailViewController : public QWidget, public IGXCenteringViewDelegate {
    Q_OBJECT
public:
    using Frames = QList<std::shared_ptr<MovieCaptureThumbnail>>;

    // `strip` is the player screen's strip, which the screen walks (not owned).
    explicit MovieCaptureDetailViewController(MovieCaptureThumbnailViewController* strip, QWidget* parent = nullptr);
    ~MovieCaptureDetailViewController() override;

    // Shows the frame and makes it the strip's only selected and focused item.
    void setThumbnail(const std::shared_ptr<MovieCaptureThumbnail>& thumbnail);
    std::shared_ptr<MovieCaptureThumbnail> thumbnail() const { return m_thumbnail; }
    void setContextMenu(QMenu* menu) { m_contextMenu = menu; }

    void previousItem();
    void nextItem();
    void deleteAt();
    // Opens the correct screen on the strip's selected frames when their movie is large
    // enough for the correction library.
    void correct();
    void saveAs();
    void print();

    MovieCaptureImageViewController* imageViewController() const { return m_imageViewController; }
    GXHUDButton* previousButton() const { return m_previousButton; }
    GXHUDButton* nextButton() const { return m_nextButton; }
    GXHUDButton* correctButton() const { return m_correctButton; }

    void centeringViewDidCentering(GXCenteringView* view) override;
    void centeringViewKeyDown(GXCenteringView* view, QKeyEvent* event) override;
    void centeringViewDidDoubleClick(GXCenteringView* view, QMouseEvent* event) override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int indexOfThumbnail() const;

    MovieCaptureThumbnailViewController* m_strip;
    MovieCaptureImageViewController* m_imageViewController = nullptr;
    GXHUDButton* m_previousButton = nullptr;
    GXHUDButton* m_nextButton = nullptr;
    GXHUDButton* m_correctButton = nullptr;
    QMenu* m_contextMenu = nullptr;
    std::shared_ptr<MovieCaptureThumbnail> m_thumbnail;
};
