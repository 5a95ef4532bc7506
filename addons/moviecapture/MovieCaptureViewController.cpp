#include "addons/moviecapture/MovieCaptureViewController.h"

#include "addons/moviecapture/MovieCaptureControlViewController.h"
#include "addons/moviecapture/MovieCaptureFrameExport.h"
#include "addons/moviecapture/MovieCaptureThumbnailViewController.h"
#include "addons/moviecapture/MovieCapturePlayerViewController.h"
#include "addons/moviecapture/MovieCaptureRemoconWindow.h"
#include "addons/moviecapture/MovieCaptureSliderCell.h"
#include "addons/moviecapture/MovieCaptureUtility.h"

#include "common/contract/IDiraVudeInfoView.h"
#include "common/contract/IDiraVudeInterface.h"
#include "common/contract/IDiraVudeViewController.h"
#include "common/counters/SurveyWrapper.h"
#include "controls/hud/GXHUDButton.h"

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

MovieCaptureViewController* gShared = nullptr;

} // namespace

MovieCaptureViewController* MovieCaptureViewController::sharedController()
{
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
    MovieCaptureViewController* shared = gShared;
    gShared = nullptr;
    delete shared;
}

MovieCaptureViewController::MovieCaptureViewController()
{
    setObjectName(QStringLiteral("MovieCaptureView"));
    m_mainPlaceHolderView = new QVBoxLayout(this);
    m_mainPlaceHolderView->setContentsMargins(0, 0, 0, 0);
    m_playerViewController = std::make_unique<MovieCapturePlayerViewController>();
    m_controlViewController = new MovieCaptureControlViewController;
    m_controlViewController->setTarget(this);
    m_menu = new QMenu(MovieCaptureUtility::localizedStringFromBundle(QStringLiteral("IDS_MENU_TITLE")));
    addMenuItem("IDS_MENU_OPEN", kTagOpen);
    addMenuItem("IDS_MENU_DELETE", kTagDelete);
    m_menu->addSeparator();
    addMenuItem("IDS_MENU_SAVE", kTagSave);
    addMenuItem("IDS_MENU_PRINT", kTagPrint);
    m_menu->addSeparator();
    addMenuItem("IDS_MENU_SELECT_ALL", kTagSelectAll);
    connect(m_menu, &QMenu::aboutToShow, this, [this] { updateMenuItems(); });
    connect(m_menu, &QMenu::triggered, this, [this](QAction* action) { performMenuItem(action->data().toInt()); });
    MovieCaptureFrameExport::Hooks hooks;
    hooks.showRemocon = [this](bool show) { showRemocon(show); };
    hooks.count = [this](const char* counter) { countAndWrite(counter); };
    hooks.imageSaved = [this] { m_imageSaved = true; };
    hooks.moviePath = [this] { return m_playerViewController->movieFilePath(); };
    hooks.addOnView = [this] { return m_addOnView; };
    m_frameExport = std::make_unique<MovieCaptureFrameExport>(std::move(hooks));
    m_survey = std::make_unique<SurveyWrapper>();
    m_survey->initialize();
    m_survey->initializeCounterInfo(kCounterFileName, nullptr, 0);
    MovieCaptureRemoconWindow* remote = m_playerViewController->remoconWindow();
    remote->setOriginView(this);
    remote->installEventFilter(this);
    updateMenuItems();
}

void MovieCaptureViewController::updateMenuItems()
{
    for (QAction* action : m_menu->actions()) {
        if (!action->isSeparator())
            action->setEnabled(validateMenuItem(action));
    }
}

MovieCaptureViewController::~MovieCaptureViewController()
{
    if (m_parentWindow)
        m_parentWindow->removeEventFilter(this);
    m_playerViewController->remoconWindow()->removeEventFilter(this);
    m_playerViewController->invalidateTimer();
    if (m_survey)
        m_survey->terminate();
    m_survey.reset();
    // The control bar and the menu were handed to the host, which does not own them.
    delete m_controlViewController;
    delete m_menu;
    if (QWidget* screen = m_screen.data()) {
        m_mainPlaceHolderView->removeWidget(screen);
        screen->setParent(nullptr);
    }
    m_frameExport.reset();
    m_playerViewController.reset();
    if (auto* host = m_host ? m_host->queryInterface<IDiraVudeViewController>(QStringLiteral("IDiraVudeViewController")) : nullptr)
        host->showLeftView();
}

void MovieCaptureViewController::addMenuItem(const char* key, int tag)
{
    QAction* action = m_menu->addAction(MovieCaptureUtility::localizedStringFromBundle(QLatin1String(key)));
    action->setData(tag);
}

QAction* MovieCaptureViewController::menuItem(int tag) const
{
    for (QAction* action : m_menu->actions()) {
        if (action->data().toInt() == tag && !action->isSeparator())
            return action;
    }
    return nullptr;
}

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
    if (type == QEvent::ActivationChange || type == QEvent::Show || type == QEvent::Hide)
        QTimer::singleShot(0, this, [this] { updateMenuItems(); });
    if (watched == m_parentWindow && event->type() == QEvent::WindowStateChange) {
        if (m_parentWindow->isMinimized())
            didMiniaturize();
        else if (static_cast<QWindowStateChangeEvent*>(event)->oldState() & Qt::WindowMinimized)
            didDeminiaturize();
    }
    return QWidget::eventFilter(watched, event);
}

void MovieCaptureViewController::setDiraVudeIF(IDiraVudeInterface* host)
{
    if (m_host == host)
        return;
    m_host = host;
    m_frameExport->setDiraVudeIF(host);
    m_playerViewController->initLiaisonButton(host);
}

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
    setMovieCaptureMode(0);
    updateInfoView();
    if (auto* host = m_host ? m_host->queryInterface<IDiraVudeViewController>(QStringLiteral("IDiraVudeViewController")) : nullptr)
        host->showLeftView();
    m_controlViewController->enableControls(MovieCaptureControlViewController::kShowSwitch);
    m_controlViewController->leftSeesawButton()->setChecked(true);
    m_controlViewController->rightSeesawButton()->setChecked(false);
    // No frames captured yet: the detail switch stays off.
    m_controlViewController->rightSeesawButton()->setEnabled(existsCapturedImage());
    showScreen(m_playerViewController->view());
    remoconShouldShow();
    MovieCaptureRemoconWindow* remote = m_playerViewController->remoconWindow();
    remote->updateAutoCaptureFrameCount();
    m_playerViewController->setMoviePositionAt(remote->movieSliderCell()->doubleValue());
    // Told once the run loop is idle, as the host expects.
    IDiraVudeInterface* host = m_host;
    QTimer::singleShot(0, qApp, [host] {
        platform::NotificationCenter::defaultCenter().postNotification(
            QStringLiteral("DiraVudeNotifyAddOnviewChangeView"), reinterpret_cast<const void*>(host), {});
    });
}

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
    MovieCaptureRemoconWindow* remote = m_playerViewController->remoconWindow();
    if (show) {
        remote->show();
        remote->raise();
        remote->activateWindow();
    } else {
        remote->hide();
    }
}

void MovieCaptureViewController::remoconShouldShow()
{
    if (m_canShowRemocon)
        showRemocon(m_movieCaptureMode == 0);
}

void MovieCaptureViewController::didMiniaturize()
{
    showRemocon(false);
}

void MovieCaptureViewController::didDeminiaturize()
{
    remoconShouldShow();
}

bool MovieCaptureViewController::validateMenuItemTag(int movieCaptureMode, int tag, bool selection)
{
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
    return remote->isVisible() && (!parent || !parent->isActiveWindow());
}

bool MovieCaptureViewController::validateMenuItem(const QAction* item) const
{
    if (!item)
        return false;
    // The add-on's menu sits in the host's menu bar.
    if (remoconHasKeyboard())
        return false;
    const bool selection = !m_playerViewController->thumbnailViewController()->selectedThumbnails().isEmpty();
    return validateMenuItemTag(m_movieCaptureMode, item->data().toInt(), selection);
}

void MovieCaptureViewController::doLeftSeesaw()
{
    // The detail, correct and mix screens come with the frame strip; the player screen has
    // nothing to switch to.
    if (m_movieCaptureMode == 1)
        showPlayerView();
}

void MovieCaptureViewController::doRightSeesaw()
{
    // The detail screen needs a captured frame; with none the player stays in front.
    if (m_movieCaptureMode == 0 && !existsCapturedImage())
        m_controlViewController->leftSeesawButton()->setChecked(true);
}

void MovieCaptureViewController::doFit()
{
    // Only the image screens zoom; the player always fits its movie.
}

void MovieCaptureViewController::doSlider(double)
{
    // As doFit(): the player screen does not zoom.
}

bool MovieCaptureViewController::existsCapturedImage() const
{
    return m_playerViewController->thumbnailViewController()->count() > 0;
}

void MovieCaptureViewController::performMenuItem(int tag)
{
    if (!validateMenuItem(menuItem(tag)))
        return;
    MovieCapturePlayerViewController* player = m_playerViewController.get();
    switch (tag) {
    case kTagDelete: player->thumbnailViewController()->removeSelected(); break;
    case kTagSave: player->saveAs(); break;
    case kTagPrint: player->print(); break;
    case kTagSelectAll: player->thumbnailViewController()->selectAll(); break;
    default: break;
    }
}

void MovieCaptureViewController::countAndWrite(const char* counter)
{
    if (!m_survey)
        return;
    m_survey->incrementCounterInfo(counter);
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
    painter.fillRect(rect(), QColor(32, 32, 36));
}
