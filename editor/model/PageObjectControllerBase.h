// The base of every page object (image slot, text box, page background): its place on the
// page, its turn, its ids and type, and the object information dictionary through which the
// data model stores it. Page objects are created by class name (CommonEditHelper maps object
// types to class names), then placed with initWithFrame(). The drawing, selection and anchor
// behaviour of the page objects extends this class.
#pragma once

#include "platform/core/Object.h"

#include <QCursor>
#include <QPainterPath>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QTransform>
#include <QVariantMap>

#include <array>
#include <optional>

class EditPageManagerBase;
class IEditPageManager;
class PageObjectViewBase;
class QPainter;

class PageObjectControllerBase : public platform::Object {
public:
    PageObjectControllerBase() = default;
    ~PageObjectControllerBase() override;

    // Keeps the frames, the page manager (not owned; may be null for an object that only
    // turns layout attributes into object information) and the type, and takes the page
    // manager's page id.
    virtual void initWithFrame(const QRectF& controlFrame, const QRectF& pageFrame, IEditPageManager* pageManager,
                               qint32 objectType);

    // "objectData_origin", "objectData_size", "objectData_rotate" ("%f"), "objectData_objType"
    // ("%d"), "objectData_entryName" (the control id when there is no entry name), and
    // "objectData_ID" and "objectData_pageObjID" when set. Subclasses add their own keys.
    virtual QVariantMap controlInfo() const;
    // controlInfo() without the id, the page id and the entry name.
    QVariantMap controlInfoForCopy() const;
    // Applies the keys present: origin and size set the frame (a missing one keeps its
    // value), then entry name, id, page id, rotation and type.
    virtual void setControlInfoWithProject(const QVariantMap& info);
    // The attributes of the layout entry the object comes from; nothing in the base.
    virtual void setControlInfoWithLayout(const QVariantMap& info);

    IEditPageManager* pageManager() const { return m_pageManager; }
    void setPageManager(IEditPageManager* pageManager) { m_pageManager = pageManager; }
    const QString& controlID() const { return m_controlID; }
    void setControlID(const QString& id) { m_controlID = id; }
    const QString& pageID() const { return m_pageID; }
    void setPageID(const QString& id) { m_pageID = id; }
    const QString& entryName() const { return m_entryName; }
    void setEntryName(const QString& name) { m_entryName = name; }
    qint32 kObjType() const { return m_kObjType; }
    void setKObjType(qint32 type) { m_kObjType = type; }
    const QRectF& controlFrame() const { return m_controlFrame; }
    virtual void setControlFrame(const QRectF& frame) { m_controlFrame = frame; }
    const QRectF& pageFrame() const { return m_pageFrame; }
    float controlRotation() const { return m_controlRotation; }
    virtual void setControlRotation(float degrees) { m_controlRotation = degrees; }

    // ---- Selection and editing ---------------------------------------------------------------
    bool isPageObjectSelected() const { return m_isSelected; }
    bool isPageObjectEditing() const { return m_isEditing; }
    // A deselected object leaves its editing mode.
    virtual void setPageObjectSelected(bool selected);
    // Entering editing selects the object alone; leaving it deselects an object that may
    // not stay selected (one that is not editable).
    virtual void setPageObjectEditing(bool editing);
    // The page manager when it is a full one; null for a detached object.
    EditPageManagerBase* editablePageManager() const;

    // ---- Hooks of the concrete objects -------------------------------------------------------
    // The object's view; null in the base.
    virtual PageObjectViewBase* controlView() const { return nullptr; }
    // No content (no image, no text).
    virtual bool isEmpty() const { return true; }
    // The user may move, resize, turn and multi-select it.
    virtual bool isEditable() const { return false; }
    // The canvas moves, resizes and turns only editable objects out of their editing mode.
    bool wantsTracker() const { return isEditable() && !m_isEditing; }
    // Whether the object may join a selection whose primary object is `primary`.
    virtual bool canMultipleSelection(const PageObjectControllerBase* primary) const;
    virtual void showInnerOperator(bool show) { (void)show; }
    virtual void prepareDrawing() {}
    virtual bool acceptsArrowKey() const { return wantsTracker() && m_isSelected; }

    // ---- Anchors and operations ------------------------------------------------------------
    enum AnchorType {
        kAnchorNone = 0,
        kAnchorBody = 1,
        kAnchorRotation = 2,
        kAnchorBottom = 3,
        kAnchorTop = 4,
        kAnchorRight = 5,
        kAnchorLeft = 6,
        kAnchorBottomRight = 7,
        kAnchorBottomLeft = 8,
        kAnchorTopRight = 9,
        kAnchorTopLeft = 10,
    };
    // What a gesture does, computed once by the object under it and applied alike to every
    // selected object: exactly one of the three is set.
    struct OperationResult {
        std::optional<QSizeF> translate; // page points
        std::optional<double> rotate; // degrees to add
        std::optional<QSizeF> resize; // factors of width and height
        // A ring's: the new half span (radians) and the thickness factor, and the new signed
        // distance of its middle radius from the page centre.
        std::optional<QSizeF> radialResize;
        std::optional<double> radialTranslate;
    };
    // Bit 1: the left edge moves with a scale (the right one stays); bit 2: the top edge.
    static int translateTypeOfAnchor(int anchorType);

    // The modifiers of the event being handled (the rotation snaps to 15 degrees with Shift);
    // the canvas sets them at every pointer and key event.
    static void setCurrentModifiers(Qt::KeyboardModifiers modifiers);
    static Qt::KeyboardModifiers currentModifiers();

    // The anchor under a point (page coordinates times the preview scale): 0 unless the
    // object wants the tracker; an unselected object answers only 1 (its border band) or 0; a
    // selected one the first of 10 down to 1 whose hit shape holds the point.
    virtual int hitTestToAnchor(const QPointF& scaledPoint) const;
    // A left press with Ctrl or Shift inside a tracked object, away from its anchors, moves it.
    virtual int checkAnchorType(int anchorType, Qt::KeyboardModifiers modifiers) const;
    virtual QCursor cursorWithAnchor(int anchorType) const;
    // The drawn (`forDisplay`) or hit shape of an anchor, at the page scale, in page units
    // times the scale; empty when there is none.
    virtual QPainterPath anchorPath(int anchorType, bool forDisplay) const;
    // The frame at the page scale with its edges on whole units, at (0, 0), grown by 0.5.
    static QRectF borderRectForDisplay(const QRectF& frame);
    // From the object's own scaled coordinates to the page's: to the rounded scaled origin,
    // then turned.
    static QTransform scaledTransformForPoint(const QPointF& origin, float rotation);
    // The anchor shapes are made again at the next use.
    virtual void updateAnchor();
    // The border and handles of a selected object; the painter's origin at the page's top
    // left, its units page points times the page scale.
    virtual void drawAnchor(QPainter& painter) const;

    // Start and end of a gesture in page coordinates; nothing for types outside 1 to 10.
    virtual std::optional<OperationResult> anchorOperationResult(int anchorType, const QPointF& start,
                                                                 const QPointF& end);
    // Applies a result (or, for display, draws what it would give); a result without what
    // the anchor needs changes nothing.
    virtual void doAnchorOperation(int anchorType, const OperationResult& result, bool forDisplay,
                                   QPainter* painter = nullptr);
    // The live outline of a gesture (selected objects only).
    void drawAnchorOperationPrediction(QPainter& painter, int anchorType, const OperationResult& result);
    void anchorOperationDidEnd(int anchorType, const OperationResult& result);
    // The outline an operation would give; nothing in the base.
    virtual void drawOperationResult(QPainter& painter, const QRectF& frame, float rotation);
    void updateControlWithOperationResult(const QRectF& frame, float rotation);
    virtual void rotate90();

    // ---- Geometry of the operations -----------------------------------------------------------
    // The page: the frame the object lies on, from (0, 0).
    QSizeF pageSize() const { return m_pageFrame.size(); }
    // Moved by `delta`, the centre kept on the page.
    QPointF calculateMovedOrigin(const QSizeF& delta) const;
    // Scaled by the factors with the edges of the translate type moving, in the object's axes.
    QRectF calculateScaledRect(const QSizeF& factors, int translateType) const;
    // Resized from a handle: each side within a twentieth and twice the page's shorter side,
    // the edges opposite the handle fixed, the centre kept on the page.
    QRectF calculateResizedFrame(const QSizeF& factors, int anchorType) const;
    // The clamped centre of a corner resize of a turned object, pulled back along the page
    // edges it crossed no further than the centre lines of the smallest size.
    QPointF calculateAdditionalCorrectedCenter(const QPointF& center, int correctType, int translateType) const;
    // (a + b) in [0, 360); with Shift the nearest multiple of 15 (which may be 360).
    static float calculateRotation(float a, float b);
    // The origin that keeps the centre where it is at the new angle.
    QPointF calculateRotatedOrigin(float newRotation) const;
    // Radians in [0, 2π) of the point around the object's centre, from +x towards +y.
    double calculateAngleOfPointFromCenter(const QPointF& point) const;
    // The point turned about the frame's origin by the object's rotation.
    QPointF calcRotateApex(const QPointF& point) const;
    QPointF centerOfFrame() const;

protected:
    // The editing flag alone, for objects whose editing mode keeps other objects selected.
    void setEditingFlag(bool editing) { m_isEditing = editing; }

private:
    struct AnchorShapes {
        QRectF frame;
        float rotation = 0;
        float scale = 0;
        bool valid = false;
        std::array<QPainterPath, 11> display;
        std::array<QPainterPath, 11> hit;
    };
    const AnchorShapes& anchorShapes() const;

    mutable AnchorShapes m_anchors;
    bool m_isSelected = false;
    bool m_isEditing = false;
    IEditPageManager* m_pageManager = nullptr;
    QString m_entryName;
    QString m_controlID;
    QString m_pageID;
    qint32 m_kObjType = 0;
    QRectF m_controlFrame;
    QRectF m_pageFrame;
    float m_controlRotation = 0;
};
