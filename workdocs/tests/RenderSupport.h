// Drawing small SVG texts and reading pixels back, for the rendering tests.
#pragma once

#include "platform/xml/NSXMLDocument.h"
#include "workdocs/svg/SVGSVGElement.h"

#include <QImage>

#include <memory>

namespace rendertest {

struct Rendered {
    std::unique_ptr<platform::NSXMLDocument> document;
    SVGSVGElement* root = nullptr;
    QImage image;
};

// Builds the root from the text's svg element, measures it and draws it on white.
inline Rendered render(const QByteArray& svg, QSize size = QSize(200, 200), qreal scale = 1, int measurings = 1)
{
    Rendered r;
    r.document = platform::NSXMLDocument::fromData(svg);
    if (!r.document)
        return r;
    auto root = std::make_unique<SVGSVGElement>();
    root->initWithXMLElement(*r.document->rootElement(), nullptr, false, nullptr);
    r.root = root.get();
    r.document->setRootElement(std::move(root));
    for (int i = 0; i < measurings; ++i)
        r.root->calculateBoundingBox();
    r.image = QImage(size, QImage::Format_ARGB32_Premultiplied);
    r.image.fill(Qt::white);
    platform::CGContext context(&r.image);
    context.scaleCTM(scale, scale);
    r.root->drawRect(QRectF(0, 0, size.width() / scale, size.height() / scale), context, nullptr);
    return r;
}

inline QColor at(const QImage& image, int x, int y)
{
    return image.pixelColor(x, y);
}

// Whether two colours differ by at most `tolerance` in every channel.
inline bool near(const QColor& a, const QColor& b, int tolerance = 3)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
           && std::abs(a.blue() - b.blue()) <= tolerance;
}

inline int countPixels(const QImage& image, const QRect& area, const std::function<bool(QColor)>& test)
{
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (test(image.pixelColor(x, y)))
                ++n;
    return n;
}

} // namespace rendertest
