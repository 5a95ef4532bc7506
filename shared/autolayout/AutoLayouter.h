// Lays a sequence of template pages out with a pool of pictures through the layout engine.
// Each page with image slots is laid out with every picture still in the pool; the pictures
// a laid-out page uses leave the pool before the next page, and once the pool is empty the
// remaining pages pass through unchanged. Class functions only; each call is independent
// and runs on its caller's thread.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class AutoLayouter {
public:
    AutoLayouter() = delete;

    static constexpr qint32 kResultSuccess = 0;
    static constexpr qint32 kResultBadArgument = 1;
    static constexpr qint32 kResultNoMemory = 2;
    static constexpr qint32 kResultEngineFailed = 3;

    // Image-information texts; an entry whose pictures have all been placed is none.
    using ImageInfoXmlList = QList<std::optional<QString>>;

    // `designs`: page XML texts; `imageSelectId`: 0 to 10; `imageInfoXmls`: the pool;
    // `layoutInfo`: the layout-information text. A missing list or text is a null pointer.
    // `result` is set to none first and gets the laid-out pages only on success: one per
    // design, except a page with slots that the engine lays out to nothing, which is left out.
    static qint32 executeAutoLayout(const QStringList* designs, qint32 imageSelectId, const ImageInfoXmlList* imageInfoXmls,
                                    const QString* layoutInfo, std::optional<QStringList>* result);

    // The image-information text without the pictures that the laid-out page shows (one
    // "imageInfo" per "xlink:href" of a "tqv:image", matched exactly on "filepath"), with the
    // number of "imageInfo" elements left in `imageCount` when it is given. None, and a count
    // of 0, for an image-information text that is not XML.
    static std::optional<QString> removeSelectedImage(const QString& imageInfoXml, const QString& layoutedXml,
                                                      qint32* imageCount);
};
