/*
 * Turns the engine's preview information into one geometry with a lower-left origin and derives
 * the variants needed for printing. The constructor flips the top-based areas once; copies and
 * scalings afterwards work on the stored rectangles without flipping again. For a print,
 * copyPaperInfoForPrint collapses the four areas into one, converts it from points to pixels with
 * the stored resolution, then limits its size. That call also writes the scale into the source
 * object, so scaleForPrint is read from the source and not from the returned copy.
 */
#include "common/contract/PaperInfo.h"

#include "common/contract/IPrintContentInfo.h"
#include "common/util/LengthUnitConverter.h"

#include <QVariantList>

#include <algorithm>

namespace {

QRectF rectOf(const QVariant& value)
{
    const QVariantList v = value.toList();
    // A list of fewer than four numbers, or a value that is no list, gives a zero rectangle; extra
    // numbers are ignored.
    if (v.size() < 4)
        return {};
    return QRectF(v[0].toDouble(), v[1].toDouble(), v[2].toDouble(), v[3].toDouble());
}

// y measured from the top edge becomes y from the bottom.
QRectF fromTop(const QRectF& rect, double paperHeight)
{
    // On a sheet 842 high, an area at y 10 from the top with height 800 ends at 810, so its lower
    // edge is at 842 - 810 = 32.
    return QRectF(rect.x(), paperHeight - (rect.y() + rect.height()), rect.width(), rect.height());
}

// Exactly equal, where QRectF's own comparison allows for rounding.
bool same(const QRectF& a, const QRectF& b)
{
    return a.x() == b.x() && a.y() == b.y() && a.width() == b.width() && a.height() == b.height();
}

QString text(const QRectF& r)
{
    return QStringLiteral("{{%1, %2}, {%3, %4}}").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

} // namespace

PaperInfo::PaperInfo(const QVariantMap& previewInfo)
{
    // The paper area has to be read first, because its height is what the other three areas are
    // flipped against.
    m_paperArea = rectOf(previewInfo.value(QStringLiteral("PaperArea")));
    const double height = m_paperArea.height();
    // Without this test a missing area would be flipped as a zero rectangle and end up with y
    // equal to the paper height instead of zero.
    if (previewInfo.contains(QStringLiteral("PrintableArea")))
        m_printableArea = fromTop(rectOf(previewInfo.value(QStringLiteral("PrintableArea"))), height);
    if (previewInfo.contains(QStringLiteral("ImageableArea")))
        m_imageableArea = fromTop(rectOf(previewInfo.value(QStringLiteral("ImageableArea"))), height);
    if (previewInfo.contains(QStringLiteral("GuaranteedArea")))
        m_guaranteedArea = fromTop(rectOf(previewInfo.value(QStringLiteral("GuaranteedArea"))), height);
    const QVariantList resolution = previewInfo.value(QStringLiteral("Resolution")).toList();
    // QList::value gives an invalid QVariant past the end, so a short or missing list leaves the
    // resolution at 0.
    m_resolutionX = resolution.value(0).toFloat();
    m_resolutionY = resolution.value(1).toFloat();
}

PaperInfo::PaperInfo(const QRectF& paperArea, const QRectF& printableArea, const QRectF& imageableArea,
                     const QRectF& guaranteedArea, float resolutionX, float resolutionY)
    : m_paperArea(paperArea)
    , m_printableArea(printableArea)
    , m_imageableArea(imageableArea)
    , m_guaranteedArea(guaranteedArea)
    , m_resolutionX(resolutionX)
    , m_resolutionY(resolutionY)
{
}

std::unique_ptr<PaperInfo> PaperInfo::copyPaperInfoContentOnly() const
{
    // Only the size is kept; dropping the margin offset makes the imageable area a sheet of its
    // own. The resolution goes along with the copy.
    const QRectF area(QPointF(0, 0), m_imageableArea.size());
    auto copied = copy();
    copied->m_paperArea = copied->m_printableArea = copied->m_imageableArea = copied->m_guaranteedArea = area;
    return copied;
}

std::unique_ptr<PaperInfo> PaperInfo::copyPaperInfoNoneScaling() const
{
    const QRectF area(QPointF(0, 0), m_paperArea.size());
    auto copied = copy();
    copied->m_paperArea = copied->m_printableArea = copied->m_imageableArea = copied->m_guaranteedArea = area;
    return copied;
}

std::unique_ptr<PaperInfo> PaperInfo::copyPaperInfoForPrint(int scalingType)
{
    std::unique_ptr<PaperInfo> copied =
        scalingType == IPrintContentInfo::kScalingContentOnly ? copyPaperInfoContentOnly() : copyPaperInfoNoneScaling();
    // The copy has this object's resolution, so converting with this object's dpi values suits the
    // copied areas too.
    const QRectF paper = convertRectByResolution(copied->m_paperArea);
    const QRectF printable = convertRectByResolution(copied->m_printableArea);
    const QRectF imageable = convertRectByResolution(copied->m_imageableArea);
    const QRectF guaranteed = convertRectByResolution(copied->m_guaranteedArea);
    const double longer = std::max(imageable.width(), imageable.height());
    // The minimum with 1.0 means a page is only ever shrunk, and an empty area takes 1.0 instead
    // of dividing by zero. A longer side of 12,500 pixels gives 10,000 / 12,500 = 0.8.
    const double scale = longer > 0 ? std::min(1.0, kMaxPrintPixels / longer) : 1.0;
    // The copy was made before this, so it still carries the earlier scale. Its resolution also
    // stays the printer's, although its areas are now scaled.
    m_scaleForPrint = float(scale);
    copied->m_paperArea = scaleRect(paper, scale);
    copied->m_printableArea = scaleRect(printable, scale);
    copied->m_imageableArea = scaleRect(imageable, scale);
    copied->m_guaranteedArea = scaleRect(guaranteed, scale);
    return copied;
}

std::unique_ptr<PaperInfo> PaperInfo::newScaledPaperInfo(float scale) const
{
    // This constructor takes no print scale, so the new object's scaleForPrint is back at 1.
    return std::make_unique<PaperInfo>(scaleRect(m_paperArea, scale), scaleRect(m_printableArea, scale),
                                       scaleRect(m_imageableArea, scale), scaleRect(m_guaranteedArea, scale),
                                       m_resolutionX, m_resolutionY);
}

QRectF PaperInfo::convertRectByResolution(const QRectF& rect) const
{
    auto pixels = [this](double points, bool horizontal) {
        // Horizontal and vertical lengths use their own dpi, which keeps proportions right on
        // paper when the two resolutions differ.
        LengthUnitConverter length(points, LengthUnitConverter::kPT);
        length.setDpi(QSizeF(m_resolutionX, m_resolutionY));
        return horizontal ? length.PixelsX() : length.PixelsY();
    };
    return QRectF(pixels(rect.x(), true), pixels(rect.y(), false), pixels(rect.width(), true),
                  pixels(rect.height(), false));
}

QRectF PaperInfo::scaleRect(const QRectF& rect, double scale)
{
    return QRectF(rect.x() * scale, rect.y() * scale, rect.width() * scale, rect.height() * scale);
}

bool PaperInfo::comparePaperInfo(const PaperInfo* other, int checkMode) const
{
    if (!other)
        return false;
    // Each test runs only when its bit is set: mask 17 (1 + 16) compares paper area and resolution
    // and ignores the rest. The print scale has no bit and never counts.
    if ((checkMode & kPaperArea) && !same(m_paperArea, other->m_paperArea))
        return false;
    if ((checkMode & kPrintableArea) && !same(m_printableArea, other->m_printableArea))
        return false;
    if ((checkMode & kImageableArea) && !same(m_imageableArea, other->m_imageableArea))
        return false;
    if ((checkMode & kGuaranteedArea) && !same(m_guaranteedArea, other->m_guaranteedArea))
        return false;
    if ((checkMode & kResolution) && (m_resolutionX != other->m_resolutionX || m_resolutionY != other->m_resolutionY))
        return false;
    return true;
}

QString PaperInfo::description() const
{
    return QStringLiteral("PaperInfo{ paper=%1, printable=%2, imageable=%3, guaranteed=%4, resolution=%5x%6, scale=%7 }")
        .arg(text(m_paperArea), text(m_printableArea), text(m_imageableArea), text(m_guaranteedArea))
        .arg(m_resolutionX)
        .arg(m_resolutionY)
        .arg(m_scaleForPrint);
}
