// The working state of the movie capture screen, kept while the add-on is loaded: the host
// destroys the screen whenever the user goes elsewhere, so on leaving the frames are written
// as TIFF files into "WorkingDir" with "MovieCaptureWorkingInfo.plist" describing the movie,
// the frames, the remote control's knobs and options; coming back reads it again. The file
// is a plist of the documented keys with each record's class name.
#pragma once

#include <QList>
#include <QPointF>
#include <QString>
#include <QVariantMap>

class MovieCaptureViewController;

// One captured frame of the state.
struct MovieCaptureWorkingThumbnailInfo {
    QString captureImagePath;
    QString correctedImagePath;
    quint32 correctedState = 0;
    qint64 currentTimeValue = 0;
    qint32 currentTimeScale = 0;
    qint32 currentFlags = 0;
    bool selected = false;
    bool focused = false;
};

// The player and the remote control.
struct MovieCaptureWorkingPlayerInfo {
    QList<MovieCaptureWorkingThumbnailInfo> thumbnailItems;
    double sliderValue = 0;
    double sliderStartValue = 0;
    double sliderEndValue = 0;
    qint32 captureMode = 0;
    qint32 captureFrameMode = 0;
    QString captureNumber = QStringLiteral("9");
    qint32 captureUnit = 0;
    bool bestFrame = false;
    bool muted = false;
    bool imageSaved = false;
};

// The detail screen.
struct MovieCaptureWorkingDetailInfo {
    double zoomSliderValue = 0;
    qint32 detailThumbnailItem = 0;
    QPointF detailCenterLocation;
    bool detailFit = false;
};

class MovieCaptureWorkingInfo {
public:
    static QString workingDir();
    static QString workingInfoFilePath();

    // False when the file is missing or unreadable; the record is then left as it was.
    bool load();
    // False, writing nothing, without a movie path; the folder must exist.
    bool save() const;
    // Deletes the whole working folder.
    static bool remove();
    // True when the folder holds a frame file.
    static bool isWorkingState();
    static void removeThumbnailImageFile();
    // Deletes the corrected files the frames name, only those inside the add-on's own
    // temporary folder.
    void removeCorrectedImageFile() const;
    void removeTemporaryImageFile() const;

    // The screen's state, written into the working folder (frames as TIFF files).
    static bool saveWorkingState(MovieCaptureViewController* controller);
    // Opens the state's movie and puts frames, knobs and options back; false when the movie
    // cannot be opened. The frame files are deleted afterwards, the state file stays.
    bool restoreWorkingState(MovieCaptureViewController* controller);

    QVariantMap toPropertyList() const;
    static MovieCaptureWorkingInfo fromPropertyList(const QVariantMap& root);

    QString moviePath;
    qint32 movieCaptureMode = 0;
    MovieCaptureWorkingPlayerInfo playerInfo;
    MovieCaptureWorkingDetailInfo detailInfo;
};
