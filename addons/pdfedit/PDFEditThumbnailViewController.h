// The page list pane: a thumbnail grid (thumbnail mode) or a narrow strip beside the preview
// (preview mode). It reports selection, focus, count and order changes to the main controller,
// turns drops of dragged pages into undoable moves and keeps every page's number current.
#pragma once

#include "controls/collection/GXCollectionViewDelegate.h"

#include <QWidget>

class GXCollectionView;
class PDFEditViewController;

class PDFEditThumbnailViewController : public QWidget, public IGXCollectionViewDelegate {
    Q_OBJECT
public:
    explicit PDFEditThumbnailViewController(PDFEditViewController* controller);
    ~PDFEditThumbnailViewController() override;

    GXCollectionView* collectionView() const { return m_collectionView; }
    // YES for thumbnail mode, NO for the strip of preview mode.
    void initThumbnailViewMargin(bool thumbnailMode);
    // True when the source of every selected page still exists.
    bool existSrcFilesOfSelection() const;

    void collectionViewDidActiveItemChange(GXCollectionView* list, const GXCollectionViewItemObjectPtr& object) override;
    void collectionViewDidSelectionChange(GXCollectionView* list, const GXIndexSet& indexes) override;
    void collectionViewDidItemCountChange(GXCollectionView* list) override;
    void collectionViewDidItemDoubleClick(GXCollectionView* list, const GXCollectionViewItemObjectPtr& object) override;
    bool collectionViewWillKeyDown(GXCollectionView* list, QKeyEvent* event) override;
    bool collectionViewWillItemMoveByDragging(GXCollectionView* list, qint32 index, const GXIndexSet& from) override;
    void collectionViewDidItemMove(GXCollectionView* list, const GXObjectList& objects) override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    PDFEditViewController* m_controller = nullptr;
    GXCollectionView* m_collectionView = nullptr;
};
