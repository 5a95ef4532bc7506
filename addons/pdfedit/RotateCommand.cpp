#include "addons/pdfedit/RotateCommand.h"

#include "addons/pdfedit/PDFEditThumbnailViewItemInfo.h"

#include "controls/collection/GXCollectionView.h"

#include <cstdlib>

void RotateCommand::refresh(GXCollectionView* list, const GXCollectionViewItemObjectPtr& object)
{
    // The shown picture is dropped so that the cell reads the cached one back and turns it anew.
    if (auto* page = dynamic_cast<PDFEditThumbnailViewItemInfo*>(object.get()); page && page->cacheId() != -1)
        page->setImage(QImage());
    list->refreshObject(object);
    // A picture the cache still holds is put back at once, without a repaint of its own.
    list->viewport()->update();
}

void RotateCommand::execute(GXCollectionView* list)
{
    PDFCommand::execute(list);
    if (!list)
        return;
    for (const auto& object : selectedObjects()) {
        auto* page = dynamic_cast<PDFEditThumbnailViewItemInfo*>(object.get());
        if (!page)
            continue;
        m_oldAngleArray.append(double(page->angle()));
        qint32 angle = qint32(double(page->angle()) + m_angle);
        if (std::abs(angle) == 360)
            angle = 0;
        page->setAngle(angle);
        m_rotated.push_back(object);
        refresh(list, object);
    }
}

void RotateCommand::undo()
{
    GXCollectionView* list = executeTarget();
    if (list) {
        list->layoutManager()->selectOfIndexSet(selectedIndexes(), false, -1);
        for (size_t i = 0; i < m_rotated.size() && i < size_t(m_oldAngleArray.size()); ++i) {
            auto* page = static_cast<PDFEditThumbnailViewItemInfo*>(m_rotated[i].get());
            page->setAngle(qint32(m_oldAngleArray[qsizetype(i)]));
            if (list->indexOfObject(page) >= 0)
                refresh(list, m_rotated[i]);
        }
    }
    PDFCommand::undo();
}
