#include "addons/pdfedit/FileAddCommand.h"

#include "addons/pdfedit/PDFEditFileCheck.h"
#include "addons/pdfedit/PDFEditThumbnailViewItemInfo.h"

#include "controls/collection/GXCollectionView.h"

void FileAddCommand::execute(GXCollectionView* list)
{
    PDFCommand::execute(list);
    if (!list)
        return;
    const qint32 old = list->count();
    qint32 next = old + 1;
    GXObjectList pages;
    for (const QString& path : m_filePathArray) {
        if (PDFEditFileCheck::isPDFPath(path)) {
            // Counted when the files were checked: no file is read here.
            const int count = PDFEditFileCheck::factsOf(path).pageCount;
            for (int k = 1; k <= count; ++k) {
                auto page = std::make_shared<PDFEditThumbnailViewItemInfo>();
                page->setFilePath(path);
                page->setPdfPageNum(k);
                page->setPdfTotalPageNum(count);
                page->setFileType(PDFEditThumbnailViewItemInfo::kFileTypePDF);
                page->setPageNum(next + k - 1);
                pages.push_back(page);
            }
            if (count > 0)
                next += count;
        } else {
            auto page = std::make_shared<PDFEditThumbnailViewItemInfo>();
            page->setFilePath(path);
            page->setFileType(PDFEditThumbnailViewItemInfo::kFileTypeImage);
            page->setPageNum(next);
            page->setCanAddObjectCheckFlags(page->canAddObjectCheckFlags() | GXThumbnailCollectionViewItemObject::CheckDecodes);
            pages.push_back(page);
            ++next;
        }
    }
    const PDFEditFileCheck::Batch batch;
    list->addObjects(pages);
    m_addedIndexes = gxIndexSetOfRange(old, list->count() - old);
    m_addedObjects = list->objectsOfIndexSet(m_addedIndexes);
    list->layoutManager()->selectOfIndexSet(m_addedIndexes, false, -1);
    list->arrangeObjects();
}

void FileAddCommand::undo()
{
    if (GXCollectionView* list = executeTarget()) {
        list->layoutManager()->clearSelection();
        list->removeObjects(m_addedObjects);
        list->arrangeObjects();
    }
    PDFCommand::undo();
}
