// The page object of an image: a photo slot of a layout (type 16) or the page background
// (types 1, 2, 4, 8; only the user's image, 4, is drawn by the slot). It turns the layout's
// slot attributes (the image, its turn and its crop) into zoom and position, applies and
// reports the "imageslotData_" keys of the records, and owns its SlotView.
#pragma once

#include "editor/model/PageObjectControllerBase.h"
#include "editor/page/SlotView.h"

#include <memory>

class EditPageManagerBase;

class SlotViewController : public PageObjectControllerBase {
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

private:
    std::unique_ptr<SlotView> m_slotView;
    bool m_bDateDisplay = false;
    double m_dZoomSlider = 1;
    float m_fScaleToFit = 1;
};
