// Adds files as pages at the end of the list: one page per PDF page, one per image. The undo
// takes away exactly the pages it added, found by identity, not by position.
#pragma once

#include "addons/pdfedit/PDFCommand.h"

#include <QStringList>

class FileAddCommand : public PDFCommand {
public:
    explicit FileAddCommand(const QStringList& paths) : m_filePathArray(paths) { }

    void execute(GXCollectionView* list) override;
    void undo() override;

    const QStringList& filePathArray() const { return m_filePathArray; }
    const GXIndexSet& addedIndexes() const { return m_addedIndexes; }

private:
    QStringList m_filePathArray;
    GXIndexSet m_addedIndexes;
    GXObjectList m_addedObjects;
};
