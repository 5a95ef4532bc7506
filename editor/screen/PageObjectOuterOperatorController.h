// The small palette shown under the selected object while it is not being edited: turn by 90
// degrees, the align menu and the order menu, acting on the whole selection of the page; for
// a text box also its background fill switch, colour well and transparency (a slider, and
// step buttons that go to the next multiple of 10), applied to every selected text box.
#pragma once

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class ActionPopUpButton;
class EditDataManagerBase;
class EditOperatorButton;
class EditOperatorColorWell;
class EditOperatorPanelView;
class EditOperatorSlider;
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
    // The palette of a text box.
    static constexpr int kTextWidth = 144;
    static constexpr int kTextHeight = 52;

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
    EditOperatorButton* bgButton() const { return m_bgButton; }
    EditOperatorSlider* transparencySlider() const { return m_slider; }
    EditOperatorColorWell* bgColorWell() const { return m_bgColorWell; }
    // A colour from the shared colour dialog while the well is linked to it: every selected
    // text box takes it; stored as one undo step once no drag in the dialog runs.
    void changeTextBoxBGColor(const QColor& color);
    // 0 opaque to 100 clear.
    double bgTransparencyValue() const;
    void setBgTransparencyValue(double value);
    void transparencyDecrease();
    void transparencyIncrease();
    void bgOnOff();
    // Stores a transparency or fill change of the selected text boxes as one undo step;
    // `spread` says the gesture already gave every selected text box the new values.
    void fixColorSettings(bool spread);
    void popupAction(int tag);
    void rotate90();

private:
    EditPageManagerBase* pageManager() const;
    PageObjectControllerBase* attached() const;
    void updateAlignReferenceMarks();
    // Loads the controls from the attached object.
    void setObjectInfo();
    void transparencyChanged();
    // Stores a pending colour change once the pointer button is up.
    void storeWhenReleased();
    // The attached text box's fill, colour and opacity onto every selected text box.
    void spreadToSelectedTextBoxes();

    QPointer<QWidget> m_base;
    EditOperatorPanelView* m_panel;
    EditOperatorButton* m_rotate;
    ActionPopUpButton* m_align;
    ActionPopUpButton* m_order;
    EditOperatorButton* m_bgButton;
    EditOperatorButton* m_decrease;
    EditOperatorButton* m_increase;
    EditOperatorSlider* m_slider;
    EditOperatorColorWell* m_bgColorWell;
    QWidget* m_textRow;
    bool m_settingObjectInfo = false;
    bool m_settingsChanged = false;
    QAction* m_alignToPage = nullptr;
    QAction* m_alignToObjects = nullptr;
    EditDataManagerBase* m_dataManager = nullptr;
    PageObjectControllerBase* m_object = nullptr;
    QString m_objectId;
    std::function<void()> m_commandDone;
    std::function<QRectF(const PageObjectControllerBase*)> m_boundsInView;
};
