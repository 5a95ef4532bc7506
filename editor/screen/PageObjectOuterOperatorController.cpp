/*
 * Runs the floating palette beside the selected page object: rotate, align and arrange commands,
 * plus background fill, colour and transparency when the object is a text box. showForObject takes
 * the object, loads its values into the controls, then sizes and places the panel. The text-box
 * handlers fetch the object again through attached(), because it may have been replaced since,
 * change it at once and copy the values to the other selected text boxes. fixColorSettings then
 * stores the result as one undo group when the gesture ends. m_settingsChanged marks a change not
 * yet stored, and m_settingObjectInfo silences the handlers while the controls are being filled by
 * code.
 */
#include "editor/screen/PageObjectOuterOperatorController.h"

#include "editor/helper/CommonEditHelper.h"

#include "editor/model/EditDataManagerBase.h"
#include "editor/page/EditAlignment.h"
#include "editor/page/EditPageManagerBase.h"
#include "editor/view/EditViewBase.h"
#include "editor/widgets/ActionPopUpButton.h"
#include "editor/widgets/EditOperatorPanelView.h"
#include "editor/widgets/EditOperatorSlider.h"
#include "editor/model/PageObjectControllerBase.h"
#include "editor/objects/TextBoxViewController.h"
#include "editor/widgets/EditOperatorColorWell.h"
#include "editor/widgets/KeyedSliderStore.h"
#include "platform/undo/UndoManager.h"

#include "platform/core/NotificationCenter.h"

#include <QAbstractScrollArea>
#include <QColorDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QScrollBar>
#include <QTimer>
#include <QMenu>

#include <cmath>

namespace {

// Keys into an object's control info. The values are written as text: the fill is "0" or "1", the
// opacity a decimal such as "0.250000".
const QString kTextFill = QStringLiteral("textboxData_fill");
const QString kTextOpacity = QStringLiteral("textboxData_opacity");
const QString kTextBackgroundColor = QStringLiteral("textboxData_backgroundColor");
constexpr int kTypeTextBox = 32;

bool isTextBox(const PageObjectControllerBase* object)
{
    return object && object->kObjType() == kTypeTextBox;
}

} // namespace

// The controller and the panel are both children of hitTestBaseView, and the controls are children
// of the panel, so Qt's parent chain deletes them all.
PageObjectOuterOperatorController::PageObjectOuterOperatorController(QWidget* hitTestBaseView)
    : QObject(hitTestBaseView)
    , m_base(hitTestBaseView)
    , m_panel(new EditOperatorPanelView(hitTestBaseView))
    , m_rotate(new EditOperatorButton(m_panel))
    , m_align(new ActionPopUpButton(m_panel))
    , m_order(new ActionPopUpButton(m_panel))
    , m_bgButton(new EditOperatorButton(m_panel))
    , m_decrease(new EditOperatorButton(m_panel))
    , m_increase(new EditOperatorButton(m_panel))
    , m_slider(new EditOperatorSlider(m_panel))
    , m_bgColorWell(new EditOperatorColorWell(m_panel))
    , m_textRow(new QWidget(m_panel))
{
    m_panel->setObjectName(QStringLiteral("PageObjectOuterOperator"));
    auto* column = new QVBoxLayout(m_panel);
    column->setContentsMargins(4, 2, 4, 2);
    column->setSpacing(2);
    auto* row = new QHBoxLayout;
    row->setSpacing(2);
    column->addLayout(row);
    m_bgButton->setText(QStringLiteral("▣"));
    m_bgButton->setToolTip(tr("Background Fill"));
    m_bgButton->setCheckable(true);
    m_bgButton->setFixedSize(26, 22);
    m_bgButton->setBaseView(hitTestBaseView);
    row->addWidget(m_bgButton);
    connect(m_bgButton, &QAbstractButton::clicked, this, [this] { bgOnOff(); });
    m_bgColorWell->setToolTip(tr("Background Color"));
    m_bgColorWell->setFixedSize(24, 22);
    m_bgColorWell->setBaseView(hitTestBaseView);
    row->addWidget(m_bgColorWell);
    connect(m_bgColorWell, &GXColorWell::colorChanged, this, [this](const QColor& c) { changeTextBoxBGColor(c); });
    auto* textRow = new QHBoxLayout(m_textRow);
    textRow->setContentsMargins(0, 0, 0, 0);
    textRow->setSpacing(2);
    m_decrease->setText(QStringLiteral("−"));
    m_decrease->setToolTip(tr("Less Transparent"));
    m_increase->setText(QStringLiteral("+"));
    m_increase->setToolTip(tr("More Transparent"));
    m_slider->setOrientation(Qt::Horizontal);
    m_slider->setRange(0, 100);
    m_slider->setToolTip(tr("Background Transparency"));
    m_slider->setBaseView(hitTestBaseView);
    for (EditOperatorButton* b : { m_decrease, m_increase }) {
        b->setFixedSize(18, 18);
        b->setBaseView(hitTestBaseView);
    }
    textRow->addWidget(m_decrease);
    textRow->addWidget(m_slider, 1);
    textRow->addWidget(m_increase);
    column->addWidget(m_textRow);
    connect(m_decrease, &QAbstractButton::clicked, this, [this] { transparencyDecrease(); });
    connect(m_increase, &QAbstractButton::clicked, this, [this] { transparencyIncrease(); });
    // valueChanged comes for every step, also when code sets the slider, hence the
    // m_settingObjectInfo test in transparencyChanged. The steps change the boxes; storing waits
    // for sliderReleased.
    connect(m_slider, &QSlider::valueChanged, this, [this] { transparencyChanged(); });
    connect(m_slider, &QSlider::sliderReleased, this, [this] { fixColorSettings(true); });
    // QSlider emits sliderReleased only at the end of a drag, so changes made with the keyboard
    // need this other way to the store.
    KeyedSliderStore::attach(m_slider, [this] { fixColorSettings(true); });
    m_rotate->setText(QStringLiteral("⟳"));
    m_rotate->setToolTip(tr("Rotate 90°"));
    m_align->setText(QStringLiteral("☰"));
    m_align->setToolTip(tr("Align"));
    m_order->setText(QStringLiteral("❐"));
    m_order->setToolTip(tr("Arrange"));
    // The casts give the list one element type; without them the compiler cannot deduce it from
    // mixed pointer types.
    for (EditOperatorButton* b : { m_rotate, static_cast<EditOperatorButton*>(m_align), static_cast<EditOperatorButton*>(m_order) }) {
        b->setFixedSize(26, 22);
        b->setBaseView(hitTestBaseView);
        row->addWidget(b);
    }
    // One handler serves both menus; the item's tag tells popupAction what to do, and is read back
    // from the action's data when the items are enabled or disabled.
    const auto act = [this](int tag) { popupAction(tag); };
    m_align->addMenuItem(tr("Align Left"), EditAlignment::kAlignLeft, act);
    m_align->addMenuItem(tr("Align Center"), EditAlignment::kAlignCenter, act);
    m_align->addMenuItem(tr("Align Right"), EditAlignment::kAlignRight, act);
    m_align->addMenuItem(tr("Align Top"), EditAlignment::kAlignTop, act);
    m_align->addMenuItem(tr("Align Middle"), EditAlignment::kAlignMiddle, act);
    m_align->addMenuItem(tr("Align Bottom"), EditAlignment::kAlignBottom, act);
    m_align->menu()->addSeparator();
    m_align->addMenuItem(tr("Distribute Horizontally"), EditAlignment::kDistributeHorizontal, act);
    m_align->addMenuItem(tr("Distribute Vertically"), EditAlignment::kDistributeVertical, act);
    m_align->menu()->addSeparator();
    // These two act as a pair, but nothing in Qt links them: updateAlignReferenceMarks sets both
    // marks each time the menu opens.
    m_alignToPage = m_align->addMenuItem(tr("Relative to Page"), EditAlignment::kAlignToPage, act);
    m_alignToObjects = m_align->addMenuItem(tr("Relative to Selection"), EditAlignment::kAlignToObjects, act);
    m_alignToPage->setCheckable(true);
    m_alignToObjects->setCheckable(true);
    m_order->addMenuItem(tr("Bring to Front"), EditDataManagerBase::kZOrderFront, act);
    m_order->addMenuItem(tr("Send to Back"), EditDataManagerBase::kZOrderBack, act);
    m_order->addMenuItem(tr("Bring Forward"), EditDataManagerBase::kZOrderForward, act);
    m_order->addMenuItem(tr("Send Backward"), EditDataManagerBase::kZOrderBackward, act);
    m_align->setPopupPos(ActionPopUpButton::kPopupBelow);
    m_order->setPopupPos(ActionPopUpButton::kPopupBelow);
    // The marks and enabled states depend on the current selection, so they are worked out just
    // before the menu opens and not kept up to date in between.
    m_align->setButtonAction([this](ActionPopUpButton* b) {
        updateAlignReferenceMarks();
        b->showPopup();
    });
    m_order->setButtonAction([this](ActionPopUpButton* b) {
        for (QAction* a : b->menu()->actions())
            a->setEnabled(pageManager() && pageManager()->validateMenuItem(a->data().toInt()));
        b->showPopup();
    });
    connect(m_rotate, &QAbstractButton::clicked, this, [this] { rotate90(); });
    // A press on the slider hands the keyboard focus to the parent of m_base, so the palette does
    // not keep it.
    m_slider->setOperatorMouseDown([this] {
        if (m_base && m_base->parentWidget())
            m_base->parentWidget()->setFocus(Qt::OtherFocusReason);
    });
    m_panel->setOperatorMouseDown([this] {
        if (m_base)
            m_base->parentWidget() ? m_base->parentWidget()->setFocus(Qt::OtherFocusReason) : m_base->setFocus();
    });
    m_bgColorWell->setOperatorMouseDown([this] {
        if (m_base && m_base->parentWidget())
            m_base->parentWidget()->setFocus(Qt::OtherFocusReason);
    });
    m_panel->resize(kSlotWidth, kSlotHeight);
    m_panel->hide();
    // Printing, zooming and the screen closing put palettes away; so does scrolling the page.
    platform::NotificationCenter::defaultCenter().addObserver(
        EditViewBase::kCloseOperatorNotification, nullptr, [this](const platform::Notification&) { showForObject(nullptr); },
        this);
    // The cast succeeds only when hitTestBaseView sits directly in a scroll area, as a viewport
    // does. With any other parent no scroll bar is watched.
    if (auto* area = qobject_cast<QAbstractScrollArea*>(hitTestBaseView->parentWidget()))
        for (QScrollBar* bar : { area->horizontalScrollBar(), area->verticalScrollBar() })
            connect(bar, &QScrollBar::valueChanged, this, [this] { showForObject(nullptr); });
    CommonEditHelper::nameControlsByToolTip(m_panel, tr("Object palette"));
}

PageObjectOuterOperatorController::~PageObjectOuterOperatorController()
{
    // The observer's lambda holds this object's pointer, so it has to be removed before the object
    // goes.
    platform::NotificationCenter::defaultCenter().removeObservers(this);
}

PageObjectControllerBase* PageObjectOuterOperatorController::attached() const
{
    // The page's objects are made anew by many changes: the object counts only while the
    // page still has it selected (compared as a pointer, never read before that).
    EditPageManagerBase* page = pageManager();
    return page && m_object && page->isPageObjectSelected(m_object) ? m_object : nullptr;
}

EditPageManagerBase* PageObjectOuterOperatorController::pageManager() const
{
    // The page of the sheet whose objects are edited.
    const auto sheet = m_dataManager ? m_dataManager->currentEditPageManager() : nullptr;
    return sheet ? sheet->objectPageManager() : nullptr;
}

void PageObjectOuterOperatorController::updateAlignReferenceMarks()
{
    // Without a page "Relative to Page" carries the mark and every item is disabled.
    EditPageManagerBase* page = pageManager();
    const bool toObjects = page && page->canPutCheckMarkOnMenuItem(EditAlignment::kAlignToObjects);
    m_alignToObjects->setChecked(toObjects);
    m_alignToPage->setChecked(!toObjects);
    for (QAction* a : m_align->menu()->actions())
        if (!a->isSeparator())
            a->setEnabled(page && page->validateMenuItem(a->data().toInt()));
}

void PageObjectOuterOperatorController::showForObject(PageObjectControllerBase* object)
{
    // Storing a change may hand the palette the same box anew: the colour dialog stays linked
    // then. Any other object (or none) closes it.
    const bool sameBox = object && isTextBox(object) && !m_objectId.isEmpty() && object->controlID() == m_objectId;
    // The link is cut before m_object changes, so a colour still coming from the dialog cannot
    // land on the newly attached object.
    if (!sameBox && m_bgColorWell->isActive()) {
        m_bgColorWell->deactivate();
        GXColorWell::sharedColorDialog()->hide();
    }
    m_object = object;
    m_objectId = object ? object->controlID() : QString();
    if (!object) {
        m_panel->hide();
        return;
    }
    // Comes before the placing, because it sets the panel's size and the position is calculated
    // from that size.
    setObjectInfo();
    redrawOuterOperator();
    m_panel->show();
    m_panel->raise();
}

// Puts the palette under the object, its right edge 2 beyond the object's, and keeps it inside the
// content. With the object's right at 300 and bottom at 200, a 120 by 26 palette and 800 by 600
// content, x is 302 - 120 = 182 and y is 206. With the bottom at 590, y stops at 600 - 26 = 574
// and the palette overlaps the object.
QPoint PageObjectOuterOperatorController::calcOperatorOrigin(const QRectF& object, const QSize& palette,
                                                             const QSize& content)
{
    constexpr double kGap = 4;
    const double x = std::max(0.0, std::min(object.right() + 2, double(content.width())) - palette.width());
    const double y = std::min(object.bottom() + kGap + 2, double(content.height() - palette.height()));
    return QPoint(int(std::lround(x)), int(std::lround(y)));
}

// Moves the palette after the object or the view has moved. If the object is no longer attached
// the panel is left as it is; putting it away is done by showForObject(nullptr).
void PageObjectOuterOperatorController::redrawOuterOperator()
{
    PageObjectControllerBase* object = attached();
    if (!object || !m_boundsInView || !m_base)
        return;
    const QRectF bounds = m_boundsInView(object);
    // Not on the visible part of the page: no palette.
    if (!bounds.intersects(QRectF(m_base->rect()))) {
        m_panel->hide();
        return;
    }
    m_panel->move(calcOperatorOrigin(bounds, m_panel->size(), m_base->size()));
    m_panel->show();
}

// Steps down to the next lower multiple of ten: 37 gives 40 - 10 = 30, and 40 also gives 30. At 0
// the result would be -10, so the minimum is returned.
double PageObjectOuterOperatorController::transparencyDecreaseValue(double value, double minimum)
{
    const double v = std::round(value);
    return std::max(minimum, 10 * std::ceil(v / 10) - 10);
}

// The counterpart upwards: 37 gives 30 + 10 = 40, 40 gives 50, and 100 stays at the maximum.
double PageObjectOuterOperatorController::transparencyIncreaseValue(double value, double maximum)
{
    const double v = std::round(value);
    return std::min(maximum, 10 * std::floor(v / 10) + 10);
}

void PageObjectOuterOperatorController::popupAction(int tag)
{
    EditPageManagerBase* page = pageManager();
    if (!page)
        return;
    // The number ranges have to cover the z-order and alignment constants the constructor puts in
    // the menus. A new menu item with a tag outside them would do nothing here except run
    // m_commandDone.
    if (tag >= 201 && tag <= 204)
        page->changeZOrder(tag);
    else if (tag >= 301 && tag <= 308)
        page->alignOrDistributeSelectedObject(tag, page->canPutCheckMarkOnMenuItem(EditAlignment::kAlignToPage));
    else if (tag == EditAlignment::kAlignToPage || tag == EditAlignment::kAlignToObjects)
        m_dataManager->setRelativeToCanvas(tag == EditAlignment::kAlignToPage);
    if (m_commandDone)
        m_commandDone();
}

void PageObjectOuterOperatorController::rotate90()
{
    if (EditPageManagerBase* page = pageManager())
        page->rotateSelectedObjects90();
    if (m_commandDone)
        m_commandDone();
}

// Reads m_object directly, without the selection test in attached(), so it may run only while that
// pointer is known to be valid, as right after showForObject has stored it.
void PageObjectOuterOperatorController::setObjectInfo()
{
    // setValue and setColor below can emit change signals. Without this flag, merely showing a box
    // would write its values back as an edit. It must be cleared again on every way out.
    m_settingObjectInfo = true;
    m_settingsChanged = false;
    const bool text = isTextBox(m_object);
    m_bgButton->setVisible(text);
    m_bgColorWell->setVisible(text);
    m_textRow->setVisible(text);
    if (text) {
        const QVariantMap info = m_object->controlInfo();
        // The box stores opacity while the slider shows transparency: 0.25 becomes 100 - 25 = 75.
        // A box without the key counts as opaque and shows 0.
        const double opacity = info.contains(kTextOpacity) ? info.value(kTextOpacity).toDouble() : 1.0;
        m_slider->setValue(int(std::lround(100 - 100 * opacity)));
        // setChecked does not emit clicked, so loading the state does not run bgOnOff.
        m_bgButton->setChecked(info.value(kTextFill).toString() == QLatin1String("1"));
        if (const auto* box = dynamic_cast<const TextBoxViewController*>(m_object))
            m_bgColorWell->setColor(box->bgColor());
        m_align->setEnabled(!EditPageManagerBase::isCircularObject(m_object));
        m_panel->setFixedSize(kTextWidth, kTextHeight);
    } else {
        m_align->setEnabled(true);
        m_panel->setFixedSize(kSlotWidth, kSlotHeight);
    }
    m_settingObjectInfo = false;
}

double PageObjectOuterOperatorController::bgTransparencyValue() const
{
    return m_slider->value();
}

// A value that differs from the slider's emits valueChanged and so runs transparencyChanged at
// once; setting the same value again emits nothing.
void PageObjectOuterOperatorController::setBgTransparencyValue(double value)
{
    m_slider->setValue(int(std::lround(value)));
}

// Copies only the three background settings from the attached box, so the other boxes keep the
// rest of theirs. Missing fill and opacity are sent as "0" and "1.000000", while a missing colour
// is left out and the other boxes keep their own.
void PageObjectOuterOperatorController::spreadToSelectedTextBoxes()
{
    EditPageManagerBase* page = pageManager();
    PageObjectControllerBase* object = attached();
    if (!page || !isTextBox(object))
        return;
    const QVariantMap info = object->controlInfo();
    QVariantMap values { { kTextFill, info.value(kTextFill, QStringLiteral("0")) },
                         { kTextOpacity, info.value(kTextOpacity, QStringLiteral("1.000000")) } };
    if (info.contains(kTextBackgroundColor))
        values.insert(kTextBackgroundColor, info.value(kTextBackgroundColor));
    for (PageObjectControllerBase* o : page->selectedObjects())
        if (isTextBox(o) && o != object)
            o->setControlInfoWithProject(values);
}

void PageObjectOuterOperatorController::transparencyChanged()
{
    PageObjectControllerBase* object = attached();
    if (m_settingObjectInfo || !isTextBox(object))
        return;
    EditPageManagerBase* page = pageManager();
    // True only for the first step of a change. Later steps skip the deselection until
    // fixColorSettings clears the flag.
    if (!m_settingsChanged) {
        // A text-box setting: the selected image slots are left out of it.
        m_settingsChanged = true;
        page->unselectObjectsWithType(1);
    }
    // Turns the slider's transparency back into opacity: 75 becomes 1 - 0.75, written as
    // "0.250000".
    const QString opacity = QString::asprintf("%f", 1.0 - bgTransparencyValue() / 100.0);
    object->setControlInfoWithProject({ { kTextOpacity, opacity } });
    spreadToSelectedTextBoxes();
    if (m_commandDone)
        m_commandDone();
}

void PageObjectOuterOperatorController::transparencyDecrease()
{
    // Setting the slider already changes the boxes through transparencyChanged. A click makes no
    // sliderReleased, so the store has to be called here.
    setBgTransparencyValue(transparencyDecreaseValue(bgTransparencyValue(), m_slider->minimum()));
    fixColorSettings(false);
}

void PageObjectOuterOperatorController::transparencyIncrease()
{
    setBgTransparencyValue(transparencyIncreaseValue(bgTransparencyValue(), m_slider->maximum()));
    fixColorSettings(false);
}

void PageObjectOuterOperatorController::bgOnOff()
{
    PageObjectControllerBase* object = attached();
    if (!isTextBox(object))
        return;
    // The click has already toggled the button, so isChecked() is the new state. Only the attached
    // box is changed here; the other boxes follow in fixColorSettings(false).
    object->setControlInfoWithProject({ { kTextFill, m_bgButton->isChecked() ? QStringLiteral("1") : QStringLiteral("0") } });
    // Filling again while the dialog is linked: the dialog shows the box's colour.
    if (const auto* box = dynamic_cast<const TextBoxViewController*>(object);
        box && m_bgButton->isChecked() && m_bgColorWell->isActive()) {
        // Setting the dialog's colour would otherwise be signalled as if the user had picked it.
        // The flag below does the same for the colour well's own signal.
        const QSignalBlocker quiet(GXColorWell::sharedColorDialog());
        GXColorWell::sharedColorDialog()->setCurrentColor(box->bgColor());
        m_settingObjectInfo = true;
        m_bgColorWell->setColor(box->bgColor());
        m_settingObjectInfo = false;
    }
    fixColorSettings(false);
}

void PageObjectOuterOperatorController::changeTextBoxBGColor(const QColor& color)
{
    auto* box = dynamic_cast<TextBoxViewController*>(attached());
    // Colours count only while the fill is on and the well is linked to a visible dialog; a colour
    // set on the well by code while loading is dropped here.
    if (m_settingObjectInfo || !box || !m_bgButton->isChecked() || !m_bgColorWell->isActive()
        || !GXColorWell::sharedColorDialog()->isVisible())
        return;
    EditPageManagerBase* page = pageManager();
    if (!m_settingsChanged) {
        // The first colour is ignored if the box already has it, so opening the dialog stores
        // nothing. Later steps are not compared, so dragging back to the starting colour still
        // takes effect.
        if (box->bgColor().rgba64() == color.rgba64())
            return;
        // A text-box setting: the selected image slots are left out of it.
        m_settingsChanged = true;
        page->unselectObjectsWithType(1);
    }
    box->setBgColorObj(color);
    box->redraw();
    spreadToSelectedTextBoxes();
    // A drag in the dialog goes on: stored when it ends.
    if (QGuiApplication::mouseButtons() & Qt::LeftButton) {
        if (m_commandDone)
            m_commandDone();
        storeWhenReleased();
        return;
    }
    fixColorSettings(true);
}

void PageObjectOuterOperatorController::storeWhenReleased()
{
    // Looks every 100 ms whether the button is still down. Each colour step of a drag starts its
    // own timer: with steps at 0 and 40 ms and the release at 90 ms, the one at 100 ms stores and
    // clears m_settingsChanged, and the one at 140 ms finds nothing left to do. The timers end
    // with this object.
    QTimer::singleShot(100, this, [this] {
        if (!m_settingsChanged)
            return;
        if (QGuiApplication::mouseButtons() & Qt::LeftButton)
            storeWhenReleased();
        else
            fixColorSettings(true);
    });
}

// Ends a change and stores it for the whole selection. `spread` true means that the steps before
// have already copied the values to the other boxes; with false they are copied here before
// storing.
void PageObjectOuterOperatorController::fixColorSettings(bool spread)
{
    EditPageManagerBase* page = pageManager();
    if (!page)
        return;
    // Repeated here because some callers, such as bgOnOff, arrive without a change step that has
    // already deselected these objects.
    page->unselectObjectsWithType(1);
    m_settingsChanged = false;
    if (!isTextBox(attached()) || !m_dataManager)
        return;
    if (!spread)
        spreadToSelectedTextBoxes();
    // The next box drawn takes the latest background.
    if (dynamic_cast<const TextBoxViewController*>(attached()))
        m_dataManager->setDefTextInfo(TextBoxViewController::createDefaultInfo(attached()->controlInfo()));
    platform::UndoManager* undo = m_dataManager->undoManager();
    // The group makes the update of several boxes a single undo step. Begin and end must stay
    // paired; without an undo manager the update still runs.
    if (undo)
        undo->beginUndoGrouping();
    m_dataManager->updatePageObjectsInfo(page->selectedObjects());
    if (undo)
        undo->endUndoGrouping();
    if (m_commandDone)
        m_commandDone();
}
