// The mix screen: captured frames of the movie merged into one still by the correction
// library's multi-frame synthesis (mode 16) around the latest of them. The frames are listed
// in time order; all of them are merged when the screen opens, and a selection of 5 to 30
// can be merged again. The merged picture can be saved (dated by the earliest frame) or printed.
#pragma once

#include "common/ui/MessageWindowWorkerArgument.h"
#include "controls/preview/IGXCenteringViewDelegate.h"

#include <QImage>
#include <QList>
#include <QWidget>

#include <memory>

class GXHUDButton;
class MovieCaptureImageViewController;
class MovieCaptureThumbnail;
class MovieCaptureThumbnailViewController;
class QMenu;

class MovieCaptureMixViewController : public QWidget, public IMessageWindowDelegate, public IGXCenteringViewDelegate {
    Q_OBJECT
public:
    using Frames = QList<std::shared_ptr<MovieCaptureThumbnail>>;

    static constexpr int kMinimumFrames = 5;
    static constexpr int kMaximumFrames = 30;
    static constexpr quint32 kModeSynthesis = 16;

    explicit MovieCaptureMixViewController(QWidget* parent = nullptr);
    ~MovieCaptureMixViewController() override;

    // True for 5 to 30 frames; otherwise the message naming both limits.
    static bool validateThumbnails(const Frames& frames);
    // Uncorrected copies of the frames in time order; all of them are merged at once.
    void setThumbnails(const Frames& frames);
    Frames thumbnails() const;
    void remix();
    void remixWithThumbnails(const Frames& frames);
    // The synthesis of the frames' pictures (frames that do not decode left out); null
    // outside 5 to 30 pictures or when the library fails.
    static QImage createMixedImage(const Frames& frames);
    void saveAs();
    void print();
    void close();

    QImage mixedImage() const { return m_mixedImage; }
    void setMixedImage(const QImage& image) { m_mixedImage = image; }
    MovieCaptureThumbnailViewController* thumbnailViewController() const { return m_thumbnailViewController.get(); }
    MovieCaptureImageViewController* imageViewController() const { return m_imageViewController; }
    GXHUDButton* remixButton() const { return m_remixButton; }
    GXHUDButton* closeButton() const { return m_closeButton; }
    QMenu* mixModeMenu() const { return m_mixModeMenu; }

    void messageWindowDoWork(MessageWindowController* controller, MessageWindowWorkerArgument* args) override;
    void centeringViewDidCentering(GXCenteringView* view) override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::unique_ptr<MovieCaptureThumbnailViewController> m_thumbnailViewController;
    MovieCaptureImageViewController* m_imageViewController = nullptr;
    GXHUDButton* m_remixButton = nullptr;
    GXHUDButton* m_closeButton = nullptr;
    QMenu* m_mixModeMenu = nullptr;
    QImage m_mixedImage;
};
