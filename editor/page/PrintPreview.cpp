#include "editor/page/PrintPreview.h"

#include "editor/page/EditPageManagerBase.h"

#include <QPainter>

#include <cmath>

PrintPreview::PrintPreview(const QRectF& frame, EditPageManagerBase* pageManager)
    : m_frame(frame)
    , m_pageManager(pageManager)
{
}

void PrintPreview::draw(QPainter& painter, qreal deviceScale) const
{
    painter.save();
    painter.setClipRect(QRectF(QPointF(), m_frame.size()), Qt::IntersectClip);
    painter.fillRect(QRectF(QPointF(), m_frame.size()), Qt::white);
    painter.setRenderHint(QPainter::Antialiasing, true);
    if (m_pageManager && m_pageManager->errorCode() == 0)
        m_pageManager->drawPage(painter, deviceScale);
    painter.restore();
}

QImage PrintPreview::imageWithSize(const QSizeF& size) const
{
    if (size.width() < 1 || size.height() < 1 || m_frame.isEmpty())
        return {};
    QImage image(int(std::lround(size.width())), int(std::lround(size.height())), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    // One scale for both sides, as pictures of views are made: a picture of another shape
    // shows the page from its top left corner.
    const qreal s = std::max(image.width() / m_frame.width(), image.height() / m_frame.height());
    painter.scale(s, s);
    draw(painter, s);
    painter.end();
    return image;
}
