// The first element of a typed layer below a node (the node itself left out), in document
// order, found without recursion: documents may be deep.
#pragma once

#include "platform/xml/NSXMLNode.h"

#include <vector>

template <class T>
T* firstDescendantOfType(const platform::NSXMLNode* node)
{
    std::vector<const platform::NSXMLNode*> stack;
    for (int i = node->childCount() - 1; i >= 0; --i)
        stack.push_back(node->childAt(i));
    while (!stack.empty()) {
        const platform::NSXMLNode* n = stack.back();
        stack.pop_back();
        if (auto* found = dynamic_cast<const T*>(n))
            return const_cast<T*>(found);
        for (int i = n->childCount() - 1; i >= 0; --i)
            stack.push_back(n->childAt(i));
    }
    return nullptr;
}
