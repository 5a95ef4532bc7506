/*
 * Keeps the state of one cell and tells its observers when a flag is set. The three main setters
 * first bring the derived flags up to date and then notify, so an observer sees a consistent set.
 * Frames are guarded by their own mutex, while the flags and the observer list are not covered by
 * it.
 */
#include "controls/collection/GXCollectionViewItemObject.h"

#include "controls/collection/GXCollectionView.h"

#include <algorithm>

void GXCollectionViewItemObject::setSelected(bool selected)
{
    // Selection feeds both derived flags, so both are recomputed; focus and mouse-over each feed
    // one. Observers are told even when the value is the same as before.
    m_selected = selected;
    setSelectedOrFouced(m_selected || m_focused);
    setSelectedOrMouseOver(m_selected || m_mouseOver);
    notifyObservers();
}

void GXCollectionViewItemObject::setFocused(bool focused)
{
    m_focused = focused;
    setSelectedOrFouced(m_focused || m_selected);
    notifyObservers();
}

void GXCollectionViewItemObject::setMouseOver(bool mouseOver)
{
    m_mouseOver = mouseOver;
    setSelectedOrMouseOver(m_mouseOver || m_selected);
    notifyObservers();
}

void GXCollectionViewItemObject::setSelectedOrFouced(bool value)
{
    m_selectedOrFouced = value;
}

void GXCollectionViewItemObject::setSelectedOrMouseOver(bool value)
{
    m_selectedOrMouseOver = value;
}

QRectF GXCollectionViewItemObject::selectableFrameInView() const
{
    // The rectangle is copied out under the lock, so a reader on another thread cannot get half of
    // an old frame and half of a new one.
    std::lock_guard guard(m_frameLock);
    return m_selectableFrameInView;
}

void GXCollectionViewItemObject::setSelectableFrameInView(const QRectF& frame)
{
    std::lock_guard guard(m_frameLock);
    m_selectableFrameInView = frame;
}

QRectF GXCollectionViewItemObject::selectableFrameInView2() const
{
    std::lock_guard guard(m_frameLock);
    return m_selectableFrameInView2;
}

void GXCollectionViewItemObject::setSelectableFrameInView2(const QRectF& frame)
{
    std::lock_guard guard(m_frameLock);
    m_selectableFrameInView2 = frame;
}

QRectF GXCollectionViewItemObject::dragImageFrameInView() const
{
    std::lock_guard guard(m_frameLock);
    return m_dragImageFrameInView;
}

void GXCollectionViewItemObject::setDragImageFrameInView(const QRectF& frame)
{
    std::lock_guard guard(m_frameLock);
    m_dragImageFrameInView = frame;
}

QRectF GXCollectionViewItemObject::lastFrame() const
{
    std::lock_guard guard(m_frameLock);
    return m_lastFrame;
}

void GXCollectionViewItemObject::setLastFrame(const QRectF& frame)
{
    std::lock_guard guard(m_frameLock);
    m_lastFrame = frame;
}

bool GXCollectionViewItemObject::canAddObject(GXCollectionView*)
{
    return true;
}

void GXCollectionViewItemObject::load() {}

void GXCollectionViewItemObject::unload() {}

void GXCollectionViewItemObject::addObserver(IGXCollectionViewItemObjectObserver* observer)
{
    // Null and repeated observers are ignored, so one removeObserver call is enough however often
    // an observer was added.
    if (observer && std::find(m_observers.begin(), m_observers.end(), observer) == m_observers.end())
        m_observers.push_back(observer);
}

void GXCollectionViewItemObject::removeObserver(IGXCollectionViewItemObjectObserver* observer)
{
    m_observers.erase(std::remove(m_observers.begin(), m_observers.end(), observer), m_observers.end());
}

void GXCollectionViewItemObject::notifyObservers()
{
    // Iterates over a copy because a callback may add or remove observers, which would invalidate
    // iterators into the member. An observer removed during the round is still called in it and so
    // must live until the round ends.
    const auto observers = m_observers;
    for (auto* observer : observers)
        observer->itemObjectFlagsDidChange(this);
}

GXCollectionView* GXCollectionViewItemObject::collectionView() const
{
    // The QPointer turns null when the view is destroyed, so callers must expect null here.
    return static_cast<GXCollectionView*>(m_collectionView.data());
}

void GXCollectionViewItemObject::setCollectionView(GXCollectionView* view)
{
    m_collectionView = view;
}
