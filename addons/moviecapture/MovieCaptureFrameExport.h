// Captured frames leaving the add-on: printed through the host's image print dialog, handed
// as image files to the movie layout print add-on ("MovieLayoutPrint"), or saved as JPEG
// files. Printing needs files: a worker behind the progress window writes each frame's
// printable picture as a TIFF into a private folder made for the run, which is removed when
// the files are no longer needed.
#pragma once

#include "common/ui/MessageWindowWorkerArgument.h"

#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class IDiraVudeInterface;
class MovieCaptureThumbnail;
class QWidget;

namespace platform {
class Object;
}

class MovieCaptureFrameExport : public IMessageWindowDelegate {
public:
    using Frames = QList<std::shared_ptr<MovieCaptureThumbnail>>;

    // What the export asks of the screen around it; every hook may be left empty.
    struct Hooks {
        std::function<void(bool)> showRemocon;
        std::function<void(const char*)> count;
        std::function<void()> imageSaved;
        std::function<QString()> moviePath;
        std::function<platform::Object*()> addOnView;
    };

    explicit MovieCaptureFrameExport(Hooks hooks);
    ~MovieCaptureFrameExport() override;

    void setDiraVudeIF(IDiraVudeInterface* host) { m_host = host; }
    void setParentWindow(QWidget* parent) { m_parentWindow = parent; }

    // The print files of the frames behind the progress window, in frame order; `canceled`
    // tells whether the user stopped the run (the files written so far are listed).
    QStringList writePrintFiles(const Frames& frames, bool* canceled);
    // Removes the folder of the last print files and all in it.
    void removePrintFiles();
    QString printFolder() const { return m_printFolder; }

    void showPrintDialog(const Frames& frames);
    void showPrintDialogByImage(const QList<QImage>& images);
    // True when the layout print add-on took the frames (the screen is then closed).
    bool showLayoutPrint(const Frames& frames);
    void showSaveWindow(const Frames& frames);
    void showSaveWindowByImage(const QImage& image, const std::shared_ptr<MovieCaptureThumbnail>& thumbnail);
    QStringList doSave(const Frames& frames, const QString& folder);

    void messageWindowDoWork(MessageWindowController* controller, MessageWindowWorkerArgument* args) override;

private:
    QString moviePath() const;

    Hooks m_hooks;
    IDiraVudeInterface* m_host = nullptr;
    QWidget* m_parentWindow = nullptr;
    QString m_printFolder;
};
