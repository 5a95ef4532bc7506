// One captured frame: its time in the movie and a small picture for the strips. The full
// frame is decoded again from the movie when asked for (nothing large stays in memory). A
// corrected version lives in a temporary file; a record made by capture owns that file and
// deletes it when the path changes or the record goes, a copy never does.
//
// Fields are read whole from any thread (the savers and correctors read them on workers).
#pragma once

#include "controls/collection/GXCollectionViewItemObject.h"
#include "platform/media/MovieTime.h"

#include <QImage>
#include <QString>

#include <memory>
#include <mutex>

class MovieCaptureAsset;

class MovieCaptureThumbnail : public GXCollectionViewItemObject {
public:
    MovieCaptureThumbnail();
    ~MovieCaptureThumbnail() override;

    // A copy for the correct and mix screens: same movie, time, pictures and corrected
    // file, which it does not own.
    std::shared_ptr<MovieCaptureThumbnail> copy() const;

    std::shared_ptr<MovieCaptureAsset> asset() const;
    void setAsset(const std::shared_ptr<MovieCaptureAsset>& asset);
    CMTime currentTime() const;
    void setCurrentTime(const CMTime& time);
    QImage captureImage() const;
    void setCaptureImage(const QImage& image);
    QString correctedImagePath() const;
    // Deletes the previous corrected file when this record owns it and it is another file.
    void setCorrectedImagePath(const QString& path);
    QImage printableImage() const;
    void setPrintableImage(const QImage& image);
    quint32 correctedState() const;
    void setCorrectedState(quint32 state);
    bool removeCorrectedFile() const;
    void setRemoveCorrectedFile(bool remove);
    std::shared_ptr<MovieCaptureThumbnail> source() const;
    void setSource(const std::shared_ptr<MovieCaptureThumbnail>& source);

    // The full frame decoded from the movie; null when that fails.
    QImage originalImage() const;
    // The corrected file's picture; null without one (or when the file is gone).
    QImage correctedImage() const;
    QImage detailImage() const;
    QImage availablePrintableImage() const;
    QString label() const;
    // The strip's item is known by its time label.
    QString accessibleName() const override { return label().trimmed(); }

private:
    mutable std::mutex m_lock;
    std::shared_ptr<MovieCaptureAsset> m_asset;
    CMTime m_currentTime;
    QImage m_captureImage;
    QString m_correctedImagePath;
    QImage m_printableImage;
    quint32 m_correctedState = 0;
    bool m_removeCorrectedFile = true;
    std::shared_ptr<MovieCaptureThumbnail> m_source;
};
