// The movie capture add-on's one place for times and still frames of the open movie: the
// frame step, the times of a frame's neighbours, exact frame images, the time labels, and the
// add-on's small shared services (localised texts, message boxes, its folders, the host's
// preferences, the order of captured frames by time). Class operations only.
//
// Frame-time lists are 64-bit values in the time scale of the movie's duration, so that long
// movies with fine time scales never wrap.
#pragma once

#include "platform/media/MovieTime.h"

#include <QImage>
#include <QList>
#include <QSizeF>
#include <QString>

#include <functional>
#include <memory>

class IDiraVudeInterface;
class MovieCaptureAsset;
class MovieCaptureThumbnail;
class PreferenceSettings;
class QWidget;

class MovieCaptureUtility {
public:
    MovieCaptureUtility() = delete;

    // Frame timing.
    // The nominal length of one frame in the duration's time scale (for limits given in
    // time); 0 without a picture track or a usable frame rate. Frames are walked by their own
    // times (MovieCaptureAsset), never by this step.
    static qint64 sampleCountPerScaleAtAVAset(const MovieCaptureAsset* asset);
    // The start times of the n frames before the frame shown at t, that frame and the n after
    // it, as far as the movie has them and, when `list` has entries, only frames after the
    // one its last entry shows.
    static QList<qint64> frontAndRearFrameTimesUsingAVAset(const MovieCaptureAsset* asset, const CMTime& time,
                                                           int count, const QList<qint64>* list);
    static QSizeF naturalSizeAtAVAset(const MovieCaptureAsset* asset);

    // Frame images.
    // The exact frame at the time as an sRGB picture; null for a negative time or a frame
    // that cannot be decoded.
    static QImage frameImageAtTimeUsingAVAsset(MovieCaptureAsset* asset, const CMTime& time);
    // The frames of the list in list order, failures left out. `keptTimes`, when given,
    // receives the time of each image, so that the two stay in step.
    static QList<QImage> imagesOfTimesUsingAVAsset(MovieCaptureAsset* asset, const QList<qint64>& times,
                                                   QList<qint64>* keptTimes = nullptr);
    static QList<QImage> frontAndRearFrameImagesUsingAVAset(MovieCaptureAsset* asset, const CMTime& time, int count,
                                                            QList<qint64>* keptTimes = nullptr);

    // Time display.
    static void timeToCMTime(const CMTime& time, int* hour, int* minute, int* second, int* hundredths);
    // " 0:01:23.45" for 83.45 seconds; hours count modulo 24.
    static QString labelForCurrentTime(const CMTime& time);

    // Ordering of captured frames by the value of their times (scales are not compared).
    static int compareThumbnailCMTime(const MovieCaptureThumbnail* a, const MovieCaptureThumbnail* b, void* context);

    // The diagnostic marker on frames ("developAVFoundationDrawMark").
    static bool drawMark();
    static void setDrawMark(bool draw);

    // Folders and host.
    static void setDiraVudeIF(IDiraVudeInterface* host);
    static IDiraVudeInterface* diraVudeIF();
    static std::unique_ptr<PreferenceSettings> preferenceSettings();
    // <add-on data root>/MovieCapture; empty without preferences.
    static QString propertyFileDir();
    // <application temporary folder>/AddOn/MovieCapture; empty without preferences.
    static QString temporaryFileDir();
    static QString correctTemporaryFilePath(const QString& extension);

    // Texts and messages.
    static QString localizedStringFromBundle(const QString& key);
    static QString localizedStringFromBundle(const QString& key, const QString& arg1);
    static QString localizedStringFromBundle(const QString& key, const QString& arg1, const QString& arg2);
    static void showAlertDialogWithMessage(const QString& message);
    static void showAlertDialog(const QString& key);
    static qint32 showConfirmDialogWithMessage(const QString& message);
    static qint32 showConfirmDialog(const QString& key);
    // Tests answer the message boxes here instead of showing them: the handler gets the text
    // and whether it is a question, and answers the button code.
    static void setMessageHandlerForTesting(std::function<qint32(const QString&, bool)> handler);
};
