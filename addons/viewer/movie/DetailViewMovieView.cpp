/*
 * Opens a movie file for the view and passes the transport commands on to its player.
 * setMovieWithFile comes first: before it succeeds, or after it fails, there is no player and the
 * commands do nothing.
 */
#include "addons/viewer/movie/DetailViewMovieView.h"

DetailViewMovieView::DetailViewMovieView(QObject* parent)
    : DetailViewMovieTargetView(parent)
{
    setObjectName(QStringLiteral("oMovieView"));
}

DetailViewMovieView::~DetailViewMovieView()
{
    // Pauses and disconnects the player while this object is still whole; the base's destructor
    // alone would just destroy it.
    releasePlayer();
}

bool DetailViewMovieView::setMovieWithFile(const QString& path)
{
    if (!openPlayer(path))
        return false;
    player()->setUp();
    return true;
}

void DetailViewMovieView::play()
{
    if (platform::MoviePlayer* m = movie())
        m->play();
}

void DetailViewMovieView::pause()
{
    if (platform::MoviePlayer* m = movie())
        m->pause();
}

void DetailViewMovieView::gotoBeginning()
{
    // Zero needs a timescale too, and the movie's own is used.
    if (platform::MoviePlayer* m = movie())
        m->seek({0, m->duration().timeScale});
}

void DetailViewMovieView::stepBackward()
{
    if (platform::MoviePlayer* m = movie())
        m->step(-1);
}

void DetailViewMovieView::stepForward()
{
    if (platform::MoviePlayer* m = movie())
        m->step(1);
}

void DetailViewMovieView::setCurrentTime(const QTTime& time)
{
    if (platform::MoviePlayer* m = movie())
        m->seek({time.timeValue, time.timeScale});
}
