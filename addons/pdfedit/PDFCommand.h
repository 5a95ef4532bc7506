// Base of the page commands: keeps the list's selection and focus as they were before the
// change, and puts them back after the undo.
#pragma once

#include "addons/pdfedit/ICommand.h"

#include "controls/collection/GXCollectionViewDelegate.h"
#include "controls/collection/GXIndexSet.h"

#include <QPointer>

class PDFCommand : public ICommand {
public:
    void execute(GXCollectionView* list) override;
    void undo() override;

    const GXIndexSet& selectedIndexes() const { return m_selectedIndexes; }
    void setSelectedIndexes(const GXIndexSet& indexes) { m_selectedIndexes = indexes; }
    qint32 focusedIndex() const { return m_focusedIndex; }
    GXCollectionView* executeTarget() const { return m_executeTarget.data(); }

protected:
    // The pages at the recorded selection, in index order.
    GXObjectList selectedObjects() const { return m_selectedObjects; }

private:
    GXIndexSet m_selectedIndexes;
    GXObjectList m_selectedObjects;
    qint32 m_focusedIndex = -1;
    QPointer<GXCollectionView> m_executeTarget;
};
