/*
 * Builds the sticker's settings window and carries two check boxes into and out of a settings map.
 * showPanel fills the boxes, shows the window and reads the result code that the buttons set; only
 * code 1 copies the boxes back into the caller's map.
 */
#include "addons/stickerprint/StickerPrintSettingDialogController.h"

#include "addons/stickerprint/StickerPrintDataManager.h"

#include "editor/main/PrintAddOnText.h"

#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QString text(const char* key, const char* fallback)
{
    return PrintAddOnText::text(QStringLiteral("StickerPrintDataManager"), key, fallback);
}

} // namespace

StickerPrintSettingDialogController::StickerPrintSettingDialogController()
{
    auto window = std::make_unique<QDialog>();
    window->setWindowTitle(text("StickerSettings_Title", "Sticker Settings"));
    auto* layout = new QVBoxLayout(window.get());
    // Both boxes are made without a parent; addWidget below hands them to the window, so these
    // plain pointers are valid only as long as the window is.
    m_dropIntoAllSlot = new QCheckBox(text("StickerSettings_DropAllSlot", "Fill every slot of a sheet with one picture"));
    m_synchronizeSlot = new QCheckBox(text("StickerSettings_SynchronizeSlot",
                                           "Keep slots of the same picture alike (zoom, trimming, rotation)"));
    layout->addWidget(m_dropIntoAllSlot);
    layout->addWidget(m_synchronizeSlot);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    layout->addWidget(buttons);
    // The window is the context object, so the connection ends with it.
    QObject::connect(buttons, &QDialogButtonBox::accepted, window.get(), [this] { stopModalWithCode(1); });
    QObject::connect(buttons, &QDialogButtonBox::rejected, window.get(), [this] { stopModalWithCode(0); });
    setWindow(std::move(window));
    setCentering(true);
}

void StickerPrintSettingDialogController::initSettingDialog(const QVariantMap& settings)
{
    // Any drop request in `settings` is ignored here.
    m_dropIntoAllSlot->setChecked(false);
    // A missing key reads as 0 and leaves the box unticked.
    m_synchronizeSlot->setChecked(settings.value(StickerPrintDataManager::kSynchronizeKey).toInt() == 1);
}

void StickerPrintSettingDialogController::dialogInfo(QVariantMap* settings) const
{
    settings->insert(StickerPrintDataManager::kDropAllSlotKey, m_dropIntoAllSlot->isChecked() ? 1 : 0);
    settings->insert(StickerPrintDataManager::kSynchronizeKey, m_synchronizeSlot->isChecked() ? 1 : 0);
}

bool StickerPrintSettingDialogController::showPanel(QVariantMap* settings)
{
    if (!settings)
        return false;
    initSettingDialog(*settings);
    showWindow();
    if (resultCode() != 1)
        return false;
    dialogInfo(settings);
    return true;
}
