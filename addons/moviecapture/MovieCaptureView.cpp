/*
 * Ties a host's add-on view to the one shared MovieCaptureViewController. setDataSource() checks
 * and keeps the movie path, createView() prepares the controller and opens the movie through
 * restoreSettings(), and destroyView() saves the working state. initialize() and unInitialize()
 * bracket this and decide when the controller is released. The original movie path is shared by
 * all views and guarded by a mutex.
 */
#include "addons/moviecapture/MovieCaptureView.h"
#include "addons/moviecapture/MovieCaptureClearMessageWindowController.h"
#include "addons/moviecapture/MovieCaptureThumbnailViewController.h"
#include "addons/moviecapture/MovieCaptureWorkingInfo.h"
#include "addons/moviecapture/MovieCaptureFrameCapture.h"

#include "addons/moviecapture/MovieCapturePlayerViewController.h"
#include "addons/moviecapture/MovieCaptureRemoconWindow.h"
#include "addons/moviecapture/MovieCaptureSettings.h"
#include "addons/moviecapture/MovieCaptureSliderCell.h"
#include "addons/moviecapture/MovieCaptureUtility.h"
#include "addons/moviecapture/MovieCaptureViewController.h"
#include "addons/moviecapture/MovieCaptureControlViewController.h"

#include "common/contract/DiraVudeGlobalMenuNodeInfo.h"
#include "common/contract/IDiraVudeGlobalMenu.h"
#include "common/contract/IDiraVudeInterface.h"
#include "common/ui/AddOnMenuBar.h"

#include "platform/core/ClassRegistry.h"

#include <QFileInfo>
#include <QMutex>

#include <algorithm>

LUMENO_REGISTER_CLASS(MovieCaptureView, AddOnView)

namespace {

QMutex gPathLock;
QString gOriginalMoviePath;
// Views between initialize() and unInitialize(). The host makes the next view before it lets
// the shown one go, so the shared controller lives until the last of them goes.
int gLiveViews = 0;

} // namespace

QString MovieCaptureView::originalMoviePath()
{
    QMutexLocker guard(&gPathLock);
    return gOriginalMoviePath;
}

void MovieCaptureView::setOriginalMoviePath(const QString& path)
{
    QMutexLocker guard(&gPathLock);
    gOriginalMoviePath = path;
}

void MovieCaptureView::initialize()
{
    // Only the call that finds the counter at 0 adds this view, so repeated initialize() calls
    // count it once.
    if (initializeCounter() == 0)
        ++gLiveViews;
    AddOnView::initialize();
}

StatusCode MovieCaptureView::setDataSource(const QStringList& paths, int focusIndex)
{
    // The index must be checked before at(), which does not allow one outside the list.
    if (paths.isEmpty() || focusIndex < 0 || focusIndex >= paths.size())
        return kStatusInvalidArgument;
    const QString path = paths.at(focusIndex);
    if (!QFileInfo::exists(path)) {
        MovieCaptureUtility::showAlertDialog(QStringLiteral("IDS_ERROR_MSG_INVALID_MOVIE"));
        return kStatusInvalidArgument;
    }
    m_filePath = path;
    // The path is kept twice: createView() checks this shared one, while restoreSettings() opens
    // m_filePath.
    setOriginalMoviePath(path);
    return kStatusOK;
}

StatusCode MovieCaptureView::setExecParameters(const QString&)
{
    return kStatusOK;
}

StatusCode MovieCaptureView::createView(QWidget* ownerWindow, QWidget** addOnView, QWidget** controlView, QMenu** menu)
{
    const StatusCode base = AddOnView::createView(ownerWindow, addOnView, controlView, menu);
    if (base != kStatusOK)
        return base;
    const QString original = originalMoviePath();
    // Checked again because the file can disappear between setDataSource() and this call.
    if (original.isEmpty() || !QFileInfo::exists(original)) {
        MovieCaptureUtility::showAlertDialog(QStringLiteral("IDS_MSG_RESTORE_FILE_NOT_FOUND"));
        return kStatusFailure;
    }
    MovieCaptureViewController* controller = MovieCaptureViewController::sharedController();
    controller->setNotificationWithParent(ownerWindow);
    controller->setDiraVudeIF(m_host);
    controller->setAddOnView(this);
    const StatusCode restored = restoreSettings(controller);
    // Leaving here, after a refusal or a failed open, comes before the controller's widgets and
    // menu are handed to the host.
    if (restored != kStatusOK)
        return restored;
    *addOnView = controller;
    *controlView = controller->controlViewController();
    *menu = AddOnMenuBar::holding(controller->menu());
    controller->countAndWrite("mcap_Invoked");
    return kStatusOK;
}

StatusCode MovieCaptureView::restoreSettings(MovieCaptureViewController* controller)
{
    // Frames left from the last visit go before another movie opens; unsaved ones only
    // after the user agrees.
    // The host makes the new view before it lets the shown one go: frames still on the
    // screen count like those of a saved state.
    MovieCaptureThumbnailViewController* strip = controller->playerViewController()->thumbnailViewController();
    // Taken before setMovieForPath() below is given the new path, so it describes the screen as
    // the last visit left it.
    const bool shown = !controller->playerViewController()->movieFilePath().isEmpty();
    if (strip->count() > 0) {
        if (!controller->imageSaved()) {
            MovieCaptureClearMessageWindowController question;
            // A refusal returns before removeAll(), so the strip keeps its frames, and
            // createView() passes the code on to its caller.
            if (!question.showMessageDialog(0))
                return 0x8000ffff;
        }
        strip->removeAll();
        // The flag belonged to the frames just removed; the next ones start as unsaved.
        controller->setImageSaved(false);
    }
    MovieCaptureWorkingInfo previous;
    if (previous.load()) {
        // With the screen shown, its frames were the ones to ask about.
        const bool unsaved = !shown && QFileInfo::exists(previous.moviePath) && MovieCaptureWorkingInfo::isWorkingState()
                             && !previous.playerInfo.imageSaved;
        if (unsaved) {
            MovieCaptureClearMessageWindowController question;
            if (!question.showMessageDialog(0))
                return 0x8000ffff;
        }
        // Reached whether or not there was a question; only a refusal above keeps the temporary
        // images.
        previous.removeTemporaryImageFile();
    }
    // Opened after both questions, so a refusal never gets as far as changing the movie. If
    // opening fails, the old frames are already gone.
    if (!controller->playerViewController()->setMovieForPath(m_filePath)) {
        MovieCaptureUtility::showAlertDialog(QStringLiteral("IDS_ERROR_MSG_INVALID_MOVIE"));
        return kStatusInvalidArgument;
    }
    setDefaultSettings(controller);
    return kStatusOK;
}

void MovieCaptureView::setDefaultSettings(MovieCaptureViewController* controller)
{
    controller->playerViewController()->remoconWindow()->movieSliderCell()->setDoubleValue(0);
    controller->showPlayerView();
    // The menu entry is optional: without a host or this interface the view still opens.
    auto* globalMenu = m_host ? m_host->queryInterface<IDiraVudeGlobalMenu>(QStringLiteral("IDiraVudeGlobalMenu")) : nullptr;
    if (globalMenu) {
        DiraVudeGlobalMenuNodeInfo node;
        const QVariantMap attributes {{QStringLiteral("AddOnId"), QStringLiteral("MovieCapture")}};
        // The map is passed by address, so it is a named local that lives until selectNode() has
        // returned.
        node.setAttribute(&attributes);
        globalMenu->selectNode(&node);
    }
}

void MovieCaptureView::notifyViewAdded()
{
    // There is nothing to bring up to date when the controller does not exist, for instance after
    // the last view released it.
    if (!MovieCaptureViewController::isInitializedSharedController())
        return;
    MovieCaptureViewController* controller = MovieCaptureViewController::sharedController();
    controller->updateInfoView();
    controller->setCanShowRemocon(true);
    // Placed before remoconShouldShow() is called, so that a remote control that comes up then is
    // already in position.
    controller->playerViewController()->remoconWindow()->setRemoconPosition();
    controller->remoconShouldShow();
}

bool MovieCaptureView::canAcceptLaunchRequest()
{
    if (!MovieCaptureViewController::isInitializedSharedController())
        return true;
    const int mode = MovieCaptureViewController::sharedController()->movieCaptureMode();
    // Modes 2 and 3 turn a launch request down; every other mode, and a missing controller,
    // accepts it.
    return mode != 2 && mode != 3;
}

void MovieCaptureView::destroyView()
{
    saveSettings();
}

void MovieCaptureView::saveSettings()
{
    if (!MovieCaptureViewController::isInitializedSharedController())
        return;
    // Captures asked for before leaving are kept with the others.
    MovieCaptureViewController::sharedController()->playerViewController()->frameCapture()->finishCaptures();
    // Where the remote control stood, for the next visit.
    MovieCaptureSettings settings;
    // Loaded first, so that saving changes the window origin and writes the other settings back as
    // they were.
    settings.loadSettings();
    const MovieCaptureRemoconWindow* remote = MovieCaptureViewController::sharedController()->playerViewController()->remoconWindow();
    // frameGeometry() includes the window's title bar and borders, so the outer corner is stored.
    settings.setRemoconWindowOrigin(QPointF(remote->frameGeometry().topLeft()));
    settings.saveSettings();
    // Must follow finishCaptures(), otherwise captures still under way could be absent from the
    // saved state.
    MovieCaptureWorkingInfo::saveWorkingState(MovieCaptureViewController::sharedController());
}

void MovieCaptureView::unInitialize()
{
    // Read before the base call, to tell the last matching call from earlier ones. After two
    // initialize() calls the first unInitialize() sees 2 and stops below, the second sees 1 and
    // goes on. Surplus calls see 0 and do nothing.
    const qint32 before = initializeCounter();
    if (before <= 0)
        return;
    AddOnView::unInitialize();
    if (before != 1)
        return;
    gLiveViews = std::max(0, gLiveViews - 1);
    // When view B is made while A is shown the count is 2; A's leaving brings it to 1 and the
    // controller stays for B, whose own leaving releases it.
    if (gLiveViews == 0 && MovieCaptureViewController::isInitializedSharedController())
        MovieCaptureViewController::sharedRelease();
}
