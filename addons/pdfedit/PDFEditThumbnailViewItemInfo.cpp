/*
 * Keeps what is known of one page's source and decides whether the list may take the page in. The
 * two load hooks store resolution, pixel size and the black-and-white mark, and the turned picture
 * is made from the thumbnail handed in. Resolution and size share one lock, because each is a pair
 * of numbers that a reader on another thread could otherwise see half written. Admission uses the
 * facts that PDFEditFileCheck gathered about the file.
 */
#include "addons/pdfedit/PDFEditThumbnailViewItemInfo.h"

#include "addons/pdfedit/PDFEditBundle.h"
#include "addons/pdfedit/PDFEditFileCheck.h"

#include "common/image/CGImageUtility.h"
#include "common/image/NSImageUtility.h"
#include "common/util/FileUtility.h"

#include "pdfutility/reading/VWNWUtility.h"

#include "platform/pdf/DRTIMG.h"

#include <QDateTime>

#include <QFileInfo>

QPointF PDFEditThumbnailViewItemInfo::dpi() const
{
    std::lock_guard lock(m_sourceLock);
    return m_dpi;
}

void PDFEditThumbnailViewItemInfo::setDpi(const QPointF& dpi)
{
    std::lock_guard lock(m_sourceLock);
    m_dpi = dpi;
}

QSizeF PDFEditThumbnailViewItemInfo::imageSize() const
{
    std::lock_guard lock(m_sourceLock);
    return m_imageSize;
}

void PDFEditThumbnailViewItemInfo::setImageSize(const QSizeF& size)
{
    std::lock_guard lock(m_sourceLock);
    m_imageSize = size;
}

QString PDFEditThumbnailViewItemInfo::fileName() const
{
    return FileUtility::swapColonsASlashes(QFileInfo(filePath()).fileName());
}

QString PDFEditThumbnailViewItemInfo::pdfPageName() const
{
    if (m_pdfTotalPageNum < 2 || pdfPageNum() == 0)
        return QString();
    // Looked up once: every page's label asks at each repaint of the list.
    static const QString localized = [] {
        const QString text = PDFEditBundle::localizedString(QStringLiteral("(%d/%d)"));
        return text.isEmpty() ? QStringLiteral("(%d/%d)") : text;
    }();
    QString format = localized;
    const QString page = QString::number(pdfPageNum());
    const qsizetype first = format.indexOf(QLatin1String("%d"));
    if (first >= 0)
        format.replace(first, 2, page);
    // The second search starts behind the number just put in: in "(%d/%d)" with page 3 it begins
    // at index 2 and finds the place of the total at 3, so page 3 of 12 reads "(3/12)". A text
    // with a single placeholder shows the page alone.
    const qsizetype second = format.indexOf(QLatin1String("%d"), first < 0 ? 0 : first + page.size());
    if (second >= 0)
        format.replace(second, 2, QString::number(m_pdfTotalPageNum));
    return format;
}

bool PDFEditThumbnailViewItemInfo::canAddObject(GXCollectionView* view)
{
    if (!acceptsCanAddObjectChecks())
        return GXThumbnailCollectionViewItemObject::canAddObject(view);
    const QString path = filePath();
    const quint32 flags = canAddObjectCheckFlags();
    if (m_fileType != kFileTypePDF) {
        if (!(flags & CheckDecodes))
            return GXThumbnailCollectionViewItemObject::canAddObject(view);
        // Whether the picture decodes was found when the file was checked, on a worker: the
        // list asks on the main thread, for every page it takes in (an undo too).
        setCanAddObjectCheckFlags(flags & ~CheckDecodes);
        const bool admitted = GXThumbnailCollectionViewItemObject::canAddObject(view);
        // The flags are put back before the result is looked at, so that both outcomes leave the
        // object with the tests it came with.
        setCanAddObjectCheckFlags(flags);
        if (!admitted)
            return false;
        if (!PDFEditFileCheck::factsOf(path).decodes) {
            setCanAddObjectErrorCode(8);
            return false;
        }
        return true;
    }
    // Every page of a file shares the answer: the file was read when it was checked, and the
    // folder is asked once for the pages added together.
    if (const std::optional<bool> answer = PDFEditFileCheck::Batch::answer(path))
        return *answer;
    // The first three tests depend on their flags and the last does not: a PDF that cannot be
    // opened is refused whatever the flags say. The answer is remembered either way, so a refusal
    // is shared by the file's other pages too.
    const bool admitted = (!(flags & CheckExists) || FileUtility::fileExistsAtPath(path))
        && (!(flags & CheckNotHidden) || !FileUtility::isHiddenFileAtPath(path))
        && (!(flags & CheckReadable) || FileUtility::hasReadablePermissionAtPath(path))
        && PDFEditFileCheck::factsOf(path).opens;
    PDFEditFileCheck::Batch::remember(path, admitted);
    return admitted;
}

void PDFEditThumbnailViewItemInfo::pdfThumbnailWillLoad(const DRTIMG* page)
{
    if (!page)
        return;
    setImageSize(QSizeF(float(page->width), float(page->height)));
    setDpi(QPointF(float(page->xResolution), float(page->yResolution)));
    m_monochrome = page->pixelType == DRTIMG_PIXEL_MONO1;
}

void PDFEditThumbnailViewItemInfo::imageThumbnailWillLoad(const QImage& image, const QVariantMap& metadata)
{
    const QSizeF resolution = CGImageUtility::getResolution(metadata);
    setDpi(QPointF(resolution.width(), resolution.height()));
    setImageSize(QSizeF(CGImageUtility::imageSizeOfCGImage(image, metadata)));
    m_monochrome = image.depth() == 1 || image.format() == QImage::Format_Mono || image.format() == QImage::Format_MonoLSB;
}

QImage PDFEditThumbnailViewItemInfo::newTransformedThumbnailImage(const QImage& thumbnail)
{
    if (thumbnail.isNull())
        return {};
    // The remainder keeps its sign: 450 gives 90, -90 stays -90, and -360 gives 0, which needs no
    // turning and returns a plain copy.
    const qint32 turn = m_angle.load() % 360;
    if (turn == 0)
        return thumbnail.copy();
    return NSImageUtility::newRotatedNSImage(thumbnail, double(turn));
}
