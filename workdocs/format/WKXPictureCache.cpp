/*
 * Looks a picture up by its cleaned full path or its inline text and decodes it on the first miss,
 * charging its pixels to the document's budget.
 */
#include "workdocs/format/WKXPictureCache.h"

#include "workdocs/format/WKXAttributeFormatter.h"

#include <QDir>

bool WKXPictureCache::bitmapImageRep(QImage* place, const QString& reference)
{
    if (!place)
        return false;
    using F = WKXAttributeFormatter;
    const bool isFile = !F::isInlinePicture(reference);
    const QString key = isFile ? QDir::cleanPath(F::getFullPathFromString(reference).value_or(QString())) : reference;
    auto found = m_pictures.constFind(key);
    if (found == m_pictures.constEnd()) {
        QImage picture;
        // The decoder is given only the pixels still left of the budget.
        F::bitmapImageRep(&picture, reference, m_budget - m_used);
        m_used += qint64(picture.width()) * picture.height();
        found = m_pictures.insert(key, picture);
    }
    // A failed picture leaves the caller's image as it was.
    if (!found->isNull())
        *place = *found;
    return isFile;
}
