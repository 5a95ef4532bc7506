/*
 * Turns movie times into frame times, pictures and labels, and gives the add-on its texts, message
 * boxes and folders. Picture requests go from a time to a frame index in the asset, on to the
 * neighbours' times, and then one by one through frameImageAtTimeUsingAVAsset(). Preferences and
 * folders are reached through the host, so they come back null or empty until setDiraVudeIF() has
 * been called. The shared state is process-wide: two atomics for the host and the mark, and a
 * message handler behind a mutex.
 */
#include "addons/moviecapture/MovieCaptureUtility.h"

#include "addons/moviecapture/MovieCaptureAsset.h"
#include "addons/moviecapture/MovieCaptureThumbnail.h"

#include "common/contract/IDiraVudeInterface.h"
#include "common/contract/IDiraVudePreferences.h"
#include "common/settings/PreferenceSettings.h"
#include "common/settings/ScanSettings.h"
#include "common/ui/MessageUtility.h"
#include "common/util/FileUtility.h"
#include "common/util/MovieUtility.h"

#include "platform/core/Bundle.h"
#include "platform/core/StringsFile.h"

#include <QColorSpace>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QPainter>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <mutex>

namespace {

std::atomic<IDiraVudeInterface*> gHost { nullptr };
// Negative means no choice made yet, and drawMark() then asks MovieUtility; setDrawMark() stores 0
// or 1, which takes precedence from then on.
std::atomic<int> gDrawMark { -1 };
std::mutex gHandlerLock;
std::function<qint32(const QString&, bool)> gMessageHandler;

qint32 answerForTesting(const QString& text, bool question, bool* handled)
{
    // The lock is held while the handler runs and is not recursive, so a handler must not open
    // another message box through this class or replace itself. `handled` is what tells a missing
    // handler from one that answered 0.
    std::lock_guard<std::mutex> guard(gHandlerLock);
    *handled = bool(gMessageHandler);
    return gMessageHandler ? gMessageHandler(text, question) : 0;
}

} // namespace

qint64 MovieCaptureUtility::sampleCountPerScaleAtAVAset(const MovieCaptureAsset* asset)
{
    return asset && asset->hasVideoTrack() ? asset->nominalFrameStep() : 0;
}

QList<qint64> MovieCaptureUtility::frontAndRearFrameTimesUsingAVAset(const MovieCaptureAsset* asset,
                                                                   const CMTime& time, int count,
                                                                   const QList<qint64>* list)
{
    QList<qint64> result;
    // Both ends of the movie are allowed. The values are compared without scaling, so the time
    // must already be in the duration's time scale. Without an asset the limit is 0.
    if (count < 0 || time.value < 0 || time.value > (asset ? asset->duration().value : 0))
        return result;
    const qint64 centre = asset ? asset->frameIndexAt(time.value) : -1;
    // A null asset ends here as well, which is why the code below uses `asset` unchecked. A count
    // of 2 gives five equal entries.
    if (centre < 0) {
        // No frames to walk: the time itself in every place.
        result.fill(time.value, 2 * count + 1);
        return result;
    }
    // Neighbours by the movie's own frames; with a list, only frames after its last one.
    const qint64 first = list && !list->isEmpty() ? asset->frameIndexAt(list->last()) + 1 : 0;
    // With the centre at frame 10 and a count of 2 this walks frames 8 to 12; if the list's last
    // entry shows frame 9, it walks 10 to 12. Near the start, centre 1 gives 0 to 3, because
    // `first` is at least 0.
    for (qint64 index = std::max(centre - count, first); index <= centre + count; ++index) {
        const qint64 value = asset->frameTimeAt(index);
        // A negative time means there is no such frame, so the result near the movie's end is
        // shorter than 2 * count + 1.
        if (value < 0)
            break;
        result.append(value);
    }
    return result;
}

QSizeF MovieCaptureUtility::naturalSizeAtAVAset(const MovieCaptureAsset* asset)
{
    return asset && asset->hasVideoTrack() ? asset->naturalSize() : QSizeF();
}

QImage MovieCaptureUtility::frameImageAtTimeUsingAVAsset(MovieCaptureAsset* asset, const CMTime& time)
{
    if (time.value < 0 || !asset)
        return {};
    QImage image = asset->copyImageAtTime(time);
    if (image.isNull())
        return {};
    // The movie layer hands out sRGB pixels; say so and carry no other profile.
    image = image.convertToFormat(QImage::Format_RGB32);
    // This only labels the pixels and does not convert their values.
    image.setColorSpace(QColorSpace(QColorSpace::SRgb));
    // A half-transparent yellow square, 10 pixels from the left and bottom edges, painted into the
    // returned picture itself.
    if (drawMark()) {
        QPainter painter(&image);
        painter.fillRect(QRectF(10, image.height() - 10 - 32, 32, 32), QColor::fromRgbF(1, 1, 0, 0.5));
    }
    return image;
}

QList<QImage> MovieCaptureUtility::imagesOfTimesUsingAVAsset(MovieCaptureAsset* asset, const QList<qint64>& times,
                                                             QList<qint64>* keptTimes)
{
    QList<QImage> images;
    // Cleared before the asset check, so that an early return leaves no old times beside an empty
    // image list.
    if (keptTimes)
        keptTimes->clear();
    if (!asset)
        return images;
    const CMTime duration = asset->duration();
    for (qint64 value : times) {
        // The list carries bare values; scale, flags and epoch come from the duration, the scale
        // in which such lists are counted.
        const QImage image = frameImageAtTimeUsingAVAsset(asset, {value, duration.timescale, duration.flags, duration.epoch});
        if (image.isNull())
            continue;
        images.append(image);
        if (keptTimes)
            keptTimes->append(value);
    }
    return images;
}

QList<QImage> MovieCaptureUtility::frontAndRearFrameImagesUsingAVAset(MovieCaptureAsset* asset, const CMTime& time,
                                                                      int count, QList<qint64>* keptTimes)
{
    return imagesOfTimesUsingAVAsset(asset, frontAndRearFrameTimesUsingAVAset(asset, time, count, nullptr), keptTimes);
}

void MovieCaptureUtility::timeToCMTime(const CMTime& time, int* hour, int* minute, int* second, int* hundredths)
{
    qint64 wholeSeconds = 0;
    qint64 fraction = 0;
    if (time.timescale > 0) {
        wholeSeconds = qint64(std::trunc(double(time.value) / double(time.timescale)));
        // Hundredths are cut off, not rounded: 2503500 at scale 30000 gives 83 whole seconds and
        // 8345 % 100 = 45. The 128-bit product keeps value * 100 from overflowing with large
        // values. Without a time scale all parts stay 0.
        fraction = qint64((__int128(time.value) * 100 / time.timescale) % 100);
    }
    if (second)
        *second = int(wholeSeconds % 60);
    if (minute)
        *minute = int((wholeSeconds / 60) % 60);
    // The hour wraps after a day: 90000 seconds give 1, not 25.
    if (hour)
        *hour = int((wholeSeconds / 3600) % 24);
    if (hundredths)
        *hundredths = int(fraction);
}

QString MovieCaptureUtility::labelForCurrentTime(const CMTime& time)
{
    int hour = 0;
    int minute = 0;
    int second = 0;
    int hundredths = 0;
    timeToCMTime(time, &hour, &minute, &second, &hundredths);
    const QString format = localizedStringFromBundle(QStringLiteral("%2d:%02d:%02d.%02d"));
    // The localised text is used as the printf format, so a translation must keep four int
    // conversions in the order hour, minute, second, hundredths.
    return QString::asprintf(format.toUtf8().constData(), hour, minute, second, hundredths);
}

int MovieCaptureUtility::compareThumbnailCMTime(const MovieCaptureThumbnail* a, const MovieCaptureThumbnail* b, void*)
{
    const qint64 first = a->currentTime().value;
    const qint64 second = b->currentTime().value;
    // Compared rather than subtracted, since a 64-bit difference cut down to int could change its
    // sign.
    return first < second ? -1 : first > second ? 1 : 0;
}

bool MovieCaptureUtility::drawMark()
{
    const int value = gDrawMark.load();
    return value < 0 ? MovieUtility::isAVFoundationDrawMark() : value != 0;
}

void MovieCaptureUtility::setDrawMark(bool draw)
{
    gDrawMark.store(draw ? 1 : 0);
}

void MovieCaptureUtility::setDiraVudeIF(IDiraVudeInterface* host)
{
    gHost.store(host);
}

IDiraVudeInterface* MovieCaptureUtility::diraVudeIF()
{
    return gHost.load();
}

std::unique_ptr<PreferenceSettings> MovieCaptureUtility::preferenceSettings()
{
    IDiraVudeInterface* host = gHost.load();
    auto* preferences = host ? host->queryInterface<IDiraVudePreferences>(QStringLiteral("IDiraVudePreferences")) : nullptr;
    std::unique_ptr<PreferenceSettings> settings;
    // A missing host, a missing interface and a non-zero status all end as null, which the folder
    // methods turn into an empty path.
    if (!preferences || preferences->getPreferences(&settings) != 0)
        return nullptr;
    return settings;
}

QString MovieCaptureUtility::propertyFileDir()
{
    const auto settings = preferenceSettings();
    if (!settings || settings->addOnDataRoot().isEmpty())
        return {};
    // Only the path is built here; the folder is not created.
    return QDir(settings->addOnDataRoot()).filePath(QStringLiteral("MovieCapture"));
}

QString MovieCaptureUtility::temporaryFileDir()
{
    const auto settings = preferenceSettings();
    if (!settings || !settings->scanSettings() || settings->scanSettings()->appTemporaryPath().isEmpty())
        return {};
    return QDir(settings->scanSettings()->appTemporaryPath()).filePath(QStringLiteral("AddOn/MovieCapture"));
}

QString MovieCaptureUtility::correctTemporaryFilePath(const QString& extension)
{
    const QString folder = temporaryFileDir();
    if (folder.isEmpty())
        return {};
    const QString correct = QDir(folder).filePath(QStringLiteral("Correct"));
    // Creates the folder with any missing parents, because temporaryFileDir() does no more than
    // compose a path.
    QDir().mkpath(correct);
    return FileUtility::uniqueFilePath(correct, QStringLiteral("correct"), extension);
}

QString MovieCaptureUtility::localizedStringFromBundle(const QString& key)
{
    if (const auto bundle = platform::Bundle::bundleForClass(QStringLiteral("MovieCaptureMain"))) {
        const QString text = bundle->localizedString(key);
        // Getting the key itself back counts as not found, and the search goes on in the built-in
        // table.
        if (text != key)
            return text;
    }
    // Linked into a program rather than loaded as a bundle: the same table, built in.
    static const QHash<QString, QString> table = [] {
        // Read once, on the first lookup that gets this far. If the file cannot be opened or
        // parsed, the table stays empty for the rest of the run and keys are shown as they are.
        QFile file(QStringLiteral(":/moviecapturemain/Localizable.strings"));
        if (!file.open(QIODevice::ReadOnly))
            return QHash<QString, QString>();
        return platform::StringsFile::parse(file.readAll()).value_or(QHash<QString, QString>());
    }();
    return table.value(key, key);
}

QString MovieCaptureUtility::localizedStringFromBundle(const QString& key, const QString& arg1)
{
    QString text = localizedStringFromBundle(key);
    // Replaces every placeholder, whereas the form with two arguments fills one place for each.
    text.replace(QLatin1String("%@"), arg1);
    return text;
}

QString MovieCaptureUtility::localizedStringFromBundle(const QString& key, const QString& arg1, const QString& arg2)
{
    QString text = localizedStringFromBundle(key);
    const qsizetype first = text.indexOf(QLatin1String("%@"));
    if (first >= 0)
        text.replace(first, 2, arg1);
    // The search resumes behind the inserted text, so a "%@" inside the first argument is not
    // mistaken for the second place. With "%@ of %@" and "a%@" it starts at index 3 and finds the
    // one at 7.
    const qsizetype second = text.indexOf(QLatin1String("%@"), first < 0 ? 0 : first + arg1.size());
    if (second >= 0)
        text.replace(second, 2, arg2);
    return text;
}

void MovieCaptureUtility::showAlertDialogWithMessage(const QString& message)
{
    bool handled = false;
    // The handler's answer is dropped, as an alert has nothing to decide; only whether it was
    // handled counts.
    answerForTesting(message, false, &handled);
    if (handled)
        return;
    MessageUtility::showMessage(message, localizedStringFromBundle(QStringLiteral("IDS_BROWSE_BUTTON_OK")), QString(),
                                QString(), MessageUtility::kIconWarning, nullptr);
}

void MovieCaptureUtility::showAlertDialog(const QString& key)
{
    showAlertDialogWithMessage(localizedStringFromBundle(key));
}

qint32 MovieCaptureUtility::showConfirmDialogWithMessage(const QString& message)
{
    bool handled = false;
    const qint32 answer = answerForTesting(message, true, &handled);
    // The handler's answer takes the place of the button code that the box would return.
    if (handled)
        return answer;
    return MessageUtility::showMessage(message, localizedStringFromBundle(QStringLiteral("IDS_BROWSE_BUTTON_OK")),
                                       localizedStringFromBundle(QStringLiteral("IDS_BROWSE_BUTTON_CANCEL")), QString(),
                                       MessageUtility::kIconInformational, nullptr);
}

qint32 MovieCaptureUtility::showConfirmDialog(const QString& key)
{
    return showConfirmDialogWithMessage(localizedStringFromBundle(key));
}

void MovieCaptureUtility::setMessageHandlerForTesting(std::function<qint32(const QString&, bool)> handler)
{
    std::lock_guard<std::mutex> guard(gHandlerLock);
    // An empty function brings the real message boxes back.
    gMessageHandler = std::move(handler);
}
