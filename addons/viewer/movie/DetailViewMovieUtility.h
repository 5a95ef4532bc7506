// Class functions of the movie viewer: texts of the plug-in's string table, the play-time
// label "%2d:%02d:%02d.%02d" (hours modulo 24, minutes, seconds, hundredths truncated) of
// either time record, and the state tests of the older framework's branch.
#pragma once

#include "platform/media/MovieTime.h"

#include <QString>

class QWidget;

namespace platform {
class MoviePlayer;
}

class DetailViewMovieUtility {
public:
    DetailViewMovieUtility() = delete;

    static QString localizedStringFromBundle(const QString& key);
    // A non-empty tool tip is taken as a key and replaced by its text.
    static void setToolTips(QWidget* view);
    // Each output is written only when its pointer is given; `millisec` is in hundredths.
    static void timeToQTTime(const QTTime& time, qint32* hour, qint32* minute, qint32* second, qint32* millisec);
    static QString labelForCurrent(const QTTime& time);
    static QString labelForCurrentTime(const CMTime& time);
    // The label format applied to four numbers; only "%d" conversions with an optional "0"
    // flag and width, and "%%", are read from the table's text.
    static QString formatLabel(qint32 hour, qint32 minute, qint32 second, qint32 hundredths);
    // The position slider's value for a time in the duration's timescale: its share of the
    // duration in percent, 0 for a movie without length.
    static double sliderValueOf(qint64 value, qint64 duration);
    // The older branch's movie: playing, the time at `percent` of the duration, at its end.
    static bool isPlaying(const platform::MoviePlayer* movie);
    static QTTime timeOfValue(const platform::MoviePlayer* movie, double percent);
    static bool isEndOfMovie(const platform::MoviePlayer* movie);
    // The movie's current time and duration in the movie's own timescale (zero without one).
    static QTTime currentTimeOf(const platform::MoviePlayer* movie);
    static QTTime durationOf(const platform::MoviePlayer* movie);
};
