/*
 * Builds one row of scan buttons, mode buttons and a zoom slider, and turns clicks and slider
 * moves into signals. The owner answers through changeMode and setSliderValue, which block the
 * slider's signals so that an answer does not come back as a new request. The slider holds whole
 * numbers whose meaning depends on m_mode, so reading and setting its value both go through that
 * mode. A resize decides again which scan buttons stay in the row.
 */
#include "addons/scan/main/ScanControlViewController.h"

#include "addons/scan/main/ScanAddOnUtility.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QSlider>
#include <QToolButton>

namespace {
// The slider works in hundredths so that the thumbnail mode's 0..2 has steps.
constexpr double kThumbnailSteps = 100.0;
}

ScanControlViewController::ScanControlViewController(QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 4, 8, 4);
    const char* const scanKeys[] = { "Scan_Auto", "Scan_Photo", "Scan_Document", "Scan_Custom", "Scan_Stitch", "Scan_Driver",
                                     "Scan_Settings" };
    // The index is sent as the scan mode, so the order of the keys has to match
    // ScanCommandBuilder::Mode, from Auto (0) to Settings (6).
    for (int mode = 0; mode < 7; ++mode) {
        auto* button = new QPushButton(ScanAddOnUtility::localizedStringForKey(QLatin1String(scanKeys[mode])), this);
        button->setAccessibleName(button->text());
        connect(button, &QPushButton::clicked, this, [this, mode] { emit scanRequested(mode); });
        layout->addWidget(button);
        m_scanButtons.append(button);
    }
    m_more = new QToolButton(this);
    m_more->setText(ScanAddOnUtility::localizedStringForKey(QStringLiteral("Scan_More")));
    m_more->setAccessibleName(m_more->text());
    m_more->setPopupMode(QToolButton::InstantPopup);
    // Has to exist before changeMode or fitScanButtons runs, as both use the menu without a null
    // check.
    m_more->setMenu(new QMenu(m_more));
    m_more->hide();
    layout->addWidget(m_more);
    layout->addStretch(1);
    auto* group = new QButtonGroup(this);
    const char* const modeKeys[] = { "Scan_ModeThumbnails", "Scan_ModeDetail", "Scan_ModeTrimming" };
    for (int mode = 1; mode <= 3; ++mode) {
        auto* button = new QToolButton(this);
        button->setText(ScanAddOnUtility::localizedStringForKey(QLatin1String(modeKeys[mode - 1])));
        button->setCheckable(true);
        // The group is exclusive: checking one mode button unchecks the others. The ids run from
        // 1, like the modes.
        group->addButton(button, mode);
        connect(button, &QToolButton::clicked, this, [this, mode] { emit modeRequested(mode); });
        layout->addWidget(button);
        m_modeButtons.append(button);
    }
    m_modeButtons.first()->setChecked(true);
    m_zoomOut = new QToolButton(this);
    m_zoomOut->setText(QStringLiteral("−"));
    m_slider = new QSlider(Qt::Horizontal, this);
    m_slider->setMinimumWidth(60);
    m_slider->setMaximumWidth(140);
    m_zoomIn = new QToolButton(this);
    m_zoomIn->setText(QStringLiteral("+"));
    // A screen reader reads the size buttons and the slider by what they do, not by "+" and "−".
    m_zoomOut->setToolTip(ScanAddOnUtility::localizedStringForKey(QStringLiteral("Scan_ZoomOut")));
    m_zoomOut->setAccessibleName(m_zoomOut->toolTip());
    m_zoomIn->setToolTip(ScanAddOnUtility::localizedStringForKey(QStringLiteral("Scan_ZoomIn")));
    m_zoomIn->setAccessibleName(m_zoomIn->toolTip());
    m_slider->setAccessibleName(ScanAddOnUtility::localizedStringForKey(QStringLiteral("Scan_Zoom")));
    layout->addWidget(m_zoomOut);
    layout->addWidget(m_slider);
    layout->addWidget(m_zoomIn);
    // Comes after all the widgets are built, because it touches the mode buttons, the scan
    // buttons, the More menu, the slider and both zoom buttons.
    changeMode(1);
    connect(m_slider, &QSlider::valueChanged, this, [this] {
        setEnabledZoomInOutButton();
        emit sliderChanged(sliderValue());
    });
    // Goes through the slider, which stops at its limits and reports the change through
    // valueChanged like a drag. One click moves 25 units: 0.25 in the thumbnail mode, 25 percent
    // in the detail modes.
    connect(m_zoomOut, &QToolButton::clicked, this, [this] { m_slider->setValue(m_slider->value() - m_slider->pageStep()); });
    connect(m_zoomIn, &QToolButton::clicked, this, [this] { m_slider->setValue(m_slider->value() + m_slider->pageStep()); });
}

void ScanControlViewController::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    fitScanButtons();
}

void ScanControlViewController::fitScanButtons()
{
    // Squeezed below their text the buttons would show cut words: whole buttons go instead,
    // the last first, and stay at hand in the menu.
    for (QPushButton* button : std::as_const(m_scanButtons))
        button->show();
    // Measuring starts from the full row without the More button; otherwise buttons hidden in a
    // narrow bar would not return when it widens.
    m_more->hide();
    qsizetype shown = m_scanButtons.size();
    const auto fits = [this] {
        // Drops the cached sizes, so that each pass measures the row as it is after the last hide.
        layout()->invalidate();
        return layout()->minimumSize().width() <= width();
    };
    // At least one scan button stays, even if the row is still too wide. With five that fit, shown
    // ends at 5 and the buttons at 5 and 6 go into the menu.
    while (shown > 1 && !fits()) {
        m_scanButtons.at(--shown)->hide();
        m_more->show();
    }
    QMenu* menu = m_more->menu();
    menu->clear();
    for (qsizetype i = shown; i < m_scanButtons.size(); ++i) {
        QPushButton* button = m_scanButtons.at(i);
        // The action clicks the hidden button, so a scan from the menu takes the same path to
        // scanRequested.
        QAction* action = menu->addAction(button->text(), button, &QPushButton::click);
        // The menu may be rebuilt by a resize during trimming, so the new actions take over the
        // buttons' current state.
        action->setEnabled(button->isEnabled());
    }
}

double ScanControlViewController::sliderValue() const
{
    // A position of 150 means 1.5 in the thumbnail mode and 150 percent in the others.
    return m_mode == 1 ? m_slider->value() / kThumbnailSteps : m_slider->value();
}

void ScanControlViewController::setSliderValue(double value)
{
    const QSignalBlocker block(m_slider);
    m_slider->setValue(int(std::lround(m_mode == 1 ? value * kThumbnailSteps : value)));
    // Called directly because the blocked valueChanged does not do it here.
    setEnabledZoomInOutButton();
}

void ScanControlViewController::changeMode(int mode)
{
    m_mode = mode;
    // A new range can move the value: 0 from the thumbnail mode becomes 10 in a detail mode, and
    // 300 percent becomes 200, that is 2.0, on the way back. The block keeps such a move from
    // going out as sliderChanged.
    const QSignalBlocker block(m_slider);
    if (mode == 1) {
        m_slider->setRange(0, int(2 * kThumbnailSteps));
        m_slider->setPageStep(25);
    } else {
        m_slider->setRange(10, 400);
        m_slider->setPageStep(25);
    }
    // setChecked does not emit clicked, so no modeRequested follows from here.
    if (mode >= 1 && mode <= 3)
        m_modeButtons.at(mode - 1)->setChecked(true);
    // Scanning and zooming wait while a trimming is under way.
    for (QPushButton* button : std::as_const(m_scanButtons))
        button->setEnabled(mode != 3);
    for (QAction* action : m_more->menu()->actions())
        action->setEnabled(mode != 3);
    m_slider->setEnabled(mode != 3);
    setEnabledZoomInOutButton();
}

void ScanControlViewController::setDetailEnabled(bool enabled)
{
    m_modeButtons.at(1)->setEnabled(enabled);
    m_modeButtons.at(2)->setEnabled(enabled);
}

QPushButton* ScanControlViewController::scanButton(int mode) const
{
    return m_scanButtons.value(mode);
}

QToolButton* ScanControlViewController::modeButton(int mode) const
{
    // Modes count from 1 and the list from 0; a mode outside 1 to 3 gives null.
    return m_modeButtons.value(mode - 1);
}

void ScanControlViewController::setEnabledZoomInOutButton()
{
    // Both buttons also go off with the slider, as changeMode disables it in mode 3.
    m_zoomOut->setEnabled(m_slider->isEnabled() && m_slider->value() > m_slider->minimum());
    m_zoomIn->setEnabled(m_slider->isEnabled() && m_slider->value() < m_slider->maximum());
}
