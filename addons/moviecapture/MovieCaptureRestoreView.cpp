/*
 * Brings the movie screen up from what the program already knows instead of from paths handed in.
 * Both createView and restoreSettings start from originalMoviePath(): while it is empty,
 * createView shows a placeholder built here, otherwise the base class builds the usual screen.
 * restoreSettings fills the player from the saved working info, or opens the movie with default
 * settings when that file is absent.
 */
#include "addons/moviecapture/MovieCaptureRestoreView.h"

#include "addons/moviecapture/MovieCapturePlayerViewController.h"
#include "addons/moviecapture/MovieCaptureUtility.h"
#include "addons/moviecapture/MovieCaptureViewController.h"
#include "addons/moviecapture/MovieCaptureWorkingInfo.h"

#include "common/ui/InterfaceFont.h"
#include "controls/appearance/GXFontColors.h"
#include "platform/core/ClassRegistry.h"

#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QVBoxLayout>

LUMENO_REGISTER_CLASS(MovieCaptureRestoreView, MovieCaptureView)

MovieCaptureRestoreView::~MovieCaptureRestoreView()
{
    // The host may still hold them in its panes for this turn of the event loop.
    for (QObject* part : std::initializer_list<QObject*> {m_noMovieView.data(), m_noMovieControls.data(), m_noMovieMenu.data()}) {
        // A part the host has already deleted reads as null through its QPointer, so only the
        // survivors are scheduled for deletion.
        if (part)
            part->deleteLater();
    }
}

// Both arguments are ignored and the call succeeds; the movie comes from originalMoviePath()
// instead.
StatusCode MovieCaptureRestoreView::setDataSource(const QStringList&, int)
{
    return kStatusOK;
}

StatusCode MovieCaptureRestoreView::createView(QWidget* ownerWindow, QWidget** addOnView, QWidget** controlView, QMenu** menu)
{
    if (!originalMoviePath().isEmpty())
        return MovieCaptureView::createView(ownerWindow, addOnView, controlView, menu);
    // No movie yet in this run: nothing was moved or lost, the user has only to choose one.
    const StatusCode base = AddOnView::createView(ownerWindow, addOnView, controlView, menu);
    if (base != kStatusOK)
        return base;
    // Built once and handed out again on later calls, so the host gets the same three objects as
    // long as the view lives.
    if (!m_noMovieView) {
        auto* view = new QWidget;
        auto* layout = new QVBoxLayout(view);
        auto* hint = new QLabel(MovieCaptureUtility::localizedStringFromBundle(QStringLiteral("IDS_MSG_NO_MOVIE_YET")), view);
        hint->setObjectName(QStringLiteral("oMovieCaptureNoMovie"));
        hint->setAlignment(Qt::AlignCenter);
        hint->setWordWrap(true);
        QPalette palette = hint->palette();
        palette.setColor(QPalette::WindowText, GXFontColors::normalColor());
        hint->setPalette(palette);
        hint->setFont(interfaceFont(14));
        layout->addWidget(hint);
        m_noMovieView = view;
        m_noMovieControls = new QWidget;
        // No menus of its own: the holder has none to hand the menu bar.
        m_noMovieMenu = new QMenu;
    }
    *addOnView = m_noMovieView;
    *controlView = m_noMovieControls;
    *menu = m_noMovieMenu;
    return kStatusOK;
}

StatusCode MovieCaptureRestoreView::restoreSettings(MovieCaptureViewController* controller)
{
    const QString last = originalMoviePath();
    // The presence of the file alone picks the path: once it exists, `last` is not used and a
    // failed restore does not fall back to opening it.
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
