#include "addons/cardprint/CardPrintPageManager.h"

#include "platform/core/ClassRegistry.h"

#include <QPainter>

LUMENO_REGISTER_CLASS(CardPrintPageManager, EditPageManagerBase)

QPair<QRectF, QRectF> CardPrintPageManager::halves(const QSizeF& size, bool landscape)
{
    const double w = size.width(), h = size.height();
    if (landscape)
        return { QRectF(0, 0, w / 2, h), QRectF(w / 2, 0, w / 2, h) };
    return { QRectF(0, 0, w, h / 2), QRectF(0, h / 2, w, h / 2) };
}

QStringList CardPrintPageManager::pageList() const
{
    QStringList pages;
    for (const QString& id : { pageID(), m_secondPageID })
        if (!id.isEmpty())
            pages.append(id);
    return pages;
}

void CardPrintPageManager::createPage(const QRectF& rect, int pageState)
{
    EditPageManagerBase::createPage(rect, pageState);
    const auto [first, second] = halves(rect.size(), m_landscape);
    m_halfFrames[0] = first;
    m_halfFrames[1] = second;
    const QString ids[2] = { pageID(), m_secondPageID };
    for (int i = 0; i < 2; ++i) {
        auto half = std::make_shared<EditPageManagerBase>();
        half->setDataManager(dataManager());
        half->setPageID(ids[i]);
        half->createPage(QRectF(QPointF(), m_halfFrames[i].size()), pageState);
        m_halfPages[i] = std::move(half);
    }
    m_arranged = false;
}

void CardPrintPageManager::drawPage(QPainter& painter, qreal deviceScale)
{
    if (!m_arranged) {
        for (const auto& half : m_halfPages)
            if (half)
                half->arrangeObjects();
        m_arranged = true;
    }
    for (int i = 0; i < 2; ++i) {
        if (!m_halfPages[i])
            continue;
        painter.save();
        painter.translate(m_halfFrames[i].topLeft());
        painter.setClipRect(QRectF(QPointF(), m_halfFrames[i].size()), Qt::IntersectClip);
        m_halfPages[i]->drawPage(painter, deviceScale);
        painter.restore();
    }
}
