/*
 * Checks the movie path that another add-on passes in and, if it names an existing file, makes it
 * the movie of this view.
 */
#include "addons/moviecapture/MovieCaptureLiaisonExec.h"

#include "addons/moviecapture/MovieCaptureUtility.h"

#include "platform/core/ClassRegistry.h"

#include <QFileInfo>

LUMENO_REGISTER_CLASS(MovieCaptureLiaisonExec, MovieCaptureView)

StatusCode MovieCaptureLiaisonExec::setLiaisonParameters(const QString& actionType, platform::Object*,
                                                         const QVariantList& liaisonParams)
{
    if (actionType.isEmpty() || liaisonParams.isEmpty() || !liaisonParams.first().isValid())
        return kStatusInvalidArgument;
    const QString path = liaisonParams.first().toString();
    if (path.isEmpty() || !QFileInfo(path).isFile()) {
        MovieCaptureUtility::showAlertDialog(QStringLiteral("IDS_ERROR_MSG_INVALID_MOVIE"));
        return kStatusInvalidArgument;
    }
    // Both paths are set only after every check has passed, so a refused call leaves the view's
    // earlier movie in place.
    setFilePath(path);
    setOriginalMoviePath(path);
    return kStatusOK;
}
