// The small palette shown under the selected object while it is not being edited: turn by 90
// degrees, the align menu and the order menu, acting on the whole selection of the page. Its
// transparency steps go to the next multiple of 10 within the slider's range.
#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

class ActionPopUpButton;
class EditDataManagerBase;
class EditOperatorButton;
class EditOperatorPanelView;
class EditPageManagerBase;
class PageObjectControllerBase;
class QAction;
class QWidget;

class PageObjectOuterOperatorController : public QObject {
    Q_OBJECT
public:
    // The palette of an image slot.
    static constexpr int kSlotWidth = 92;
    static constexpr int kSlotHeight = 28;

    // The palette lies on `hitTestBaseView` (the canvas viewport), hidden until attached.
    explicit PageObjectOuterOperatorController(QWidget* hitTestBaseView);
    ~PageObjectOuterOperatorController() override;

    void setDataManager(EditDataManagerBase* data) { m_dataManager = data; }
    // Called after each command, so the page and the palette follow.
    void setCommandDone(std::function<void()> done) { m_commandDone = std::move(done); }
    // Where the palette goes for an object occupying `objectBoundsInView` of the base view.
    void setPlacement(std::function<QRectF(const PageObjectControllerBase*)> boundsInView)
    {
        m_boundsInView = std::move(boundsInView);
    }

    EditOperatorPanelView* outerOperatorView() const { return m_panel; }
    PageObjectControllerBase* pageObjectController() const { return m_object; }
    // Attaches the palette to the object (shown beside it), or hides it for null.
    void showForObject(PageObjectControllerBase* object);
    // Moves the palette beside its object's current frame.
    void redrawOuterOperator();
    // The palette's origin beside an object whose bounds in the base view are `object`.
    static QPoint calcOperatorOrigin(const QRectF& object, const QSize& palette, const QSize& content);
    // The transparency step buttons: to the next lower or higher multiple of 10.
    static double transparencyDecreaseValue(double value, double minimum);
    static double transparencyIncreaseValue(double value, double maximum);

    EditOperatorButton* rotateButton() const { return m_rotate; }
    ActionPopUpButton* alignButton() const { return m_align; }
    ActionPopUpButton* orderButton() const { return m_order; }
    void popupAction(int tag);
    void rotate90();

private:
    EditPageManagerBase* pageManager() const;
    void updateAlignReferenceMarks();

    QPointer<QWidget> m_base;
    EditOperatorPanelView* m_panel;
    EditOperatorButton* m_rotate;
    ActionPopUpButton* m_align;
    ActionPopUpButton* m_order;
    QAction* m_alignToPage = nullptr;
    QAction* m_alignToObjects = nullptr;
    EditDataManagerBase* m_dataManager = nullptr;
    PageObjectControllerBase* m_object = nullptr;
    std::function<void()> m_commandDone;
    std::function<QRectF(const PageObjectControllerBase*)> m_boundsInView;
};
