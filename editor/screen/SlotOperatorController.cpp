/*
 * Runs the two small palettes beside an edited photo: one for image slots with zoom, rotation and
 * date, one for photo backgrounds with zoom and transparency. Sliders and step buttons all pass
 * through valueChanged(), which updates the stored value, the slider, the buttons and then the
 * slot. Changes show on the page immediately, but are written to the page records by
 * updateSlotInfo(), on slider release or after a button click. preparation() loads the slot's
 * values without changing it and has to precede showBeside(), which needs the panel's size.
 */
#include "editor/screen/SlotOperatorController.h"

#include "editor/helper/CommonEditHelper.h"

#include "editor/main/ResourceSelector.h"
#include "editor/model/EditDataKeys.h"
#include "editor/model/EditDataManagerBase.h"
#include "editor/page/EditPageManagerBase.h"
#include "editor/page/SlotViewController.h"
#include "editor/widgets/KeyedSliderStore.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QSlider>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Tells valueChanged() which value is meant. The two scales are factors, where 1.0 is the neutral
// zoom; transparency is a percentage.
enum Value { kImageScale, kBackgroundScale, kTransparency };

QToolButton* makeButton(QWidget* parent, const QString& text)
{
    auto* button = new QToolButton(parent);
    button->setText(text);
    button->setAutoRaise(true);
    button->setFixedSize(22, 22);
    return button;
}

QSlider* makeSlider(QWidget* parent, int minimum, int maximum)
{
    auto* slider = new QSlider(Qt::Horizontal, parent);
    slider->setRange(minimum, maximum);
    slider->setFixedWidth(110);
    // Tab reaches it from the photo frame; a click leaves the keys with the page.
    slider->setFocusPolicy(Qt::TabFocus);
    return slider;
}

QFrame* makePanel(QWidget* parent, const QString& name)
{
    auto* panel = new QFrame(parent);
    // The style sheet selects the panel by this name, so the border and background stay off frames
    // nested inside it.
    panel->setObjectName(name);
    // A light panel over the dark canvas, whatever the application's style.
    panel->setStyleSheet(QStringLiteral("QFrame#%1 { background: rgb(238, 238, 240); border: 1px solid rgb(150, 150, 156);"
                                        " border-radius: 4px; } QToolButton { color: rgb(30, 30, 34); }")
                             .arg(name));
    panel->hide();
    return panel;
}

} // namespace

SlotOperatorController::SlotOperatorController(QWidget* parent)
    : QObject(parent)
    , m_imgView(makePanel(parent, QStringLiteral("SlotOperatorImage")))
    , m_bgView(makePanel(parent, QStringLiteral("SlotOperatorBackground")))
{
    auto* column = new QVBoxLayout(m_imgView);
    column->setContentsMargins(4, 3, 4, 3);
    column->setSpacing(2);
    auto* row = new QHBoxLayout;
    row->setSpacing(2);
    m_imgDecrease = makeButton(m_imgView, QStringLiteral("−"));
    // A slider holds whole numbers, so zoom is kept in hundredths: factor 1.25 is position 125.
    m_imgScaleSlider = makeSlider(m_imgView, int(kZoomMin * 100), int(kZoomMax * 100));
    m_imgIncrease = makeButton(m_imgView, QStringLiteral("+"));
    m_imgRotate = makeButton(m_imgView, QStringLiteral("⟳"));
    for (QWidget* w : std::initializer_list<QWidget*> { m_imgDecrease, m_imgScaleSlider, m_imgIncrease, m_imgRotate })
        row->addWidget(w);
    column->addLayout(row);
    m_imgDate = new QToolButton(m_imgView);
    m_imgDate->setCheckable(true);
    m_imgDate->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    column->addWidget(m_imgDate, 0, Qt::AlignLeft);

    auto* bgColumn = new QVBoxLayout(m_bgView);
    bgColumn->setContentsMargins(4, 3, 4, 3);
    bgColumn->setSpacing(2);
    auto* scaleRow = new QHBoxLayout;
    m_bgDecrease = makeButton(m_bgView, QStringLiteral("−"));
    m_bgScaleSlider = makeSlider(m_bgView, int(kZoomMin * 100), int(kZoomMax * 100));
    m_bgIncrease = makeButton(m_bgView, QStringLiteral("+"));
    for (QWidget* w : std::initializer_list<QWidget*> { m_bgDecrease, m_bgScaleSlider, m_bgIncrease })
        scaleRow->addWidget(w);
    bgColumn->addLayout(scaleRow);
    auto* transRow = new QHBoxLayout;
    m_bgTransDecrease = makeButton(m_bgView, QStringLiteral("◐"));
    m_bgTransSlider = makeSlider(m_bgView, int(kTransMin), int(kTransMax));
    m_bgTransIncrease = makeButton(m_bgView, QStringLiteral("○"));
    for (QWidget* w : std::initializer_list<QWidget*> { m_bgTransDecrease, m_bgTransSlider, m_bgTransIncrease })
        transRow->addWidget(w);
    bgColumn->addLayout(transRow);

    ResourceSelector strings;
    const auto tip = [&](QWidget* w, const char* key) { w->setToolTip(strings.loadLocalizedString(QLatin1String(key))); };
    tip(m_imgDecrease, "ToolTipImageMinimizeButton");
    tip(m_bgDecrease, "ToolTipImageMinimizeButton");
    tip(m_imgIncrease, "ToolTipImageMaximizeButton");
    tip(m_bgIncrease, "ToolTipImageMaximizeButton");
    tip(m_bgTransDecrease, "ToolTipBGDisableTransparencyButton");
    tip(m_bgTransIncrease, "ToolTipBGEnableTransparencyButton");
    tip(m_imgScaleSlider, "ToolTipImageScalingSlider");
    tip(m_bgScaleSlider, "ToolTipImageScalingSlider");
    tip(m_bgTransSlider, "ToolTipBGTransparencySlider");
    tip(m_imgRotate, "ToolTipImageRotateButton");
    m_imgDate->setText(strings.loadLocalizedString(QStringLiteral("SlotOperatorDateButton")));

    connect(m_imgScaleSlider, &QSlider::valueChanged, this, [this](int v) { setImgScaleVal(v / 100.0); });
    connect(m_bgScaleSlider, &QSlider::valueChanged, this, [this](int v) { setBgScaleVal(v / 100.0); });
    connect(m_bgTransSlider, &QSlider::valueChanged, this, [this](int v) { setTransVal(v); });
    for (QSlider* slider : { m_imgScaleSlider, m_bgScaleSlider, m_bgTransSlider }) {
        // Dragging alters the slot at every step, while the record is written once at the end. The
        // attached callback leads to the same method, which does nothing if no change is pending.
        connect(slider, &QSlider::sliderReleased, this, &SlotOperatorController::sliderDidStopTracking);
        KeyedSliderStore::attach(slider, [this] { sliderDidStopTracking(); });
    }
    connect(m_imgDecrease, &QToolButton::clicked, this, &SlotOperatorController::actionImgScaleSliderDecreaseButton);
    connect(m_imgIncrease, &QToolButton::clicked, this, &SlotOperatorController::actionImgScaleSliderIncreaseButton);
    connect(m_bgDecrease, &QToolButton::clicked, this, &SlotOperatorController::actionBgScaleSliderDecreaseButton);
    connect(m_bgIncrease, &QToolButton::clicked, this, &SlotOperatorController::actionBgScaleSliderIncreaseButton);
    connect(m_bgTransDecrease, &QToolButton::clicked, this,
            &SlotOperatorController::actionBgTransparencySliderDecreaseButton);
    connect(m_bgTransIncrease, &QToolButton::clicked, this,
            &SlotOperatorController::actionBgTransparencySliderIncreaseButton);
    connect(m_imgRotate, &QToolButton::clicked, this, &SlotOperatorController::actionImgRotateButton);
    connect(m_imgDate, &QToolButton::clicked, this, &SlotOperatorController::actionImgDateButton);
    CommonEditHelper::nameControlsByToolTip(m_imgView, tr("Photo palette"));
    CommonEditHelper::nameControlsByToolTip(m_bgView, tr("Background palette"));
}

SlotOperatorController::~SlotOperatorController()
{
    // The panels are children of the parent widget and may have been destroyed with it; the
    // guarded pointer is then null and the delete has no effect.
    delete m_imgView.data();
    delete m_bgView.data();
}

double SlotOperatorController::zoomDown(double v, double minimum)
{
    // Goes to the next lower even tenth: 1.3 gives 6.5, rounded up to 7, then 12 tenths, so 1.2;
    // from 1.2 it goes to 1.0. Without the small subtraction, a 1.2 held as slightly more would
    // round up to 7 and the button would stay at 1.2.
    return std::max(minimum, (std::ceil(v * 10 * 0.5 - 1e-9) * 2 - 2) / 10);
}

double SlotOperatorController::zoomUp(double v, double maximum)
{
    // The mirror of zoomDown(): both 1.2 and 1.3 go to 1.4. The small addition keeps a value just
    // under a step from being rounded down to the step before, which would yield the same value
    // again.
    return std::min(maximum, (std::floor(v * 10 * 0.5 + 1e-9) * 2 + 2) / 10);
}

double SlotOperatorController::transparencyDown(double v, double minimum)
{
    // Moves to the next lower multiple of ten: 35 becomes 30, 30 becomes 20, and 5 becomes 0,
    // subject to the minimum.
    return std::max(minimum, 10 * std::ceil(v / 10 - 1e-9) - 10);
}

double SlotOperatorController::transparencyUp(double v, double maximum)
{
    // Both 30 and 35 become 40; the maximum caps the result.
    return std::min(maximum, 10 * std::floor(v / 10 + 1e-9) + 10);
}

void SlotOperatorController::setImgScaleVal(double value)
{
    valueChanged(kImageScale, value);
}

void SlotOperatorController::setBgScaleVal(double value)
{
    valueChanged(kBackgroundScale, value);
}

void SlotOperatorController::setTransVal(double value)
{
    valueChanged(kTransparency, value);
}

void SlotOperatorController::updateEnds()
{
    // A step button is disabled once its value reaches the limit, since a further click could not
    // change anything.
    m_imgDecrease->setEnabled(m_dImgScaleVal > kZoomMin);
    m_imgIncrease->setEnabled(m_dImgScaleVal < kZoomMax);
    m_bgDecrease->setEnabled(m_dBgScaleVal > kZoomMin);
    m_bgIncrease->setEnabled(m_dBgScaleVal < kZoomMax);
    m_bgTransDecrease->setEnabled(m_dTransVal > kTransMin);
    m_bgTransIncrease->setEnabled(m_dTransVal < kTransMax);
}

void SlotOperatorController::valueChanged(int which, double value)
{
    double* field = which == kImageScale ? &m_dImgScaleVal : which == kBackgroundScale ? &m_dBgScaleVal : &m_dTransVal;
    QSlider* slider = which == kImageScale ? m_imgScaleSlider : which == kBackgroundScale ? m_bgScaleSlider : m_bgTransSlider;
    *field = value;
    {
        // Signals are blocked because the slider would report its rounded position back here: a
        // zoom of 1.234 becomes position 123 and would overwrite the exact value with 1.23.
        const QSignalBlocker block(slider);
        slider->setValue(int(std::lround(which == kTransparency ? value : value * 100)));
    }
    updateEnds();
    SlotViewController* slot = slotViewController();
    // While preparation() is loading, the work stops here: controls are updated, but the slot is
    // not touched and no change is marked for saving.
    if (m_bSettingObjectInfo || !slot)
        return;
    m_bIsSettingsChanged = true;
    // The slot's view takes the complement as a fraction, so 30 percent on the slider is passed on
    // as 0.7.
    if (which == kTransparency)
        slot->slotView()->setTransparency(float(1 - value / 100));
    else
        slot->zoom(value);
    if (m_redraw)
        m_redraw();
}

void SlotOperatorController::preparation(double zoom)
{
    SlotViewController* slot = slotViewController();
    if (!slot)
        return;
    // Must be reset at the end of this method; left on, it would make valueChanged() ignore later
    // input.
    m_bSettingObjectInfo = true;
    if (slot->kObjType() == editkeys::kTypeImageSlot) {
        setImgScaleVal(zoom);
        const EditDataManagerBase* data = slot->dataManager();
        const bool dates = data && data->dateDisplay();
        m_imgDate->setVisible(dates);
        m_imgDate->setChecked(slot->bDateDisplay());
        // The label is rebuilt from the localized text each time, so check marks cannot pile up,
        // and the width is measured afterwards because the mark changes it.
        m_imgDate->setText(QString(slot->bDateDisplay() ? QStringLiteral("✓ ") : QString())
                           + ResourceSelector().loadLocalizedString(QStringLiteral("SlotOperatorDateButton")));
        m_imgView->adjustSize();
        m_imgView->resize(m_imgView->sizeHint().width(), dates ? kHeightWithDate : kHeightWithoutDate);
    } else {
        setBgScaleVal(zoom);
        // Undoes the conversion in valueChanged(): a stored 0.7 shows as 30.
        setTransVal(100 - 100 * double(slot->slotView()->transparency()));
        m_bgView->adjustSize();
    }
    m_bSettingObjectInfo = false;
}

void SlotOperatorController::showBeside(const QRectF& slotRect)
{
    SlotViewController* slot = slotViewController();
    if (!slot)
        return;
    QFrame* shown = slot->kObjType() == editkeys::kTypeImageSlot ? m_imgView.data() : m_bgView.data();
    QFrame* other = shown == m_imgView ? m_bgView.data() : m_imgView.data();
    other->hide();
    const QWidget* parent = shown->parentWidget();
    QPoint at(int(slotRect.left()), int(slotRect.bottom()) + 6);
    // The panel goes 6 pixels below the slot, or above it if it would pass the parent's bottom.
    // With a parent 600 high, a slot from 300 to 560 and a panel of 60, 566 + 60 is too much, so
    // it moves to 300 - 60 - 6 = 234.
    if (at.y() + shown->height() > parent->height())
        at.setY(int(slotRect.top()) - shown->height() - 6);
    // std::clamp needs an upper bound no smaller than the lower one; the inner max ensures that
    // for a panel larger than its parent, which is then placed at 0.
    at.setX(std::clamp(at.x(), 0, std::max(0, parent->width() - shown->width())));
    at.setY(std::clamp(at.y(), 0, std::max(0, parent->height() - shown->height())));
    shown->move(at);
    shown->show();
    shown->raise();
}

void SlotOperatorController::hide()
{
    m_imgView->hide();
    m_bgView->hide();
}

bool SlotOperatorController::isShown() const
{
    return m_imgView->isVisible() || m_bgView->isVisible();
}

void SlotOperatorController::sliderDidStopTracking()
{
    if (!m_bIsSettingsChanged)
        return;
    updateSlotInfo();
}

void SlotOperatorController::updateSlotInfo()
{
    // Cleared before the checks, so a change whose slot has disappeared does not stay pending for
    // the next slot.
    m_bIsSettingsChanged = false;
    SlotViewController* slot = slotViewController();
    EditPageManagerBase* page = slot ? slot->editPageManager() : nullptr;
    if (!page)
        return;
    // Synchronised slots changed with this one: their records are saved in the same step.
    if (slot->synchronizesOtherSlots()) {
        // The other slots take over the change first, so that the records written next already
        // contain it.
        slot->synchronizeOtherSlots();
        page->updateAllObjects();
    } else {
        page->updatePageObjectInfo(slot);
    }
}

void SlotOperatorController::actionImgScaleSliderDecreaseButton()
{
    // A click is a finished change and is stored straight away; this also clears the pending flag,
    // so a later slider release does not store it again.
    setImgScaleVal(zoomDown(m_dImgScaleVal));
    updateSlotInfo();
}

void SlotOperatorController::actionImgScaleSliderIncreaseButton()
{
    setImgScaleVal(zoomUp(m_dImgScaleVal));
    updateSlotInfo();
}

void SlotOperatorController::actionBgScaleSliderDecreaseButton()
{
    setBgScaleVal(zoomDown(m_dBgScaleVal));
    updateSlotInfo();
}

void SlotOperatorController::actionBgScaleSliderIncreaseButton()
{
    setBgScaleVal(zoomUp(m_dBgScaleVal));
    updateSlotInfo();
}

void SlotOperatorController::actionBgTransparencySliderDecreaseButton()
{
    setTransVal(transparencyDown(m_dTransVal));
    updateSlotInfo();
}

void SlotOperatorController::actionBgTransparencySliderIncreaseButton()
{
    setTransVal(transparencyUp(m_dTransVal));
    updateSlotInfo();
}

void SlotOperatorController::actionImgRotateButton()
{
    SlotViewController* slot = slotViewController();
    if (!slot)
        return;
    slot->rotateRight();
    // Zoom returns to 1.0 after the turn, so it is applied to the photo in its new orientation.
    // The slider follows through valueChanged().
    setImgScaleVal(1.0);
    if (m_redraw)
        m_redraw();
    updateSlotInfo();
}

void SlotOperatorController::actionImgDateButton()
{
    SlotViewController* slot = slotViewController();
    if (!slot)
        return;
    // The button is checkable and has already toggled when the click arrives, so isChecked() is
    // the new state.
    slot->setBDateDisplay(m_imgDate->isChecked());
    m_imgDate->setText(QString(m_imgDate->isChecked() ? QStringLiteral("✓ ") : QString())
                       + ResourceSelector().loadLocalizedString(QStringLiteral("SlotOperatorDateButton")));
    if (m_redraw)
        m_redraw();
    updateSlotInfo();
}
