// What the data model asks of the edit screen's controller: the add-on view behind the
// screen, showing and redrawing pages and their thumbnails, the action buttons, the page
// strip's tab, the page view's location and the material list.
#pragma once

#include <QPointF>
#include <QString>
#include <QStringList>

#include <optional>

class EditDataManagerBase;
class EditViewBase;
class IMaterialList;

class IEditViewBaseController {
public:
    virtual ~IEditViewBaseController() = default;
    // The add-on view that made the screen; not owned.
    virtual EditViewBase* editView() const = 0;
    // The project's data model, owned by the controller.
    virtual EditDataManagerBase* dataManager() const = 0;
    // Ends a gesture or key move still running on the page.
    virtual void finishOperation() = 0;
    // Shows the page, rebuilt from the records (selecting its thumbnail in the strip).
    virtual void showPreview(quint32 pageIndex) = 0;
    // The page view draws the page shown again as a whole.
    virtual void redrawPageView(quint32 pageIndex) = 0;
    virtual void updatePageThumbnail(quint32 pageIndex) = 0;
    // Ends the mode in which a drag on the page makes a new object.
    virtual void finishObjectAddMode() = 0;
    // Enables or disables the action buttons of the kinds in the mask.
    virtual void isEnabledChangeActionButtons(bool enabled, quint32 buttonKinds) = 0;
    // The bar shows every action button but those of the kinds in the mask.
    virtual void setHiddenActionButtons(quint32 buttonKinds) { (void)buttonKinds; }
    // The page strip's tab ("page 2 of 5, A4") and the page area's scroller margin.
    virtual void refleshPageTab(quint32 currentPage, quint32 pageCount, const QString& paperName) = 0;
    // The page view: fitted to the window, or the centre of what it shows.
    virtual bool pageViewIsFitting() const = 0;
    virtual QPointF pageViewCenter() const = 0;
    // The page strip takes the keyboard when the window itself holds it.
    virtual void focusPageStripIfWindowHasFocus() = 0;
    // Null while the screen has none.
    virtual IMaterialList* materialList() const = 0;
    // The page strip and the canvas, as the page operations keep them in step.
    virtual void insertPageThumbnail(quint32 pageIndex) { (void)pageIndex; }
    virtual void removePageThumbnail(quint32 pageIndex) { (void)pageIndex; }
    // Several pages' thumbnails at once, then the page buttons for the page shown.
    virtual void insertPageThumbnails(quint32 first, quint32 count, quint32 shownPage)
    {
        (void)shownPage;
        for (quint32 i = 0; i < count; ++i)
            insertPageThumbnail(first + i);
    }
    virtual void removePageThumbnails(quint32 first, quint32 count, quint32 shownPage)
    {
        (void)shownPage;
        for (quint32 i = count; i > 0; --i)
            removePageThumbnail(first + i - 1);
    }
    // Before the records are built anew on a worker: the canvas lets go of the page shown and
    // the strip of its thumbnails, so that nothing on the main thread reads the records meanwhile.
    virtual void clearScreenForRebuild() {}
    // The strip and the canvas made anew from the records (after a theme change or its undo),
    // showing `pageIndex`. From a worker too: the thumbnails are made there.
    virtual void rebuildScreen(quint32 pageIndex) { (void)pageIndex; }
    // The strip closes itself again after use.
    virtual void setPageThumbnailViewAutoClose() {}
    // Shows the page on the canvas directly (the strip's selection unchanged).
    virtual void showPageOnCanvas(quint32 pageIndex) { (void)pageIndex; }
    // The background tip goes at once (the shown page changes, a command starts).
    virtual void hideBackgroundToolTipImmediately() {}
    // The insert-menu kind a drag on the page adds now; 0 outside that mode.
    virtual int insertModeTag() const { return 0; }
    // The photos the user picked in the open panel and the project took in; none when the
    // panel was not shown or was cancelled.
    virtual std::optional<QStringList> addImageFromOpenDialog(bool multipleSelection)
    {
        (void)multipleSelection;
        return std::nullopt;
    }
};
