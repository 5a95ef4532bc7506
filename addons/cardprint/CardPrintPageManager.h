// The sheet of a folded card: two pages of the project on one sheet, the first on the left
// half ("Landscape") or the top half, the second on the other half, each drawn by a page
// manager of its own.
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
    void drawPage(QPainter& painter, qreal deviceScale) override;

private:
    QString m_secondPageID;
    bool m_landscape = false;
    std::shared_ptr<EditPageManagerBase> m_halfPages[2];
    QRectF m_halfFrames[2];
    bool m_arranged = false;
};
