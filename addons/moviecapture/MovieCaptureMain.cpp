/*
 * Ties the add-on's start, end and quit question to the lifetime of its working state. The stored
 * state is dropped at the first start and at the last unInitialize; in between, canTerminate uses
 * the live controller or that state to decide whether frames would be lost.
 */
#include "addons/moviecapture/MovieCaptureMain.h"

#include "addons/moviecapture/MovieCaptureClearMessageWindowController.h"
#include "addons/moviecapture/MovieCaptureViewController.h"
#include "addons/moviecapture/MovieCaptureFrameCapture.h"
#include "addons/moviecapture/MovieCapturePlayerViewController.h"

#include "addons/moviecapture/MovieCaptureSettings.h"
#include "addons/moviecapture/MovieCaptureUtility.h"
#include "addons/moviecapture/MovieCaptureView.h"
#include "addons/moviecapture/MovieCaptureWorkingInfo.h"

#include <QFileInfo>

#include "platform/core/ClassRegistry.h"

LUMENO_REGISTER_CLASS(MovieCaptureMain, AddOnMainBasic)

MovieCaptureMain::MovieCaptureMain()
{
    initAddOnEntryData(QStringLiteral("MovieCapture"));
}

qint32 MovieCaptureMain::initialize(IDiraVudeInterface* host)
{
    MovieCaptureUtility::setDiraVudeIF(host);
    MovieCaptureSettings::writeDefaultSettingsIfMissing();
    // Nothing is resumed across runs: a state left by an earlier run goes.
    if (initializeCounter() == 0 && QFileInfo::exists(MovieCaptureWorkingInfo::workingInfoFilePath()))
        MovieCaptureWorkingInfo::remove();
    return AddOnMainBasic::initialize(host);
}

qint32 MovieCaptureMain::unInitialize()
{
    // The base class returns how many initializations are left, so the working state is removed
    // only by the last one to go, when the result is 0.
    const qint32 left = AddOnMainBasic::unInitialize();
    if (left == 0)
        MovieCaptureWorkingInfo::remove();
    return left;
}

bool MovieCaptureMain::canTerminate()
{
    bool unsaved = false;
    // While the shared controller exists it is the one to ask. Otherwise the stored state decides,
    // and if it can't be loaded nothing counts as unsaved.
    if (MovieCaptureViewController::isInitializedSharedController()) {
        MovieCaptureViewController* controller = MovieCaptureViewController::sharedController();
        // A capture asked for just before counts as a captured frame.
        controller->playerViewController()->frameCapture()->finishCaptures();
        unsaved = controller->existsCapturedImage() && !controller->imageSaved();
    } else {
        MovieCaptureWorkingInfo state;
        unsaved = state.load() && MovieCaptureWorkingInfo::isWorkingState() && !state.playerInfo.imageSaved;
    }
    // No question is asked once the movie file itself is gone, even if unsaved frames remain.
    if (!unsaved || !QFileInfo::exists(MovieCaptureView::originalMoviePath()))
        return true;
    MovieCaptureClearMessageWindowController question(MovieCaptureClearMessageWindowController::Occasion::Quitting);
    return question.showMessageDialog(0);
}

platform::Object* MovieCaptureMain::createInterface(const QString& className)
{
    platform::Object* object = AddOnMainBasic::createInterface(className);
    // dynamic_cast picks out the views and gives null for a null object or another class, so those
    // are returned as the base class made them.
    if (auto* view = dynamic_cast<MovieCaptureView*>(object))
        view->setDiraVudeIF(diraVudeInterface());
    return object;
}
