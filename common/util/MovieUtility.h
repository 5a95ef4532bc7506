// Movies for the whole system: which files are supported movies ("mov" and "mp4", and, when
// the framework's "needToCheckRalvoMovieFile" switch is on, only those of the maker's
// cameras), thumbnails, durations, and movie objects for frame work, whose use is
// serialised by one global movie lock.
//
// Movie objects are the frame layer's (platform/media/MovieFile.h): created and used on any
// one thread, so the hand-overs between threads that other media layers need cost nothing
// here. A movie from createQTMovieAtPath() holds the movie lock until it is released, by
// releaseQTMovie() or by dropping it.
//
// Switches, read once from the information dictionary of this framework's bundle:
// "needToCheckRalvoMovieFile" (absent: off, so that ordinary camera movies are supported),
// "developAVframeworkType" ("QTKit" takes thumbnails through a movie object at its current
// frame; anything else through the exact first frame), "developAVFoundationDrawMark" (a
// marker square on those thumbnails).
#pragma once

#include "platform/media/MovieFile.h"

#include <QImage>
#include <QString>
#include <QVariantMap>

#include <memory>

using QTMovie = platform::MovieFile;

class MovieUtility {
public:
    MovieUtility() = delete;

    // Releases the movie lock together with the movie.
    struct MovieRelease {
        void operator()(QTMovie* movie) const;
    };
    using QTMoviePtr = std::unique_ptr<QTMovie, MovieRelease>;

    static bool isSupportedType(const QString& extension);
    static bool isSupportedMovie(const QString& path);

    static bool isRalvoMovieFileCheck();
    static bool isAvailableAVFoundation();
    static bool isAVFoundationDrawMark();
    static bool isAvailableQTAPI();
    // Sets the switches from an information dictionary, as at start-up.
    static void applyInfoDictionary(const QVariantMap& info);

    // None for an unsupported movie (the lock untouched) or one that cannot be opened.
    static QTMoviePtr createQTMovieAtPath(const QString& path);
    // Why no movie can be opened at all (the movie libraries cannot be loaded); empty when
    // they can, so that a movie that does not open is one the libraries refuse.
    static QString movieEngineProblem();
    static void releaseQTMovie(QTMoviePtr movie);
    // The frame at the movie's current time, at its natural size or with the longer side
    // `pixel` (-1 for none).
    static QImage newNSImageAtMovie(QTMovie* movie, int pixel);
    static QImage newNSImageAtMoviePath(const QString& path);
    static QImage newNSImageAtMoviePath(const QString& path, int pixel);
    static QImage newNSImageAtMoviePathUsingAVFoundation(const QString& path, int pixel);
    static bool movieDurationUsingAVFoundation(const QString& path, double* duration);

    // The global movie lock. On the main thread the wait keeps handling events.
    static void lockMovie();
    static bool tryLockMovie();
    static void unlockMovie();

    // Thread hand-overs of movie objects and of the media layer: the frame layer has no
    // thread affinity, so these have nothing to do.
    static void detachMovieFromMainThread(QTMovie* movie);
    static void detachMovieFromMainThread(QTMovie* movie, bool attachCurrentThread);
    static void attachMovieToMainThread(QTMovie* movie);
    static void attachMovieToMainThread(QTMovie* movie, bool detachCurrentThread);
    static void attachToCurrentThread(QTMovie* movie);
    static void detachFromCurrentThread(QTMovie* movie);
    static void enterMoviesOnThread();
    static void exitMoviesOnThread();
};
