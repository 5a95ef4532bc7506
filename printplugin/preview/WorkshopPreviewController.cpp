/*
 * Shows one page at a time and keeps a single copies value for all of them. updatePreview asks the
 * source for the current page, renders it on the calling thread and keeps the colour picture for
 * later monochrome changes. The total is copies times pages, and each recomputed total is passed
 * to the source through moveTotalNumCopies.
 */
#include "printplugin/preview/WorkshopPreviewController.h"

#include "printplugin/page/PrintPageBase.h"
#include "printplugin/preview/IPagePreviewSource.h"
#include "printplugin/preview/PreviewItemController.h"
#include "printplugin/utility/PrintDialogUtility.h"

#include "controls/text/GXNumberField.h"

#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>
#include <QWidget>

WorkshopPreviewController::WorkshopPreviewController(IPagePreviewSource* source, QObject* parent)
    : PreviewControllerBase(parent)
    , m_source(source)
{
}

WorkshopPreviewController::~WorkshopPreviewController() = default;

QWidget* WorkshopPreviewController::makeView()
{
    auto* view = new QWidget;
    view->setObjectName(QStringLiteral("PagePreviewView"));
    auto* column = new QVBoxLayout(view);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    m_imageView = new QLabel(view);
    m_imageView->setObjectName(QStringLiteral("imageView"));
    m_imageView->setFixedSize(kDrawingWidth, kDrawingHeight);
    m_imageView->setAlignment(Qt::AlignCenter);
    column->addWidget(m_imageView, 0, Qt::AlignHCenter);
    m_item = new PreviewItemController(this);
    QWidget* copies = m_item->makeCopiesBox(view);
    // The field has no value of its own: it reads m_numCopies, and a change made in it goes
    // through setNumCopies, so the total follows.
    m_item->bindCopies([this] { return m_numCopies; }, [this](int copies) { setNumCopies(copies); });
    column->addWidget(copies, 0, Qt::AlignHCenter);
    column->addWidget(makePageBar(view, false));
    return view;
}

QSizeF WorkshopPreviewController::drawingAreaSize() const
{
    // Empty until makeView has created the image view.
    return m_imageView ? QSizeF(m_imageView->size()) : QSizeF();
}

void WorkshopPreviewController::arrangePreviewArea()
{
    view();
    setCurrentPageNumber(1);
    setTotalPageNumber(m_source->getImageListCount());
    setPageNumber();
    setEnabledPageButton();
    // With no page or a single one there is nothing to turn to.
    setPageControlsHidden(totalPageNumber() < 2);
}

void WorkshopPreviewController::showImage(const QImage& image)
{
    if (image.isNull()) {
        m_imageView->clear();
        return;
    }
    m_imageView->setPixmap(QPixmap::fromImage(image));
}

void WorkshopPreviewController::updatePreview()
{
    view();
    if (m_item->numCopiesText())
        m_item->refreshCopies();
    // Cleared before the source is asked, so that when it gives no page the area stays blank
    // instead of showing the page before.
    showImage({});
    m_item->freeImage();
    setPageNumber();
    setEnabledPageButton();
    std::unique_ptr<PrintPageBase> page = m_source->previewAtPageNumber(currentPageNumber(), drawingAreaSize());
    if (!page)
        return;
    const QImage rendered = page->renderForScreen();
    // The colour rendering is kept and only the shown copy is converted, so switching grayscale
    // off can bring the colours back.
    m_item->setColorImage(rendered);
    showImage(showsMonochrome() ? PrintDialogUtility::convertMonochromeImage(rendered) : rendered);
}

void WorkshopPreviewController::updateMonochromeSetting()
{
    if (!m_item->colorImage().isNull())
        showImage(showsMonochrome() ? PrintDialogUtility::convertMonochromeImage(m_item->colorImage())
                                    : m_item->colorImage());
}

void WorkshopPreviewController::resetCopies()
{
    view();
    // The reset value is the field's minimum, 1 with the default range. The value is written first
    // because refreshCopies reads it back through the binding.
    setNumCopies(int(m_item->numCopiesText()->minValue()));
    m_item->refreshCopies();
    // The total field shows the total from the start, also when the copies were already at
    // their minimum and the total did not change.
    m_source->moveTotalNumCopies(m_totalNumCopies);
}

void WorkshopPreviewController::setNumCopies(int copies)
{
    // Unchanged copies alone are not enough to stop here: 2 copies of 5 pages total 10, and if the
    // source now counts 6 pages the total must still move to 12.
    if (copies == m_numCopies && m_totalNumCopies == unsigned(copies) * m_source->getImageListCount())
        return;
    m_numCopies = copies;
    // A negative value counts as 0 copies; cast directly to unsigned it would wrap to a huge
    // total.
    m_totalNumCopies = unsigned(std::max(copies, 0)) * m_source->getImageListCount();
    m_source->moveTotalNumCopies(m_totalNumCopies);
}

void WorkshopPreviewController::setTotalPageNumber(unsigned total)
{
    // Compared before the base class takes the new total, after which the difference could no
    // longer be seen.
    const bool changed = total != totalPageNumber();
    PreviewControllerBase::setTotalPageNumber(total);
    if (changed) {
        m_totalNumCopies = unsigned(std::max(m_numCopies, 0)) * total;
        m_source->moveTotalNumCopies(m_totalNumCopies);
    }
}

void WorkshopPreviewController::printRangeDidChange()
{
    // The count is asked of the source afresh, and the total is passed on even if it comes out the
    // same. The preview's own page count is left as it is.
    m_totalNumCopies = m_source->getImageListCount() * unsigned(std::max(0, m_numCopies));
    m_source->moveTotalNumCopies(m_totalNumCopies);
}
