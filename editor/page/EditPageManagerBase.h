// The object behind one page while it is shown or rendered: it turns the page's stored data
// (its layout's drawing layers from the work manager, the background, the template objects
// and the objects the user added, from the data model) into page objects laid out on a
// PrintPreview, and owns those objects. The data model makes one for the page on screen
// (page state 1) and short-lived ones for thumbnails (2), print previews (4) and printed
// pages (8, plus 16/32/64 for the print corrections).
//
// Add-ons may subclass it; the base never assumes one page view and walks backgroundList().
#pragma once

#include "editor/model/IEditPageManager.h"
#include "platform/core/Object.h"

#include <QList>
#include <QRectF>
#include <QString>

#include <memory>
#include <vector>

class EditDataManagerBase;
class PageObjectControllerBase;
class PageObjectViewBase;
class PrintPreview;
class SlotViewController;
class QPainter;

class EditPageManagerBase : public platform::Object, public IEditPageManager {
public:
    static constexpr int kStateEditing = 1;
    static constexpr int kStateThumbnail = 2;
    static constexpr int kStatePrintPreview = 4;
    static constexpr int kStatePrinted = 8;

    EditPageManagerBase();
    ~EditPageManagerBase() override;

    // ---- IEditPageManager ----------------------------------------------------------------
    quint32 pageNumber() const override { return m_pageNumber; }
    QString pageID() const override { return m_pageID; }
    QStringList pageList() const override;
    void deselectAllObjects() override;
    void refleshObjects(const QStringList& objectIds) override;
    void setDataManager(EditDataManagerBase* dataManager) override { m_dataManager = dataManager; }

    EditDataManagerBase* dataManager() const { return m_dataManager; }
    void setPageID(const QString& id) { m_pageID = id; }
    // Renews the page strip's tab when this is the page on screen.
    void setPageNumber(quint32 number);
    int pageState() const { return m_pageState; }
    int errorCode() const { return m_errorCode; }
    void setErrorCode(int code) { m_errorCode = code; }
    float resolution() const { return m_resolution; }
    void setResolution(float dpi) { m_resolution = dpi; }
    float scaleForPrint() const { return m_scaleForPrint; }
    void setScaleForPrint(float scale) { m_scaleForPrint = scale; }
    bool useCALayer() const { return m_useCALayer; }

    // ---- Building ----------------------------------------------------------------------------
    virtual void createPage(const QRectF& rect, int pageState);
    virtual std::shared_ptr<PrintPreview> createAddOnPrintPreview(const QRectF& rect);
    void arrangeObjects();
    virtual void arrangeBackground();
    virtual void arrangeLayout();
    void releasePageObject();
    std::shared_ptr<PrintPreview> printPreview() const { return m_printPreview; }

    virtual QList<SlotViewController*> backgroundList() const;
    const std::vector<std::unique_ptr<PageObjectControllerBase>>& objectControllers() const
    {
        return m_objectControllers;
    }
    // The template object of a layout control, by its entry name; null when there is none.
    PageObjectControllerBase* controllerForEntry(const QString& entryName) const;
    const QStringList& editableOrder() const { return m_editableOrder; }

    // ---- Refreshing ----------------------------------------------------------------------------
    void updatePageObjectInfo(PageObjectControllerBase* controller);
    void updateAllObjects();
    void updatePageThumbnail();

    // Draws the page's layers and objects (PrintPreview calls it).
    virtual void drawPage(QPainter& painter, qreal deviceScale);
    // A view the add-on lays over the page takes the pointer at the page point: the page's
    // objects under it are not hit there.
    virtual bool overlayTakesPoint(const QPointF& pagePoint) const
    {
        Q_UNUSED(pagePoint);
        return false;
    }

    // ---- Selection -----------------------------------------------------------------------------
    // In selection order; the last one is the primary object.
    const QList<PageObjectControllerBase*>& selectedObjects() const { return m_selectedObjects; }
    PageObjectControllerBase* primaryObject() const
    {
        return m_selectedObjects.isEmpty() ? nullptr : m_selectedObjects.back();
    }
    // Without the command key the object becomes the primary one (the others stay selected
    // when it already was, else they are deselected); with it, a selected object leaves the
    // selection and another joins it when it may share it with the primary one.
    void selectObject(PageObjectControllerBase* object, bool withCommandKey);
    void selectObjects(const QList<PageObjectControllerBase*>& objects, bool updateControl);
    void unselectObjects(const QList<PageObjectControllerBase*>& objects, bool updateControl);
    void unselectAllObjects();
    // Every object of the page, back to front.
    QList<PageObjectControllerBase*> pageObjectsBackToFront() const;
    // The primary object is a text box whose text is being typed.
    bool isTextBoxEditing() const;
    // An object going away leaves the selection (and the band's start) without a trace.
    void forgetObject(PageObjectControllerBase* object);

    // ---- Anchor operations and the rubber band (the canvas's gestures) --------------------------
    // The primary object wants the tracker.
    bool canAnchorOperation() const;
    // The painter's origin at the page's top left in whole units, its units page points times
    // the page scale.
    void drawAnchor(QPainter& painter) const;
    // What the gesture would give on every selected object; computed by the target (the
    // primary object when none).
    void drawAnchorOperationPrediction(QPainter& painter, int anchorType, PageObjectControllerBase* target,
                                       const QPointF& start, const QPointF& end);
    void anchorOperationDoing(PageObjectControllerBase* target);
    // Applies the gesture to every selected object and stores them as one change.
    void anchorOperationDidEnd(int anchorType, PageObjectControllerBase* target, const QPointF& start,
                               const QPointF& end);
    void cropWillStart();
    // The selection becomes the editable objects the band (page points) touches, plus those
    // selected when it started while cropStartSelectedObjects() holds them.
    void cropping(const QRectF& band);
    void cropDidEnd();
    QList<PageObjectControllerBase*>& cropStartSelectedObjects() { return m_cropStartSelectedObjects; }

    // ---- Hover frame ---------------------------------------------------------------------------
    PageObjectViewBase* hoverFrameTarget() const { return m_hoverFrameTarget; }
    void setHoverFrame(PageObjectViewBase* view) { m_hoverFrameTarget = view; }
    void removeHoverFrame() { m_hoverFrameTarget = nullptr; }

    // ---- Editing commands -------------------------------------------------------------------
    // Action-button kinds switched by the primary object: image correction and special filters.
    static constexpr quint32 kButtonCorrectionAndFilters = 0x180;
    bool isPageObjectSelected(const PageObjectControllerBase* object) const;
    // Mask 0: all but the primary object; bit 1 image slots, 2 straight text boxes, 4 circular ones.
    void unselectObjectsWithType(int mask);
    // More than `n` selected objects other than circular text boxes.
    bool isSelectedRectangleObject(int n) const;
    // Back to front: the selected objects, and every object the user may edit.
    QList<PageObjectControllerBase*> selectedObjectWithZOrder() const;
    QList<PageObjectControllerBase*> trackerObjectControllerWithZOrder() const;
    // The image-correction buttons follow the primary object: an image slot or photo
    // background holding an image.
    void changeEnabledActionButton();
    bool canEditableOperation() const;
    bool acceptsArrowKey();
    bool isObjectEditable(const PageObjectControllerBase* object) const;
    static bool isCircularObject(const PageObjectControllerBase* object);
    void copySelectedObjects();
    void cutSelectedObjects();
    void pasteObjects();
    void deleteSelectedObjects();
    // 201 front, 202 back, 203 forward, 204 backward.
    void changeZOrder(int tag);
    // Empties the selected image slots, as one undo step.
    void removeAllImagesFromSlot();
    // Turns every selected object by 90 degrees about its own centre, as one undo step.
    void rotateSelectedObjects90();
    // 301 to 308; stored as one undo step.
    void alignOrDistributeSelectedObject(int tag, bool isAlignToPage);
    // The menu items of order (201-204) and alignment (301-310).
    bool validateMenuItem(int tag) const;
    // 310 (align to the selected objects) or 309 (align to the page) carries the check mark.
    bool canPutCheckMarkOnMenuItem(int tag) const;

    // ---- Pages sharing one sheet ----------------------------------------------------------------
    // The page whose objects the screen edits: this one, or on a sheet of several pages the
    // one last pressed.
    virtual EditPageManagerBase* objectPageManager() { return this; }
    // The page under a sheet point (points); null over no page.
    virtual EditPageManagerBase* objectPageManagerAt(const QPointF& sheetPoint);
    // Makes one of the sheet's pages the edited one.
    virtual void setObjectPageManager(EditPageManagerBase* page) { Q_UNUSED(page); }
    // Where a page lies on the sheet (points).
    virtual QPointF objectPageOrigin(const EditPageManagerBase* page) const;

    // ---- The object under edit ------------------------------------------------------------------
    // Drawn above the page's other objects; null when none is raised.
    PageObjectControllerBase* modifyingController() const { return m_modifyingController; }
    void setModifyingController(PageObjectControllerBase* object) { m_modifyingController = object; }
    // Objects call it whenever their editing mode changes.
    virtual void relocateOrderList() {}

private:
    void arrangeLayersOfLayout();
    void arrangeLayersForEditableObjects();

    EditDataManagerBase* m_dataManager = nullptr;
    QString m_pageID;
    quint32 m_pageNumber = 0;
    std::shared_ptr<PrintPreview> m_printPreview;
    std::vector<std::unique_ptr<PageObjectControllerBase>> m_objectControllers;
    std::unique_ptr<SlotViewController> m_pBgSlotViewController;
    QStringList m_editableOrder;
    // The first objects are the layout's, the rest the user's.
    size_t m_templateCount = 0;
    int m_pageState = 0;
    int m_errorCode = 0;
    bool m_useCALayer = false;
    float m_resolution = 0;
    float m_scaleForPrint = 1;
    QList<PageObjectControllerBase*> m_selectedObjects;
    QList<PageObjectControllerBase*> m_cropStartSelectedObjects;
    PageObjectViewBase* m_hoverFrameTarget = nullptr;
    PageObjectControllerBase* m_modifyingController = nullptr;
};
