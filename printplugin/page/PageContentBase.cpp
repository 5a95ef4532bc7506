/*
 * Fixes a page's geometry and resolution once, at construction, and gives the page contents built
 * on it their shared helpers. Contents place a picture with centredRect and draw it with
 * drawImage, normally inside drawGuarded, which hands a caught exception to
 * handleDrawingException. That answer depends on the target: a print records the exception's name
 * in the open dialog and lets it travel on, while a preview shows a message and carries on.
 */
#include "printplugin/page/PageContentBase.h"

#include "printplugin/base/PrintDialogControllerBase.h"
#include "common/contract/PaperInfo.h"
#include "printplugin/utility/PrintDialogUtility.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <new>
#include <typeinfo>

PageContentBase::PageContentBase(const PaperInfo* info, bool forPrint)
    : m_isPrint(forPrint)
{
    if (info) {
        m_paperArea = info->paperArea();
        m_imageableArea = info->imageableArea();
    }
    // Clipping matters when the imageable area reaches past the paper. With paper 600 x 800 at (0,
    // 0) and an imageable area of 620 x 820 at (-10, -10), print bounds are the paper, screen
    // bounds the whole 620 x 820. A null info leaves both areas, and so the bounds, empty.
    m_bounds = forPrint ? m_paperArea.intersected(m_imageableArea) : m_imageableArea;
    // A zero on either axis drops both reported values for the 600 fallback. The screen uses 72
    // whatever the info says, so one point is one pixel there.
    if (forPrint && info && info->resolutionX() != 0 && info->resolutionY() != 0)
        m_dpi = QPointF(info->resolutionX(), info->resolutionY());
    else
        m_dpi = forPrint ? QPointF(600, 600) : QPointF(72, 72);
}

PageContentBase::~PageContentBase() = default;

void PageContentBase::drawImage(QPainter& painter, const QRectF& rect, const QImage& image)
{
    if (image.isNull() || rect.isEmpty())
        return;
    painter.save();
    // In y-up coordinates QRectF::bottom(), y plus height, is the upper edge on paper. Starting
    // there and flipping makes y run downwards as QImage rows do: for y 100 and height 50, the
    // first row lands at 150, the last at 100. Without the flip the picture would be upside down.
    painter.translate(rect.left(), rect.bottom());
    painter.scale(1, -1);
    painter.drawImage(QRectF(0, 0, rect.width(), rect.height()), image);
    painter.restore();
}

// An empty size is turned away first, since it would be divided by. For bounds 400 x 600 at (0, 0)
// and size 200 x 100 the ratios are 2 and 6: fitting gives 400 x 200 at (0, 200), covering gives
// 1200 x 600 at (-400, 0), which overhangs the bounds.
QRectF PageContentBase::centredRect(const QRectF& bounds, const QSizeF& size, bool cover)
{
    if (size.isEmpty())
        return {};
    const double rw = bounds.width() / size.width();
    const double rh = bounds.height() / size.height();
    const double scale = cover ? std::max(rw, rh) : std::min(rw, rh);
    const QSizeF placed(size.width() * scale, size.height() * scale);
    return QRectF(QPointF(bounds.x() + bounds.width() / 2 - placed.width() / 2,
                          bounds.y() + bounds.height() / 2 - placed.height() / 2),
                  placed);
}

bool PageContentBase::handleDrawingException(const std::exception& exception)
{
    // The cast also matches classes derived from std::bad_alloc, so these are recorded under the
    // one fixed name; typeid names differ between compilers.
    const bool memory = dynamic_cast<const std::bad_alloc*>(&exception) != nullptr;
    if (m_isPrint) {
        if (PrintDialogControllerBase* dialog = PrintDialogControllerBase::sharedInstance())
            dialog->setPrintExceptionName(memory ? QString::fromLatin1(kMemoryExceptionName)
                                                 : QString::fromLatin1(typeid(exception).name()));
        return false;
    }
    PrintDialogUtility::showMessage(memory ? PrintDialogUtility::kOutOfMemory : PrintDialogUtility::kPrintFailed);
    return true;
}

void PageContentBase::drawGuarded(QPainter& painter, const std::function<void()>& draw)
{
    painter.save();
    try {
        draw();
    } catch (const std::exception& exception) {
        // Restored before the handler runs, so that the painter is back in its earlier state
        // whether the exception is swallowed or raised again.
        painter.restore();
        if (!handleDrawingException(exception))
            throw;
        return;
    }
    painter.restore();
}

QSize PageContentBase::imageablePixels() const
{
    // 595 points at 600 dpi make 4958.33, so 4958 pixels; rounding down keeps the picture within
    // the area.
    return QSize(int(std::floor(m_imageableArea.width() / 72.0 * m_dpi.x())),
                 int(std::floor(m_imageableArea.height() / 72.0 * m_dpi.y())));
}
