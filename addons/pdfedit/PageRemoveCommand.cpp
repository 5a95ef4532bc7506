/*
 * Takes the selected pages out of the list, selects a neighbour, and on undo puts the removed
 * pages back at the indexes that selectedIndexes() gives.
 */
#include "addons/pdfedit/PageRemoveCommand.h"

#include "addons/pdfedit/PDFEditFileCheck.h"

#include "controls/collection/GXCollectionView.h"

void PageRemoveCommand::execute(GXCollectionView* list)
{
    if (!list)
        return;
    PDFCommand::execute(list);
    GXCollectionViewLayoutManager* layout = list->layoutManager();
    layout->clearFocus();
    const GXIndexSet& selected = layout->selectedIndexes();
    // The page behind the last selected one is held by object, since its index shifts with the
    // removal: with 1 and 3 of six gone, index 4 becomes 2.
    GXCollectionViewItemObjectPtr after;
    if (!selected.empty())
        after = list->objectAtIndex(*selected.rbegin() + 1);
    m_thumbnailInfoArray = list->removeSelectedObjects();
    layout->clearFocus();
    layout->clearSelection();
    qint32 index = -1;
    if (after)
        index = list->indexOfObject(after.get());
    else if (list->count() > 0)
        index = list->count() - 1;
    if (index >= 0)
        layout->selectAtIndex(index, false, false);
}

void PageRemoveCommand::undo()
{
    if (GXCollectionView* list = executeTarget()) {
        const PDFEditFileCheck::Batch batch;
        list->insertObjects(m_thumbnailInfoArray, selectedIndexes());
        list->arrangeObjects();
    }
    PDFCommand::undo();
}
