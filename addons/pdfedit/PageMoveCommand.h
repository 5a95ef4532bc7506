// Moves the selected pages, as one block in their order, in front of the page at `pageNum`
// (counted before the move; the item count for the end). The undo puts every page back in the
// order the list had before the move, by identity, and never drops a page: a page whose file
// went away meanwhile stays in the list.
#pragma once

#include "addons/pdfedit/PDFCommand.h"

class PageMoveCommand : public PDFCommand {
public:
    explicit PageMoveCommand(qint32 pageNum) : m_pageNum(pageNum) { }

    void execute(GXCollectionView* list) override;
    void undo() override;

    qint32 pageNum() const { return m_pageNum; }
    const GXIndexSet& afterIndexes() const { return m_afterIndexes; }

private:
    qint32 m_pageNum = 0;
    GXIndexSet m_afterIndexes;
    GXObjectList m_orderBefore;
};
