// What the navigation tree hands the host about a drag over one of its rows: the pasteboard
// the drop handlers read (and, for drags of this process, write their accepted entry back
// to), the view the drag came from, the modifier keys and what the source allows.
#pragma once

#include <QObject>
#include <QPointer>

class QMimeData;

struct GlobalMenuDraggingInfo {
    QMimeData* pasteboard = nullptr;
    // A widget of this process; null for a drag from another program.
    QPointer<QObject> source;
    Qt::KeyboardModifiers modifierFlags;
    Qt::DropActions sourceOperationMask;
};
