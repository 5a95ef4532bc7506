/*
 * Builds the quality row and its custom slider, and keeps both in step with one current quality
 * ID. User choices from the pop-up and the slider are turned into an ID and go through
 * setCurrentID, which sets the expander, refreshes both controls and then informs the delegate.
 * updateView reloads the offered choices from the tree's range object and shows the current ID
 * again without reporting it. The controller needs its tree controller set before updateView can
 * do anything.
 */
#include "printplugin/tree/QualityViewController.h"

#include "printplugin/base/PrintHelperBundle.h"
#include "printplugin/tree/CustomQualitySlider.h"
#include "printplugin/tree/PrinterSettingTreeController.h"
#include "printplugin/tree/PrinterSettingTreeRange.h"
#include "printplugin/tree/PrinterSettingTreeLabel.h"
#include "printplugin/tree/PrinterSettingTreeValue.h"

#include "common/ui/InterfaceFont.h"
#include "controls/hud/GXExpander.h"
#include "controls/hud/GXHUDPopUpButton.h"

#include <QLabel>
#include <QToolButton>
#include <QVariantMap>

namespace {

constexpr int kRowHeight = 26;
constexpr int kSliderViewHeight = 40;

} // namespace

// The widgets belong to `group` through Qt parenting, so they are destroyed with it and not with
// this controller, which keeps plain pointers.
QualityViewController::QualityViewController(QWidget* group, QObject* parent)
    : QObject(parent)
{
    m_easyQualityView = new GXExpander(group);
    m_easyQualityView->setObjectName(QStringLiteral("QualityRow"));
    m_easyQualityView->setGeometry(0, 0, 260, kRowHeight);
    QLabel* title = printerSettingTreeLabel(PrintHelperBundle::localizedString(QStringLiteral("PrintOrderSettingQuality")), m_easyQualityView);
    title->setGeometry(24, 5, 92, 16);
    m_easyQualityList = new GXHUDPopUpButton(m_easyQualityView);
    m_easyQualityList->setObjectName(QStringLiteral("EasyQualityList"));
    m_easyQualityList->setGeometry(118, 2, 142, 22);

    m_customQualityView = new QWidget(group);
    m_customQualityView->setObjectName(QStringLiteral("CustomQualityView"));
    m_customQualityView->setGeometry(0, 0, 260, kSliderViewHeight);
    m_slider = new CustomQualitySlider(m_customQualityView);
    m_slider->setObjectName(QStringLiteral("CustomQualitySlider"));
    m_slider->setGeometry(118, 2, 142, 20);
    printerSettingTreeLabel(PrintHelperBundle::localizedString(QStringLiteral("PrintOrderSettingQualityFine")), m_customQualityView)
        ->setGeometry(60, 4, 56, 16);
    for (int i = 0; i < 5; ++i) {
        m_customTexts[size_t(i)] = printerSettingTreeLabel(QString::number(i + 1), m_customQualityView);
        m_customTexts[size_t(i)]->setGeometry(118 + 4 + i * 30, 22, 12, 14);
    }
    m_easyQualityView->setTargetView(m_customQualityView);

    // QComboBox emits activated for user choices only, so the setCurrentIndex call in showCurrent
    // does not come back here.
    connect(m_easyQualityList, &QComboBox::activated, this, [this](int index) { easyQualityChanged(index); });
    connect(m_slider, &CustomQualitySlider::positionChosen, this, [this](int position) { setCustomID(position); });
}

void QualityViewController::awakeFromNib()
{
    m_easyQualityView->awakeFromNib();
    // Opened and closed only through the pop-up.
    m_easyQualityView->disclosure()->hide();
    m_easyQualityView->closeExpand();
}

// Level n stands for ID n + 3 and is kept at index n − 1; levels outside 1 to 5 are ignored.
void QualityViewController::setCustomEnabled(int level, bool enabled)
{
    if (level < 1 || level > 5)
        return;
    m_customEnabled[size_t(level - 1)] = enabled;
    m_customTexts[size_t(level - 1)]->setEnabled(enabled);
}

void QualityViewController::setCurrentID(quint32 id)
{
    m_currentID = id;
    const bool custom = id > 3;
    m_easyID = custom ? kCustomEntry : id;
    // The expander is touched only when its state has to change, so going from ID 5 to 7 leaves it
    // open.
    if (custom != m_easyQualityView->expand()) {
        if (custom)
            m_easyQualityView->setExpand(true);
        else if (m_easyQualityView->delegate())
            m_easyQualityView->setExpand(false);
        else
            m_easyQualityView->closeExpand();
    }
    showCurrent();
    if (m_delegate)
        m_delegate->qualityValueDidChange(id);
}

// If no entry carries the easy ID, the pop-up's selection stays as it is; for an easy ID the
// slider keeps its last position.
void QualityViewController::showCurrent()
{
    for (int i = 0; i < m_easyQualityList->count(); ++i) {
        if (quint32(m_easyQualityList->itemData(i).toULongLong()) == m_easyID) {
            m_easyQualityList->setCurrentIndex(i);
            break;
        }
    }
    if (m_currentID >= 4 && m_currentID <= 8)
        m_slider->setValue(customID());
}

void QualityViewController::fillEasyList()
{
    m_easyQualityList->clear();
    PrinterSettingTreeRange* range = m_treeController ? m_treeController->treeRange() : nullptr;
    if (!range)
        return;
    for (const QVariant& entry : range->easyQualityRangeController()->arrangedObjects()) {
        const QVariantMap e = entry.toMap();
        m_easyQualityList->addItem(e.value(QStringLiteral("ItemName")).toString(), e.value(QStringLiteral("ItemID")));
    }
}

void QualityViewController::updateView()
{
    PrinterSettingTreeRange* range = m_treeController ? m_treeController->treeRange() : nullptr;
    if (!range)
        return;
    // The slider's choices, the level flags and the pop-up's entries are renewed before
    // showCurrent, because refilling the pop-up loses its selection.
    m_slider->setSelectableValues(range->qualityRange());
    for (int level = 1; level <= 5; ++level)
        setCustomEnabled(level, range->isEnableQualityItemID(quint32(level + 3)));
    fillEasyList();
    showCurrent();
}

void QualityViewController::easyQualityChanged(int index)
{
    if (index < 0 || index >= m_easyQualityList->count())
        return;
    const quint32 id = quint32(m_easyQualityList->itemData(index).toULongLong());
    if (id != kCustomEntry) {
        setCurrentID(id);
        return;
    }
    // The custom entry is no real ID, so the first offered level in the order 6, 5, 4, 7, 8 is
    // taken; if none is offered, 6 stays.
    quint32 chosen = 6;
    for (quint32 candidate : {6u, 5u, 4u, 7u, 8u}) {
        if (customEnabled(int(candidate) - 3)) {
            chosen = candidate;
            break;
        }
    }
    setCurrentID(chosen);
    m_slider->setValue(customID());
}

void QualityViewController::setCustomID(int position)
{
    const quint32 id = quint32(9 - position);
    if (m_currentID == id)
        return;
    // Levels run opposite to positions: position 1 is ID 8, level 5. If that level is not offered
    // while ID 6 is current, the slider returns to position 3 and nothing is reported.
    if (customEnabled(int(id) - 3))
        setCurrentID(id);
    else
        m_slider->setValue(customID());
}
