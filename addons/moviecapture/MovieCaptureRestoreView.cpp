#include "addons/moviecapture/MovieCaptureRestoreView.h"

#include "addons/moviecapture/MovieCapturePlayerViewController.h"
#include "addons/moviecapture/MovieCaptureUtility.h"
#include "addons/moviecapture/MovieCaptureViewController.h"
#include "addons/moviecapture/MovieCaptureWorkingInfo.h"

#include "platform/core/ClassRegistry.h"

#include <QFileInfo>

LUMENO_REGISTER_CLASS(MovieCaptureRestoreView, MovieCaptureView)

StatusCode MovieCaptureRestoreView::setDataSource(const QStringList&, int)
{
    return kStatusOK;
}

StatusCode MovieCaptureRestoreView::restoreSettings(MovieCaptureViewController* controller)
{
    const QString last = originalMoviePath();
    if (!QFileInfo::exists(MovieCaptureWorkingInfo::workingInfoFilePath())) {
        if (!controller->playerViewController()->setMovieForPath(last)) {
            MovieCaptureUtility::showAlertDialog(QStringLiteral("IDS_ERROR_MSG_INVALID_MOVIE"));
            return kStatusInvalidArgument;
        }
        setDefaultSettings(controller);
        return kStatusOK;
    }
    MovieCaptureWorkingInfo info;
    info.load();
    if (!info.restoreWorkingState(controller)) {
        MovieCaptureUtility::showAlertDialog(QStringLiteral("IDS_ERROR_MSG_INVALID_MOVIE"));
        return kStatusInvalidArgument;
    }
    return kStatusOK;
}
