// The load operation of one grid object: runs the object's load (or another member) unless
// cancelled first. The object is held weakly: one removed from every owner is not loaded.
#pragma once

#include "controls/collection/GXCollectionViewItemObject.h"
#include "controls/collection/GXOperation.h"

#include <functional>

class SelectorOperation : public GXOperation {
public:
    using Selector = std::function<void(GXCollectionViewItemObject*)>;

    SelectorOperation(const GXCollectionViewItemObjectPtr& target, Selector selector);
    void main() override;

    GXCollectionViewItemObject* targetIdentity() const { return m_identity; }

private:
    std::weak_ptr<GXCollectionViewItemObject> m_target;
    GXCollectionViewItemObject* m_identity;
    Selector m_selector;
};
