// The middle of the edit screen: the page canvas showing one page at a remembered or fitted
// scale, the page strip with its thumbnails (and their cache files), and the scale bar kept
// in step with the canvas. showPreview may be called from any thread; it runs on the main one.
#pragma once

#include <QImage>
#include <QList>
#include <QPointF>
#include <QWidget>

#include <functional>
#include <memory>

class ControlViewController;
class EditDataManagerBase;
class EditTrackerOverlay;
class EditPageManagerBase;
class EditViewBaseController;
class PageScrollView;
class PageThumbnailListViewController;
class SlotCanvasEvents;

class PageViewController : public QWidget {
    Q_OBJECT
public:
    static constexpr double kTopThumbnailSize = 288.0;

    explicit PageViewController(QWidget* parent = nullptr);
    ~PageViewController() override;

    EditDataManagerBase* dataManager() const { return m_dataManager; }
    void setDataManager(EditDataManagerBase* data);
    EditTrackerOverlay* tracker() const { return m_tracker; }
    // Editing mode of image slots, their palette and the drops of photos into them.
    SlotCanvasEvents* slotCanvasEvents() const { return m_slotEvents; }
    EditViewBaseController* editViewBaseController() const { return m_screen; }
    void setEditViewBaseController(EditViewBaseController* screen) { m_screen = screen; }
    void setControlViewController(ControlViewController* control);
    PageScrollView* pageScrollView() const { return m_scrollView; }
    PageThumbnailListViewController* pageThumbnailListViewController() const { return m_strip; }

    // ---- Pages ---------------------------------------------------------------------------------
    void showPreview(quint32 pageIndex);
    void initializePreview(quint32 pageIndex);
    void selectPageAtIndex(quint32 pageIndex);
    void redrawPage();

    // ---- Scale ---------------------------------------------------------------------------------
    QPointF center() const;
    bool isFitting() const;
    void saveCenterPoint();
    void showPreviewForFitScale();
    void changeScale(double value);
    void updateSliderValue();

    // ---- Thumbnails ----------------------------------------------------------------------------
    void showThumbnails(bool useCache);
    // Every page's thumbnail, from its cache file where it has one; any thread. `canceled`
    // stops it between pages (empty then).
    QList<QImage> makePageAllThumbnails(bool useCache, const std::function<bool()>& canceled = {});
    // Saved as the page's cache file; an empty square when the page cannot be drawn.
    QImage makePageThumbnail(quint32 pageIndex);
    // The page drawn with its longer side `height` pixels; null when there is no such page.
    QImage imageOfPageThumbnail(quint32 pageIndex, double height,
                                std::shared_ptr<EditPageManagerBase>* outPageManager = nullptr);
    bool makeArtletTopPageThumbnail();
    void insertPageThumbnail(quint32 pageIndex);
    void updatePageThumbnail(quint32 pageIndex);
    void removePageThumbnail(quint32 pageIndex);
    void removeAllPageThumbnails();
    // The page-thumbnail cache folder of the project.
    QString thumbnailFolder() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void showPreviewOnMainThread(quint32 pageIndex);

    EditDataManagerBase* m_dataManager = nullptr;
    EditTrackerOverlay* m_tracker = nullptr;
    SlotCanvasEvents* m_slotEvents = nullptr;
    EditViewBaseController* m_screen = nullptr;
    ControlViewController* m_control = nullptr;
    PageScrollView* m_scrollView;
    PageThumbnailListViewController* m_strip;
};
