/*
 * Holds the collection view that lists the pages and serves as its delegate. Selection, focus and
 * count changes pass on to the main controller, which refreshes the other panes, while keys and
 * drops become the controller's commands. After a move the list calls back here, and the pages are
 * numbered to match the new order. The controller is not owned and is used without a null test, so
 * it must outlive the callbacks.
 */
#include "addons/pdfedit/PDFEditThumbnailViewController.h"

#include "addons/pdfedit/PDFEditBundle.h"

#include "addons/pdfedit/PDFEditThumbnailViewItem.h"
#include "addons/pdfedit/PDFEditThumbnailViewItemInfo.h"
#include "addons/pdfedit/PDFEditViewController.h"

#include "common/util/FileUtility.h"
#include "controls/collection/GXCollectionView.h"

#include <QKeyEvent>

PDFEditThumbnailViewController::PDFEditThumbnailViewController(PDFEditViewController* controller)
    : m_controller(controller)
{
    setObjectName(QStringLiteral("PDFEditThumbnailView"));
    m_collectionView = new GXCollectionView(this);
    m_collectionView->setObjectName(QStringLiteral("collectionView"));
    m_collectionView->setAccessibleName(PDFEditBundle::localizedString(QStringLiteral("PDFEdit_PagesName")));
    m_collectionView->setItemPrototype(std::make_unique<PDFEditThumbnailViewItem>());
    m_collectionView->setDelegate(this);
    m_collectionView->setOperationCount(1);
    m_collectionView->setAcceptsRemoveFailedObject(true);
    m_collectionView->setAcceptsItemDrag(true);
    m_collectionView->setAcceptsMoveItem(true);
    m_collectionView->setAcceptsKeyDelete(false);
    m_collectionView->layoutManager()->setAcceptsEmptySelection(false);
    m_collectionView->setColorType(2);
}

PDFEditThumbnailViewController::~PDFEditThumbnailViewController()
{
    // The delegate goes first, so that no callback reaches this object while it is being
    // destroyed; then the list's running operations are waited for.
    m_collectionView->setDelegate(nullptr);
    m_collectionView->cancelAndWaitAllOperation();
}

void PDFEditThumbnailViewController::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_collectionView->setGeometry(rect());
}

// The new margins take effect with arrangeObjects at the end. changeMode calls this after
// layoutPanes, when the pane already has its new geometry.
void PDFEditThumbnailViewController::initThumbnailViewMargin(bool thumbnailMode)
{
    GXCollectionViewLayoutManager* layout = m_collectionView->layoutManager();
    layout->setTopMargin(thumbnailMode ? 10 : 5);
    layout->setLeftMargin(thumbnailMode ? 20 : 0);
    layout->setFixedMarginMode(!thumbnailMode);
    layout->setVerticalMargin(thumbnailMode ? 20 : 10);
    m_collectionView->arrangeObjects();
}

// An empty selection gives true, and objects of another class are passed over; one missing file is
// enough for false.
bool PDFEditThumbnailViewController::existSrcFilesOfSelection() const
{
    for (const auto& object : m_collectionView->objectsOfSelection()) {
        const auto* page = dynamic_cast<const PDFEditThumbnailViewItemInfo*>(object.get());
        if (page && !FileUtility::fileExistsAtPath(page->filePath()))
            return false;
    }
    return true;
}

void PDFEditThumbnailViewController::collectionViewDidActiveItemChange(GXCollectionView* list,
                                                                       const GXCollectionViewItemObjectPtr& object)
{
    if (object)
        m_controller->activeItemChange(list);
}

void PDFEditThumbnailViewController::collectionViewDidSelectionChange(GXCollectionView* list, const GXIndexSet&)
{
    m_controller->selectionDidChange(list);
}

void PDFEditThumbnailViewController::collectionViewDidItemCountChange(GXCollectionView*)
{
    m_controller->updateControls();
}

void PDFEditThumbnailViewController::collectionViewDidItemDoubleClick(GXCollectionView*, const GXCollectionViewItemObjectPtr&)
{
    m_controller->changeMode(2);
}

// False means that the key was used up here, true leaves it to the list. Space switches between
// modes 1 and 2.
bool PDFEditThumbnailViewController::collectionViewWillKeyDown(GXCollectionView*, QKeyEvent* event)
{
    if (event->key() == Qt::Key_Z && (event->modifiers() & Qt::ControlModifier)) {
        m_controller->undo();
        return false;
    }
    if (event->key() == Qt::Key_Space) {
        if (m_controller->displayMode() == 1) {
            m_controller->changeMode(2);
            return false;
        }
        if (m_controller->displayMode() == 2) {
            m_controller->changeMode(1);
            return false;
        }
        return true;
    }
    if (event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace) {
        m_controller->removePage();
        return false;
    }
    return true;
}

bool PDFEditThumbnailViewController::collectionViewWillItemMoveByDragging(GXCollectionView*, qint32 index, const GXIndexSet&)
{
    // A drop takes the same way as the move buttons, so it gets its undo step, its count and the
    // refresh of the controls.
    m_controller->moveAt(index);
    return true;
}

void PDFEditThumbnailViewController::collectionViewDidItemMove(GXCollectionView* list, const GXObjectList&)
{
    // The whole list is numbered again, since a move also shifts the pages it passes: bringing
    // page 5 to the front turns pages 1 to 4 into 2 to 5.
    const GXObjectList objects = list->objects();
    for (size_t i = 0; i < objects.size(); ++i)
        if (auto* page = dynamic_cast<PDFEditThumbnailViewItemInfo*>(objects[i].get()))
            page->setPageNum(qint32(i) + 1);
}
