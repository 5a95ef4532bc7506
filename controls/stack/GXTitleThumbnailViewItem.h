// The item of one titled group in a titled thumbnail stack: a title bar above one thumbnail
// grid, laid out across the stack's width. It configures the grid for life inside the
// stack (shared load queue and cache, the stack as delegate, no rubber band or reordering
// of its own) and routes the stack's rubber band, right clicks and hit tests into it.
//
// The grid is never as tall as its content: its widget covers only the part of the group's
// grid area that the stack shows, and its own scroll offset says which part that is, so it
// realises only the rows on screen (the stack's document stays virtual throughout).
//
// Owners put their own title bar and grid in by overriding loadNib(); the margins are read
// from where loadNib placed them.
#pragma once

#include "controls/collection/GXCollectionView.h"
#include "controls/stack/GXStackViewItem.h"
#include "controls/stack/GXTitleThumbnailViewItemInfo.h"

#include <QPointer>

#include <memory>

class GXTitleThumbnailStackView;

class GXTitleThumbnailViewItem : public GXStackViewItem {
public:
    // The size of the item's layout as loadNib() builds it.
    explicit GXTitleThumbnailViewItem(const QSize& nibSize = QSize(600, 200));
    ~GXTitleThumbnailViewItem() override;

    // A copy of the same class that keeps the prototype, queue, cache and delegate.
    std::unique_ptr<GXStackViewItem> copy() const final;

    QWidget* titleView() const { return m_titleView.data(); }
    GXCollectionView* collectionView() const { return m_collectionView.data(); }
    GXTitleThumbnailViewItemInfoPtr group() const;

    std::shared_ptr<GXCollectionViewItem> collectionViewItemPrototype() const { return m_collectionViewItemPrototype; }
    void setCollectionViewItemPrototype(std::shared_ptr<GXCollectionViewItem> prototype)
    {
        m_collectionViewItemPrototype = std::move(prototype);
    }
    GXThumbnailCacheManager* cacheManager() const { return m_cacheManager; }
    void setCacheManager(GXThumbnailCacheManager* cache) { m_cacheManager = cache; }
    std::shared_ptr<GXOperationQueue> didAddQueue() const { return m_didAddQueue; }
    void setDidAddQueue(std::shared_ptr<GXOperationQueue> queue) { m_didAddQueue = std::move(queue); }
    GXTitleThumbnailStackView* delegate() const { return m_delegate; }
    void setDelegate(GXTitleThumbnailStackView* delegate) { m_delegate = delegate; }

    double titleLeftMargin() const { return m_titleLeftMargin; }
    double titleRightMargin() const { return m_titleRightMargin; }
    double collectionViewLeftMargin() const { return m_collectionViewLeftMargin; }
    double collectionViewRightMargin() const { return m_collectionViewRightMargin; }
    double collectionViewBottomMargin() const { return m_collectionViewBottomMargin; }

    // The grid's whole area in the item's view (its content height, not what is shown).
    QRectF collectionViewFrame() const;
    double titleHeight() const;
    // Between the item's view and the grid's document.
    QPointF collectionViewPointFromItem(const QPointF& point) const;
    QPointF itemPointFromCollectionView(const QPointF& point) const;
    GXMouseEvent collectionViewEvent(const GXMouseEvent& stackEvent) const;

    // Lays out title and grid across the enclosing stack's width.
    void updateViewFrameByVisibleFrame();
    void frameDidChange();
    void collectionViewFrameDidChange();
    // Puts the grid's widget over the part of its area that the stack shows.
    void updateCollectionViewSlice();

    // The stack.
    void stackViewDidAddItem(GXStackView* stack) override;
    void stackViewWillRemoveItem(GXStackView* stack) override;
    void stackViewDidVirtualizingItem(GXStackView* stack) override;
    bool stackViewDidRightMouseDown(const GXMouseEvent& event) override;
    bool stackViewDidMenuForEvent(const GXMouseEvent& event, QMenu** outMenu) override;
    QObject* stackViewGetResponderAtLocation(const QPointF& point) override;
    bool mouseWillDrag(const QPointF& point, const GXMouseEvent& event) override;
    void mouseInDrag(const QRectF& rect, const GXMouseEvent& event) override;
    void mouseOutDrag(const GXMouseEvent& event) override;
    void setOrigin(const QPointF& origin) override;
    void stackDidScroll() override;

protected:
    // A new item of the caller's class with the same nib; subclasses answer their own.
    virtual std::unique_ptr<GXTitleThumbnailViewItem> newItem() const;
    // Builds the title bar and the grid inside `view` (of the nib size) and hands them over
    // with setTitleView() and setCollectionView(). The default is a label over a grid.
    virtual void loadNib(QWidget* view);
    void setTitleView(QWidget* view) { m_titleView = view; }
    void setCollectionView(GXCollectionView* view) { m_collectionView = view; }
    // Runs once the nib is loaded: reads the margins and configures the grid.
    virtual void awakeFromNib();
    // Shows the group's title in the default title bar.
    virtual void updateTitle();

    QWidget* makeView() final;

private:
    double enclosingWidth() const;

    QPointer<QWidget> m_titleView;
    QPointer<GXCollectionView> m_collectionView;
    bool m_frameChanging = false;
    bool m_collectionViewFrameChanging = false;
    std::shared_ptr<GXCollectionViewItem> m_collectionViewItemPrototype;
    GXThumbnailCacheManager* m_cacheManager = nullptr;
    std::shared_ptr<GXOperationQueue> m_didAddQueue;
    GXTitleThumbnailStackView* m_delegate = nullptr;
    double m_titleLeftMargin = 0;
    double m_titleRightMargin = 0;
    double m_collectionViewLeftMargin = 0;
    double m_collectionViewRightMargin = 0;
    double m_collectionViewBottomMargin = 0;
    double m_gridHeight = 0;
    bool m_configured = false;
    QObject* m_resizeWatcher = nullptr;
};
