/*
 * Builds the remote control's buttons, slider and time label, paints the rounded panel behind
 * them, and decides where the window goes on screen. Placement asks DetailViewMovieSettings for a
 * stored origin and falls back to a spot computed from the owner window; ordering the window out
 * writes the origin back. Activation and deactivation arrive through event() and switch the shade.
 * The keys handled here go straight to the controller's movie view, so the controller has to be
 * set before they do anything. Which of the play and pause buttons is hidden also serves as the
 * playing state for the Space key.
 */
#include "addons/viewer/movie/DetailViewMovieRemoconWindow.h"

#include "addons/viewer/frame/DetailViewBundle.h"
#include "addons/viewer/frame/DetailViewKeyCodes.h"
#include "addons/viewer/movie/DetailViewAVPlayerView.h"
#include "addons/viewer/movie/DetailViewMovieController.h"
#include "addons/viewer/movie/DetailViewMovieSettings.h"
#include "addons/viewer/movie/DetailViewMovieSlider.h"
#include "addons/viewer/movie/DetailViewMovieUtility.h"
#include "addons/viewer/movie/DetailViewMovieView.h"
#include "common/ui/InterfaceFont.h"

#include "common/contract/DetailViewSettings.h"
#include "common/util/MovieUtility.h"
#include "controls/hud/GXHUDButton.h"

#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>

#include <atomic>
#include <cmath>

namespace {

// Set once this process has placed a remote control.
std::atomic<bool> g_firstInitializing {false};

GXHUDButton* remoconButton(QWidget* parent, const char* name, const char* image, const char* toolTip)
{
    // Qt parent ownership frees the button together with the window.
    auto* button = new GXHUDButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setPartsImage(DetailViewBundle::partsImage(QLatin1String(image)));
    button->setToolTip(DetailViewMovieUtility::localizedStringFromBundle(QLatin1String(toolTip)));
    // Without focus on the buttons, the arrow keys and Space reach the window's keyPressEvent
    // instead of pressing or moving between buttons.
    button->setFocusPolicy(Qt::NoFocus);
    button->setBordered(false);
    // Measured after the image and border are set. Each dimension is raised to the minimum on its
    // own: a hint of 20 by 30 gives 28 by 30.
    button->setFixedSize(button->sizeHint().expandedTo(QSize(28, 24)));
    return button;
}

} // namespace

DetailViewMovieRemoconWindow::DetailViewMovieRemoconWindow(QWidget* ownerWindow)
    : GXTitlelessWindow(QRect(0, 0, kWidth, kHeight), ownerWindow)
    , m_ownerWindow(ownerWindow)
{
    setObjectName(QStringLiteral("oRemoconWindow"));
    // Above the application's windows, as a modal panel would be.
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    // Leaves the corners outside the rounded panel of paintEvent see-through instead of filled.
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedSize(kWidth, kHeight);
    setFocusPolicy(Qt::StrongFocus);

    m_stepBackwardButton = remoconButton(this, "oStepBackwardButton", "McapRemoCon_Button_Back", "DetailView_00010");
    m_stepForwardButton = remoconButton(this, "oStepForwardButton", "McapRemoCon_Button_Forwaed", "DetailView_00011");
    m_playButton = remoconButton(this, "oPlayButton", "McapRemoCon_Button_Play", "DetailView_00008");
    m_pauseButton = remoconButton(this, "oPauseButton", "McapRemoCon_Button_Pause", "DetailView_00009");
    m_stopButton = remoconButton(this, "oStopButton", "McapRemoCon_Button_Stop", "DetailView_00007");
    m_muteOnButton = remoconButton(this, "oMuteOnButton", "McapRemoCon_Button_MuteOn", "DetailView_00013");
    m_muteOffButton = remoconButton(this, "oMuteOffButton", "McapRemoCon_Button_MuteOff", "DetailView_00012");
    m_movieSlider = new DetailViewMovieSlider(this);
    // The same 0 to 100 scale as the percent taken by the controller's setMoviePositionAt.
    m_movieSlider->cell()->setRange(0, 100);
    m_movieSlider->setToolTip(DetailViewMovieUtility::localizedStringFromBundle(QStringLiteral("DetailView_00006")));
    m_playTimeText = new QLabel(this);
    m_playTimeText->setObjectName(QStringLiteral("playTimeText"));
    m_playTimeText->setStyleSheet(QStringLiteral("color: rgb(210,210,210);"));
    m_playTimeText->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_playTimeText->setFont(interfaceFixedFont(12));
    m_playTimeText->setText(DetailViewMovieUtility::formatLabel(0, 0, 0, 0));
    m_frontShadowView = new QWidget(this);
    m_frontShadowView->setObjectName(QStringLiteral("frontShadowView"));
    // Lets clicks pass through the shade, so the controls under it can still be used while another
    // window is active.
    m_frontShadowView->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_frontShadowView->setStyleSheet(QStringLiteral("background: rgba(0,0,0,90); border-radius: 8px;"));
    m_frontShadowView->setAttribute(Qt::WA_StyledBackground);
    // Puts both button pairs into a definite state, since each pair shares one place and would
    // otherwise overlap until the first update.
    setPlaying(false);
    setMuted(false);
    layoutControls();
}

DetailViewMovieRemoconWindow::~DetailViewMovieRemoconWindow() = default;

// Defined here because the header only forward-declares the slider class.
DetailViewMovieSliderCell* DetailViewMovieRemoconWindow::movieSliderCell() const
{
    return m_movieSlider->cell();
}

// Touches all the child controls, so it may run only once the constructor has made them. At the
// width of 380 the slider spans 12 to 276 and the time label 280 to 368, which leaves a margin of
// 12 at both ends.
void DetailViewMovieRemoconWindow::layoutControls()
{
    const int w = width();
    m_movieSlider->setGeometry(12, 8, w - 12 - 104, DetailViewMovieSlider::kHeight);
    m_playTimeText->setGeometry(w - 100, 8, 88, DetailViewMovieSlider::kHeight);
    const int y = 36;
    int x = 12;
    m_stepBackwardButton->move(x, y);
    x += m_stepBackwardButton->width() + 6;
    m_playButton->move(x, y);
    m_pauseButton->move(x, y);
    // Advances by the wider of the two stacked buttons, so the following ones keep their place
    // when play and pause swap.
    x += std::max(m_playButton->width(), m_pauseButton->width()) + 6;
    m_stepForwardButton->move(x, y);
    x += m_stepForwardButton->width() + 6;
    m_stopButton->move(x, y);
    m_muteOnButton->move(w - 12 - m_muteOnButton->width(), y);
    m_muteOffButton->move(w - 12 - m_muteOffButton->width(), y);
    m_frontShadowView->setGeometry(rect());
    // The shade must stay last in the stacking order to cover the controls.
    m_frontShadowView->raise();
}

void DetailViewMovieRemoconWindow::resizeEvent(QResizeEvent* event)
{
    GXTitlelessWindow::resizeEvent(event);
    layoutControls();
}

void DetailViewMovieRemoconWindow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath panel;
    // The half-pixel inset centres the one-pixel outline on whole pixels, which keeps it sharp and
    // inside the window.
    panel.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    painter.fillPath(panel, QColor(30, 30, 30, 235));
    painter.setPen(QPen(QColor(90, 90, 90), 1));
    painter.drawPath(panel);
}

// Works in screen coordinates. For an owner frame at (100, 50) of 1000 by 700 and a window of 380
// by 72, the result without caller information is x = 100 + 500 - 190 = 410 and y = 50 + 700 - 72
// = 678. A "FrameRect" starting at 200 and 800 wide moves x to 100 + 200 + 400 - 190 = 510; its
// vertical values play no part.
QPoint DetailViewMovieRemoconWindow::defaultOrigin(const DetailViewSettings* settings) const
{
    const QRect owner = m_ownerWindow ? m_ownerWindow->frameGeometry() : QRect();
    const QSize own = frameGeometry().size();
    double x = 0;
    const QVariantMap information = settings ? settings->additionalInformation() : QVariantMap();
    if (!information.isEmpty()) {
        // The caller's view area, in the owner window's coordinates.
        const QRectF area = information.value(QStringLiteral("FrameRect")).toRectF();
        x = owner.x() + area.x() + area.width() * 0.5 - own.width() * 0.5;
    } else {
        x = owner.x() + owner.width() * 0.5 - own.width() * 0.5;
    }
    // Bottom edge level with the owner's.
    const double y = owner.isNull() ? 0.0 : double(owner.y() + owner.height() - own.height());
    return QPoint(int(std::lround(x)), int(std::lround(y)));
}

// A stored origin wins over the computed one, and the fallback is worked out up front because the
// screen test may still need it. This neither shows nor hides the window.
void DetailViewMovieRemoconWindow::setRemoconPosition(const DetailViewSettings* settings)
{
    const QPoint fallback = defaultOrigin(settings);
    QPoint origin = fallback;
    DetailViewMovieSettings stored;
    if (stored.load())
        origin = stored.remoconWindowOrigin().toPoint();
    move(origin);
    // Only the first placement of a process checks that the window is on a screen.
    if (!g_firstInitializing.exchange(true)) {
        // The whole frame has to fit in a single screen: a window left straddling two screens
        // counts as not contained and goes to the fallback.
        const QRect frame(origin, frameGeometry().size());
        bool contained = false;
        for (const QScreen* screen : QGuiApplication::screens())
            contained = contained || screen->geometry().contains(frame);
        if (!contained)
            move(fallback);
    }
}

bool DetailViewMovieRemoconWindow::hasPlacedBefore()
{
    return g_firstInitializing.load();
}

void DetailViewMovieRemoconWindow::orderOut()
{
    // A fresh object is enough, as the origin is the only value the file holds. The frame's
    // top-left corner is what move() takes, so the stored point can be passed back unchanged. The
    // window hides whatever save() answers.
    DetailViewMovieSettings settings;
    settings.setRemoconWindowOrigin(QPointF(frameGeometry().topLeft()));
    settings.save();
    hide();
}

void DetailViewMovieRemoconWindow::orderFront()
{
    show();
    raise();
}

void DetailViewMovieRemoconWindow::makeKeyAndOrderFront()
{
    // Activation leads to a WindowActivate event, which takes the shade off; orderFront() alone
    // requests no activation.
    orderFront();
    activateWindow();
}

// Shows exactly one of the two buttons. keyPressEvent reads this state back, so it must follow the
// movie for Space to do the right thing.
void DetailViewMovieRemoconWindow::setPlaying(bool playing)
{
    m_playButton->setHidden(playing);
    m_pauseButton->setHidden(!playing);
}

void DetailViewMovieRemoconWindow::setMuted(bool muted)
{
    // While muted the mute-on button is the visible one, otherwise the mute-off button.
    m_muteOnButton->setHidden(!muted);
    m_muteOffButton->setHidden(muted);
}

bool DetailViewMovieRemoconWindow::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate)
        becomeKeyWindow();
    else if (event->type() == QEvent::WindowDeactivate)
        resignKeyWindow();
    // The base class still gets the event, including the two handled above.
    return GXTitlelessWindow::event(event);
}

void DetailViewMovieRemoconWindow::becomeKeyWindow()
{
    m_frontShadowView->hide();
}

void DetailViewMovieRemoconWindow::resignKeyWindow()
{
    // Raised again so that it lies above all the controls.
    m_frontShadowView->show();
    m_frontShadowView->raise();
    // The keyboard goes back to the movie in the owner window.
    if (m_detailViewMovieController)
        m_detailViewMovieController->focusMovieView();
}

void DetailViewMovieRemoconWindow::keyPressEvent(QKeyEvent* event)
{
    using namespace DetailViewKeyCodes;
    DetailViewMovieController* controller = m_detailViewMovieController;
    const int code = keyCode(event);
    // Other keys, and any key while no controller is set, are left unaccepted.
    if (!controller || (code != kRightArrow && code != kLeftArrow && code != kSpace)) {
        event->ignore();
        return;
    }
    // Straight to the movie view of the framework in use.
    if (MovieUtility::isAvailableAVFoundation()) {
        // Only the view that belongs to the branch in use is asked for; it may be null, and then
        // the key does nothing. Space relies on isHidden(), which reports the button's own flag
        // and not whether the window is on screen.
        DetailViewAVPlayerView* view = controller->oAVPlayerView();
        if (!view)
            return;
        if (code == kRightArrow)
            view->stepForward();
        else if (code == kLeftArrow)
            view->stepBackward();
        else if (m_playButton->isHidden())
            view->pause();
        else
            view->play();
    } else {
        DetailViewMovieView* view = controller->oMovieView();
        if (!view)
            return;
        if (code == kRightArrow)
            view->stepForward();
        else if (code == kLeftArrow)
            view->stepBackward();
        else if (m_playButton->isHidden())
            view->pause();
        else
            view->play();
    }
    event->accept();
}
