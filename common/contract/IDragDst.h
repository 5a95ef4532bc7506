// A drop target on a node of the navigation tree. `nodeInfo`: {"AddOnId", "NodeId", "FullPath"}.
#pragma once

#include "common/contract/StatusCode.h"

#include <QVariantMap>

class QMimeData;
class QWidget;

class IDragDst {
public:
    virtual ~IDragDst() = default;
    // 0 when the drop is possible, with the operation it would make.
    virtual StatusCode canExecuteDrop(const QMimeData* pasteboard, quint32 modifierFlags, const QVariantMap& nodeInfo,
                                      quint32* dragOperation) = 0;
    virtual StatusCode executeDrop(const QMimeData* pasteboard, const QVariantMap& nodeInfo, QWidget* ownerWindow) = 0;
    virtual void didExecuteDrop(const QMimeData* pasteboard, const QVariantMap& nodeInfo)
    {
        (void)pasteboard;
        (void)nodeInfo;
    }
};
