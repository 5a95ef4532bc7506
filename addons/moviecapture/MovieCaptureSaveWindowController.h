// Saving captured frames as JPEG files: the dialog that asks for the folder, the base name
// and the two options (capture time in the name, a sub-folder named after the movie), and
// the worker that writes the files behind the progress window with the EXIF shooting date
// set to the movie file's date plus the frame's time, then registers them in the catalog.
// The worker also runs without the dialog (drag out, layout print).
#pragma once

#include "addons/moviecapture/MovieCaptureSaveParameter.h"

#include "common/ui/MessageWindowWorkerArgument.h"
#include "common/ui/ModalWindowController.h"

#include <QDateTime>
#include <QImage>
#include <QList>
#include <QStringList>

#include <memory>
#include <mutex>

class MovieCaptureThumbnail;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

class MovieCaptureSaveWindowController : public ModalWindowController, public IMessageWindowDelegate {
public:
    using Frames = QList<std::shared_ptr<MovieCaptureThumbnail>>;

    MovieCaptureSaveWindowController(const Frames& thumbnails, const QString& sourcePath);
    // One finished picture (a merged frame) with the time of `thumbnail`; the capture-time
    // box is off and hidden.
    MovieCaptureSaveWindowController(const QImage& image, const QString& sourcePath,
                                     const std::shared_ptr<MovieCaptureThumbnail>& thumbnail);
    ~MovieCaptureSaveWindowController() override;

    // The folder the files go to, as the dialog shows it.
    QString shownFolder() const;
    void updateControls();
    bool validateControls();
    void fileNameTextFieldDidChange(const QString& name);
    void browse();
    void save();
    void cancel();

    // Runs the worker behind the progress window; returns when it has ended.
    void doSave(const MovieCaptureSaveParameter& parameter, QWidget* owner);
    void messageWindowDoWork(MessageWindowController* controller, MessageWindowWorkerArgument* args) override;

    // "clip_0012345" for a frame at 1 min 23.45 s with the flag; the base name alone without.
    static QString saveFileName(const QString& baseName, const MovieCaptureThumbnail& thumbnail, bool appendTime);
    // The shooting date of a frame: the movie's date plus the frame's time.
    static QDateTime shootingDate(const QDateTime& movieDate, const MovieCaptureThumbnail& thumbnail);

    bool successed() const;
    QStringList savedPath() const;
    QString basePath() const { return m_basePath; }
    void setBasePath(const QString& path);
    bool addCaptureTime() const;
    void setAddCaptureTime(bool on);
    bool makeMovieNameDir() const;
    void setMakeMovieNameDir(bool on);
    QLineEdit* fileNameField() const { return m_fileName; }
    QPushButton* saveButton() const { return m_saveButton; }
    QLabel* savePathField() const { return m_savePath; }
    QCheckBox* addCaptureTimeBox() const { return m_addCaptureTime; }
    QCheckBox* makeMovieNameDirBox() const { return m_makeMovieNameDir; }

private:
    void buildWindow();
    QString movieBaseName() const;
    void alert(const QString& key) const;

    Frames m_thumbnails;
    QString m_sourcePath;
    QString m_basePath;
    mutable std::mutex m_lock;
    QStringList m_savedPath;
    bool m_successed = false;

    QLabel* m_savePath = nullptr;
    QLineEdit* m_fileName = nullptr;
    QCheckBox* m_addCaptureTime = nullptr;
    QCheckBox* m_makeMovieNameDir = nullptr;
    QPushButton* m_saveButton = nullptr;
};
