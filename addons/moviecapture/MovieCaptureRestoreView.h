// The movie capture view the host creates when the user comes back to the screen without a
// new movie: it resumes the working state left when the screen was last closed, or opens
// the last movie afresh when there is none. Before any movie was opened it shows how to begin
// (a movie is chosen in a folder), with no control bar or menu.
#pragma once

#include "addons/moviecapture/MovieCaptureView.h"

#include <QPointer>

class QMenu;
class QWidget;

class MovieCaptureRestoreView : public MovieCaptureView {
public:
    ~MovieCaptureRestoreView() override;
    StatusCode setDataSource(const QStringList& paths, int focusIndex) override;
    StatusCode createView(QWidget* ownerWindow, QWidget** addOnView, QWidget** controlView, QMenu** menu) override;
    StatusCode restoreSettings(MovieCaptureViewController* controller) override;

private:
    // The screen shown before any movie: its view, control bar and menu, owned here.
    QPointer<QWidget> m_noMovieView;
    QPointer<QWidget> m_noMovieControls;
    QPointer<QMenu> m_noMovieMenu;
};
