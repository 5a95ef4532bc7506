// The player screen's view: the movie in a centring view (fitted, never above its natural
// size), the movie slider with the play time, the row of action buttons of the captured
// frames, and the place of the frame strip.
#pragma once

#include <QWidget>

class GXActionButton;
class GXCenteringView;
class GXHUDButton;
class IDiraVudeInterface;
class MovieCaptureAVPlayerView;
class MovieCaptureSlider;
class MovieCaptureSliderCell;
class QLabel;

class MovieCapturePlayerView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kStripHeight = 150;

    explicit MovieCapturePlayerView(QWidget* parent = nullptr);

    // Binds the layout print button to the host's action control for "MovieLayoutPrint";
    // without one the button keeps its own look.
    void initLiaisonButton(IDiraVudeInterface* host);

    GXCenteringView* movieCenteringView() const { return m_movieCenteringView; }
    MovieCaptureAVPlayerView* avPlayerView() const { return m_avPlayerView; }
    MovieCaptureSlider* movieSlider() const { return m_movieSlider; }
    MovieCaptureSliderCell* movieSliderCell() const;
    QLabel* playTimeText() const { return m_playTimeText; }
    GXActionButton* layoutPrintButton() const { return m_layoutPrintButton; }
    GXHUDButton* mendraButton() const { return m_mendraButton; }
    GXHUDButton* mixButton() const { return m_mixButton; }
    GXHUDButton* sortButton() const { return m_sortButton; }
    GXHUDButton* saveAsButton() const { return m_saveAsButton; }
    GXHUDButton* printButton() const { return m_printButton; }
    QWidget* thumbnailPlaceHolderView() const { return m_thumbnailPlaceHolderView; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    GXCenteringView* m_movieCenteringView = nullptr;
    MovieCaptureAVPlayerView* m_avPlayerView = nullptr;
    MovieCaptureSlider* m_movieSlider = nullptr;
    QLabel* m_playTimeText = nullptr;
    GXActionButton* m_layoutPrintButton = nullptr;
    GXHUDButton* m_mendraButton = nullptr;
    GXHUDButton* m_mixButton = nullptr;
    GXHUDButton* m_sortButton = nullptr;
    GXHUDButton* m_saveAsButton = nullptr;
    GXHUDButton* m_printButton = nullptr;
    QWidget* m_thumbnailPlaceHolderView = nullptr;
};
