/*
 * Supplies a view's base behaviour, whose only state is the counter and the owner window.
 * createView() and canDestroyView() need an earlier initialize(), and unInitialize() takes one
 * count back.
 */
#include "common/contract/AddOnView.h"

#include "platform/core/ClassRegistry.h"

LUMENO_REGISTER_CLASS(AddOnView, platform::Object)

void AddOnView::initialize()
{
    ++m_counter;
}

StatusCode AddOnView::createView(QWidget* ownerWindow, QWidget** addOnView, QWidget** controlView, QMenu** menu)
{
    if (m_counter.load() <= 0)
        return kStatusViewNotInitialized;
    if (!ownerWindow || !addOnView || !controlView || !menu)
        return kStatusInvalidArgument;
    // Stored only after the checks, so a refused call keeps the earlier window.
    m_ownerWindow = ownerWindow;
    return kStatusOK;
}

bool AddOnView::canDestroyView()
{
    return m_counter.load() > 0;
}

void AddOnView::destroyView()
{
}

void AddOnView::unInitialize()
{
    qint32 value = m_counter.load();
    // Stops at 0, so a surplus call cannot cancel out a later initialize().
    while (value > 0 && !m_counter.compare_exchange_weak(value, value - 1)) {
    }
}

StatusCode AddOnView::updateView()
{
    return kStatusOK;
}

void AddOnView::notifyPreferencesChanged()
{
}

void AddOnView::notifyViewAdded()
{
}

bool AddOnView::canAcceptLaunchRequest()
{
    return true;
}
