// The floating remote control of the player screen: transport buttons, the movie slider with
// its play-position knob and, in automatic mode, the two range knobs, the seesaw between
// single and automatic capture, and the settings of an automatic run (all frames, or a number
// of pictures, an interval in seconds or in frames, and the best-frame option). It computes
// the span, step and picture count of a run; the player controller performs the actions.
//
// Times are 64-bit values in the time scale of the movie's duration.
#pragma once

#include "common/ui/GXTitlelessWindow.h"
#include "platform/media/MovieTime.h"

#include <QList>
#include <QPointer>
#include <QRect>

#include <functional>
#include <optional>

class GXHUDButton;
class MovieCapturePlayerViewController;
class MovieCaptureSeesawSwitch;
class MovieCaptureSlider;
class MovieCaptureSliderCell;
class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;

class MovieCaptureRemoconWindow : public GXTitlelessWindow {
    Q_OBJECT
public:
    static constexpr int kWidth = 440;
    static constexpr int kSingleHeight = 132;
    static constexpr int kAutoHeight = 200;

    explicit MovieCaptureRemoconWindow(QWidget* parent = nullptr);
    ~MovieCaptureRemoconWindow() override;

    // The movie's keys (Space plays or pauses, the arrows step, Return captures), here and on
    // the main window's movie and slider: whether the key was one of them.
    bool takeMovieKey(const QKeyEvent& event);

    void setController(MovieCapturePlayerViewController* controller) { m_controller = controller; }
    MovieCapturePlayerViewController* controller() const { return m_controller; }
    // The view under which the window is centred by default (in the main window).
    void setOriginView(QWidget* view) { m_originView = view; }
    // The views the window should not cover when it is placed: the movie and the frame strip.
    void setKeptClearViews(const QList<QWidget*>& views);
    // What it must not cover where the screen leaves any other place, besides the main
    // window's buttons, title and menus: a view, or the part of it that `part` tells (in the
    // view's coordinates; the whole view when empty).
    struct ClearArea {
        QPointer<QWidget> view;
        std::function<QRect()> part;
    };
    void setAlwaysClearAreas(const QList<ClearArea>& areas);
    void addAlwaysClearArea(const ClearArea& area) { m_alwaysClearAreas.append(area); }
    // Where a window of `size` goes by default: wholly within `screen`, over none of the
    // `clear` rectangles where it can, and over as little of the `kept` ones as can be (below,
    // beside or above `window`, where the screen has room, else further along the screen's
    // edges and the window's sides), its left edge at `left` when it lies below or above.
    // Screen coordinates.
    static QPoint defaultPlacement(const QSize& size, const QRect& window, const QRect& screen,
                                   const QList<QRect>& kept, int left, const QList<QRect>& clear = {});

    void setCaptureMode(int mode);
    int captureMode() const;
    void setCaptureFrameMode(int mode);
    int captureFrameMode() const;
    void setEnableToAllOrCustomFrameText(bool allFrames);
    void setMuted(bool muted);
    bool isMuted() const;
    void setPlaying(bool playing);
    bool isPlaying() const;

    qint64 captureStartTime() const;
    qint64 captureEndTime() const;
    // The spacing of a run: a number of frames when the run counts frames, else time units.
    qint64 captureFrameOffset() const;
    qint64 countOfAutoCapture() const;
    // All frames and an interval in frames count the movie's own frames, from the frame shown
    // at the start knob to the one shown at the end knob.
    bool countsFrames() const;
    // Frames from the one at the start knob to the one at the end knob; -1 without frames.
    qint64 captureFrameSpan() const;
    // The formulas behind the offset and count, for a frame step s and a time scale (in
    // frames: a step of 1 over the frame span).
    static qint64 frameOffsetFor(int frameMode, int unit, double x, qint64 step, qint64 start, qint64 end, qint32 timescale);
    static qint64 countFor(int frameMode, int unit, double x, qint64 step, qint64 start, qint64 end, qint32 timescale);

    void updateAutoCaptureFrameCount();
    void changeCurrentFrameFormatter();
    void setRemoconPosition();
    // Forgets that a placement was made, as when the add-on is loaded again.
    static void resetPlacementForTesting();

    void customFramePopupButtonChanged();
    void autoCaptureModeChanged();
    void controlTextDidChange();
    // The commands of `window`'s menu bar keep their keys while this window has the keyboard
    // (Quit, Open Folder): their actions become this window's too. Again at each call, with the
    // commands the menu bar has then.
    void shareMenuShortcutsOf(QWidget* window);
    // Whether the window is the one with the keyboard (shade hidden); a test may say so.
    bool isKeyWindow() const;
    void becomeKeyWindow();
    void resignKeyWindow();

    GXHUDButton* stepBackwardButton() const { return m_stepBackwardButton; }
    GXHUDButton* stepForwardButton() const { return m_stepForwardButton; }
    GXHUDButton* playButton() const { return m_playButton; }
    GXHUDButton* pauseButton() const { return m_pauseButton; }
    GXHUDButton* stopButton() const { return m_stopButton; }
    GXHUDButton* muteOnButton() const { return m_muteOnButton; }
    GXHUDButton* muteOffButton() const { return m_muteOffButton; }
    GXHUDButton* captureStartPosButton() const { return m_captureStartPosButton; }
    GXHUDButton* captureEndPosButton() const { return m_captureEndPosButton; }
    GXHUDButton* singleCaptureButton() const { return m_singleCaptureButton; }
    GXHUDButton* autoCaptureButton() const { return m_autoCaptureButton; }
    GXHUDButton* bestFrameButton() const { return m_bestFrameButton; }
    MovieCaptureSlider* movieSlider() const { return m_movieSlider; }
    MovieCaptureSliderCell* movieSliderCell() const;
    MovieCaptureSeesawSwitch* modeSwitch() const { return m_modeSwitch; }
    QLabel* playTimeText() const { return m_playTimeText; }
    QLabel* frameCountText() const { return m_frameCountText; }
    QLineEdit* customFrameText() const { return m_customFrameText; }
    QComboBox* customFramePopupButton() const { return m_customFramePopupButton; }
    QRadioButton* allFrameRadio() const { return m_allFrameRadio; }
    QRadioButton* customFrameRadio() const { return m_customFrameRadio; }
    QWidget* singleCaptureView() const { return m_singleCaptureView; }
    QWidget* autoCaptureView() const { return m_autoCaptureView; }
    QWidget* frontShadowView() const { return m_frontShadowView; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    CMTime duration() const;
    qint64 frameStep() const;
    // The step, start and end the run's formulas take: frames or time units.
    struct RunSpan {
        qint64 step, start, end;
    };
    RunSpan runSpan() const;
    double customValue() const;
    void layoutControls();
    // A key of no use here goes to the main window, which takes the keyboard back.
    void handToMainWindow(const QKeyEvent& event);
    // The main window takes the keyboard, where it had it last.
    void handToMainWindow();
    // The window of the movie's view when it shows; else none.
    QWidget* shownMainWindow() const;
    // Where Tab goes on this window, in turn: what shows and is on.
    QList<QWidget*> tabStops() const;
    void placeByDefault();

    // Not held: the controller owns this window.
    MovieCapturePlayerViewController* m_controller = nullptr;
    QPointer<QWidget> m_originView;
    QList<QPointer<QWidget>> m_keptClearViews;
    QList<ClearArea> m_alwaysClearAreas;
    // Where the default placement put the window last.
    std::optional<QPoint> m_defaultPosition;
    GXHUDButton* m_stepBackwardButton = nullptr;
    GXHUDButton* m_stepForwardButton = nullptr;
    GXHUDButton* m_playButton = nullptr;
    GXHUDButton* m_pauseButton = nullptr;
    GXHUDButton* m_stopButton = nullptr;
    GXHUDButton* m_muteOnButton = nullptr;
    GXHUDButton* m_muteOffButton = nullptr;
    GXHUDButton* m_captureStartPosButton = nullptr;
    GXHUDButton* m_captureEndPosButton = nullptr;
    GXHUDButton* m_singleCaptureButton = nullptr;
    GXHUDButton* m_autoCaptureButton = nullptr;
    GXHUDButton* m_bestFrameButton = nullptr;
    MovieCaptureSlider* m_movieSlider = nullptr;
    QLabel* m_playTimeText = nullptr;
    QLabel* m_frameCountText = nullptr;
    QButtonGroup* m_autoCaptureMode = nullptr;
    QRadioButton* m_allFrameRadio = nullptr;
    QRadioButton* m_customFrameRadio = nullptr;
    QLineEdit* m_customFrameText = nullptr;
    QComboBox* m_customFramePopupButton = nullptr;
    MovieCaptureSeesawSwitch* m_modeSwitch = nullptr;
    QWidget* m_mainFrame = nullptr;
    QWidget* m_singleCaptureView = nullptr;
    QWidget* m_autoCaptureView = nullptr;
    QWidget* m_frontShadowView = nullptr;
    bool m_keyWindow = false;
    QList<QPointer<QAction>> m_sharedActions;
};
