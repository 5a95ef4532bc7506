/*
 * Loads a picture from its reference while measuring and draws it scaled to fit its box with its
 * proportions kept. drawRect does not load anything, so calculateBoundingBox or setupPaintServer
 * has to run first, or nothing is drawn.
 */
#include "workdocs/svg/SVGImageElement.h"

#include "common/image/CGImageUtility.h"
#include "workdocs/format/WKXAttributeFormatter.h"
#include "workdocs/svg/SVGSVGElement.h"

SVGImageElement::~SVGImageElement()
{
    // Uses the full path that setupPaintServer stored in m_href for a foreign file.
    if (m_isForeignFile && m_href)
        CGImageUtility::removeTemporaryFileWithTSX(*m_href);
}

void SVGImageElement::deserializeAttributeWithName(const QString& name, const QString& value)
{
    SVGGraphicsElement::deserializeAttributeWithName(name, value);
    if (!WKXAttributeFormatter::boxAttribute(name, value, &m_x, &m_y, &m_width, &m_height)
        && name == QLatin1String("xlink:href"))
        m_href = value;
}

QRectF SVGImageElement::viewBox() const
{
    return QRectF(m_x.value_or(0), m_y.value_or(0), m_width.value_or(0), m_height.value_or(0));
}

void SVGImageElement::setupPaintServer()
{
    // A loaded picture is kept; while it is still null, each call tries again.
    if (!m_imageRep.isNull() || !m_href)
        return;
    m_isForeignFile = ownerElement() ? ownerElement()->pictureCache().bitmapImageRep(&m_imageRep, *m_href)
                                     : WKXAttributeFormatter::bitmapImageRep(&m_imageRep, *m_href);
    if (m_isForeignFile)
        m_href = WKXAttributeFormatter::getFullPathFromString(m_href);
}

void SVGImageElement::calculateBoundingBox()
{
    setMObjectBoundingBox(viewBox());
    setMOutlineBoundingBox(viewBox());
    setupPaintServer();
    if (!m_imageRep.isNull()) {
        if (!m_width)
            m_width = float(m_imageRep.width());
        if (!m_height)
            m_height = float(m_imageRep.height());
    }
}

void SVGImageElement::drawRect(const QRectF&, platform::CGContext& context, const APPEntryTable*)
{
    if (m_imageRep.isNull())
        return;
    const QRectF box = viewBox();
    const qreal iw = m_imageRep.width(), ih = m_imageRep.height();
    const qreal sx = box.width() / iw, sy = box.height() / ih;
    qreal dw, dh, px, py;
    // The smaller scale wins. A 200 by 100 picture in a 100 by 100 box has sx 0.5 and sy 1, so it
    // is drawn 100 by 50 and moved down by 25.
    if (sx > sy) {
        dw = iw * sy;
        dh = box.height();
        px = box.x() + (box.width() - dw) / 2;
        py = box.y();
    } else {
        dw = box.width();
        dh = ih * sx;
        px = box.x();
        py = box.y() + (box.height() - dh) / 2;
    }
    context.saveGState();
    // The origin goes to the picture's lower edge and y is flipped, so heights 0 to dh land on py
    // + dh up to py.
    context.translateCTM(px, py + dh);
    context.scaleCTM(1, -1);
    context.drawImage(QRectF(0, 0, dw, dh), m_imageRep);
    context.restoreGState();
}
