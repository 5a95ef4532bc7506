#include "addons/moviecapture/MovieCaptureRemoconWindow.h"

#include "addons/moviecapture/MovieCaptureArtwork.h"
#include "addons/moviecapture/MovieCaptureAsset.h"
#include "addons/moviecapture/MovieCapturePlayerViewController.h"
#include "addons/moviecapture/MovieCaptureRemoConSliderCell.h"
#include "addons/moviecapture/MovieCaptureSeesawSwitch.h"
#include "addons/moviecapture/MovieCaptureSettings.h"
#include "addons/moviecapture/MovieCaptureSlider.h"
#include "addons/moviecapture/MovieCaptureUtility.h"
#include "common/ui/FocusRing.h"
#include "common/ui/InterfaceFont.h"

#include "controls/hud/GXHUDButton.h"

#include <QAction>
#include <QButtonGroup>
#include <QCoreApplication>
#include <QComboBox>
#include <QGuiApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QAbstractButton>
#include <QMenuBar>
#include <QMetaObject>
#include <QPainter>
#include <QPainterPath>
#include <QRadioButton>
#include <QScreen>

#include <algorithm>
#include <atomic>
#include <functional>
#include <cmath>

namespace {

// Set once this process has placed the window.
std::atomic<bool> gPlaced {false};

QString text(const char* key)
{
    return MovieCaptureUtility::localizedStringFromBundle(QLatin1String(key));
}

GXHUDButton* remoconButton(QWidget* parent, const char* name, const char* image, const char* toolTip, QSize size = QSize(30, 24))
{
    auto* button = new GXHUDButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setPartsImage(MovieCaptureArtwork::partsImage(QLatin1String(image)));
    button->setToolTip(text(toolTip));
    button->setAccessibleName(button->toolTip());
    // Reached by Tab; a click leaves the keyboard where it was.
    button->setFocusPolicy(Qt::TabFocus);
    button->setBordered(false);
    button->setFixedSize(size);
    return button;
}

const char* const kLabelStyle = "color: rgb(215,215,215);";

} // namespace

MovieCaptureRemoconWindow::MovieCaptureRemoconWindow(QWidget* parent)
    : GXTitlelessWindow(QRect(0, 0, kWidth, kSingleHeight), parent)
{
    setObjectName(QStringLiteral("oRemoconWindow"));
    // What a screen reader calls the window.
    setWindowTitle(text("IDS_A11Y_REMOTE"));
    // Floats above the main window, as a modal panel would.
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setAttribute(Qt::WA_TranslucentBackground);
    setFocusPolicy(Qt::StrongFocus);
    resize(kWidth, kSingleHeight);

    m_movieSlider = new MovieCaptureSlider(std::make_unique<MovieCaptureRemoConSliderCell>(), this);
    m_movieSlider->setObjectName(QStringLiteral("movieSlider"));
    m_playTimeText = new QLabel(this);
    m_playTimeText->setObjectName(QStringLiteral("playTimeText"));
    m_playTimeText->setStyleSheet(QLatin1String(kLabelStyle));
    m_playTimeText->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_playTimeText->setFont(interfaceFixedFont(12));
    m_playTimeText->setText(MovieCaptureUtility::labelForCurrentTime({0, 600, 1, 0}));

    m_stepBackwardButton = remoconButton(this, "stepBackwardButton", "McapRemoCon_Button_Back", "TOOLTIP_STEP_BACKWARD");
    m_playButton = remoconButton(this, "playButton", "McapRemoCon_Button_Play", "TOOLTIP_PLAY");
    m_pauseButton = remoconButton(this, "pauseButton", "McapRemoCon_Button_Pause", "TOOLTIP_PAUSE");
    m_stepForwardButton = remoconButton(this, "stepForwardButton", "McapRemoCon_Button_Forwaed", "TOOLTIP_STEP_FORWARD");
    m_stopButton = remoconButton(this, "stopButton", "McapRemoCon_Button_Stop", "TOOLTIP_STOP");
    m_muteOnButton = remoconButton(this, "muteOnButton", "McapRemoCon_Button_MuteOn", "TOOLTIP_MUTE_ON");
    m_muteOffButton = remoconButton(this, "muteOffButton", "McapRemoCon_Button_MuteOff", "TOOLTIP_MUTE_OFF");
    m_captureStartPosButton = remoconButton(this, "captureStartPosButton", "McapRemoCon_PluralStart", "TOOLTIP_CAPTURE_START");
    m_captureEndPosButton = remoconButton(this, "captureEndPosButton", "McapRemoCon_PluralEnd", "TOOLTIP_CAPTURE_END");
    m_movieSlider->setToolTip(text("TOOLTIP_MOVIE_SLIDER"));
    m_movieSlider->setAccessibleName(m_movieSlider->toolTip());
    m_movieSlider->setFocusPolicy(Qt::TabFocus);

    m_modeSwitch = new MovieCaptureSeesawSwitch(this);
    m_modeSwitch->setObjectName(QStringLiteral("modeSwitch"));
    m_modeSwitch->setToolTip(text("TOOLTIP_MODE_SWITCH"));
    m_modeSwitch->setAccessibleName(m_modeSwitch->toolTip());
    m_modeSwitch->setFocusPolicy(Qt::TabFocus);
    m_modeSwitch->setSeesawSwitchDidTrack([this](MovieCaptureSeesawSwitch* sender) {
        if (m_controller)
            m_controller->seesawSwitchDidTrack(sender);
    });

    m_mainFrame = new QWidget(this);
    m_singleCaptureView = new QWidget(m_mainFrame);
    m_singleCaptureButton = remoconButton(m_singleCaptureView, "singleCaptureButton", "McapRemoCon_SingleIcon",
                                          "TOOLTIP_SINGLE_CAPTURE", QSize(64, 40));
    // Capturing comes with the frame strip; until then the capture buttons stay off.
    m_singleCaptureButton->setEnabled(false);
    m_autoCaptureView = new QWidget(m_mainFrame);
    m_autoCaptureButton = remoconButton(m_autoCaptureView, "autoCaptureButton", "McapRemoCon_PluralIcon",
                                        "TOOLTIP_AUTO_CAPTURE", QSize(64, 40));
    m_autoCaptureButton->setEnabled(false);
    m_allFrameRadio = new QRadioButton(text("IDS_MAIN_LABEL_ALL_FRAMES"), m_autoCaptureView);
    m_customFrameRadio = new QRadioButton(text("IDS_MAIN_LABEL_CUSTOM"), m_autoCaptureView);
    m_allFrameRadio->setObjectName(QStringLiteral("allFrameRadio"));
    m_customFrameRadio->setObjectName(QStringLiteral("customFrameRadio"));
    for (QRadioButton* radio : {m_allFrameRadio, m_customFrameRadio}) {
        radio->setStyleSheet(QLatin1String(kLabelStyle));
        radio->setFocusPolicy(Qt::TabFocus);
    }
    m_autoCaptureMode = new QButtonGroup(this);
    m_autoCaptureMode->addButton(m_allFrameRadio, 0);
    m_autoCaptureMode->addButton(m_customFrameRadio, 1);
    m_customFrameText = new QLineEdit(m_autoCaptureView);
    m_customFrameText->setObjectName(QStringLiteral("customFrameText"));
    m_customFrameText->setText(QStringLiteral("10"));
    m_customFrameText->setAccessibleName(text("IDS_A11Y_INTERVAL"));
    m_customFrameText->setAlignment(Qt::AlignRight);
    m_customFramePopupButton = new QComboBox(m_autoCaptureView);
    m_customFramePopupButton->setObjectName(QStringLiteral("customFramePopupButton"));
    m_customFramePopupButton->addItems({text("IDS_MAIN_POPUP_PICTURES"), text("IDS_MAIN_POPUP_SECONDS"),
                                        text("IDS_MAIN_POPUP_FRAMES")});
    m_customFramePopupButton->setFocusPolicy(Qt::TabFocus);
    m_customFramePopupButton->setAccessibleName(text("IDS_A11Y_INTERVAL_UNIT"));
    // A screen reader reads a pop-up by its value and what it is by its label: one that is
    // not drawn, as the field beside it tells the eye.
    auto* unitLabel = new QLabel(text("IDS_A11Y_INTERVAL_UNIT"), m_autoCaptureView);
    unitLabel->setBuddy(m_customFramePopupButton);
    unitLabel->hide();
    m_bestFrameButton = new GXHUDButton(m_autoCaptureView);
    m_bestFrameButton->setObjectName(QStringLiteral("bestFrameButton"));
    m_bestFrameButton->setText(text("IDS_MAIN_LABEL_BEST_FRAME"));
    m_bestFrameButton->setToolTip(text("TOOLTIP_BEST_FRAME"));
    // An on/off option: drawn as a check box, so that its state shows.
    m_bestFrameButton->setButtonType(GXHUDButtonCell::Switch);
    m_bestFrameButton->setBordered(false);
    m_bestFrameButton->setFocusPolicy(Qt::TabFocus);
    m_bestFrameButton->setFixedSize(96, 22);
    m_frameCountText = new QLabel(m_autoCaptureView);
    m_frameCountText->setObjectName(QStringLiteral("frameCountText"));
    m_frameCountText->setStyleSheet(QLatin1String(kLabelStyle));

    m_frontShadowView = new QWidget(this);
    m_frontShadowView->setObjectName(QStringLiteral("frontShadowView"));
    m_frontShadowView->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_frontShadowView->setAttribute(Qt::WA_StyledBackground);
    m_frontShadowView->setStyleSheet(QStringLiteral("background: rgba(0,0,0,70); border-radius: 8px;"));

    connect(m_customFramePopupButton, qOverload<int>(&QComboBox::activated), this, [this] { customFramePopupButtonChanged(); });
    connect(m_autoCaptureMode, &QButtonGroup::idClicked, this, [this] { autoCaptureModeChanged(); });
    connect(m_customFrameText, &QLineEdit::textEdited, this, [this] { controlTextDidChange(); });
    m_customFrameText->installEventFilter(this);
    connect(m_customFrameText, &QLineEdit::editingFinished, this, [this] { changeCurrentFrameFormatter(); });

    // The unit starts at pictures with the all-frames side chosen.
    m_customFramePopupButton->setCurrentIndex(0);
    setCaptureFrameMode(0);
    setPlaying(false);
    setMuted(false);
    setCaptureMode(0);
    resignKeyWindow();
    // On a button the arrows step the movie, as on the window, instead of moving the keyboard.
    for (GXHUDButton* button : findChildren<GXHUDButton*>())
        button->installEventFilter(this);
    // The window's own keys first: it has the keyboard when it comes up.
    setFocus(Qt::OtherFocusReason);
}

MovieCaptureRemoconWindow::~MovieCaptureRemoconWindow() = default;

MovieCaptureSliderCell* MovieCaptureRemoconWindow::movieSliderCell() const
{
    return m_movieSlider->cell();
}

void MovieCaptureRemoconWindow::setCaptureMode(int mode)
{
    if (mode != 0 && mode != 1)
        return;
    const bool automatic = mode == 1;
    m_singleCaptureView->setVisible(!automatic);
    m_autoCaptureView->setVisible(automatic);
    m_captureStartPosButton->setVisible(automatic);
    m_captureEndPosButton->setVisible(automatic);
    movieSliderCell()->setRanged(automatic);
    m_modeSwitch->setKnobValue(automatic ? 1.0 : 0.0);
    m_modeSwitch->setAccessibleDescription(text(automatic ? "IDS_A11Y_MODE_RANGE" : "IDS_A11Y_MODE_SINGLE"));
    const QSize before = size();
    resize(kWidth, automatic ? kAutoHeight : kSingleHeight);
    // Grown or shrunk where the default put it (not where the user moved it): placed anew, so
    // that the taller remote of automatic capture covers no more than it must.
    if (size() != before && m_defaultPosition && pos() == *m_defaultPosition)
        placeByDefault();
    layoutControls();
    m_movieSlider->update();
}

int MovieCaptureRemoconWindow::captureMode() const
{
    return m_modeSwitch->knobValue() != 0 ? 1 : 0;
}

void MovieCaptureRemoconWindow::setCaptureFrameMode(int mode)
{
    if (mode == 1) {
        m_customFrameRadio->setChecked(true);
        setEnableToAllOrCustomFrameText(false);
        return;
    }
    if (mode == 0) {
        m_allFrameRadio->setChecked(true);
    } else {
        // Nothing chosen.
        m_autoCaptureMode->setExclusive(false);
        m_allFrameRadio->setChecked(false);
        m_customFrameRadio->setChecked(false);
        m_autoCaptureMode->setExclusive(true);
    }
    setEnableToAllOrCustomFrameText(true);
}

int MovieCaptureRemoconWindow::captureFrameMode() const
{
    return m_customFrameRadio->isChecked() ? 1 : 0;
}

void MovieCaptureRemoconWindow::setEnableToAllOrCustomFrameText(bool allFrames)
{
    m_customFrameText->setEnabled(!allFrames);
    m_customFramePopupButton->setEnabled(!allFrames);
}

void MovieCaptureRemoconWindow::setMuted(bool muted)
{
    m_muteOnButton->setVisible(muted);
    m_muteOffButton->setVisible(!muted);
}

bool MovieCaptureRemoconWindow::isMuted() const
{
    return m_muteOffButton->isHidden();
}

void MovieCaptureRemoconWindow::setPlaying(bool playing)
{
    m_playButton->setVisible(!playing);
    m_pauseButton->setVisible(playing);
}

bool MovieCaptureRemoconWindow::isPlaying() const
{
    return m_playButton->isHidden();
}

CMTime MovieCaptureRemoconWindow::duration() const
{
    return m_controller ? m_controller->duration() : CMTime {};
}

qint64 MovieCaptureRemoconWindow::frameStep() const
{
    return m_controller ? m_controller->frameStep() : 0;
}

double MovieCaptureRemoconWindow::customValue() const
{
    bool ok = false;
    const double value = m_customFrameText->text().trimmed().toDouble(&ok);
    return ok && std::isfinite(value) ? value : 0;
}

qint64 MovieCaptureRemoconWindow::captureStartTime() const
{
    const MovieCaptureSliderCell* cell = movieSliderCell();
    const double span = cell->maxValue() - cell->minValue();
    return span > 0 ? qint64(std::trunc(cell->startValue() * double(duration().value) / span)) : 0;
}

qint64 MovieCaptureRemoconWindow::captureEndTime() const
{
    const MovieCaptureSliderCell* cell = movieSliderCell();
    const double span = cell->maxValue() - cell->minValue();
    return span > 0 ? qint64(std::trunc(cell->endValue() * double(duration().value) / span)) : 0;
}

qint64 MovieCaptureRemoconWindow::frameOffsetFor(int frameMode, int unit, double x, qint64 step, qint64 start,
                                                 qint64 end, qint32 timescale)
{
    if (frameMode == 0)
        return step > 0 ? step : 0;
    if (!(x > 0))
        return 0;
    switch (unit) {
    case 0:
        // One picture: the whole span is its step (there is no second one).
        if (x <= 1)
            return end - start;
        return qint64(std::trunc(double(end - start) / (x - 1)));
    case 1: return qint64(std::trunc(x * timescale));
    case 2: return step > 0 ? qint64(std::trunc(double(step) * x)) : 0;
    default: return 0;
    }
}

qint64 MovieCaptureRemoconWindow::countFor(int frameMode, int unit, double x, qint64 step, qint64 start, qint64 end,
                                           qint32 timescale)
{
    const qint64 span = end - start;
    // Without a frame step there are no frames to count.
    if (frameMode == 0)
        return step > 0 && span >= 0 ? span / step + 1 : 0;
    if (!(x > 0))
        return 0;
    switch (unit) {
    case 0: return qint64(std::trunc(x));
    case 1: return timescale > 0 ? qint64(std::ceil(double(span) / (x * timescale))) : 0;
    case 2: return step > 0 ? qint64(std::ceil(double(span) / (double(step) * x))) : 0;
    default: return 0;
    }
}

bool MovieCaptureRemoconWindow::countsFrames() const
{
    return captureFrameMode() == 0 || m_customFramePopupButton->currentIndex() == 2;
}

qint64 MovieCaptureRemoconWindow::captureFrameSpan() const
{
    const std::shared_ptr<MovieCaptureAsset> asset = m_controller ? m_controller->asset() : nullptr;
    if (!asset || asset->frameCount() == 0)
        return -1;
    return asset->frameIndexAt(captureEndTime()) - asset->frameIndexAt(captureStartTime());
}

MovieCaptureRemoconWindow::RunSpan MovieCaptureRemoconWindow::runSpan() const
{
    if (countsFrames()) {
        // In frames, from the frame shown at the start knob: one frame is a step of 1.
        const qint64 span = captureFrameSpan();
        return {span < 0 ? 0 : 1, 0, span};
    }
    return {frameStep(), captureStartTime(), captureEndTime()};
}

qint64 MovieCaptureRemoconWindow::captureFrameOffset() const
{
    const RunSpan run = runSpan();
    return frameOffsetFor(captureFrameMode(), m_customFramePopupButton->currentIndex(), customValue(), run.step,
                          run.start, run.end, duration().timescale);
}

qint64 MovieCaptureRemoconWindow::countOfAutoCapture() const
{
    const RunSpan run = runSpan();
    return countFor(captureFrameMode(), m_customFramePopupButton->currentIndex(), customValue(), run.step, run.start,
                    run.end, duration().timescale);
}

void MovieCaptureRemoconWindow::updateAutoCaptureFrameCount()
{
    m_frameCountText->setText(MovieCaptureUtility::localizedStringFromBundle(
        QStringLiteral("IDS_MAIN_LABEL_TOTAL_CAPTURES"), QString::asprintf("%lld", (long long)countOfAutoCapture())));
}

void MovieCaptureRemoconWindow::changeCurrentFrameFormatter()
{
    QString value = m_customFrameText->text().trimmed();
    switch (m_customFramePopupButton->currentIndex()) {
    case 0:
        // At most 3 characters, whole numbers.
        if (value.size() >= 4)
            value = value.left(3);
        value = QString::number(qint64(std::trunc(value.toDouble())));
        break;
    case 1: {
        // At most 8 characters, up to 3 decimal places.
        if (value.size() >= 9)
            value = value.left(7);
        const double seconds = std::trunc(value.toDouble() * 1000) / 1000;
        value = QString::number(seconds, 'g', 12);
        break;
    }
    case 2:
        value = QString::number(qint64(std::trunc(value.toDouble())));
        if (value.size() > 8)
            value = value.left(8);
        break;
    default: break;
    }
    m_customFrameText->setText(value);
    updateAutoCaptureFrameCount();
}

void MovieCaptureRemoconWindow::customFramePopupButtonChanged()
{
    changeCurrentFrameFormatter();
}

void MovieCaptureRemoconWindow::autoCaptureModeChanged()
{
    if (m_autoCaptureMode->checkedId() == 0)
        updateAutoCaptureFrameCount();
    else if (m_autoCaptureMode->checkedId() == 1)
        changeCurrentFrameFormatter();
    setEnableToAllOrCustomFrameText(m_autoCaptureMode->checkedId() != 1);
}

void MovieCaptureRemoconWindow::controlTextDidChange()
{
    // The count follows the raw text while the user types.
    updateAutoCaptureFrameCount();
}

void MovieCaptureRemoconWindow::resetPlacementForTesting()
{
    gPlaced.store(false);
}

void MovieCaptureRemoconWindow::setRemoconPosition()
{
    MovieCaptureSettings settings;
    if (settings.loadSettings()) {
        const QPointF stored = settings.remoconWindowOrigin();
        // The stored origin is the window's top-left corner in screen coordinates.
        const QRect frame(stored.toPoint(), size());
        for (const QScreen* screen : QGuiApplication::screens()) {
            const QRect area = screen->geometry();
            if (area.contains(frame) || (gPlaced.load() && area.intersects(frame))) {
                gPlaced.store(true);
                move(frame.topLeft());
                return;
            }
        }
        gPlaced.store(true);
    }
    placeByDefault();
}

void MovieCaptureRemoconWindow::placeByDefault()
{
    if (!m_originView)
        return;
    // Screen rectangles from the window's geometry: mapToGlobal can lag behind a window that
    // moved before it was shown.
    const QWidget* main = m_originView->window();
    const auto onScreen = [main](const QWidget* view) {
        return QRect(main->geometry().topLeft() + view->mapTo(main, QPoint(0, 0)), view->size());
    };
    QList<QRect> kept;
    for (const QPointer<QWidget>& view : std::as_const(m_keptClearViews)) {
        if (view && view->isVisible() && view->window() == main)
            kept.append(onScreen(view));
    }
    QList<QRect> clear;
    for (const ClearArea& area : std::as_const(m_alwaysClearAreas)) {
        if (!area.view || !area.view->isVisible() || area.view->window() != main)
            continue;
        const QRect whole = onScreen(area.view);
        clear.append(area.part ? area.part().translated(whole.topLeft()) : whole);
    }
    // Any button of the main window (the host's own too), and its title and menus.
    for (const QAbstractButton* button : main->findChildren<QAbstractButton*>()) {
        if (button->isVisible())
            clear.append(onScreen(button));
    }
    int top = main->geometry().top() - main->frameGeometry().top();
    if (const QMenuBar* menus = main->findChild<QMenuBar*>(); menus && menus->isVisible())
        top = std::max(top, onScreen(menus).bottom() + 1 - main->frameGeometry().top());
    clear.append(QRect(main->frameGeometry().topLeft(), QSize(main->frameGeometry().width(), top)));
    const QScreen* screen = main->screen() ? main->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // Centred on the origin view when below or above the main window.
    const QRect origin = onScreen(m_originView);
    m_defaultPosition = defaultPlacement(size(), main->frameGeometry(), screen->availableGeometry(), kept,
                                         origin.x() + (origin.width() - width()) / 2, clear);
    move(*m_defaultPosition);
}

void MovieCaptureRemoconWindow::setKeptClearViews(const QList<QWidget*>& views)
{
    m_keptClearViews.clear();
    for (QWidget* view : views)
        m_keptClearViews.append(view);
}

void MovieCaptureRemoconWindow::setAlwaysClearAreas(const QList<ClearArea>& areas)
{
    m_alwaysClearAreas = areas;
}

QPoint MovieCaptureRemoconWindow::defaultPlacement(const QSize& size, const QRect& window, const QRect& screen,
                                                   const QList<QRect>& kept, int left, const QList<QRect>& clear)
{
    const int w = size.width(), h = size.height();
    // Below the window first, then beside it with the bottom edges level, then above it; where
    // the screen has no room for any, inside the window's lower left corner (over the tree) or
    // centred over its bottom edge. Each is moved onto the screen before it is judged.
    QList<QPoint> candidates {
        {left, window.bottom() + 1},
        {window.right() + 1, window.bottom() - h + 1},
        {window.left() - w, window.bottom() - h + 1},
        {left, window.top() - h},
        {window.left(), window.bottom() - h + 1},
        {left, window.bottom() - h + 1},
    };
    // A screen the window nearly fills: up and down the screen's sides, the window's sides
    // and the middle, for a place that covers none of what must stay in sight.
    const int columns[] = {screen.left(), window.left() - w, window.left(), left, window.right() - w + 1,
                           window.right() + 1, screen.right() - w + 1};
    for (int y = screen.bottom() - h + 1; y >= screen.top(); y -= 8) {
        for (int x : columns)
            candidates.append({x, y});
    }
    // Covering what must stay in sight counts far more than covering the rest of the movie
    // and the strip.
    constexpr qint64 kClearWeight = 1000;
    QPoint best;
    qint64 bestCovered = -1;
    for (QPoint spot : std::as_const(candidates)) {
        spot.setX(std::clamp(spot.x(), screen.left(), std::max(screen.left(), screen.right() - w + 1)));
        spot.setY(std::clamp(spot.y(), screen.top(), std::max(screen.top(), screen.bottom() - h + 1)));
        const QRect frame(spot, size);
        qint64 covered = 0;
        for (const QRect& rect : kept) {
            const QRect both = frame.intersected(rect);
            covered += qint64(both.width()) * both.height();
        }
        for (const QRect& rect : clear) {
            const QRect both = frame.intersected(rect);
            covered += kClearWeight * qint64(both.width()) * both.height();
        }
        if (bestCovered < 0 || covered < bestCovered) {
            best = spot;
            bestCovered = covered;
        }
    }
    return best;
}

bool MovieCaptureRemoconWindow::isKeyWindow() const
{
    return m_keyWindow;
}

void MovieCaptureRemoconWindow::becomeKeyWindow()
{
    m_keyWindow = true;
    m_frontShadowView->hide();
}

void MovieCaptureRemoconWindow::resignKeyWindow()
{
    m_keyWindow = false;
    m_frontShadowView->show();
    m_frontShadowView->raise();
}

void MovieCaptureRemoconWindow::changeEvent(QEvent* event)
{
    GXTitlelessWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange) {
        if (isActiveWindow())
            becomeKeyWindow();
        else
            resignKeyWindow();
    }
}

bool MovieCaptureRemoconWindow::eventFilter(QObject* watched, QEvent* event)
{
    // The window took the keyboard (a click on one of its buttons, say): the keys are the
    // window's own (arrows, space, Return), not typing into the interval field, which takes
    // them when it is clicked or reached by Tab.
    if (watched == m_customFrameText && event->type() == QEvent::FocusIn
        && static_cast<QFocusEvent*>(event)->reason() == Qt::ActiveWindowFocusReason) {
        QMetaObject::invokeMethod(this, [this] {
            if (m_customFrameText->hasFocus())
                setFocus(Qt::OtherFocusReason);
        }, Qt::QueuedConnection);
    }
    if (event->type() == QEvent::KeyPress && qobject_cast<GXHUDButton*>(watched)) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() == Qt::Key_Left || key->key() == Qt::Key_Right) && takeMovieKey(*key))
            return true;
    }
    return GXTitlelessWindow::eventFilter(watched, event);
}

void MovieCaptureRemoconWindow::shareMenuShortcutsOf(QWidget* window)
{
    for (const QPointer<QAction>& action : std::as_const(m_sharedActions)) {
        if (action)
            removeAction(action);
    }
    m_sharedActions.clear();
    QMenuBar* bar = window ? window->window()->findChild<QMenuBar*>() : nullptr;
    if (!bar)
        return;
    // A window's shortcuts act only while it has the keyboard; the menu bar's commands are the
    // whole program's and keep their keys over this floating window.
    std::function<void(const QList<QAction*>&)> share = [&](const QList<QAction*>& actions) {
        for (QAction* action : actions) {
            if (QMenu* menu = action->menu())
                share(menu->actions());
            else if (!action->shortcuts().isEmpty() && action->shortcutContext() == Qt::WindowShortcut) {
                addAction(action);
                m_sharedActions.append(action);
            }
        }
    };
    share(bar->actions());
}

bool MovieCaptureRemoconWindow::takeMovieKey(const QKeyEvent& event)
{
    if (!m_controller)
        return false;
    switch (event.key()) {
    case Qt::Key_Space:
        if (isPlaying())
            m_controller->pause();
        else
            m_controller->play();
        return true;
    case Qt::Key_Left: m_controller->stepBackward(); return true;
    case Qt::Key_Right: m_controller->stepForward(); return true;
    case Qt::Key_Return:
    case Qt::Key_Enter: m_controller->capture(); return true;
    default: return false;
    }
}

void MovieCaptureRemoconWindow::keyPressEvent(QKeyEvent* event)
{
    // F6 goes between the main window and this one, as between a program's panes.
    if (event->key() == Qt::Key_F6) {
        handToMainWindow();
        return;
    }
    if (!m_controller || takeMovieKey(*event))
        return;
    switch (event->key()) {
    case Qt::Key_Control:
    case Qt::Key_Shift:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
        // A modifier on its way to a shortcut (the menu bar's keys work here too).
        break;
    default:
        // Typing, Escape and the like are not lost on this small window: the main window has
        // the keyboard again and takes them. A shortcut that matched nothing stays here.
        if (!(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
            handToMainWindow(*event);
        break;
    }
}

QList<QWidget*> MovieCaptureRemoconWindow::tabStops() const
{
    // In the order they stand: the window's own keys, the slider, the transport buttons, the
    // range's ends, the switch, then the panel of the mode.
    const QList<QWidget*> all {
        const_cast<MovieCaptureRemoconWindow*>(this), m_movieSlider, m_stepBackwardButton, m_playButton, m_pauseButton,
        m_stepForwardButton, m_stopButton, m_muteOnButton, m_muteOffButton, m_captureStartPosButton, m_captureEndPosButton,
        m_modeSwitch, m_singleCaptureButton, m_allFrameRadio, m_customFrameRadio, m_customFrameText,
        m_customFramePopupButton, m_bestFrameButton, m_autoCaptureButton,
    };
    QList<QWidget*> stops;
    for (QWidget* widget : all) {
        if (widget == this || (widget->isVisibleTo(this) && widget->isEnabled()))
            stops.append(widget);
    }
    return stops;
}

bool MovieCaptureRemoconWindow::focusNextPrevChild(bool next)
{
    // Tab goes round this window's controls; F6 leaves it for the main window.
    const QList<QWidget*> stops = tabStops();
    QWidget* current = focusWidget();
    qsizetype at = stops.indexOf(current);
    if (at < 0)
        at = next ? stops.size() - 1 : 0;
    QWidget* to = stops[(at + (next ? 1 : stops.size() - 1)) % stops.size()];
    to->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

QWidget* MovieCaptureRemoconWindow::shownMainWindow() const
{
    QWidget* main = m_originView ? m_originView->window() : nullptr;
    return main && main != this && main->isVisible() ? main : nullptr;
}

void MovieCaptureRemoconWindow::handToMainWindow()
{
    QWidget* main = shownMainWindow();
    if (!main)
        return;
    main->raise();
    main->activateWindow();
}

void MovieCaptureRemoconWindow::handToMainWindow(const QKeyEvent& event)
{
    QWidget* main = shownMainWindow();
    if (!main)
        return;
    main->activateWindow();
    QWidget* target = main->focusWidget() ? main->focusWidget() : main;
    QKeyEvent copy(QEvent::KeyPress, event.key(), event.modifiers(), event.text(), event.isAutoRepeat(), ushort(event.count()));
    QCoreApplication::sendEvent(target, &copy);
}

void MovieCaptureRemoconWindow::focusInEvent(QFocusEvent* event)
{
    GXTitlelessWindow::focusInEvent(event);
    update();
}

void MovieCaptureRemoconWindow::focusOutEvent(QFocusEvent* event)
{
    GXTitlelessWindow::focusOutEvent(event);
    update();
}

void MovieCaptureRemoconWindow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    QLinearGradient gradient(0, 0, 0, height());
    gradient.setColorAt(0, QColor(58, 58, 64));
    gradient.setColorAt(1, QColor(28, 28, 32));
    painter.fillPath(path, gradient);
    painter.setPen(QPen(QColor(110, 110, 118), 1));
    painter.drawPath(path);
    painter.setPen(QPen(QColor(80, 80, 86), 1));
    painter.drawLine(QPointF(12, 82.5), QPointF(width() - 12, 82.5));
    // The window's own keys have the keyboard: the ring goes round the whole window.
    if (hasFocus()) {
        QPainterPath ring;
        ring.addRoundedRect(QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5), 7, 7);
        painter.setPen(QPen(FocusRing::color(), 3));
        painter.drawPath(ring);
    }
}

void MovieCaptureRemoconWindow::resizeEvent(QResizeEvent* event)
{
    GXTitlelessWindow::resizeEvent(event);
    layoutControls();
}

void MovieCaptureRemoconWindow::layoutControls()
{
    const int w = width();
    m_movieSlider->setGeometry(12, 8, w - 12 - 110, MovieCaptureSliderCell::kHeight);
    m_playTimeText->setGeometry(w - 106, 8, 94, MovieCaptureSliderCell::kBaseHeight);
    const int y = 46;
    int x = 12;
    m_stepBackwardButton->move(x, y);
    x += 34;
    m_playButton->move(x, y);
    m_pauseButton->move(x, y);
    x += 34;
    m_stepForwardButton->move(x, y);
    x += 34;
    m_stopButton->move(x, y);
    x += 46;
    m_muteOnButton->move(x, y);
    m_muteOffButton->move(x, y);
    m_captureEndPosButton->move(w - 12 - 30, y);
    m_captureStartPosButton->move(w - 12 - 30 - 32, y);
    // Below the line: the seesaw, then the single or automatic panel.
    m_modeSwitch->setGeometry(12, 98, 60, 22);
    m_mainFrame->setGeometry(84, 88, w - 84 - 12, height() - 88 - 6);
    m_singleCaptureView->setGeometry(m_mainFrame->rect());
    m_autoCaptureView->setGeometry(m_mainFrame->rect());
    m_singleCaptureButton->move(m_mainFrame->width() - 64, 0);
    m_autoCaptureButton->move(m_mainFrame->width() - 64, 0);
    m_allFrameRadio->setGeometry(0, 2, 120, 20);
    m_customFrameRadio->setGeometry(0, 28, 80, 20);
    m_customFrameText->setGeometry(82, 27, 60, 22);
    m_customFramePopupButton->setGeometry(148, 27, 92, 22);
    m_bestFrameButton->move(0, 58);
    m_frameCountText->setGeometry(104, 58, 180, 22);
    m_frontShadowView->setGeometry(rect());
    m_frontShadowView->raise();
}
