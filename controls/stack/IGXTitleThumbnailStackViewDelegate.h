// The owner of a titled thumbnail stack (the calendar, person, material and gallery views).
// Every method is optional; where the stack's behaviour depends on whether the owner
// answers at all, the method answers std::nullopt by default.
#pragma once

#include "controls/collection/GXCollectionViewDelegate.h"
#include "controls/stack/GXMouseEvent.h"
#include "controls/stack/GXStackView.h"

#include <QStringList>
#include <QVariant>

#include <optional>

class GXTitleThumbnailStackView;
class GXTitleThumbnailViewItemInfo;
class QMimeData;

class IGXTitleThumbnailStackViewDelegate : public IGXStackViewDelegate {
public:
    // `objects`: every selected thumbnail of every group, in group order.
    virtual void titleThumbnailStackViewDidSelectionChange(GXTitleThumbnailStackView*, const GXObjectList&) {}
    virtual void titleThumbnailStackViewDidFocusChange(GXTitleThumbnailStackView*, const GXObjectList&) {}
    virtual void titleThumbnailStackViewDidActiveItemChange(GXTitleThumbnailStackView*, const GXCollectionViewItemObjectPtr&) {}
    // The paths of the dragged thumbnails; none gives an empty list.
    virtual std::optional<QStringList> titleThumbnailStackViewDropFilenames(GXTitleThumbnailStackView*, const GXObjectList&)
    {
        return std::nullopt;
    }
    virtual void titleThumbnailStackViewWillMouseDown(GXTitleThumbnailStackView*, const GXMouseEvent&) {}
    virtual void titleThumbnailStackViewDidMouseDown(GXTitleThumbnailStackView*, const GXMouseEvent&) {}
    virtual void titleThumbnailStackViewDidArrangeObjects(GXTitleThumbnailStackView*) {}
    // The objects are about to go into their group's grid: all of them when the grid is made
    // (its group comes on screen), added ones as they join a grid already made. An owner that
    // leaves what only showing needs unread, for the many groups never shown, reads it here.
    virtual void titleThumbnailStackViewWillShowObjects(GXTitleThumbnailStackView*, GXTitleThumbnailViewItemInfo*,
                                                        const GXObjectList&) {}
    // False refuses the group as a drop target; none leaves the stack's own rule.
    virtual std::optional<bool> titleThumbnailStackViewCanDropOperation(GXTitleThumbnailStackView*, const GXDraggingInfo&,
                                                                        qint32 /*dropTargetIndex*/)
    {
        return std::nullopt;
    }
    // The drop's result; none counts as success.
    virtual std::optional<bool> titleThumbnailStackViewDidPerformDropOperation(GXTitleThumbnailStackView*,
                                                                               const GXDraggingInfo&, qint32)
    {
        return std::nullopt;
    }
    virtual void titleThumbnailStackViewWillCollectionViewObjectsSortUsingFunction(GXTitleThumbnailStackView*, void*) {}
    virtual void titleThumbnailStackViewInCollectionViewObjectsSortUsingFunction(GXTitleThumbnailStackView*,
                                                                                GXTitleThumbnailViewItemInfo*, void*) {}
    virtual void titleThumbnailStackViewDidCollectionViewObjectsSortUsingFunction(GXTitleThumbnailStackView*, void*) {}

    // Passed on unchanged from the groups' grids; the first argument is the grid.
    virtual void collectionViewDidItemDoubleClick(GXCollectionView*, const GXCollectionViewItemObjectPtr&) {}
    virtual void collectionViewDidDoubleClick(GXCollectionView*) {}
    virtual bool collectionViewDidChooseItem(GXCollectionView*, const GXCollectionViewItemObjectPtr&) { return false; }
    virtual void collectionViewDidMouseDown(GXCollectionView*, const GXMouseEvent&) {}
    virtual bool collectionViewRenameItem(GXCollectionView*, const GXCollectionViewItemObjectPtr&) { return false; }
    virtual quint32 draggingViewWillDrag(GXCollectionView*, QMimeData*) { return 0; }
    virtual quint32 draggingViewDidDrop(GXCollectionView*, QMimeData*, const QVariant&, bool) { return 0; }
};
