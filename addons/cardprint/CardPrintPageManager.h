// The sheet of a folded card: two pages of the project on one sheet, the first on the left
// half ("Landscape") or the top half, the second on the other half, each drawn and edited
// by a page manager of its own. The screen edits the objects of one half at a time, the one
// last pressed; the object under edit is drawn above the other objects of its half.
#pragma once

#include "editor/page/EditPageManagerBase.h"

#include <QPair>
#include <QRectF>

class CardPrintPageManager : public EditPageManagerBase {
public:
    // The halves of a sheet of `size` points: the first page's, then the second's.
    static QPair<QRectF, QRectF> halves(const QSizeF& size, bool landscape);

    void setSecondPageID(const QString& id) { m_secondPageID = id; }
    const QString& secondPageID() const { return m_secondPageID; }
    void setLandscape(bool landscape) { m_landscape = landscape; }

    QStringList pageList() const override;
    void createPage(const QRectF& rect, int pageState) override;
    // The halves build their own pages' objects; the sheet holds none.
    void arrangeBackground() override;
    void arrangeLayout() override;
    void drawPage(QPainter& painter, qreal deviceScale) override;

    // The half managers, first page first (null before the sheet is made).
    EditPageManagerBase* halfPage(int index) const { return m_halfPages[index].get(); }
    EditPageManagerBase* objectPageManager() override;
    EditPageManagerBase* objectPageManagerAt(const QPointF& sheetPoint) override;
    void setObjectPageManager(EditPageManagerBase* page) override;
    QPointF objectPageOrigin(const EditPageManagerBase* page) const override;
    void relocateOrderList() override;
    void deselectAllObjects() override;
    void refleshObjects(const QStringList& objectIds) override;

private:
    void relocateOrderList(EditPageManagerBase* half);

    QString m_secondPageID;
    bool m_landscape = false;
    std::shared_ptr<EditPageManagerBase> m_halfPages[2];
    QRectF m_halfFrames[2];
    bool m_arranged = false;
    int m_activeHalf = 0;
    bool m_relocating = false;
};
