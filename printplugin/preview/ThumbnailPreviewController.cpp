/*
 * Fills a grid of nine cells with the orders of the current preview page. updatePreview drops the
 * requests of the drawing before, empties the cells, then gives each used cell its order and a
 * waiting picture and has loadPage queue the decode. The worker reads the file through the shared
 * decode cache; its delivery, back on the main thread, checks that cell and order still match the
 * request, then renders the page and shows it. Each cell keeps its colour picture, so a change of
 * the monochrome setting converts again without decoding.
 */
#include "printplugin/preview/ThumbnailPreviewController.h"

#include "printplugin/image/ImagePrintDialogController.h"
#include "printplugin/image/ImagePrintOrder.h"
#include "printplugin/image/ImagePrintPage.h"
#include "printplugin/image/ImagePrintPageContent.h"
#include "printplugin/image/ImagePrintSource.h"
#include "printplugin/preview/PreviewDecodeCache.h"
#include "printplugin/preview/PreviewPictureLoader.h"
#include "printplugin/preview/ThumbnailPreviewItemController.h"
#include "printplugin/utility/PrintDialogUtility.h"

#include "controls/text/GXNumberField.h"

#include <QFileInfo>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>

ThumbnailPreviewController::ThumbnailPreviewController(ImagePrintDialogController* dialog, QObject* parent)
    : PreviewControllerBase(parent)
    , m_dialog(dialog)
    , m_decodes(std::make_shared<PreviewDecodeCache>())
    , m_loader(new PreviewPictureLoader(this))
{
}

// As a child the loader would otherwise be deleted by the QObject destructor, after m_items and
// m_decodes are gone. Its own destructor starts a new round, so deliveries still queued, which
// hold this controller's pointer, are dropped.
ThumbnailPreviewController::~ThumbnailPreviewController()
{
    // Its workers use the cache: they end first.
    delete m_loader;
}

QWidget* ThumbnailPreviewController::makeView()
{
    using Item = ThumbnailPreviewItemController;
    auto* view = new QWidget;
    view->setObjectName(QStringLiteral("ThumbnailImageView"));
    auto* column = new QVBoxLayout(view);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    auto* grid = new QWidget(view);
    grid->setObjectName(QStringLiteral("oThumbnailPreview"));
    // Three cells with 5 between columns and 10 between rows: 3 * 150 + 10 = 460 wide, 3 * 128 +
    // 20 = 404 high.
    const int width = 3 * Item::kItemWidth + 2 * 5;
    const int height = 3 * Item::kItemHeight + 2 * 10;
    grid->setFixedSize(width, height);
    for (int i = 0; i < kItemsPerPage; ++i) {
        auto* item = new Item(grid, this);
        // Cell 5, for example, is column 2 of row 1 and goes to x = 2 * 155 = 310, y = 138.
        const int c = i % 3;
        const int r = i / 3;
        // Row 0 at the top.
        item->view()->move(c * (Item::kItemWidth + 5), r * (Item::kItemHeight + 10));
        m_items.push_back(item);
    }
    // Tab goes from one copies field to the next; the modulo leads from cell 8 back to cell 0 and
    // keeps the index inside the vector.
    for (int i = 0; i < kItemsPerPage; ++i)
        QWidget::setTabOrder(m_items[size_t(i)]->numCopiesText(), m_items[size_t((i + 1) % kItemsPerPage)]->numCopiesText());
    column->addWidget(grid, 0, Qt::AlignHCenter);
    column->addWidget(makePageBar(view, true));
    return view;
}

void ThumbnailPreviewController::arrangePreviewArea()
{
    view();
    const int orders = m_dialog->printSource() ? m_dialog->printSource()->orderCount() : 0;
    // Rounded up, so a part-filled page counts: 9 orders give 1 page, 10 give (10 + 8) / 9 = 2,
    // none give 0. The total is set first because the check below reads it.
    setTotalPageNumber(unsigned((orders + kItemsPerPage - 1) / kItemsPerPage));
    if (currentPageNumber() < 1 || currentPageNumber() > totalPageNumber())
        setCurrentPageNumber(1);
    setEnabledPageButton();
    setPageNumber();
    resetCopies();
    if (!m_items.empty())
        m_items.front()->numCopiesText()->setFocus();
}

void ThumbnailPreviewController::updatePreview()
{
    view();
    m_loader->supersede();
    for (ThumbnailPreviewItemController* item : m_items) {
        item->showImage({});
        item->freeImage();
    }
    std::vector<std::unique_ptr<ImagePrintPage>> pages;
    QList<ImagePrintOrder*> orders;
    if (!m_dialog->previewListAtPageNumber(currentPageNumber(), &pages, &orders) || pages.empty())
        return;
    for (int i = 0; i < kItemsPerPage; ++i) {
        ThumbnailPreviewItemController* item = m_items[size_t(i)];
        if (i < orders.size() && size_t(i) < pages.size()) {
            ImagePrintOrder* order = orders.at(i);
            item->setPrintOrder(order);
            if (order->isBroken()) {
                showRendered(item, QImage());
            } else {
                // The worker's function and its delivery both hold the page, and std::function
                // takes only copyable callables, so the unique owner becomes a shared one.
                std::shared_ptr<ImagePrintPage> page(std::move(pages[size_t(i)]));
                // The waiting picture is shown but not stored as the cell's colour image, so
                // updateMonochromeSetting passes over a cell that is still loading.
                item->showImage(PrintDialogUtility::newLoadingImage(page->frame().size().toSize()));
                loadPage(item, order, page);
            }
            item->setEnabledNumCopiesButton();
            item->view()->show();
        } else {
            item->setPrintOrder(nullptr);
            item->showImage({});
            item->view()->hide();
        }
    }
}

void ThumbnailPreviewController::loadPage(ThumbnailPreviewItemController* item, ImagePrintOrder* order,
                                          std::shared_ptr<ImagePrintPage> page)
{
    // The page's picture is made on a worker; the page is drawn with it once it is back.
    const QSize pixels = ImagePrintPageContent(page->info(), false, m_dialog->printSource()).imageablePixelSize();
    // The shorter side sets how large the decode must be: 600 x 400 asks for 400. The floor of 0
    // keeps a negative size from wrapping to a huge unsigned value.
    const unsigned shortSide = unsigned(std::max(0, std::min(pixels.width(), pixels.height())));
    // A snapshot of the order's settings taken on the main thread. The worker reads this copy and
    // not the order, and the delivery compares against it to notice an edit made in between.
    const ImagePrintOrder::Preparation wanted = order->preparation(shortSide, false);
    m_loader->load([this, decodes = m_decodes, item, order, page, shortSide, wanted]() -> PreviewPictureLoader::Delivery {
        // Only what the work holds itself is used here: the controller may be gone.
        auto prepared = std::make_shared<ImagePrintOrder::Prepared>();
        // A file marked broken or no longer on disk is prepared without asking the decode cache.
        if (wanted.broken || !QFileInfo::exists(wanted.path)) {
            *prepared = ImagePrintOrder::prepare(wanted);
        } else {
            *prepared =
                ImagePrintOrder::prepareDecoded(wanted, decodes->decoded(wanted.path, wanted.shortSide, wanted.scale));
        }
        return [this, item, order, page, shortSide, wanted, prepared] {
            if (item->printOrder() != order)
                return;
            // The order was edited meanwhile: made again for what it is now.
            if (order->preparation(shortSide, false) != wanted) {
                // The repeat joins the same round and is counted before this delivery is counted
                // off, so the pending count goes from 1 to 2 and back to 1 and idle is not emitted
                // early.
                loadPage(item, order, page);
                return;
            }
            // An order that already has a picture keeps it. Moving out of the shared result is
            // possible because a delivery runs at most once.
            if (order->image().isNull())
                order->adopt(std::move(*prepared), false);
            showRendered(item, page->renderForScreen());
        };
    });
}

void ThumbnailPreviewController::showRendered(ThumbnailPreviewItemController* item, const QImage& rendered)
{
    // For a broken order the rendered argument is ignored, which is why updatePreview may pass a
    // null image. The broken-file picture is shown unconverted, as updateMonochromeSetting does
    // too.
    if (item->printOrder() && item->printOrder()->isBroken()) {
        item->setColorImage(PrintDialogUtility::newBrokenNSImage());
        item->showImage(item->colorImage());
    } else {
        item->setColorImage(rendered);
        item->showImage(PrintDialogUtility::convertMonochromeImage(rendered));
    }
}

bool ThumbnailPreviewController::isLoading() const
{
    return !m_loader->isIdle();
}

bool ThumbnailPreviewController::stopLoading()
{
    // Read before superseding, which sets the pending count to 0; asked afterwards, the answer
    // would always be false.
    const bool loading = isLoading();
    m_loader->supersede();
    return loading;
}

void ThumbnailPreviewController::updateMonochromeSetting()
{
    for (ThumbnailPreviewItemController* item : m_items) {
        if (item->colorImage().isNull() || item->view()->isHidden())
            continue;
        if (!item->printOrder() || item->printOrder()->isBroken())
            item->showImage(item->colorImage());
        else
            item->showImage(PrintDialogUtility::convertMonochromeImage(item->colorImage()));
    }
}

void ThumbnailPreviewController::resetCopies()
{
    // The orders are reset before the cells refresh, since each field reads its order's copies
    // through the binding.
    if (m_dialog->printSource())
        m_dialog->printSource()->resetCopies();
    for (ThumbnailPreviewItemController* item : m_items)
        item->refreshCopies();
}
