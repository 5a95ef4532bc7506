// Told by a view before its items are dragged.
#pragma once

#include "common/contract/StatusCode.h"

class QMimeData;
class QWidget;

class IDragSrcDelegate {
public:
    virtual ~IDragSrcDelegate() = default;
    virtual StatusCode draggingViewWillDrag(QWidget* view, QMimeData* pasteboard) = 0;
};
