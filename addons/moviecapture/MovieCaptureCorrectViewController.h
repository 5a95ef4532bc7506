// The correct screen: the frames chosen for correction in a strip and the active one large,
// alone or beside its uncorrected version. Two toggles apply noise reduction (library mode 1)
// or double resolution (mode 4) to the selected frames: each frame is corrected from itself
// and its neighbours in the movie on the progress window's worker, and the result is kept as
// a temporary TIFF named on the frame (and on the capture screen's frame it was copied from).
// Turning a toggle off drops the correction again.
#pragma once

#include "common/ui/MessageWindowWorkerArgument.h"
#include "controls/preview/IGXCenteringViewDelegate.h"

#include <QImage>
#include <QList>
#include <QSize>
#include <QWidget>

#include <memory>

class GXHUDButton;
class MovieCaptureCompareView;
class MovieCaptureImageViewController;
class MovieCaptureThumbnail;
class MovieCaptureThumbnailViewController;
class QMenu;
class QStackedLayout;

class MovieCaptureCorrectViewController : public QWidget,
                                          public IMessageWindowDelegate,
                                          public IGXCenteringViewDelegate {
    Q_OBJECT
public:
    using Frames = QList<std::shared_ptr<MovieCaptureThumbnail>>;

    static constexpr quint32 kModeNoiseReduction = 1;
    static constexpr quint32 kModeSuperResolution = 4;
    // The correction library's smallest frame side.
    static constexpr int kMinimumSide = 240;
    // Room left on the volume beside the corrected files.
    static constexpr quint64 kSpareBytes = 524288000;
    static constexpr quint32 kInternalError = 0x8000;

    explicit MovieCaptureCorrectViewController(QWidget* parent = nullptr);
    ~MovieCaptureCorrectViewController() override;

    // False, with the message naming 240, when a frame's movie is smaller than the library takes.
    static bool validateCorrectSize(const Frames& frames);
    // Bytes the corrected files of pictures of these sizes need: width x 3 x height each,
    // both sides doubled in mode 4. 64-bit, so that many large frames never wrap.
    static quint64 correctedFileSize(const QList<QSize>& sizes, quint32 mode);
    static quint64 calcCorrectedFileSize(const Frames& frames, quint32 mode);
    // More free than the estimate plus the spare room; an unknown free space (negative) lets
    // the correction try.
    static bool isDiskSpaceAvailable(quint64 estimate, qint64 freeBytes);
    // The toggle a selection shows: 1 or 4 when every frame has that correction, else 0.
    static quint32 commonCorrectedState(const Frames& frames);
    static QString messageKeyOfFileResult(quint32 result);
    // The frame corrected from itself and up to two neighbours on each side; null when the
    // movie gives no picture or the library fails.
    static QImage correctedImageOfFrame(const MovieCaptureThumbnail& frame, quint32 mode);

    // Copies of the frames (each naming its source) in the strip, the first selected.
    void setThumbnails(const Frames& frames);
    Frames thumbnails() const;
    void showDetailView();
    void showCompareView();
    bool isCompareViewShown() const;
    void noiseReduction();
    void superResolution();
    void reset();
    void dqzCorrect(quint32 mode);
    void updateDqzCorrectActionButton(const Frames& frames);
    void updateImageAt(const std::shared_ptr<MovieCaptureThumbnail>& frame);
    // Keeps a corrected picture as a temporary TIFF named on the frame and its source; 0 or
    // the file result of the failure (the frame then has no correction).
    quint32 createCorrectedImageTemporaryFile(const QImage& image, const std::shared_ptr<MovieCaptureThumbnail>& frame,
                                              quint32 mode);
    void previousItem();
    void nextItem();
    void close();
    void setScale(double scale);
    void doFit();

    MovieCaptureThumbnailViewController* thumbnailViewController() const { return m_thumbnailViewController.get(); }
    MovieCaptureImageViewController* imageViewController() const { return m_imageViewController; }
    MovieCaptureCompareView* compareView() const { return m_compareView; }
    GXHUDButton* noiseReductionButton() const { return m_noiseReductionButton; }
    GXHUDButton* superResolutionButton() const { return m_superResolutionButton; }
    GXHUDButton* previousButton() const { return m_previousButton; }
    GXHUDButton* nextButton() const { return m_nextButton; }
    GXHUDButton* closeButton() const { return m_closeButton; }
    QMenu* correctModeMenu() const { return m_correctModeMenu; }

    void messageWindowDoWork(MessageWindowController* controller, MessageWindowWorkerArgument* args) override;
    void centeringViewDidCentering(GXCenteringView* view) override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void toggle(GXHUDButton* pressed, GXHUDButton* other, quint32 mode, const char* counter);
    void activeItemChanged(const std::shared_ptr<MovieCaptureThumbnail>& frame);

    std::unique_ptr<MovieCaptureThumbnailViewController> m_thumbnailViewController;
    MovieCaptureImageViewController* m_imageViewController = nullptr;
    MovieCaptureCompareView* m_compareView = nullptr;
    QStackedLayout* m_detailPlaceHolderView = nullptr;
    GXHUDButton* m_noiseReductionButton = nullptr;
    GXHUDButton* m_superResolutionButton = nullptr;
    GXHUDButton* m_previousButton = nullptr;
    GXHUDButton* m_nextButton = nullptr;
    GXHUDButton* m_closeButton = nullptr;
    QMenu* m_correctModeMenu = nullptr;
    // The frames of the running correction, in selection order.
    Frames m_running;
};
