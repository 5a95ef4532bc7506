/*
 * Ties the page canvas, the thumbnail strip and the scale bar to one data manager. Showing a page
 * makes its page manager current, hands that manager's preview to the canvas, marks the page in
 * the strip and then restores the remembered scale and centre or fits the page. Thumbnails take
 * another path: a separate page manager in the thumbnail state draws the page, and the image is
 * cached as a PNG named by page ID. The data manager and the scale bar are set after construction,
 * so the code here tests for them before use.
 */
#include "editor/screen/PageViewController.h"

#include "editor/helper/CommonEditHelper.h"
#include "editor/main/ResourceSelector.h"
#include "editor/model/EditDataKeys.h"
#include "editor/model/EditDataManagerBase.h"
#include "editor/page/EditPageManagerBase.h"
#include "editor/page/PrintPreview.h"
#include "editor/project/ProjectFileManager.h"
#include "editor/screen/ControlViewController.h"
#include "editor/screen/EditTrackerOverlay.h"
#include "editor/screen/PageScrollView.h"
#include "editor/screen/PageThumbnailListViewController.h"
#include "editor/screen/SlotCanvasEvents.h"

#include "common/ui/MessageUtility.h"
#include "platform/core/GeometryStrings.h"
#include "platform/core/MainThread.h"
#include "workdocs/manager/WorkManager.h"

#include <QDir>
#include <QFileInfo>

#include <cmath>

using namespace editkeys;

// The order matters: the tracker is built on the canvas, and the slot events on both. The
// callbacks look up m_control when they run, since it is still null here.
PageViewController::PageViewController(QWidget* parent)
    : QWidget(parent)
    , m_scrollView(new PageScrollView(this))
    , m_strip(new PageThumbnailListViewController(this))
{
    m_strip->setPageViewController(this);
    m_scrollView->onFittingChanged = [this](bool fitting) {
        if (m_control)
            m_control->setFitButtonState(fitting);
    };
    m_scrollView->onResized = [this] { updateSliderValue(); };
    m_tracker = new EditTrackerOverlay(m_scrollView, this);
    m_slotEvents = new SlotCanvasEvents(m_scrollView, m_tracker, this);
    m_tracker->onKeysLeaveObject = [events = m_slotEvents] { events->endEditing(); };
    m_scrollView->onPaintOverlay = [this](QPainter& painter) { m_tracker->paintOverlay(painter); };
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(72, 72, 76));
    setPalette(p);
}

PageViewController::~PageViewController() = default;

void PageViewController::setDataManager(EditDataManagerBase* data)
{
    m_dataManager = data;
    m_tracker->setDataManager(data);
    m_slotEvents->setDataManager(data);
}

void PageViewController::setControlViewController(ControlViewController* control)
{
    m_control = control;
    if (m_control)
        m_control->setPageViewController(this);
}

// The canvas fills the whole area and the strip lies over its lower part, so the strip is raised
// again after each resize.
void PageViewController::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_scrollView->setGeometry(rect());
    m_strip->placeInParent();
    m_strip->raise();
}

// Empty while there is no data manager or project file manager; callers take that as "no cache"
// and neither read nor write files.
QString PageViewController::thumbnailFolder() const
{
    ProjectFileManager* files = m_dataManager ? m_dataManager->projectFileManager() : nullptr;
    return files ? files->pathAddOnXPrintWorkXPrintLmqCachePage() : QString();
}

void PageViewController::showPreview(quint32 pageIndex)
{
    if (!platform::MainThread::isCurrent()) {
        platform::MainThread::run([this, pageIndex] { showPreviewOnMainThread(pageIndex); }, true);
        return;
    }
    showPreviewOnMainThread(pageIndex);
}

void PageViewController::showPreviewOnMainThread(quint32 pageIndex)
{
    if (!m_dataManager)
        return;
    // The canvas lets go of the old page's preview before the current page manager is replaced.
    m_scrollView->setPreview(nullptr);
    m_dataManager->makeCurrentPageManagerAtPageNumber(pageIndex);
    const auto current = m_dataManager->currentEditPageManager();
    if (!current)
        return;
    m_scrollView->setPreview(current->printPreview());
    // Marks the page that became current, by the manager's own number and not by the number asked
    // for.
    m_strip->selectPageAtIndex(int(current->pageNumber()));
    const QVariantList& locations = m_dataManager->previewLocationList();
    // With no remembered locations at all, the canvas keeps its present scale and fitting.
    if (locations.isEmpty())
        return;
    const QVariantMap location = pageIndex < quint32(locations.size()) ? locations.at(pageIndex).toMap() : QVariantMap();
    // The fit key counts by being there, whatever its value. A page beyond the list has an empty
    // map and is fitted too, as is one whose scale is zero, negative or unreadable.
    if (location.contains(kLocationIsFit) || !location.contains(kLocationVisibleRect)
        || !(location.value(kLocationScale).toDouble() > 0)) {
        showPreviewForFitScale();
        return;
    }
    m_scrollView->setIsFitting(false);
    m_scrollView->setScale(location.value(kLocationScale).toDouble());
    updateSliderValue();
    // The value under this key is read as a point, the centre to show. Scale and centre are both
    // set before the canvas is arranged.
    m_scrollView->setPreviewCenter(platform::pointFromString(location.value(kLocationVisibleRect).toString()));
    m_scrollView->arrangeAtScaleChanging();
}

void PageViewController::initializePreview(quint32 pageIndex)
{
    // The current page is noted before the strip's selection is touched. With page 2 current and 2
    // asked for, showPreview is called here; with 4 asked for, only the selection is set, unless
    // there is no current page yet.
    const auto current = m_dataManager ? m_dataManager->currentEditPageManager() : nullptr;
    const bool same = current && current->pageNumber() == pageIndex;
    selectPageAtIndex(pageIndex);
    if (same || !m_dataManager || !m_dataManager->currentEditPageManager())
        showPreview(pageIndex);
}

void PageViewController::selectPageAtIndex(quint32 pageIndex)
{
    m_strip->selectPageAtIndex(int(pageIndex));
}

void PageViewController::redrawPage()
{
    m_scrollView->redrawPage();
}

QPointF PageViewController::center() const
{
    return m_scrollView->visibleCenterInPage();
}

bool PageViewController::isFitting() const
{
    return m_scrollView->isFitting();
}

// Takes the point now in the middle of the view as the centre, the same setting a remembered
// location restores.
void PageViewController::saveCenterPoint()
{
    m_scrollView->setPreviewCenter(center());
}

void PageViewController::showPreviewForFitScale()
{
    m_scrollView->setIsFitting(true);
    // The scale comes out of the fitting, so the bar is updated after it.
    m_scrollView->arrangeToFit();
    updateSliderValue();
}

// Ends fitting, as the scale is now a chosen one. The scale bar is not written from here.
void PageViewController::changeScale(double value)
{
    m_scrollView->setIsFitting(false);
    m_scrollView->setScale(value);
    m_scrollView->arrangeAtScaleChanging();
}

void PageViewController::updateSliderValue()
{
    if (m_control) {
        m_control->setSliderValue(m_scrollView->scale());
        m_control->updateScaleButton();
    }
    const auto& preview = m_scrollView->preview();
    // The shared page scale is set even without a scale bar; with no preview the size passed is an
    // invalid one.
    CommonEditHelper::setPageScale(float(m_scrollView->scale()), preview ? preview->size() : QSizeF());
}

void PageViewController::showThumbnails(bool useCache)
{
    m_strip->makePreviewList(makePageAllThumbnails(useCache));
}

// Gives one image per page in page order, so that list positions match page indexes: a page that
// fails still gets the blank square from makePageThumbnail.
QList<QImage> PageViewController::makePageAllThumbnails(bool useCache, const std::function<bool()>& canceled)
{
    QList<QImage> images;
    if (!m_dataManager)
        return images;
    const QString folder = thumbnailFolder();
    const QStringList& ids = m_dataManager->pageIDList();
    for (quint32 i = 0; i < m_dataManager->previewCount(); ++i) {
        if (canceled && canceled())
            return {};
        QImage image;
        if (useCache && i < quint32(ids.size()) && !folder.isEmpty()) {
            const QString file = folder + QLatin1Char('/') + ids.at(i) + QStringLiteral(".png");
            if (QFileInfo::exists(file))
                image.load(file);
        }
        // Reached with a null image when the cache is off, the file is missing or it could not be
        // read; drawing the page also writes its file anew.
        if (image.isNull())
            image = makePageThumbnail(i);
        if (!image.isNull())
            images.append(image);
    }
    return images;
}

QImage PageViewController::imageOfPageThumbnail(quint32 pageIndex, double height,
                                                std::shared_ptr<EditPageManagerBase>* outPageManager)
{
    WorkManager* work = m_dataManager ? m_dataManager->workManager() : nullptr;
    if (!work)
        return {};
    // Noted before the thumbnail's page manager is made, and put back after the drawing, so that
    // the work does not stay aimed at the thumbnail's page.
    const QString target = work->targetPageID();
    const auto manager = m_dataManager->makePageManagerAtPageNumber(pageIndex, EditPageManagerBase::kStateThumbnail);
    if (!manager)
        return {};
    manager->arrangeObjects();
    const auto preview = manager->printPreview();
    const QSizeF size = preview->size();
    // The longer side sets the factor, and rounding up keeps a narrow page from losing its last
    // pixel. A page of 99 by 256 at height 64 has factor 0.25 and becomes 25 by 64.
    const double factor = height / std::max(size.width(), size.height());
    const QImage image = preview->imageWithSize(QSizeF(std::ceil(size.width() * factor), std::ceil(size.height() * factor)));
    manager->releasePageObject();
    if (!target.isEmpty())
        work->setTargetPage(target);
    // The manager goes out with its page objects already released; makePageThumbnail reads just
    // its page ID.
    if (outPageManager)
        *outPageManager = manager;
    return image;
}

QImage PageViewController::makePageThumbnail(quint32 pageIndex)
{
    const double height = m_strip->itemHeight();
    std::shared_ptr<EditPageManagerBase> manager;
    const QImage image = imageOfPageThumbnail(pageIndex, height, &manager);
    if (!image.isNull() && manager) {
        const QString folder = thumbnailFolder();
        // Named by page ID and not by index, so a page that moves keeps its file. The image is
        // returned whether or not it could be written.
        if (!folder.isEmpty() && QDir().mkpath(folder))
            image.save(folder + QLatin1Char('/') + manager->pageID() + QStringLiteral(".png"), "PNG");
        return image;
    }
    ResourceSelector strings;
    // Shown for each page that fails, so a run over several such pages shows several messages.
    MessageUtility::showMessage(strings.loadLocalizedString(QStringLiteral("InternalError")),
                                strings.loadLocalizedString(QStringLiteral("CommonEdit_00110")), QString(), QString(),
                                MessageUtility::kIconCritical, nullptr);
    const int side = int(height);
    // The white square is not written to the cache, so the next run tries to draw the page again.
    QImage empty(side, side, QImage::Format_ARGB32_Premultiplied);
    empty.fill(Qt::white);
    return empty;
}

bool PageViewController::makeArtletTopPageThumbnail()
{
    const QImage image = imageOfPageThumbnail(0, kTopThumbnailSize);
    const QString folder = thumbnailFolder();
    if (image.isNull() || folder.isEmpty() || !QDir().mkpath(folder))
        return false;
    return image.save(folder + QStringLiteral("/ArtletTopThumbnail.png"), "PNG");
}

// The page must already stand at this index in the data manager, since it is drawn from there.
void PageViewController::insertPageThumbnail(quint32 pageIndex)
{
    m_strip->addPageThumbnail(makePageThumbnail(pageIndex), int(pageIndex));
}

void PageViewController::updatePageThumbnail(quint32 pageIndex)
{
    m_strip->updatePageThumbnail(makePageThumbnail(pageIndex), int(pageIndex));
}

// Only the strip's entry goes; nothing here deletes the page's cache file.
void PageViewController::removePageThumbnail(quint32 pageIndex)
{
    m_strip->deletePageThumbnail(int(pageIndex));
}

void PageViewController::removeAllPageThumbnails()
{
    m_strip->deleteAllThumbnails();
}
