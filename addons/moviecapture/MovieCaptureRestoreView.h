// The movie capture view the host creates when the user comes back to the screen without a
// new movie: it resumes the working state left when the screen was last closed, or opens
// the last movie afresh when there is none.
#pragma once

#include "addons/moviecapture/MovieCaptureView.h"

class MovieCaptureRestoreView : public MovieCaptureView {
public:
    StatusCode setDataSource(const QStringList& paths, int focusIndex) override;
    StatusCode restoreSettings(MovieCaptureViewController* controller) override;
};
