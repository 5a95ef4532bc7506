/*
 * Draws a view's pages into a temporary PDF and fills in the job that describes it. Depending on
 * the view, the pages are drawn on a worker or on the calling thread; the same page loop serves
 * both and learns of Cancel and reports progress through two callbacks. The progress panel is made
 * once and outlives the rendering, so that the caller can go on using it while the job is sent. A
 * rendering that fails, is cancelled or throws leaves no file behind.
 */
#include "printengine/mac/OMRAPrintRenderer.h"

#include "printengine/interface/OMRATypes.h"
#include "printengine/mac/OMRAPrinterWait.h"

#include "platform/core/TemporaryFolder.h"

#include <QApplication>
#include <QFile>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QProgressDialog>

#include <exception>

namespace {

// The writer's own resolution; the view draws in points on top of it.
constexpr int kWriterResolution = 1200;

QPageSize pageSizeOf(const QRectF& rect)
{
    // ExactMatch keeps the rectangle's own size in points; a fuzzy match could turn it into a
    // nearby standard size.
    return QPageSize(rect.size(), QPageSize::Point, QString(), QPageSize::ExactMatch);
}

} // namespace

OMRAPrintRenderer::OMRAPrintRenderer() = default;

OMRAPrintRenderer::~OMRAPrintRenderer() = default;

void OMRAPrintRenderer::ensurePanel(int pages)
{
    // Only a widget application has a panel to show.
    if (m_panel || !qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    // The range has one step more than pages plus sending use. For 3 pages it is 0 to 4: the pages
    // set 0, 1 and 2, sending sets 3, and the end is not reached while work goes on.
    m_panel = std::make_unique<QProgressDialog>(QApplication::translate("OMRAPrintRenderer", "Preparing the pages…"),
                                                QApplication::translate("OMRAPrintRenderer", "Cancel"), 0, pages + 1);
    m_panel->setObjectName(QStringLiteral("OMRAProgressPanel"));
    m_panel->setWindowTitle(QApplication::translate("OMRAPrintRenderer", "Printing"));
    m_panel->setWindowModality(Qt::ApplicationModal);
    // Shown at once: the pages are drawn on the main thread, and between two of them the panel
    // (and only it, being modal) answers, its Cancel included.
    m_panel->setMinimumDuration(0);
    // The panel must neither reset nor close by itself: a reset would forget a Cancel, and the
    // sending still needs the panel.
    m_panel->setAutoReset(false);
    m_panel->setAutoClose(false);
    m_panel->setValue(0);
}

bool OMRAPrintRenderer::wasCancelled() const
{
    // Without a panel there is nothing to cancel with, so the answer is false.
    return m_panel && m_panel->wasCanceled();
}

void OMRAPrintRenderer::showSending()
{
    if (!m_panel)
        return;
    m_panel->setLabelText(QApplication::translate("OMRAPrintRenderer", "Sending the job to the printer…"));
    m_panel->setValue(m_panel->maximum() - 1);
}

int OMRAPrintRenderer::render(OMRAPrintView* view, OMRAPrintJob* job)
{
    if (!view || !job)
        return OMRAResult::kNullArgument;
    int first = 1;
    int count = 1;
    // A view that does not know its pages is printed as the single page 1; the values it may have
    // written are discarded.
    if (!view->knowsPageRange(&first, &count)) {
        first = 1;
        count = 1;
    }
    if (first < 1 || count < 1)
        return OMRAResult::kNothingToPrint;

    // From here on, each way out except success has to remove this file.
    const QString path = platform::TemporaryFolder::createFile(QStringLiteral("print"), QStringLiteral(".pdf"));
    if (path.isEmpty())
        return OMRAResult::kDocumentFailed;
    ensurePanel(count);
    view->recommendColorSpace(QColorSpace(QColorSpace::SRgb));

    QProgressDialog* panel = m_panel.get();
    const QString title = view->printJobTitle();
    auto label = [first, count](int page) {
        // Counts from the first page printed: with first 3 and count 4, page 5 reads "page 3 of
        // 4".
        return QApplication::translate("OMRAPrintRenderer", "Preparing page %1 of %2…").arg(page - first + 1).arg(count);
    };
    int result = OMRAResult::kSuccess;
    if (panel && view->drawsOnAnyThread()) {
        // Drawn on a worker; the panel takes each page's progress from the main thread's loop.
        std::exception_ptr failure;
        result = OMRAPrinterWait::run(
            label(first),
            [&](const platform::print::PrinterWait& wait) {
                try {
                    return writePages(
                        view, path, title, first, count, [&wait] { return wait.isCancelled(); },
                        [panel, label, first](int page) {
                            // The panel belongs to the main thread, so the worker queues the
                            // update there and goes on drawing without waiting for it.
                            QMetaObject::invokeMethod(
                                panel,
                                [panel, label, first, page] {
                                    panel->setLabelText(label(page));
                                    panel->setValue(page - first);
                                },
                                Qt::QueuedConnection);
                        });
                } catch (...) {
                    // An exception must not leave the worker's function, so it is carried over and
                    // thrown again on the calling thread after the wait.
                    failure = std::current_exception();
                    return int(OMRAResult::kDocumentFailed);
                }
            },
            panel);
        if (failure) {
            QFile::remove(path);
            std::rethrow_exception(failure);
        }
        // The page loop looks for Cancel before each page, not after the last one; a late Cancel
        // is caught here.
        if (result == OMRAResult::kSuccess && wasCancelled())
            result = OMRAResult::kCancelled;
    } else {
        try {
            result = writePages(
                view, path, title, first, count, [this] { return wasCancelled(); },
                [panel, label, first](int page) {
                    if (panel) {
                        panel->setLabelText(label(page));
                        panel->setValue(page - first);
                    }
                });
        } catch (...) {
            QFile::remove(path);
            throw;
        }
    }
    if (result != OMRAResult::kSuccess) {
        QFile::remove(path);
        return result;
    }
    // The job is filled in on success only, and the caller then has to remove the file.
    job->documentPath = path;
    job->title = title;
    job->pageCount = count;
    return OMRAResult::kSuccess;
}

// Runs on a worker or on the calling thread, so it reaches the panel only through `stopped` and
// `progress`.
int OMRAPrintRenderer::writePages(OMRAPrintView* view, const QString& path, const QString& title, int first, int count,
                                  const std::function<bool()>& stopped, const std::function<void(int)>& progress)
{
    int result = OMRAResult::kSuccess;
    QPdfWriter writer(path);
    writer.setCreator(QStringLiteral("Lumeno"));
    writer.setTitle(title);
    writer.setResolution(kWriterResolution);
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    QRectF rect = view->rectForPage(first);
    // The size has to be set before the page it applies to begins: here before the painter starts
    // page one, below before newPage().
    writer.setPageSize(pageSizeOf(rect));
    QPainter painter;
    if (rect.isEmpty() || !painter.begin(&writer))
        return OMRAResult::kDocumentFailed;
    try {
        for (int page = first; page < first + count; ++page) {
            if (page != first) {
                rect = view->rectForPage(page);
                if (rect.isEmpty()) {
                    result = OMRAResult::kDocumentFailed;
                    break;
                }
                writer.setPageSize(pageSizeOf(rect));
                writer.newPage();
            }
            // Progress comes before the Cancel test: on the main thread, setting the modal panel's
            // value lets it handle events, so a click is noticed before the page is drawn.
            progress(page);
            if (stopped()) {
                result = OMRAResult::kCancelled;
                break;
            }
            // Saved and restored for each page, or the scale and offset would add up from page to
            // page.
            painter.save();
            // The view draws in points: 1200 / 72 is about 16.67 writer units a point, so 72
            // points cover 1200 units, one inch.
            painter.scale(kWriterResolution / 72.0, kWriterResolution / 72.0);
            // Moves the page's corner to the origin: with a rectangle starting at y = 1584, what
            // the view draws at 1584 lands at the top of the sheet.
            painter.translate(-rect.topLeft());
            view->drawPage(painter, rect);
            painter.restore();
        }
    } catch (...) {
        painter.end();
        throw;
    }
    // Ending the painter completes the document, and a failure there spoils an otherwise good
    // result; an earlier cancel or failure keeps its own code.
    if (!painter.end() && result == OMRAResult::kSuccess)
        result = OMRAResult::kDocumentFailed;
    return result;
}
