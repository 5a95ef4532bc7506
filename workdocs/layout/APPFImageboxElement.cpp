/*
 * Loads a picture when it is first drawn and fits it into the rectangle without distorting it. The
 * shared picture cache is found by walking up to the app element, so loading needs the element to
 * be in its tree already. The flag set by loading decides whether the reference is rewritten and
 * whether the destructor cleans up.
 */
#include "workdocs/layout/APPFImageboxElement.h"

#include "common/image/CGImageUtility.h"
#include "workdocs/format/WKXAttributeFormatter.h"
#include "workdocs/layout/APPAPPElement.h"

APPFImageboxElement::~APPFImageboxElement()
{
    // Removes what reading a container left in our temporary folder.
    if (m_isForeignFile && m_href)
        CGImageUtility::removeTemporaryFileWithTSX(*m_href);
}

void APPFImageboxElement::deserializeAttributeWithName(const QString& name, const QString& value)
{
    APPElement::deserializeAttributeWithName(name, value);
    if (name == QLatin1String("xlink:href"))
        m_href = value;
}

void APPFImageboxElement::serializeAttributes()
{
    // Without a reference the attributes stay as they were read.
    if (m_href)
        setAttributes({ { QStringLiteral("xlink:href"), *m_href } });
    serializeChildren();
}

void APPFImageboxElement::setupPaintServer()
{
    // While the image stays null, each drawing tries the reference again.
    if (!m_imageRep.isNull() || !m_href)
        return;
    APPAPPElement* app = nullptr;
    // The nearest app element above supplies the cache; a picture outside such a tree is read
    // directly.
    for (platform::NSXMLNode* n = parent(); n && !app; n = n->parent())
        app = dynamic_cast<APPAPPElement*>(n);
    m_isForeignFile = app ? app->pictureCache().bitmapImageRep(&m_imageRep, *m_href)
                          : WKXAttributeFormatter::bitmapImageRep(&m_imageRep, *m_href);
    if (m_isForeignFile)
        m_href = WKXAttributeFormatter::getFullPathFromString(m_href);
}

void APPFImageboxElement::willDrawRect(const QRectF& rect, platform::CGContext& context)
{
    APPElement::willDrawRect(rect, context);
    setupPaintServer();
}

void APPFImageboxElement::drawRect(const QRectF& rect, platform::CGContext& context, const APPEntryTable*)
{
    if (m_imageRep.isNull())
        return;
    const qreal iw = m_imageRep.width(), ih = m_imageRep.height();
    const qreal sx = rect.width() / iw, sy = rect.height() / ih;
    qreal dw, dh, left, top;
    // The smaller scale wins and the spare room is split evenly. A 200 by 100 image in a 100 by
    // 100 rectangle at 0, 0 has sx 0.5 and sy 1, so dw is 100, dh 50 and top 25.
    if (sx > sy) {
        dw = iw * sy;
        dh = rect.height();
        left = rect.x() + (rect.width() - dw) * 0.5;
        top = rect.y();
    } else {
        dw = rect.width();
        dh = ih * sx;
        left = rect.x();
        top = rect.y() + (rect.height() - dh) * 0.5;
    }
    context.saveGState();
    // Moves to the picture's bottom edge, 75 in that example, and flips y so that the image comes
    // out upright.
    context.translateCTM(left, top + dh);
    context.scaleCTM(1, -1);
    context.drawImage(QRectF(0, 0, dw, dh), m_imageRep);
    context.restoreGState();
}

void APPFImageboxElement::getControlInfoByDictionary(QVariantMap* dictionary)
{
    if (dictionary && m_href && !m_href->isEmpty())
        dictionary->insert(QStringLiteral("background_file_path"), *m_href);
}
