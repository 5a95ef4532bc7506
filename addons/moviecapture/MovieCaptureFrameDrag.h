// Dragging captured frames out of the strip onto a node of the host's navigation tree. The
// drag names placeholders ("dummy.jpg"), because no file exists yet; just before the drop the
// frames are written as JPEG files into a fresh private folder and the payload is rewritten
// with their paths; after the drop that folder, and only the one made here, is removed.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class MovieCaptureThumbnail;
class QMimeData;

class MovieCaptureFrameDrag {
public:
    using Frames = QList<std::shared_ptr<MovieCaptureThumbnail>>;
    // Writes the frames into the folder and answers the written paths.
    using Saver = std::function<QStringList(const Frames& frames, const QString& folder)>;

    explicit MovieCaptureFrameDrag(Saver saver, std::function<void()> countDrop = {});
    ~MovieCaptureFrameDrag();

    quint32 draggingViewWillDrag(const Frames& selection, QMimeData* pasteboard);
    quint32 draggingViewWillDrop(const Frames& selection, QMimeData* pasteboard);
    quint32 draggingViewDidDrop(QMimeData* pasteboard);
    // The folder of the drop being prepared; empty between drops.
    QString dropFolder() const { return m_dropFolder; }

    static bool canAccessFolder(const QString& path, bool showAlert);

private:
    void removeDropFolder();

    Saver m_saver;
    std::function<void()> m_countDrop;
    QString m_dropFolder;
};
