/*
 * Builds the play-time label from a time record and answers questions about a movie's position.
 * Times of a player pass through qtTimeOf into the timescale of the movie's duration, which lets
 * isEndOfMovie compare plain values and timeOfValue reuse the timescale. Labels split a time into
 * hours, minutes, seconds and hundredths and send them through fill with the text looked up for
 * the format. A null movie gives a zero time, and counts as not playing and as at its end.
 */
#include "addons/viewer/movie/DetailViewMovieUtility.h"

#include "addons/viewer/frame/DetailViewBundle.h"

#include "platform/media/MoviePlayer.h"

#include <QWidget>

#include <cmath>

namespace {

const QString kLabelFormat = QStringLiteral("%2d:%02d:%02d.%02d");

QTTime qtTimeOf(const platform::MoviePlayer::Time& time, qint32 timeScale)
{
    const CMTime converted = MovieTime::convertScale({time.value, time.timeScale, 0, 0}, timeScale);
    return {converted.value, converted.timescale, 0};
}

// Fills `format` with the numbers in turn; anything but "%d", "%0Nd", "%Nd" and "%%" is
// copied as it stands, so no text of a table can read more than it is given.
QString fill(const QString& format, const qint64 (&numbers)[4])
{
    // The format %2d:%02d:%02d.%02d with 1, 2, 3 and 4 gives a space and then 1:02:03.04. next
    // counts the numbers used, so a fifth %d finds none and stays as text.
    QString out;
    int next = 0;
    for (int i = 0; i < format.size(); ++i) {
        const QChar c = format.at(i);
        if (c != QLatin1Char('%') || i + 1 >= format.size()) {
            out.append(c);
            continue;
        }
        if (format.at(i + 1) == QLatin1Char('%')) {
            out.append(QLatin1Char('%'));
            ++i;
            continue;
        }
        int j = i + 1;
        const bool zero = format.at(j) == QLatin1Char('0');
        if (zero)
            ++j;
        int width = 0;
        // The limit keeps a long run of digits from growing the width without bound: reading ends
        // once it has reached 100.
        while (j < format.size() && format.at(j).isDigit() && width < 100)
            width = width * 10 + format.at(j++).digitValue();
        if (j < format.size() && format.at(j) == QLatin1Char('d') && next < 4) {
            out.append(QStringLiteral("%1").arg(numbers[next++], width, 10, QLatin1Char(zero ? '0' : ' ')));
            i = j;
            continue;
        }
        // Only the percent sign is copied here; i has not moved on, so the loop takes the
        // characters after it in turn.
        out.append(c);
    }
    return out;
}

} // namespace

QString DetailViewMovieUtility::localizedStringFromBundle(const QString& key)
{
    return DetailViewBundle::localizedString(key);
}

void DetailViewMovieUtility::setToolTips(QWidget* view)
{
    // The tip is replaced by its text, so a second call would look that text up as a key.
    if (view && !view->toolTip().isEmpty())
        view->setToolTip(localizedStringFromBundle(view->toolTip()));
}

void DetailViewMovieUtility::timeToQTTime(const QTTime& time, qint32* hour, qint32* minute, qint32* second,
                                          qint32* millisec)
{
    qint64 secs = 0;
    qint64 hundredths = 0;
    if (time.timeScale > 0) {
        // 2250 at timescale 600 is 3.75 seconds: 3 whole seconds, and 2250 * 100 / 600 = 375,
        // whose last two digits are the 75 hundredths. Without a timescale above 0 all parts stay
        // 0.
        secs = qint64(std::trunc(double(time.timeValue) / double(time.timeScale)));
        hundredths = (time.timeValue * 100 / time.timeScale) % 100;
    }
    if (second)
        *second = qint32(secs % 60);
    if (minute)
        *minute = qint32((secs / 60) % 60);
    if (hour)
        *hour = qint32((secs / 3600) % 24);
    if (millisec)
        *millisec = qint32(hundredths);
}

QString DetailViewMovieUtility::labelForCurrent(const QTTime& time)
{
    qint32 hour = 0, minute = 0, second = 0, hundredths = 0;
    timeToQTTime(time, &hour, &minute, &second, &hundredths);
    return formatLabel(hour, minute, second, hundredths);
}

QString DetailViewMovieUtility::labelForCurrentTime(const CMTime& time)
{
    qint64 secs = 0;
    qint64 hundredths = 0;
    if (time.timescale > 0) {
        secs = qint64(std::trunc(MovieTime::seconds(time)));
        hundredths = (time.value * 100 / time.timescale) % 100;
    }
    return formatLabel(qint32((secs / 3600) % 24), qint32((secs / 60) % 60), qint32(secs % 60), qint32(hundredths));
}

QString DetailViewMovieUtility::formatLabel(qint32 hour, qint32 minute, qint32 second, qint32 hundredths)
{
    const qint64 numbers[4] = {hour, minute, second, hundredths};
    return fill(localizedStringFromBundle(kLabelFormat), numbers);
}

double DetailViewMovieUtility::sliderValueOf(qint64 value, qint64 duration)
{
    if (duration <= 0)
        return 0.0;
    return double(value * 100) / double(duration);
}

bool DetailViewMovieUtility::isPlaying(const platform::MoviePlayer* movie)
{
    return movie && movie->isPlaying();
}

QTTime DetailViewMovieUtility::currentTimeOf(const platform::MoviePlayer* movie)
{
    if (!movie)
        return {};
    return qtTimeOf(movie->currentTime(), movie->duration().timeScale);
}

QTTime DetailViewMovieUtility::durationOf(const platform::MoviePlayer* movie)
{
    if (!movie)
        return {};
    return qtTimeOf(movie->duration(), movie->duration().timeScale);
}

QTTime DetailViewMovieUtility::timeOfValue(const platform::MoviePlayer* movie, double percent)
{
    if (!movie)
        return {};
    const QTTime current = currentTimeOf(movie);
    const QTTime duration = durationOf(movie);
    // 25 percent of a duration of 1200 gives 300; a fraction of a unit is dropped.
    return {qint64(std::trunc(double(duration.timeValue) * percent / 100.0)), current.timeScale, current.flags};
}

bool DetailViewMovieUtility::isEndOfMovie(const platform::MoviePlayer* movie)
{
    if (!movie)
        return true;
    // Plain values can be compared because both were brought to the duration's timescale. A
    // current time one unit short is not yet the end.
    return currentTimeOf(movie).timeValue == durationOf(movie).timeValue;
}
