// The delegate of a thumbnail grid. Every method is optional; the defaults are what the
// grid does without a delegate. Methods whose mere presence changes the grid's behaviour
// answer whether they handled the call.
#pragma once

#include "controls/collection/GXCollectionViewItemObject.h"
#include "controls/collection/GXIndexSet.h"
#include "controls/stack/GXMouseEvent.h"

#include <QRectF>
#include <QStringList>
#include <QVariant>
#include <Qt>

#include <optional>
#include <vector>

class GXCollectionView;
class QMenu;
class QMimeData;
class QKeyEvent;

using GXObjectList = std::vector<GXCollectionViewItemObjectPtr>;

// What a drag over a grid carries, as the delegate sees it.
struct GXDraggingInfo {
    const QMimeData* mimeData = nullptr;
    QObject* source = nullptr;
    QPointF location;  // document coordinates of the grid
    Qt::DropActions possibleActions = Qt::IgnoreAction;
};

class IGXCollectionViewDelegate {
public:
    virtual ~IGXCollectionViewDelegate() = default;

    // --- Model ---
    virtual void collectionViewDidAddObject(GXCollectionView*, const GXCollectionViewItemObjectPtr&) {}
    // The answer replaces the list.
    virtual GXObjectList collectionViewWillRemoveObject(GXCollectionView*, const GXObjectList& objects) { return objects; }
    virtual void collectionViewDidRemoveObject(GXCollectionView*, const GXObjectList&) {}
    virtual void collectionViewDidItemCountChange(GXCollectionView*) {}
    virtual void collectionViewDidItemMove(GXCollectionView*, const GXObjectList&) {}
    virtual void collectionViewDidLoadComplete(GXCollectionView*) {}
    virtual bool respondsToDidLoadComplete() const { return false; }

    // --- Selection ---
    virtual void collectionViewDidSelectionChange(GXCollectionView*, const GXIndexSet&) {}
    virtual void collectionViewDidFocusChange(GXCollectionView*, qint32) {}
    virtual void collectionViewDidActiveItemChange(GXCollectionView*, const GXCollectionViewItemObjectPtr&) {}
    virtual void collectionViewDidBaseItemChange(GXCollectionView*, const GXCollectionViewItemObjectPtr&) {}
    virtual void collectionViewItemDidSingleSelect(GXCollectionView*, qint32) {}
    virtual bool collectionViewItemWillRangeSelect(GXCollectionView*, const GXRange&, bool, qint32) { return false; }
    virtual void collectionViewDidAllClear(GXCollectionView*) {}

    // --- Mouse and keys ---
    virtual void collectionViewDidMouseDown(GXCollectionView*, const GXMouseEvent&) {}
    virtual void collectionViewDidItemDoubleClick(GXCollectionView*, const GXCollectionViewItemObjectPtr&) {}
    virtual void collectionViewDidDoubleClick(GXCollectionView*) {}
    // False swallows the key.
    virtual bool collectionViewWillKeyDown(GXCollectionView*, QKeyEvent*) { return true; }
    // Answer true when handled; false lets the key go on.
    virtual bool collectionViewDidChooseItem(GXCollectionView*, const GXCollectionViewItemObjectPtr&) { return false; }
    virtual bool collectionViewRenameItem(GXCollectionView*, const GXCollectionViewItemObjectPtr&) { return false; }
    virtual bool collectionViewWillAcceptsFirstResponder(GXCollectionView*) { return true; }
    virtual bool collectionViewWillBecomeFirstResponder(GXCollectionView*) { return true; }
    virtual bool collectionViewWillResignFirstResponder(GXCollectionView*) { return true; }
    virtual bool collectionViewWillRightMouseDown(GXCollectionView*, const GXMouseEvent&) { return false; }
    virtual bool collectionViewWillMenuForEvent(GXCollectionView*, const GXMouseEvent&, QMenu** /*outMenu*/) { return false; }
    virtual bool collectionViewWillScrollAtIndex(GXCollectionView*, qint32, const QRectF&) { return false; }
    virtual void collectionViewDidScroll(const QRectF& /*clipBounds*/) {}

    // --- Dragging out ---
    virtual void collectionViewDidDragModeChange(GXCollectionView*, qint32, qint32) {}
    virtual std::optional<qint32> collectionViewGetDragItemCount(GXCollectionView*) { return std::nullopt; }
    virtual QStringList collectionViewWillDragAndDrop(GXCollectionView*) { return {}; }
    // None: no file list is stored.
    virtual std::optional<QStringList> collectionViewDropFilenames(GXCollectionView*, const GXObjectList&)
    {
        return std::nullopt;
    }
    // Writes promised files into the folder and answers their names.
    virtual QStringList collectionViewNamesOfPromisedFilesDroppedAtDestination(GXCollectionView*, const QString&)
    {
        return {};
    }
    virtual bool collectionViewWillDragImage(GXCollectionView*) { return false; }
    virtual bool collectionViewDidDragImage(GXCollectionView*) { return false; }
    virtual QVariant collectionViewDidDragAndDrop(GXCollectionView*, const QVariant&) { return {}; }
    // The application's drag payload (drag-source callbacks of the navigation tree).
    virtual quint32 draggingViewWillDrag(GXCollectionView*, QMimeData*) { return 0; }
    virtual quint32 draggingViewWillDrop(GXCollectionView*, QMimeData*, const QVariant&) { return 0; }
    virtual quint32 draggingViewDidDrop(GXCollectionView*, QMimeData*, const QVariant&, bool) { return 0; }

    // --- Dropping in ---
    virtual bool collectionViewWillItemMoveByDragging(GXCollectionView*, qint32, const GXIndexSet&) { return false; }
    virtual bool collectionViewWillDraggingUpdated(GXCollectionView*, const GXDraggingInfo&) { return true; }
    virtual Qt::DropAction collectionViewDraggingEnteredFromFinder(GXCollectionView*, const GXDraggingInfo&)
    {
        return Qt::IgnoreAction;
    }
    virtual Qt::DropAction collectionViewDraggingUpdatedFromFinder(GXCollectionView*, const GXDraggingInfo&)
    {
        return Qt::IgnoreAction;
    }
    virtual void collectionViewDraggingEndedFromFinder(GXCollectionView*, const GXDraggingInfo&) {}
    virtual bool collectionViewDidDragAndDropFromFinder(GXCollectionView*, const QStringList&) { return false; }
};
