/*
 * Locks the weakly held target for the length of the call, so the object cannot go while the
 * selector runs.
 */
#include "controls/collection/GXSelectorOperation.h"

SelectorOperation::SelectorOperation(const GXCollectionViewItemObjectPtr& target, Selector selector)
    : m_target(target)
    , m_identity(target.get())
    , m_selector(std::move(selector))
{
}

void SelectorOperation::main()
{
    if (isCancelled())
        return;
    if (GXCollectionViewItemObjectPtr target = m_target.lock())
        m_selector(target.get());
}
