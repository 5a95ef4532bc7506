#include "addons/pdfedit/PDFCommand.h"

#include "controls/collection/GXCollectionView.h"

void PDFCommand::execute(GXCollectionView* list)
{
    m_executeTarget = list;
    if (!list)
        return;
    GXCollectionViewLayoutManager* layout = list->layoutManager();
    m_focusedIndex = layout->focusedIndex();
    m_selectedIndexes = layout->selectedIndexes();
    m_selectedObjects = list->objectsOfIndexSet(m_selectedIndexes);
}

void PDFCommand::undo()
{
    if (GXCollectionView* list = m_executeTarget.data())
        list->layoutManager()->selectOfIndexSet(m_selectedIndexes, false, m_focusedIndex);
}
