// The "app" element of a page: the root of the layout-element layer, built directly by the
// page reader with the page's entry table (none for a background). Draws its children with
// the rectangle it is given.
#pragma once

#include "workdocs/format/WKXPictureCache.h"
#include "workdocs/layout/APPElement.h"

class APPAPPElement : public APPElement {
public:
    void drawRect(const QRectF& rect, platform::CGContext& context, const APPEntryTable* entries) override;

    // The pictures of its document, which the page document shares with its render layer.
    WKXPictureCache& pictureCache() { return WKXPictureCache::in(m_pictures); }
    void setPictureCache(std::shared_ptr<WKXPictureCache> cache) { m_pictures = std::move(cache); }

private:
    std::shared_ptr<WKXPictureCache> m_pictures;
};
