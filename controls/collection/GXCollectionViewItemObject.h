// The model of one grid cell: its selection, focus and mouse-over flags (set only by the
// collection view), the frames of its clickable parts as last laid out, its owning view and
// the load contract that subclasses fill. Objects are shared: the view's array, its load
// operations and the owner may all hold one.
#pragma once

#include <QPointer>
#include <QRectF>
#include <QString>

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

class GXCollectionView;
class GXCollectionViewItemObject;

// Told of every change of the five flags (selected, focused, mouseOver and the two derived).
class IGXCollectionViewItemObjectObserver {
public:
    virtual ~IGXCollectionViewItemObjectObserver() = default;
    virtual void itemObjectFlagsDidChange(GXCollectionViewItemObject* object) = 0;
};

class GXCollectionViewItemObject : public std::enable_shared_from_this<GXCollectionViewItemObject> {
public:
    GXCollectionViewItemObject() = default;
    virtual ~GXCollectionViewItemObject() = default;
    GXCollectionViewItemObject(const GXCollectionViewItemObject&) = delete;
    GXCollectionViewItemObject& operator=(const GXCollectionViewItemObject&) = delete;

    bool selected() const { return m_selected; }
    bool focused() const { return m_focused; }
    bool mouseOver() const { return m_mouseOver; }
    // The key is spelled this way in every owner's observation.
    bool selectedOrFouced() const { return m_selectedOrFouced; }
    bool selectedOrMouseOver() const { return m_selectedOrMouseOver; }
    void setSelected(bool selected);
    void setFocused(bool focused);
    void setMouseOver(bool mouseOver);
    void setSelectedOrFouced(bool value);
    void setSelectedOrMouseOver(bool value);

    // Frames of the parts in the item's own coordinates (origin top left); the zero
    // rectangle means never laid out.
    QRectF selectableFrameInView() const;
    void setSelectableFrameInView(const QRectF& frame);
    QRectF selectableFrameInView2() const;
    void setSelectableFrameInView2(const QRectF& frame);
    QRectF dragImageFrameInView() const;
    void setDragImageFrameInView(const QRectF& frame);
    // The item's frame in its row.
    QRectF lastFrame() const;
    void setLastFrame(const QRectF& frame);

    GXCollectionView* collectionView() const;
    void setCollectionView(GXCollectionView* view);
    // Where the grid last put or found the object: where it looks first (any thread).
    qint32 indexHint() const { return m_indexHint.load(std::memory_order_relaxed); }
    void setIndexHint(qint32 index) const { m_indexHint.store(index, std::memory_order_relaxed); }

    quint32 canAddObjectErrorCode() const { return m_canAddObjectErrorCode; }
    bool useFailedIcon() const { return m_useFailedIcon; }
    void setUseFailedIcon(bool value) { m_useFailedIcon = value; }
    bool completed() const { return m_completed; }
    bool loadFailed() const { return m_loadFailed; }

    // Asked on the inserting thread before insertion; false refuses the object.
    virtual bool canAddObject(GXCollectionView* view);
    // Runs on a load thread; see the subclasses for the contract.
    virtual void load();
    // Drops what load produced and clears completed and loadFailed.
    virtual void unload();
    // The row holding the object left the screen (main thread). Objects that can read their
    // picture back cheaply let it go here.
    virtual void didLeaveScreen() {}
    // What assistive tools call the item, and whether its content is drawn (main thread).
    virtual QString accessibleName() const { return {}; }
    // What a person reads off the item beyond its name (a mark on it, say); empty for none.
    virtual QString accessibleDescription() const { return {}; }
    virtual bool isContentShown() const { return completed(); }

    void addObserver(IGXCollectionViewItemObjectObserver* observer);
    void removeObserver(IGXCollectionViewItemObjectObserver* observer);

protected:
    void setCanAddObjectErrorCode(quint32 code) { m_canAddObjectErrorCode = code; }
    void setCompleted(bool value) { m_completed = value; }
    void setLoadFailed(bool value) { m_loadFailed = value; }

private:
    void notifyObservers();

    bool m_selected = false;
    bool m_focused = false;
    bool m_selectedOrFouced = false;
    bool m_selectedOrMouseOver = false;
    bool m_mouseOver = false;
    mutable std::mutex m_frameLock;
    QRectF m_selectableFrameInView;
    QRectF m_selectableFrameInView2;
    QRectF m_dragImageFrameInView;
    QRectF m_lastFrame;
    QPointer<QObject> m_collectionView;
    std::atomic<quint32> m_canAddObjectErrorCode {0};
    bool m_useFailedIcon = false;
    std::atomic<bool> m_completed {false};
    std::atomic<bool> m_loadFailed {false};
    mutable std::atomic<qint32> m_indexHint {-1};
    std::vector<IGXCollectionViewItemObjectObserver*> m_observers;
};

using GXCollectionViewItemObjectPtr = std::shared_ptr<GXCollectionViewItemObject>;
