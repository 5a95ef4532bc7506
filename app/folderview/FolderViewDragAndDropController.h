// The folder view in drag and drop: as a source, thumbnails dragged out of the grid carry
// the payload naming the selected files; as the drop target of every folder node of the
// navigation tree, it accepts files of the folder view, print projects, scans, photo sharing
// and movie capture, and copies, moves or copies them under a new name into the node's
// folder, keeping the catalog in step. All on the main thread.
#pragma once

#include "common/contract/IDragDst.h"

#include <QStringList>
#include <QVariantMap>

class FolderViewController;
class QMimeData;
class QWidget;

class FolderViewDragAndDropController : public IDragDst {
public:
    static constexpr quint32 kDragOperationNone = 0;
    static constexpr quint32 kDragOperationCopy = 1;
    static constexpr quint32 kDragOperationMove = 16;
    // The Option key of the modifier flags: copy instead of move.
    static constexpr quint32 kOptionKeyMask = 0x80000;
    static constexpr int kErrPathTooLong = 63;

    explicit FolderViewDragAndDropController(FolderViewController& folderView);

    const QStringList& dropOKList() const { return m_dropOKList; }

    StatusCode canExecuteDrop(const QMimeData* pasteboard, quint32 modifierFlags, const QVariantMap& nodeInfo,
                              quint32* dragOperation) override;
    StatusCode executeDrop(const QMimeData* pasteboard, const QVariantMap& nodeInfo, QWidget* ownerWindow) override;
    StatusCode draggingViewWillDrag(QWidget* view, QMimeData* pasteboard);
    StatusCode draggingViewDidDrop(QWidget* view, QMimeData* pasteboard, const QVariantMap& nodeInfo, bool succeeded);

    // The accepted operation for the entry's operation and the modifiers; empty: refused.
    static QString fixOperation(const QString& operation, quint32 modifierFlags);
    // 1, 16, or -1.
    static int fixDragOperation(const QString& operation);

    bool fileCopyOrMove(const QStringList& sources, const QString& destination, bool copy);
    bool fileRenameCopy(const QStringList& sources, const QString& destination);

private:
    FolderViewController& m_folderView;
    QStringList m_dropOKList;
};
