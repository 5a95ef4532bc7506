// The kind of a navigation tree row and the command a context-menu item stands for, asked by
// both the tree's menu (what is enabled) and its folder commands (what they act on).
#pragma once

#include "app/tree/DirectoryInfo.h"

#include <QAction>

namespace treenode {

inline bool isDirectory(const DirectoryInfo* node)
{
    return node && node->nodeType() == QLatin1String(DirectoryInfo::kNodeTypeDirectory);
}

inline bool isProject(const DirectoryInfo* node)
{
    return node && node->nodeType() == QLatin1String(DirectoryInfo::kNodeTypeProject);
}

inline int tagOf(const QAction* action)
{
    return action ? action->data().toInt() : -1;
}

} // namespace treenode
