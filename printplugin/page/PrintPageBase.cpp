/*
 * Turns a page number into a drawn page. Printing goes through rectForPage, which notes the page,
 * and then drawPage; a preview calls renderForScreen for the page already set. Both end in
 * drawRect, which asks the subclass for a fresh page content, flips the painter to the content's
 * y-up coordinates and lets it draw.
 */
#include "printplugin/page/PrintPageBase.h"

#include "printplugin/base/PrintDialogControllerBase.h"
#include "printplugin/page/PageContentBase.h"
#include "common/contract/PaperInfo.h"

#include <QPainter>

#include <cmath>

// The frame is read from m_info because `info` has already been moved from; this relies on m_info
// being declared before m_frame.
PrintPageBase::PrintPageBase(std::shared_ptr<const PaperInfo> info, quint32 page)
    : m_info(std::move(info))
    , m_frame(m_info ? QRectF(QPointF(0, 0), m_info->paperArea().size()) : QRectF())
    , m_currentPage(page)
{
}

PrintPageBase::~PrintPageBase() = default;

bool PrintPageBase::knowsPageRange(int* firstPage, int* pageCount)
{
    // With no dialog open the range stays one page, starting at 1.
    int location = 1;
    int length = 1;
    if (PrintDialogControllerBase* dialog = PrintDialogControllerBase::sharedInstance())
        dialog->getPageRange(&location, &length);
    *firstPage = location;
    *pageCount = length;
    return true;
}

QRectF PrintPageBase::rectForPage(int page)
{
    // Clamped before the conversion, as -1 would otherwise become 4294967295. drawPage takes no
    // page number, so it draws the one stored here.
    m_currentPage = quint32(std::max(page, 0));
    return m_frame;
}

void PrintPageBase::drawPage(QPainter& painter, const QRectF& rect)
{
    painter.save();
    // Only the position of `rect` is used; the page is not scaled to its size.
    painter.translate(rect.topLeft());
    drawRect(painter, true);
    painter.restore();
}

void PrintPageBase::drawRect(QPainter& painter, bool forPrint)
{
    // Filled before the flip, while the bounds still count from the top left, and before the
    // content so as not to cover it.
    if (fillsWhite(forPrint))
        painter.fillRect(bounds(), Qt::white);
    std::unique_ptr<PageContentBase> content = createPageContent(forPrint);
    if (!content)
        return;
    painter.save();
    // The contents lay pages out with the origin at the lower left and y upwards.
    painter.translate(0, m_frame.height());
    // Together with the translation, a frame 842 high puts content y 0 at painter y 842 and
    // content y 842 at 0.
    painter.scale(1, -1);
    // Catches everything only to give the caller its painter state back; the exception itself goes
    // on, as a print needs.
    try {
        content->drawPage(painter, m_currentPage, m_space);
    } catch (...) {
        painter.restore();
        throw;
    }
    painter.restore();
}

QImage PrintPageBase::renderForScreen()
{
    // Rounded up so that a fractional edge keeps its pixels: 595.28 becomes 596.
    const QSize size(int(std::ceil(m_frame.width())), int(std::ceil(m_frame.height())));
    if (size.isEmpty())
        return {};
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return {};
    // A new QImage holds undefined pixels, and the content need not cover them all.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::Antialiasing);
    drawRect(painter, false);
    painter.end();
    return image;
}
