// The source of a drag that lands on the navigation tree.
#pragma once

#include "common/contract/StatusCode.h"

#include <QVariantMap>

class QMimeData;

class IDragSrc {
public:
    virtual ~IDragSrc() = default;
    // Non-zero cancels the drop.
    virtual StatusCode prepareDrop(QMimeData* pasteboard, const QVariantMap& nodeInfo) = 0;
    virtual StatusCode disposeDrop(QMimeData* pasteboard, const QVariantMap& nodeInfo, bool isDropSucceed) = 0;
};
