// The movie viewer's floating remote control: a borderless window above the application's
// windows, dragged by its background, with step back, play or pause, step forward, stop and
// mute or sound on, the position slider and the play time. It is placed under the viewer
// (bottom edges level, centred over the caller's "FrameRect"), or where the user left it
// last time; it remembers that place whenever it is ordered out. While another window is
// active a shade covers it and the keyboard goes back to the movie.
#pragma once

#include "common/ui/GXTitlelessWindow.h"

#include <QPointer>

#include <memory>

class DetailViewMovieController;
class DetailViewMovieSlider;
class DetailViewMovieSliderCell;
class DetailViewSettings;
class GXHUDButton;
class QLabel;

class DetailViewMovieRemoconWindow : public GXTitlelessWindow {
    Q_OBJECT
public:
    static constexpr int kWidth = 380;
    static constexpr int kHeight = 72;

    explicit DetailViewMovieRemoconWindow(QWidget* ownerWindow);
    ~DetailViewMovieRemoconWindow() override;

    DetailViewMovieController* detailViewMovieController() const { return m_detailViewMovieController; }
    void setDetailViewMovieController(DetailViewMovieController* controller) { m_detailViewMovieController = controller; }

    GXHUDButton* oStepBackwardButton() const { return m_stepBackwardButton; }
    GXHUDButton* oStepForwardButton() const { return m_stepForwardButton; }
    GXHUDButton* oPlayButton() const { return m_playButton; }
    GXHUDButton* oPauseButton() const { return m_pauseButton; }
    GXHUDButton* oStopButton() const { return m_stopButton; }
    GXHUDButton* oMuteOnButton() const { return m_muteOnButton; }
    GXHUDButton* oMuteOffButton() const { return m_muteOffButton; }
    DetailViewMovieSlider* oMovieSlider() const { return m_movieSlider; }
    DetailViewMovieSliderCell* movieSliderCell() const;
    QLabel* playTimeText() const { return m_playTimeText; }
    QWidget* frontShadowView() const { return m_frontShadowView; }

    // Places the window, hidden, for the caller's settings.
    void setRemoconPosition(const DetailViewSettings* settings);
    // Where the window goes without a stored origin.
    QPoint defaultOrigin(const DetailViewSettings* settings) const;
    // Stores the origin, then hides the window.
    void orderOut();
    void orderFront();
    void makeKeyAndOrderFront();
    void setPlaying(bool playing);
    void setMuted(bool muted);
    // Whether this process has placed a remote control before (the screen test is made at the
    // first placement only).
    static bool hasPlacedBefore();

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutControls();
    void becomeKeyWindow();
    void resignKeyWindow();

    QPointer<QWidget> m_ownerWindow;
    DetailViewMovieController* m_detailViewMovieController = nullptr;
    GXHUDButton* m_stepBackwardButton;
    GXHUDButton* m_stepForwardButton;
    GXHUDButton* m_playButton;
    GXHUDButton* m_pauseButton;
    GXHUDButton* m_stopButton;
    GXHUDButton* m_muteOnButton;
    GXHUDButton* m_muteOffButton;
    DetailViewMovieSlider* m_movieSlider;
    QLabel* m_playTimeText;
    QWidget* m_frontShadowView;
};
