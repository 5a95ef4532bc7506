// The page object of an image: a photo slot of a layout (type 16) or the page background
// (types 1, 2, 4, 8; only the user's image, 4, is drawn by the slot). It turns the layout's
// slot attributes (the image, its turn and its crop) into zoom and position, applies and
// reports the "imageslotData_" keys of the records, and owns its SlotView.
#pragma once

#include <optional>

#include "common/contract/IAddOnLiaisonSrc.h"
#include "common/contract/StatusCode.h"
#include "editor/model/PageObjectControllerBase.h"
#include "editor/page/SlotView.h"
#include "editor/view/IScanRequester.h"

#include <QStringList>

#include <memory>

class EditDataManagerBase;
class EditPageManagerBase;
class EditViewBase;
class ProjectBackuperForMendra;
class QAction;

class SlotViewController : public PageObjectControllerBase, public IAddOnLiaisonSrc, public IScanRequester {
public:
    SlotViewController();
    ~SlotViewController() override;

    void initWithFrame(const QRectF& controlFrame, const QRectF& pageFrame, IEditPageManager* pageManager,
                       qint32 objectType) override;

    QVariantMap controlInfo() const override;
    void setControlInfoWithProject(const QVariantMap& info) override;
    // "objectData_ID", "xlink:href", "angle", "tqv:crop" of the page document's slot.
    void setControlInfoWithLayout(const QVariantMap& info) override;
    // Zoom 1, no turn, centred, opaque, no date.
    static QVariantMap createDefaultInfo();

    void setControlFrame(const QRectF& frame) override;

    SlotView* slotView() const { return m_slotView.get(); }
    // The page manager when it is a full one; null for a detached slot.
    EditPageManagerBase* editPageManager() const;
    // 0 for a detached slot.
    int pageState() const;

    bool isEmpty() const override { return m_slotView->imagePath().isEmpty(); }

    // ---- As a page object on the canvas ----------------------------------------------------------
    PageObjectViewBase* controlView() const override { return m_slotView.get(); }
    // A layout slot (type 16) while the theme lets the user edit slots.
    bool isEditable() const override;
    bool canMultipleSelection(const PageObjectControllerBase* primary) const override;
    void setPageObjectEditing(bool editing) override;
    // A press anywhere inside an empty tracked slot moves it.
    int checkAnchorType(int anchorType, Qt::KeyboardModifiers modifiers) const override;
    // Every selected slot shows its border, tracked or not.
    QPainterPath anchorPath(int anchorType, bool forDisplay) const override;
    // A slot resized by a handle shows its image anew: zoom 1, centred, opaque.
    void doAnchorOperation(int anchorType, const OperationResult& result, bool forDisplay,
                           QPainter* painter = nullptr) override;
    void drawOperationResult(QPainter& painter, const QRectF& frame, float rotation) override;
    QCursor cursorWithAnchor(int anchorType) const override;
    // False for a file that is not a readable image.
    bool insertImage(const QString& path);
    void removeImage();
    void zoom(double value);
    void rotateRight();
    double dZoomSlider() const { return m_dZoomSlider; }
    float scaleToFit() const { return m_fScaleToFit; }
    bool bDateDisplay() const { return m_bDateDisplay; }

    // The stored file of the image, or the project's reduced copy for the screen.
    QString displayPathFor(const QString& imagePath) const;

    // ---- Editing the image ------------------------------------------------------------------
    void setBDateDisplay(bool display) { m_bDateDisplay = display; }
    // The data model of the page manager; null for a detached slot.
    EditDataManagerBase* dataManager() const;
    // Moves the photo inside the slot by a distance on the page, so that it follows the
    // pointer; the visible part stays inside the photo. Nothing when the whole photo shows.
    void trimSlotImage(const QPointF& pageDelta);
    // An empty slot that takes a photo would pass the project's limit of images in use.
    bool imageNumberWillOverLimit() const;
    // A photo dropped or inserted: false (nothing changed) when it cannot be read or the
    // limit refuses it.
    bool insertImageIfAllowed(const QString& path);
    // The two slots' photos change places, each fitted anew, or, with synchronised slots,
    // with the settings of another slot that shows it already.
    void exchangeImageWith(SlotViewController* other);

    // ---- Synchronised slots: a page's layout slots that show one photo are held alike ----------
    // The image path, zoom, trimming and turn of an object information, those it has.
    static QVariantMap controlInfoToSynchronize(const QVariantMap& info);
    // The project synchronises slots and this is a layout slot of its page.
    bool synchronizesOtherSlots() const;
    // The layout slots of the page that show this slot's photo take its zoom, trimming and turn.
    void synchronizeOtherSlots();
    // The settings of another object of the page that shows `path`; none without
    // synchronisation or such an object.
    std::optional<QVariantMap> controlInfoToDragAndDrop(const QString& path) const;

    // ---- Commands of the context menu ---------------------------------------------------------
    enum MenuTag : int {
        kTagCut = 100, kTagCopy = 101, kTagPaste = 102, kTagDelete = 103, kTagArrange = 200, kTagAlign = 300,
        kTagClearImage = 400, kTagCorrection = 401, kTagEffects = 402, kTagInsertImage = 403, kTagScanMenu = 404,
        kTagDriverScan = 411, kTagAutoScan = 412, kTagScannerPreferences = 413,
    };
    // The item tags are the actions' data.
    void setupMenuItems(const QList<QAction*>& items) const;
    bool validateMenuItem(int tag) const;
    void menuAction(int tag);
    // Whether the slot may be moved by the canvas (not in editing mode).
    bool wantsTracker() const;
    bool didEditedText() const { return m_didEditedText; }
    void setDidEditedText(bool edited) { m_didEditedText = edited; }
    // The photo into the image correction (0) or the effects (1) add-on.
    StatusCode callMendra(int kind);
    // Status of the checks and the backup before a correction request.
    StatusCode preCallMendra(const QString& targetPath);
    StatusCode responseLiaisonResult(const QVariant& result) override;
    bool useNotification() override { return false; }
    ProjectBackuperForMendra* backuper() const { return m_backuper.get(); }
    // A scan through the scan add-on: 411 driver, 412 automatic, 413 preferences.
    StatusCode callScan(int tag);
    // Scanned photos handed back for a project: into the material list and this slot.
    void scanDidDone(const QStringList& paths, const QString& projectId) override;
    // The image chosen in the open dialog goes into the slot.
    void insertImageFromOpenDialog();
    // Empties the slot as one undo step.
    void removeImageFromSlot();
    // Editing mode: the slot's palette is up and a drag moves the photo inside the slot.
    bool isEditing() const { return isPageObjectEditing(); }

private:
    // After the slot's photo changed by a command: the records, the list's marks and the
    // page on screen follow.
    void imageChanged();
    // The host's liaison requester, or null.
    platform::Object* liaisonHost() const;

    std::unique_ptr<SlotView> m_slotView;
    std::unique_ptr<ProjectBackuperForMendra> m_backuper;
    // The view this slot waits on for scanned photos; it outlives the slot.
    EditViewBase* m_scanView = nullptr;
    bool m_didEditedText = false;
    bool m_bDateDisplay = false;
    double m_dZoomSlider = 1;
    float m_fScaleToFit = 1;
};
