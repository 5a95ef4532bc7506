// The pictures of one page document, shared by both of its layers: every image element and
// image box that names the same picture (the same file, or the same inline data) gets one
// decoded copy, and the document's pictures together hold at most a budget of pixels. A
// picture that does not fit, or cannot be read, is left out (its elements draw nothing) and
// is not tried again.
#pragma once

#include <QHash>
#include <QImage>
#include <QString>

#include <memory>

class WKXPictureCache {
public:
    static constexpr qint64 kMaxDocumentPixels = 100ll * 1000 * 1000;

    explicit WKXPictureCache(qint64 budgetPixels = kMaxDocumentPixels) : m_budget(budgetPixels) {}

    // As WKXAttributeFormatter::bitmapImageRep: the picture goes into `place`; true when the
    // reference names a file.
    bool bitmapImageRep(QImage* place, const QString& reference);

    // The cache a layer's root holds, made there first when it holds none.
    static WKXPictureCache& in(std::shared_ptr<WKXPictureCache>& slot)
    {
        if (!slot)
            slot = std::make_shared<WKXPictureCache>();
        return *slot;
    }

private:
    qint64 m_budget;
    qint64 m_used = 0;
    // By full path, or by the inline data itself; failures too.
    QHash<QString, QImage> m_pictures;
};
