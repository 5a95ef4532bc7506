/*
 * Builds the movie capture screens once and keeps one of them in front, chosen by a mode number: 0
 * player, 1 detail, 2 correct, 3 mix. Each show method sets the mode first, because the menu
 * rules, the remote control and the info view read it, and then swaps the widget through
 * showScreen(). Commands from the menus pass a validation by mode and selection before
 * runMenuCommand() sends them to the screen in front; the control bar's commands branch on the
 * same mode. An event filter on the host window and on the remote keeps the menu's enabled state
 * and the remote's visibility in step with activation and minimizing. The host interface and the
 * parent window are set after construction, so the code copes with either being null.
 */
#include "addons/moviecapture/MovieCaptureViewController.h"

#include "addons/moviecapture/MergeFrameMessageWindowController.h"
#include "addons/moviecapture/MovieCaptureArtwork.h"
#include "addons/moviecapture/MovieCaptureControlViewController.h"
#include "addons/moviecapture/MovieCaptureCorrectViewController.h"
#include "addons/moviecapture/MovieCaptureDetailViewController.h"
#include "addons/moviecapture/MovieCaptureFrameExport.h"
#include "addons/moviecapture/MovieCaptureImageViewController.h"
#include "addons/moviecapture/MovieCaptureMixViewController.h"
#include "addons/moviecapture/MovieCaptureSettings.h"
#include "addons/moviecapture/MovieCaptureThumbnail.h"
#include "addons/moviecapture/MovieCaptureThumbnailViewController.h"
#include "addons/moviecapture/MovieCapturePlayerViewController.h"
#include "addons/moviecapture/MovieCaptureRemoconWindow.h"
#include "addons/moviecapture/MovieCaptureSliderCell.h"
#include "addons/moviecapture/MovieCaptureUtility.h"

#include "common/contract/IDiraVudeInfoView.h"
#include "common/contract/IDiraVudeInterface.h"
#include "common/contract/IDiraVudeViewController.h"
#include "common/counters/SurveyWrapper.h"
#include "controls/collection/GXCollectionView.h"
#include "controls/hud/GXHUDButton.h"
#include "controls/preview/GXCenteringView.h"
#include "controls/preview/GXTrimmingFrame.h"

#include "platform/core/NotificationCenter.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QFileInfo>
#include <QMenu>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindowStateChangeEvent>

namespace {

// Owned by the static methods below: created on first use, deleted by sharedRelease(). There is no
// lock around it, in keeping with a widget that belongs to the GUI thread.
MovieCaptureViewController* gShared = nullptr;

} // namespace

MovieCaptureViewController* MovieCaptureViewController::sharedController()
{
    // Asking for the controller creates it, screens and menus included. Callers that merely want
    // to know whether it exists use isInitializedSharedController(), which has no such effect.
    if (!gShared)
        gShared = new MovieCaptureViewController();
    return gShared;
}

bool MovieCaptureViewController::isInitializedSharedController()
{
    return gShared != nullptr;
}

void MovieCaptureViewController::sharedRelease()
{
    // The pointer is cleared before the delete, so isInitializedSharedController() already answers
    // false while the destructor runs. With no controller the delete gets null and does nothing,
    // so a second release is harmless.
    MovieCaptureViewController* shared = gShared;
    gShared = nullptr;
    delete shared;
}

// The order of construction matters: the control bar is registered with the player's remote, the
// detail screen is built on the player's strip, and updateMenuItems() at the end reads both the
// strip and the remote. No screen is put in front here; that waits for one of the show methods.
MovieCaptureViewController::MovieCaptureViewController()
{
    setObjectName(QStringLiteral("MovieCaptureView"));
    m_mainPlaceHolderView = new QVBoxLayout(this);
    m_mainPlaceHolderView->setContentsMargins(0, 0, 0, 0);
    m_playerViewController = std::make_unique<MovieCapturePlayerViewController>();
    m_controlViewController = new MovieCaptureControlViewController;
    m_controlViewController->setTarget(this);
    // The remote opens over none of the control bar's buttons.
    m_playerViewController->remoconWindow()->addAlwaysClearArea({m_controlViewController, {}});
    m_menu = new QMenu(MovieCaptureUtility::localizedStringFromBundle(QStringLiteral("IDS_MENU_TITLE")));
    addMenuItem("IDS_MENU_OPEN", kTagOpen);
    addMenuItem("IDS_MENU_DELETE", kTagDelete);
    m_menu->addSeparator();
    addMenuItem("IDS_MENU_SAVE", kTagSave);
    addMenuItem("IDS_MENU_PRINT", kTagPrint);
    m_menu->addSeparator();
    addMenuItem("IDS_MENU_SELECT_ALL", kTagSelectAll);
    // The enabled states are refreshed again as the menu opens, since a change of selection in a
    // strip does not by itself call updateMenuItems().
    connect(m_menu, &QMenu::aboutToShow, this, [this] { updateMenuItems(); });
    connect(m_menu, &QMenu::triggered, this, [this](QAction* action) { performMenuItem(action->data().toInt()); });
    // The hooks capture this and read the members when called, so the export sees the movie path
    // and add-on view of that moment, not those of construction time, when m_addOnView is still
    // null. They stay valid because the destructor drops the export before the player.
    MovieCaptureFrameExport::Hooks hooks;
    hooks.showRemocon = [this](bool show) { showRemocon(show); };
    hooks.count = [this](const char* counter) { countAndWrite(counter); };
    hooks.imageSaved = [this] { m_imageSaved = true; };
    hooks.moviePath = [this] { return m_playerViewController->movieFilePath(); };
    hooks.addOnView = [this] { return m_addOnView; };
    m_frameExport = std::make_unique<MovieCaptureFrameExport>(std::move(hooks));
    // The player strip's context menu.
    m_thumbnailContextMenu = new QMenu(this);
    // The same tags as in the main menu, so both menus end in runMenuCommand(). Track To exists
    // here alone, and Save is left out.
    for (const auto& [key, tag] : {std::pair {"IDS_MENU_OPEN", kTagOpen}, std::pair {"IDS_MENU_TRACK_TO", kTagTrackTo},
                                   std::pair {"IDS_MENU_DELETE", kTagDelete}, std::pair {"IDS_MENU_PRINT", kTagPrint},
                                   std::pair {"IDS_MENU_SELECT_ALL", kTagSelectAll}})
        m_thumbnailContextMenu->addAction(MovieCaptureUtility::localizedStringFromBundle(QLatin1String(key)))->setData(tag);
    connect(m_thumbnailContextMenu, &QMenu::triggered, this, [this](QAction* action) { performContextMenuItem(action); });
    MovieCaptureThumbnailViewController* strip = m_playerViewController->thumbnailViewController();
    strip->setContextMenu(m_thumbnailContextMenu);
    strip->validateContextMenu = [this](QMenu* menu) { validateContextMenu(menu); };
    strip->onOpenDetail = [this](const std::shared_ptr<MovieCaptureThumbnail>& frame) { showDetailView(frame); };
    // The detail screen is given the player's strip, so the player has to exist first and, in the
    // destructor, go last.
    m_detailViewController = std::make_unique<MovieCaptureDetailViewController>(strip);
    m_detailViewController->setContextMenu(m_menu);
    m_correctViewController = std::make_unique<MovieCaptureCorrectViewController>();
    m_mixViewController = std::make_unique<MovieCaptureMixViewController>();
    // These screens have no parent until showScreen() adds them to the layout; made visible before
    // that, each would open as a window of its own.
    for (QWidget* screen : std::initializer_list<QWidget*> {m_detailViewController.get(), m_correctViewController.get(),
                                                            m_mixViewController.get()})
        screen->hide();
    m_survey = std::make_unique<SurveyWrapper>();
    m_survey->initialize();
    m_survey->initializeCounterInfo(kCounterFileName, nullptr, 0);
    MovieCaptureRemoconWindow* remote = m_playerViewController->remoconWindow();
    remote->setOriginView(this);
    // The remote is a separate window, and remoconHasKeyboard() depends on its visibility. Its
    // show, hide and activation events therefore have to reach eventFilter() too.
    remote->installEventFilter(this);
    updateMenuItems();
}

void MovieCaptureViewController::updateMenuItems()
{
    // Separators carry no tag and are left alone.
    for (QAction* action : m_menu->actions()) {
        if (!action->isSeparator())
            action->setEnabled(validateMenuItem(action));
    }
}

// Tears down in dependency order: event filters and timer first, then the survey, the widgets lent
// to the host, the screens, and the player last of the members reset here. The host is still
// called at the end, so m_host must be valid or null when the controller is released.
MovieCaptureViewController::~MovieCaptureViewController()
{
    if (m_parentWindow)
        m_parentWindow->removeEventFilter(this);
    m_playerViewController->remoconWindow()->removeEventFilter(this);
    m_playerViewController->invalidateTimer();
    if (m_survey)
        m_survey->terminate();
    // From here on countAndWrite() returns early, so a command counter touched during the rest of
    // the teardown cannot reach a terminated survey.
    m_survey.reset();
    // The control bar and the menu were handed to the host, which does not own them.
    delete m_controlViewController;
    delete m_menu;
    // The front screen is a child of this widget through the layout but belongs to its own
    // controller. Detaching it keeps Qt's parent-child deletion out of its lifetime; the resets
    // below end it.
    if (QWidget* screen = m_screen.data()) {
        m_mainPlaceHolderView->removeWidget(screen);
        screen->setParent(nullptr);
    }
    m_mixViewController.reset();
    // The detail screen and the export both depend on the player, one through the strip and the
    // other through the movie path hook, so they go before it.
    m_correctViewController.reset();
    m_detailViewController.reset();
    m_frameExport.reset();
    m_playerViewController.reset();
    // The correct and mix screens hide the host's left view; it is brought back here in case one
    // of them was in front.
    if (IDiraVudeViewController* host = hostViewController())
        host->showLeftView();
}

void MovieCaptureViewController::addMenuItem(const char* key, int tag)
{
    QAction* action = m_menu->addAction(MovieCaptureUtility::localizedStringFromBundle(QLatin1String(key)));
    action->setData(tag);
}

QAction* MovieCaptureViewController::menuItem(int tag) const
{
    // Data missing from an action reads as tag 0, so without the separator test a search for 0
    // would find a separator. A tag that is not in the main menu, such as 700, gives null, which
    // validateMenuItem() turns into a refusal.
    for (QAction* action : m_menu->actions()) {
        if (action->data().toInt() == tag && !action->isSeparator())
            return action;
    }
    return nullptr;
}

// Moves the event filter from the old window to the new one; null just detaches. m_parentWindow is
// a QPointer, so a window destroyed in the meantime reads as null and is not touched.
void MovieCaptureViewController::setNotificationWithParent(QWidget* window)
{
    if (m_parentWindow == window)
        return;
    if (m_parentWindow)
        m_parentWindow->removeEventFilter(this);
    m_parentWindow = window;
    m_frameExport->setParentWindow(window);
    if (window)
        window->installEventFilter(this);
}

bool MovieCaptureViewController::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    // A filter sees the event before the watched window has handled it, so the update is queued
    // until control returns to the event loop. With this as the context object, the call is
    // dropped if the controller is deleted first.
    if (type == QEvent::ActivationChange || type == QEvent::Show || type == QEvent::Hide)
        QTimer::singleShot(0, this, [this] { updateMenuItems(); });
    if (watched == m_parentWindow && event->type() == QEvent::WindowStateChange) {
        // The state change event carries the old state while the window already reports the new
        // one. Normal to minimized takes the first branch, minimized to normal the second, and
        // normal to maximized neither.
        if (m_parentWindow->isMinimized())
            didMiniaturize();
        else if (static_cast<QWindowStateChangeEvent*>(event)->oldState() & Qt::WindowMinimized)
            didDeminiaturize();
    }
    // The events are observed, not consumed.
    return QWidget::eventFilter(watched, event);
}

void MovieCaptureViewController::setDiraVudeIF(IDiraVudeInterface* host)
{
    // The same host again is ignored, so the liaison button is set up once per change of host.
    if (m_host == host)
        return;
    m_host = host;
    m_frameExport->setDiraVudeIF(host);
    m_playerViewController->initLiaisonButton(host);
}

// Swaps the widget in the layout. Taking a widget out of a layout neither hides nor reparents it,
// so the old screen is hidden explicitly or it would stay visible beneath the new one. Adding the
// new one makes it a child of this widget, and show() undoes the earlier hide(). A screen
// destroyed meanwhile reads as null through the QPointer.
void MovieCaptureViewController::showScreen(QWidget* view)
{
    if (m_screen == view)
        return;
    if (QWidget* old = m_screen.data()) {
        m_mainPlaceHolderView->removeWidget(old);
        old->hide();
    }
    m_screen = view;
    m_mainPlaceHolderView->addWidget(view);
    view->show();
}

void MovieCaptureViewController::showPlayerView()
{
    // The mode comes first: updateInfoView() and remoconShouldShow() below both decide by it.
    setMovieCaptureMode(0);
    updateInfoView();
    if (IDiraVudeViewController* host = hostViewController())
        host->showLeftView();
    m_controlViewController->enableControls(MovieCaptureControlViewController::kShowSwitch);
    setSeesawImages("BottomView_ControlView_Mcap_Detail_Mcap", "BottomView_ControlView_Mcap_Detail_Detail");
    m_controlViewController->leftSeesawButton()->setChecked(true);
    m_controlViewController->rightSeesawButton()->setChecked(false);
    // No frames captured yet: the detail switch stays off.
    m_controlViewController->rightSeesawButton()->setEnabled(existsCapturedImage());
    showScreen(m_playerViewController->view());
    remoconShouldShow();
    MovieCaptureRemoconWindow* remote = m_playerViewController->remoconWindow();
    remote->updateAutoCaptureFrameCount();
    // The remote's slider holds the position to return to, so coming back from another screen puts
    // the movie where the slider stands.
    m_playerViewController->setMoviePositionAt(remote->movieSliderCell()->doubleValue());
    m_playerViewController->thumbnailViewController()->collectionView()->arrangeObjects();
    // Told once the run loop is idle, as the host expects.
    IDiraVudeInterface* host = m_host;
    // The host pointer is copied and this is not captured, so the notification still goes out if
    // the controller is released before the event loop runs. The lambda passes the pointer on as
    // the sender's identity and never dereferences it.
    QTimer::singleShot(0, qApp, [host] {
        platform::NotificationCenter::defaultCenter().postNotification(
            QStringLiteral("DiraVudeNotifyAddOnviewChangeView"), reinterpret_cast<const void*>(host), {});
    });
}

IDiraVudeViewController* MovieCaptureViewController::hostViewController() const
{
    // Null without a host, which is why each caller tests the result before using it.
    return m_host ? m_host->queryInterface<IDiraVudeViewController>(QStringLiteral("IDiraVudeViewController")) : nullptr;
}

void MovieCaptureViewController::setSeesawImages(const char* left, const char* right)
{
    m_controlViewController->leftSeesawButton()->setPartsImage(MovieCaptureArtwork::partsImage(QLatin1String(left)));
    m_controlViewController->rightSeesawButton()->setPartsImage(MovieCaptureArtwork::partsImage(QLatin1String(right)));
}

void MovieCaptureViewController::showDetailView(const std::shared_ptr<MovieCaptureThumbnail>& thumbnail)
{
    setMovieCaptureMode(1);
    remoconShouldShow();
    if (IDiraVudeViewController* host = hostViewController())
        host->showLeftView();
    m_controlViewController->enableControls(MovieCaptureControlViewController::kShowSwitch
                                            | MovieCaptureControlViewController::kShowFit
                                            | MovieCaptureControlViewController::kEnableZoom);
    setSeesawImages("BottomView_ControlView_Mcap_Detail_Mcap", "BottomView_ControlView_Mcap_Detail_Detail");
    m_controlViewController->leftSeesawButton()->setChecked(false);
    m_controlViewController->rightSeesawButton()->setChecked(true);
    m_controlViewController->rightSeesawButton()->setEnabled(true);
    showScreen(m_detailViewController.get());
    m_detailViewController->setThumbnail(thumbnail);
    const auto frames = m_playerViewController->thumbnailViewController()->thumbnails();
    // The frame's place in the player's strip decides the two buttons. With three frames, index 0
    // enables next alone, index 1 both, and index 2 previous alone, since 2 < 3 - 1 is false. The
    // lookup compares shared pointers, so it needs the strip's own object, not an equal copy.
    const qsizetype i = thumbnail ? frames.indexOf(thumbnail) : -1;
    m_detailViewController->previousButton()->setEnabled(i != 0);
    m_detailViewController->nextButton()->setEnabled(i >= 0 && i < frames.size() - 1);
    updateInfoView();
    m_detailViewController->imageViewController()->centeringView()->setFocus();
}

// In this mode the switch buttons stay on the control bar but change meaning: doLeftSeesaw() and
// doRightSeesaw() turn between this screen's detail and compare views instead of leaving it.
void MovieCaptureViewController::showCorrectView(const Frames& thumbnails)
{
    setMovieCaptureMode(2);
    remoconShouldShow();
    if (IDiraVudeViewController* host = hostViewController())
        host->hideLeftView();
    m_controlViewController->enableControls(MovieCaptureControlViewController::kShowSwitch
                                            | MovieCaptureControlViewController::kShowFit
                                            | MovieCaptureControlViewController::kEnableZoom);
    showScreen(m_correctViewController.get());
    updateInfoView();
    m_correctViewController->setThumbnails(thumbnails);
    m_correctViewController->showDetailView();
}

void MovieCaptureViewController::showMixView(const Frames& thumbnails)
{
    setMovieCaptureMode(3);
    remoconShouldShow();
    if (IDiraVudeViewController* host = hostViewController())
        host->hideLeftView();
    // No switch here, unlike the other screens; the seesaw handlers likewise have no branch for
    // mode 3.
    m_controlViewController->enableControls(MovieCaptureControlViewController::kShowFit
                                            | MovieCaptureControlViewController::kEnableZoom);
    showScreen(m_mixViewController.get());
    updateInfoView();
    m_mixViewController->setThumbnails(thumbnails);
}

void MovieCaptureViewController::showMergeFrameMessageWindow()
{
    MovieCaptureSettings settings;
    // If the settings cannot be loaded the flag is not consulted and the message is shown.
    if (settings.loadSettings() && settings.neverShowMergeFrameExplanationMsg())
        return;
    MergeFrameMessageWindowController message;
    message.setParentWindow(m_parentWindow);
    message.setCentering(true);
    message.showWindow();
}

MovieCaptureThumbnailViewController* MovieCaptureViewController::activeThumbnailViewController() const
{
    // Mode 1 has no strip of its own and yields null, so callers test the result; deleting on the
    // detail screen goes through its own controller instead.
    switch (m_movieCaptureMode) {
    case 0: return m_playerViewController->thumbnailViewController();
    case 2: return m_correctViewController->thumbnailViewController();
    case 3: return m_mixViewController->thumbnailViewController();
    default: return nullptr;
    }
}

void MovieCaptureViewController::trackTo()
{
    // Playback is paused before the jump, so that it does not run on from the frame just reached.
    // Without an active frame a value-initialized CMTime is passed.
    m_playerViewController->pause();
    const auto frame = m_playerViewController->thumbnailViewController()->activeThumbnail();
    m_playerViewController->setMoviePositionByCMTime(frame ? frame->currentTime() : CMTime {});
}

// Changes the mode, the control bar and the menu, but not the widget in front; the show methods
// pair it with showScreen(). The menu must be refreshed here because its rules depend on the mode.
void MovieCaptureViewController::setMovieCaptureMode(int mode)
{
    m_movieCaptureMode = mode;
    m_controlViewController->updateControls(mode);
    updateMenuItems();
}

void MovieCaptureViewController::updateInfoView()
{
    auto* info = m_host ? m_host->queryInterface<IDiraVudeInfoView>(QStringLiteral("IDiraVudeInfoView")) : nullptr;
    if (!info)
        return;
    // Outside the player screen the list stays empty and is still sent, so the host is not left
    // with the movie's name from before.
    QVariantList rows;
    if (m_movieCaptureMode == 0) {
        rows.append(QVariantMap {
            {QStringLiteral("Title"), MovieCaptureUtility::localizedStringFromBundle(QStringLiteral("IDS_INFOVIEW_TITLE_FILENAME"))},
            {QStringLiteral("Value"), QFileInfo(m_playerViewController->movieFilePath()).fileName()},
            {QStringLiteral("Type"), QStringLiteral("String")}});
    }
    info->displayInfoView(rows);
}

void MovieCaptureViewController::showRemocon(bool show)
{
    // Does the showing or hiding without looking at the mode or at m_canShowRemocon;
    // remoconShouldShow() is the way in that applies those.
    MovieCaptureRemoconWindow* remote = m_playerViewController->remoconWindow();
    if (show) {
        // Without a parent window, the top-level window holding this widget supplies the
        // shortcuts.
        remote->shareMenuShortcutsOf(m_parentWindow ? m_parentWindow.data() : window());
        remote->show();
        remote->raise();
        remote->activateWindow();
    } else {
        remote->hide();
    }
}

void MovieCaptureViewController::remoconShouldShow()
{
    // While m_canShowRemocon is false the remote is left as it is, neither shown nor hidden. Once
    // true, mode 0 shows it and any other mode hides it.
    if (m_canShowRemocon)
        showRemocon(m_movieCaptureMode == 0);
}

void MovieCaptureViewController::didMiniaturize()
{
    showRemocon(false);
}

void MovieCaptureViewController::didDeminiaturize()
{
    // Goes through the rule rather than showing the remote outright: a window restored on the
    // detail screen must not bring it back.
    remoconShouldShow();
}

bool MovieCaptureViewController::validateMenuItemTag(int movieCaptureMode, int tag, bool selection)
{
    // For example, Delete needs a selection in modes 0 and 3, is allowed in mode 1, where it acts
    // on the frame on display, and is refused in mode 2. Save on the player screen needs no
    // selection. Mode 2 leaves Select All as the one main-menu command.
    switch (movieCaptureMode) {
    case 0:
        if (tag == kTagOpen || tag == kTagDelete || tag == kTagPrint)
            return selection;
        return true;
    case 1: return tag != kTagOpen && tag != kTagSelectAll;
    case 2: return tag != kTagOpen && tag != kTagDelete && tag != kTagSave && tag != kTagPrint;
    case 3:
        if (tag == kTagDelete)
            return selection;
        return tag != kTagOpen;
    default: return true;
    }
}

bool MovieCaptureViewController::remoconHasKeyboard() const
{
    const MovieCaptureRemoconWindow* remote = m_playerViewController->remoconWindow();
    const QWidget* parent = m_parentWindow ? m_parentWindow.data() : QApplication::activeWindow();
    // Worked out indirectly: the remote is visible and the parent window is not the active one.
    // This also holds when the whole application is in the background with the remote open.
    return remote->isVisible() && (!parent || !parent->isActiveWindow());
}

bool MovieCaptureViewController::validateMenuItem(const QAction* item) const
{
    // menuItem() returns null for an unknown tag, and this test is what makes performMenuItem()
    // ignore it.
    if (!item)
        return false;
    // The add-on's menu sits in the host's menu bar.
    if (remoconHasKeyboard())
        return false;
    const MovieCaptureThumbnailViewController* strip = activeThumbnailViewController();
    const bool selection = strip && !strip->selectedThumbnails().isEmpty();
    return validateMenuItemTag(m_movieCaptureMode, item->data().toInt(), selection);
}

bool MovieCaptureViewController::validateContextMenuItem(const QAction* item) const
{
    if (!item)
        return false;
    const MovieCaptureThumbnailViewController* strip = activeThumbnailViewController();
    const bool selection = strip && !strip->selectedThumbnails().isEmpty();
    // Not in the main menu: the remote control's keyboard does not matter here.
    switch (item->data().toInt()) {
    // On the player's strip with nothing selected, Select All is enabled while Track To, Open,
    // Delete and Print are not; with one frame selected it is the other way round.
    case kTagSelectAll: return !selection;
    case kTagTrackTo: return selection;
    default: return validateMenuItemTag(m_movieCaptureMode, item->data().toInt(), selection);
    }
}

// Called through the strip's validateContextMenu hook. updateMenuItems() covers the main menu
// alone, so this menu's states are set here.
void MovieCaptureViewController::validateContextMenu(QMenu* menu)
{
    for (QAction* action : menu->actions()) {
        if (!action->isSeparator())
            action->setEnabled(validateContextMenuItem(action));
    }
}

void MovieCaptureViewController::doLeftSeesaw()
{
    // In mode 0 the player is already in front, so there is nothing to do.
    if (m_movieCaptureMode == 2)
        m_correctViewController->showDetailView();
    else if (m_movieCaptureMode == 1)
        showPlayerView();
}

void MovieCaptureViewController::doRightSeesaw()
{
    // In mode 0 a press without captured frames must not leave the switch on the detail side, so
    // the left button is checked again.
    if (m_movieCaptureMode == 2) {
        m_correctViewController->showCompareView();
    } else if (m_movieCaptureMode == 0) {
        // The detail screen needs a captured frame; with none the player stays in front.
        if (existsCapturedImage())
            showDetailView(m_playerViewController->thumbnailViewController()->activeThumbnail());
        else
            m_controlViewController->leftSeesawButton()->setChecked(true);
    }
}

void MovieCaptureViewController::doFit()
{
    // The player always fits its movie.
    MovieCaptureImageViewController* image = m_movieCaptureMode == 1   ? m_detailViewController->imageViewController()
                                             : m_movieCaptureMode == 3 ? m_mixViewController->imageViewController()
                                                                       : nullptr;
    if (image) {
        // fitImage() returns a factor and the control bar shows percent: 0.5 becomes 50.
        m_controlViewController->showZoomValue(image->fitImage() * 100);
        m_controlViewController->setFitState(true);
    } else if (m_movieCaptureMode == 2) {
        m_correctViewController->doFit();
    }
}

void MovieCaptureViewController::doSlider(double value)
{
    MovieCaptureImageViewController* image = m_movieCaptureMode == 1   ? m_detailViewController->imageViewController()
                                             : m_movieCaptureMode == 3 ? m_mixViewController->imageViewController()
                                                                       : nullptr;
    if (image) {
        // Takes percent, the reverse of doFit(): 150 becomes a scale of 1.5. Fit is turned off
        // first because a scale chosen by hand and fitting to the view exclude each other. On the
        // player screen the slider has no effect.
        image->centeringView()->setFit(false);
        image->centeringView()->setScale(value / 100);
        m_controlViewController->setFitState(false);
    } else if (m_movieCaptureMode == 2) {
        m_correctViewController->setScale(value / 100);
        m_controlViewController->setFitState(false);
    }
}

bool MovieCaptureViewController::existsCapturedImage() const
{
    return m_playerViewController->thumbnailViewController()->count() > 0;
}

void MovieCaptureViewController::performMenuItem(int tag)
{
    // Checked again at the moment of the command, since the enabled state on display is refreshed
    // through queued calls and may lag behind the mode or selection.
    if (!validateMenuItem(menuItem(tag)))
        return;
    runMenuCommand(tag);
}

void MovieCaptureViewController::performContextMenuItem(const QAction* item)
{
    // A null item fails the validation, so it is not dereferenced on the next line.
    if (validateContextMenuItem(item))
        runMenuCommand(item->data().toInt());
}

// Carries out a command without checking whether it is allowed; performMenuItem() and
// performContextMenuItem() do that beforehand, and a new caller must too.
void MovieCaptureViewController::runMenuCommand(int tag)
{
    MovieCapturePlayerViewController* player = m_playerViewController.get();
    MovieCaptureThumbnailViewController* strip = activeThumbnailViewController();
    switch (tag) {
    case kTagOpen: showDetailView(player->thumbnailViewController()->activeThumbnail()); break;
    case kTagDelete:
        // The detail screen comes first because its strip is null. It removes the frame on
        // display, the other screens their selected frames.
        if (m_movieCaptureMode == 1)
            m_detailViewController->deleteAt();
        else if (strip)
            strip->removeSelected();
        // One count per command, not per frame: deleting three selected frames at once adds one
        // here.
        countAndWrite("mcap_DeleteImage");
        break;
    case kTagSave:
        // Mode 2 has no branch for Save, nor for Print below, matching validateMenuItemTag(),
        // which refuses both there.
        if (m_movieCaptureMode == 3)
            m_mixViewController->saveAs();
        else if (m_movieCaptureMode == 1)
            m_detailViewController->saveAs();
        else if (m_movieCaptureMode == 0)
            player->saveAs();
        break;
    case kTagPrint:
        if (m_movieCaptureMode == 3)
            m_mixViewController->print();
        else if (m_movieCaptureMode == 1)
            m_detailViewController->print();
        else if (m_movieCaptureMode == 0)
            player->print();
        break;
    case kTagSelectAll:
        if (strip)
            strip->selectAll();
        break;
    case kTagTrackTo: trackTo(); break;
    default: break;
    }
}

void MovieCaptureViewController::countAndWrite(const char* counter)
{
    // The survey is null until late in the constructor and again during the destructor, while the
    // export's count hook may already or still exist.
    if (!m_survey)
        return;
    m_survey->incrementCounterInfo(counter);
    // The file is written after each increment, so the counts do not depend on an orderly
    // shutdown.
    writeSurveyItem();
}

void MovieCaptureViewController::writeSurveyItem()
{
    if (m_survey)
        m_survey->writeCounterInfo(kCounterFileName);
}

void MovieCaptureViewController::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Gives the area a dark background of its own wherever the screen in front does not paint.
    painter.fillRect(rect(), QColor(32, 32, 36));
}
