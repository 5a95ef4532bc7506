/*
 * Carries frames through a drag in three steps that share one QMimeData payload and one folder
 * path, m_dropFolder. draggingViewWillDrag writes the payload, draggingViewWillDrop reads it back,
 * has the saver fill a new folder and puts the real paths in, and draggingViewDidDrop deletes that
 * folder. The destructor deletes it too, for a drop that was prepared but not finished.
 */
#include "addons/moviecapture/MovieCaptureFrameDrag.h"

#include "addons/moviecapture/MovieCaptureUtility.h"

#include "controls/collection/GXCollectionView.h"
#include "controls/collection/GXDragPayload.h"
#include "platform/core/TemporaryFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QMimeData>

#include <optional>

namespace {

constexpr quint32 kFailed = 0x8000ffff;

} // namespace

MovieCaptureFrameDrag::MovieCaptureFrameDrag(Saver saver, std::function<void()> countDrop)
    : m_saver(std::move(saver))
    , m_countDrop(std::move(countDrop))
{
}

MovieCaptureFrameDrag::~MovieCaptureFrameDrag()
{
    removeDropFolder();
}

bool MovieCaptureFrameDrag::canAccessFolder(const QString& path, bool showAlert)
{
    const QFileInfo info(path);
    if (info.exists() && info.isDir() && info.isWritable())
        return true;
    if (showAlert)
        MovieCaptureUtility::showAlertDialog(QStringLiteral("IDS_MSG_WRITE_PROTECTED"));
    return false;
}

quint32 MovieCaptureFrameDrag::draggingViewWillDrag(const Frames& selection, QMimeData* pasteboard)
{
    if (!pasteboard || selection.isEmpty())
        return kFailed;
    QStringList placeholders;
    // One placeholder goes in for each selected frame, so three frames give a list of three equal
    // names, which draggingViewWillDrop later replaces with the saved paths.
    for (qsizetype i = 0; i < selection.size(); ++i)
        placeholders.append(QStringLiteral("dummy.jpg"));
    const QVariantMap entry {{QStringLiteral("Type"), QStringLiteral("PathList")},
                             {QStringLiteral("Content"), placeholders},
                             {QStringLiteral("Operation"), QStringLiteral("RenameCopy")}};
    const QVariantMap payload {{QStringLiteral("Source"), QStringLiteral("MOVIECAPTURE")},
                               {QStringLiteral("TypeInfoList"), QVariantList {entry}}};
    return GXDragPayload::write(pasteboard, payload) ? 0 : kFailed;
}

quint32 MovieCaptureFrameDrag::draggingViewWillDrop(const Frames& selection, QMimeData* pasteboard)
{
    std::optional<QVariantMap> payload = GXDragPayload::read(pasteboard);
    // A payload that can't be read ends the call before the folder of an earlier drop is touched.
    if (!payload)
        return kFailed;
    // A drop whose clean-up never came leaves its folder to this one.
    removeDropFolder();
    const QString folder = platform::TemporaryFolder::createFolder(QStringLiteral("LMQ_MV_"));
    if (folder.isEmpty())
        return kFailed;
    m_dropFolder = folder;
    if (!canAccessFolder(folder, true)) {
        // The host makes no after-drop call when preparation fails: clean up here.
        removeDropFolder();
        return kFailed;
    }
    if (m_countDrop)
        m_countDrop();
    const QStringList saved = m_saver ? m_saver(selection, folder) : QStringList();
    QVariantList list = payload->value(QStringLiteral("TypeInfoList")).toList();
    // The entry is copied and altered rather than rebuilt, so its Type and Operation survive while
    // Content turns from placeholders into paths. The list written back holds just this one entry.
    QVariantMap first = list.isEmpty() ? QVariantMap() : list.first().toMap();
    first.insert(QStringLiteral("Content"), saved);
    payload->insert(QStringLiteral("TypeInfoList"), QVariantList {first});
    // AcceptTypeInfo has a Content of its own and needs the same paths; it isn't added when the
    // payload came without it.
    if (payload->contains(QStringLiteral("AcceptTypeInfo"))) {
        QVariantMap accept = payload->value(QStringLiteral("AcceptTypeInfo")).toMap();
        accept.insert(QStringLiteral("Content"), saved);
        payload->insert(QStringLiteral("AcceptTypeInfo"), accept);
    }
    return GXDragPayload::write(pasteboard, *payload) ? 0 : kFailed;
}

quint32 MovieCaptureFrameDrag::draggingViewDidDrop(QMimeData* pasteboard)
{
    if (!GXDragPayload::read(pasteboard))
        return kFailed;
    // Whatever the payload names now, only the folder made for this drop is removed.
    removeDropFolder();
    return 0;
}

void MovieCaptureFrameDrag::removeDropFolder()
{
    // The recursive delete runs only for a path that TemporaryFolder reports as inside its area.
    // Clearing the member afterwards makes a second call, such as the destructor's after a
    // finished drop, do nothing.
    if (!m_dropFolder.isEmpty() && platform::TemporaryFolder::contains(m_dropFolder))
        QDir(m_dropFolder).removeRecursively();
    m_dropFolder.clear();
}
