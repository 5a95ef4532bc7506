// The movie view of the older movie framework's branch: the movie opens and is ready at
// once; times are QTTime values in the movie's own timescale.
#pragma once

#include "addons/viewer/movie/DetailViewMovieTargetView.h"

#include "platform/media/MovieTime.h"

class DetailViewMovieView : public DetailViewMovieTargetView {
    Q_OBJECT
public:
    explicit DetailViewMovieView(QObject* parent = nullptr);
    ~DetailViewMovieView() override;

    // False when the file is no movie that plays.
    bool setMovieWithFile(const QString& path);
    // The movie of the view (its player), or null.
    platform::MoviePlayer* movie() const { return player(); }

    void play();
    void pause();
    void gotoBeginning();
    void stepBackward();
    void stepForward();
    void setCurrentTime(const QTTime& time);
};
