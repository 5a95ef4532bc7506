/*
 * Builds the detail settings window and carries values between its controls and a settings map.
 * showPanel makes one round: initSettingDialog fills the controls, showWindow runs the window
 * until a button sets the result code, and dialogInfo writes the controls back after OK. The lists
 * store their item index as the value, so their order has to match the numbers that the date
 * drawing expects.
 */
#include "addons/photolayoutprint/PhotoLayoutPrintSettingDialogController.h"

#include "addons/photolayoutprint/PhotoLayoutPrintDataManager.h"

#include "editor/main/PrintAddOnText.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QPushButton>
#include <QVBoxLayout>

using Data = PhotoLayoutPrintDataManager;

namespace {

QString text(const char* key, const char* fallback)
{
    return PrintAddOnText::text(QStringLiteral("PhotoLayoutPrintDataManager"), key, fallback);
}

// The box is made without a parent; it gets one, and with it an owner, when its layout joins the
// window's layout.
QComboBox* choices(std::initializer_list<std::pair<const char*, const char*>> items)
{
    auto* box = new QComboBox;
    for (const auto& [key, fallback] : items)
        box->addItem(text(key, fallback));
    return box;
}

} // namespace

PhotoLayoutPrintSettingDialogController::PhotoLayoutPrintSettingDialogController()
{
    // The unique_ptr owns the window until setWindow takes it over at the end; the raw control
    // pointers stay valid only as long as that window lives.
    auto window = std::make_unique<QDialog>();
    window->setWindowTitle(text("PhotoLayoutSettings_Title", "Photo Layout Settings"));
    auto* layout = new QVBoxLayout(window.get());
    m_dateSetToAllImage = new QCheckBox(text("PhotoLayoutSettings_DateToAll", "Set the date of all pictures"));
    m_dateOn = new QCheckBox(text("PhotoLayoutSettings_DateOn", "Show the date"));
    layout->addWidget(m_dateSetToAllImage);
    layout->addWidget(m_dateOn);
    auto* form = new QFormLayout;
    m_direction = choices({ { "PhotoLayoutSettings_Across", "Across" }, { "PhotoLayoutSettings_Upwards", "Upwards" } });
    // Index 0 is bottom right, 1 bottom left, 2 top right and 3 top left, the numbers drawDate
    // tests; a new entry belongs at the end.
    m_position = choices({ { "PhotoLayoutSettings_BottomRight", "Bottom right" },
                           { "PhotoLayoutSettings_BottomLeft", "Bottom left" },
                           { "PhotoLayoutSettings_TopRight", "Top right" },
                           { "PhotoLayoutSettings_TopLeft", "Top left" } });
    m_size = choices({ { "PhotoLayoutSettings_Small", "Small" }, { "PhotoLayoutSettings_Medium", "Medium" },
                       { "PhotoLayoutSettings_Large", "Large" } });
    m_color = new QPushButton;
    m_color->setFixedWidth(60);
    form->addRow(text("PhotoLayoutSettings_Direction", "Direction:"), m_direction);
    form->addRow(text("PhotoLayoutSettings_Position", "Position:"), m_position);
    form->addRow(text("PhotoLayoutSettings_Size", "Character size:"), m_size);
    form->addRow(text("PhotoLayoutSettings_Color", "Colour:"), m_color);
    layout->addLayout(form);
    m_idPhotoOptions = new QWidget;
    auto* idLayout = new QVBoxLayout(m_idPhotoOptions);
    idLayout->setContentsMargins(0, 0, 0, 0);
    m_dropIntoAllSlot = new QCheckBox(text("PhotoLayoutSettings_DropAllSlot", "Fill every slot of a sheet with one picture"));
    m_synchronizeSlot = new QCheckBox(text("PhotoLayoutSettings_SynchronizeSlot",
                                           "Keep slots of the same picture alike (zoom, trimming, rotation)"));
    idLayout->addWidget(m_dropIntoAllSlot);
    idLayout->addWidget(m_synchronizeSlot);
    layout->addWidget(m_idPhotoOptions);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    layout->addWidget(buttons);
    // Code 1 is what showPanel takes as OK. The window is the context object of the connections,
    // so they end with it.
    QObject::connect(buttons, &QDialogButtonBox::accepted, window.get(), [this] { stopModalWithCode(1); });
    QObject::connect(buttons, &QDialogButtonBox::rejected, window.get(), [this] { stopModalWithCode(0); });
    QObject::connect(m_dateSetToAllImage, &QCheckBox::toggled, window.get(), [this] { actDateSetChange(); });
    QDialog* dialog = window.get();
    QObject::connect(m_color, &QPushButton::clicked, dialog, [this, dialog] {
        const QColor chosen = QColorDialog::getColor(m_chosenColor, dialog);
        // A cancelled colour dialog returns an invalid colour, and the current one is kept.
        if (chosen.isValid())
            setColor(chosen);
    });
    setWindow(std::move(window));
    setCentering(true);
}

// m_chosenColor is what dialogInfo stores; the button only displays it. The default of 192, 32, 0
// shows as #c02000.
void PhotoLayoutPrintSettingDialogController::setColor(const QColor& color)
{
    m_chosenColor = color;
    m_color->setStyleSheet(QStringLiteral("background-color: %1").arg(color.name()));
}

void PhotoLayoutPrintSettingDialogController::actDateSetChange()
{
    const bool on = m_dateSetToAllImage->isChecked();
    m_dateOn->setEnabled(on);
    // Clearing the box as well as disabling it keeps dialogInfo from reporting the date as on
    // while the switch for all pictures is off.
    if (!on)
        m_dateOn->setChecked(false);
}

void PhotoLayoutPrintSettingDialogController::initSettingDialog(const QVariantMap& settings, bool idPhoto)
{
    // The date switch and the drop into all slots are actions for one confirmation, so they start
    // cleared whatever the map holds.
    m_dateSetToAllImage->setChecked(false);
    m_dateOn->setChecked(false);
    // setChecked emits toggled only on a change, so with the switch already off actDateSetChange
    // does not run and the box must be disabled here.
    m_dateOn->setEnabled(false);
    // A missing key leaves the list as it is, which is the first entry in a newly built dialog.
    if (settings.contains(Data::kDirectionKey))
        m_direction->setCurrentIndex(settings.value(Data::kDirectionKey).toInt());
    if (settings.contains(Data::kPositionKey))
        m_position->setCurrentIndex(settings.value(Data::kPositionKey).toInt());
    if (settings.contains(Data::kSizeKey))
        m_size->setCurrentIndex(settings.value(Data::kSizeKey).toInt());
    const QColor color = settings.value(Data::kColorKey).value<QColor>();
    setColor(color.isValid() ? color : Data::defaultDateColor());
    // Hidden boxes keep their state and are still read by dialogInfo, so synchronisation passes
    // through unchanged for other themes.
    m_idPhotoOptions->setVisible(idPhoto);
    m_dropIntoAllSlot->setChecked(false);
    m_synchronizeSlot->setChecked(settings.value(Data::kSynchronizeKey).toInt() == 1);
    // Comes after the visibility change so that the window fits the rows that are shown.
    window()->adjustSize();
}

// Overwrites its own keys and leaves other entries of the map alone; `settings` must not be null,
// which showPanel checks beforehand.
void PhotoLayoutPrintSettingDialogController::dialogInfo(QVariantMap* settings) const
{
    settings->insert(Data::kSetToAllImageKey, m_dateSetToAllImage->isChecked() ? 1 : 0);
    settings->insert(Data::kDateOnKey, m_dateOn->isChecked() ? 1 : 0);
    settings->insert(Data::kDirectionKey, m_direction->currentIndex());
    settings->insert(Data::kPositionKey, m_position->currentIndex());
    settings->insert(Data::kSizeKey, m_size->currentIndex());
    settings->insert(Data::kColorKey, m_chosenColor);
    settings->insert(Data::kDropAllSlotKey, m_dropIntoAllSlot->isChecked() ? 1 : 0);
    settings->insert(Data::kSynchronizeKey, m_synchronizeSlot->isChecked() ? 1 : 0);
}

bool PhotoLayoutPrintSettingDialogController::showPanel(QVariantMap* settings, bool idPhoto)
{
    if (!settings)
        return false;
    initSettingDialog(*settings, idPhoto);
    showWindow();
    if (resultCode() != 1)
        return false;
    dialogInfo(settings);
    return true;
}
