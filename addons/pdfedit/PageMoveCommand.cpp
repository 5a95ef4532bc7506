/*
 * Moves the selected pages to a target index and takes the move back. Moving shifts the indexes of
 * other pages too, so undo() works from the page order that execute() stores before the layout
 * manager changes anything, matching pages by object identity.
 */
#include "addons/pdfedit/PageMoveCommand.h"

#include "controls/collection/GXCollectionView.h"
#include "controls/collection/GXThumbnailCollectionViewItemObject.h"

#include <unordered_set>

void PageMoveCommand::execute(GXCollectionView* list)
{
    PDFCommand::execute(list);
    if (!list)
        return;
    m_orderBefore = list->objects();
    GXCollectionViewLayoutManager* layout = list->layoutManager();
    const qint32 first0 = selectedIndexes().empty() ? -1 : *selectedIndexes().begin();
    layout->moveToIndexSet(m_pageNum, selectedIndexes());
    m_afterIndexes = layout->selectedIndexes();
    if (m_afterIndexes.empty())
        return;
    // A move towards the front shows the first moved page, any other the last: pages 5 and 6 moved
    // to 2 scroll to the first. As unsigned, a negative target becomes huge and takes the second
    // branch.
    if (quint32(m_pageNum) < quint32(first0))
        list->scrollAtIndex(*m_afterIndexes.begin());
    else
        list->scrollAtIndex(*m_afterIndexes.rbegin());
}

void PageMoveCommand::undo()
{
    GXCollectionView* list = executeTarget();
    if (list && !selectedObjects().empty()) {
        const GXObjectList moved = list->removeObjects(selectedObjects());
        std::unordered_set<const GXCollectionViewItemObject*> movedSet;
        for (const auto& object : moved)
            movedSet.insert(object.get());
        // Each moved page goes back behind the pages that stood before it and are still listed.
        std::unordered_set<const GXCollectionViewItemObject*> present;
        for (const auto& object : list->objects())
            present.insert(object.get());
        // Counts the listed pages passed so far, which is the insertion index. With A B C D and B
        // moved last, A gives 1, so B returns at 1, before C.
        qint32 position = 0;
        for (const auto& object : m_orderBefore) {
            if (movedSet.count(object.get())) {
                auto* page = dynamic_cast<GXThumbnailCollectionViewItemObject*>(object.get());
                const bool checks = page && page->acceptsCanAddObjectChecks();
                // Switched off for this one insertion; the page's own setting is restored right
                // after.
                if (page)
                    page->setAcceptsCanAddObjectChecks(false);
                list->insertObjects(GXObjectList {object}, GXIndexSet {position});
                if (page)
                    page->setAcceptsCanAddObjectChecks(checks);
                present.insert(object.get());
                ++position;
            } else if (present.count(object.get())) {
                ++position;
            }
        }
        list->arrangeObjects();
        if (IGXCollectionViewDelegate* delegate = list->delegate())
            delegate->collectionViewDidItemMove(list, moved);
        list->layoutManager()->clearSelection();
    }
    PDFCommand::undo();
}
