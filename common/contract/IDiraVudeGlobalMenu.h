// The navigation tree as add-ons change it. A node is addressed by the attributes "AddOnId"
// and "Uniquekey" of a node-information object.
#pragma once

#include "common/contract/StatusCode.h"

#include <QString>

class IDiraVudeGlobalMenuNodeInfo;

class IDiraVudeGlobalMenu {
public:
    virtual ~IDiraVudeGlobalMenu() = default;
    virtual StatusCode createNode(const IDiraVudeGlobalMenuNodeInfo* attributes,
                                  const IDiraVudeGlobalMenuNodeInfo* sourceNode) = 0;
    virtual StatusCode deleteNode(const IDiraVudeGlobalMenuNodeInfo* node) = 0;
    virtual StatusCode updateNode(const IDiraVudeGlobalMenuNodeInfo* node) = 0;
    virtual StatusCode updateGroupNode(const IDiraVudeGlobalMenuNodeInfo* node) = 0;
    virtual StatusCode selectNode(const IDiraVudeGlobalMenuNodeInfo* node) = 0;
    virtual StatusCode selectExecuteNode(const IDiraVudeGlobalMenuNodeInfo* node) = 0;
    virtual StatusCode selectFolderNode(const QString& folderPath) = 0;
};
