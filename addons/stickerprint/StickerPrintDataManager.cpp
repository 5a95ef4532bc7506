/*
 * Holds the detail settings of a sticker print project and applies changes to its page slots.
 * createWorkInfo() loads the settings before the base class sets up the work. A change from the
 * dialog goes through applyDetailSettings(), which saves it and then refills or synchronizes the
 * slots. m_bSynchronizeSlot mirrors one entry of the settings map and is recomputed wherever that
 * map is loaded or saved. The settings live in two files: one with the project and one that later
 * work starts from.
 */
#include "addons/stickerprint/StickerPrintDataManager.h"

#include "addons/stickerprint/StickerPrintSettingDialogController.h"

#include "editor/main/PageSlotFilling.h"
#include "editor/main/PrintAddOnTheme.h"
#include "editor/main/PrintPositioning.h"
#include "editor/model/EditDataKeys.h"
#include "editor/main/ResourceSelector.h"
#include "editor/project/ProjectFileManager.h"
#include "editor/view/EditViewBase.h"
#include "platform/core/ClassRegistry.h"
#include "platform/core/PropertyList.h"
#include "platform/undo/UndoManager.h"

#include <QFileInfo>

LUMENO_REGISTER_CLASS(StickerPrintDataManager, EditDataManagerBase)

namespace {

// The drop entry is a command for one use, not a setting; stored, it would come back with the
// file. The map is taken by value, so the caller's copy keeps the entry.
QVariantMap storable(QVariantMap settings)
{
    settings.remove(StickerPrintDataManager::kDropAllSlotKey);
    return settings;
}

} // namespace

StickerPrintDataManager::StickerPrintDataManager()
{
    m_bDateDisplay = false;
}

// Nothing is written if no settings were loaded or the project's work folder no longer exists.
StickerPrintDataManager::~StickerPrintDataManager()
{
    if (!m_detailSettings.isEmpty())
        if (const QString path = detailSettingsFilePath(); !path.isEmpty() && QFileInfo(QFileInfo(path).path()).isDir())
            platform::PropertyList::writeFile(path, storable(m_detailSettings));
}

bool StickerPrintDataManager::createWorkInfo(int situation, bool autoLayout)
{
    loadDetailSettings(situation);
    return EditDataManagerBase::createWorkInfo(situation, autoLayout);
}

QString StickerPrintDataManager::detailSettingsFilePath() const
{
    return PrintAddOnTheme::projectWorkFile(*this, QStringLiteral("StickerPrintDetailSettings.plist"));
}

QString StickerPrintDataManager::previousSettingsFilePath() const
{
    return PrintAddOnTheme::addOnWorkFile(*this, QStringLiteral("StickerPrintPreviousSettings.plist"));
}

// The first page's layout stands for the whole project. An empty page list also ends in an empty
// layout name, and so in a null result.
std::shared_ptr<PositioningInfo> StickerPrintDataManager::positioningInfo() const
{
    const QString layout = pageDataList().value(0).toMap().value(editkeys::kPageLayoutID).toString();
    if (layout.isEmpty())
        return nullptr;
    return PrintPositioning::fromLayoutImage(*this, PrintPositioning::layoutImageName(*this, layout), 2000);
}

void StickerPrintDataManager::loadDetailSettings(int situation)
{
    std::optional<QVariantMap> read;
    // Situation 4 reads the project's own file, and only from major version 2 on; otherwise
    // synchronizing starts off. Every other situation takes over the previous settings, and
    // without them synchronizing starts on.
    if (situation == 4) {
        if (majorVersion() >= 2)
            read = platform::PropertyList::readDictionaryFile(detailSettingsFilePath());
        m_detailSettings = read.value_or(QVariantMap { { kSynchronizeKey, 0 } });
    } else {
        read = platform::PropertyList::readDictionaryFile(previousSettingsFilePath());
        m_detailSettings = read.value_or(QVariantMap { { kSynchronizeKey, 1 } });
    }
    m_detailSettings.remove(kDropAllSlotKey);
    m_bSynchronizeSlot = m_detailSettings.value(kSynchronizeKey).toInt() == 1;
}

void StickerPrintDataManager::saveDetailSettings(const QVariantMap& settings, bool withPreviousSettings)
{
    const QVariantMap old = m_detailSettings;
    // The undo step calls this same method with the old settings. That call registers a step of
    // its own, which is what makes redo work.
    if (platform::UndoManager* undo = undoManager())
        undo->registerUndo(this, [this, old, withPreviousSettings] { saveDetailSettings(old, withPreviousSettings); });
    // Merged, not replaced: an entry that settings lacks keeps its value.
    for (auto it = settings.cbegin(); it != settings.cend(); ++it)
        m_detailSettings.insert(it.key(), it.value());
    m_bSynchronizeSlot = m_detailSettings.value(kSynchronizeKey).toInt() == 1;
    const QVariantMap stored = storable(m_detailSettings);
    platform::PropertyList::writeFile(detailSettingsFilePath(), stored);
    if (withPreviousSettings)
        platform::PropertyList::writeFile(previousSettingsFilePath(), stored);
}

bool StickerPrintDataManager::applyDetailSettings(const QVariantMap& settings, bool* overLimit)
{
    if (overLimit)
        *overLimit = false;
    const bool drop = settings.value(kDropAllSlotKey).toInt() == 1;
    // A missing entry reads as 0, so leaving it out equals switching synchronizing off.
    const bool syncChanged = settings.value(kSynchronizeKey).toInt() != m_detailSettings.value(kSynchronizeKey).toInt();
    if (!drop && !syncChanged) {
        updateSelectedPageObjectInfos(false);
        return false;
    }
    updateSelectedPageObjectInfos(true);
    saveDetailSettings(settings, true);
    // Dropping takes precedence, and the slots are not synchronized after it. When synchronizing
    // was just switched off, neither call runs: the new setting is saved and the slots stay as
    // they are.
    if (drop)
        PageSlotFilling::dropIntoAllSlots(*this, overLimit);
    else if (m_bSynchronizeSlot)
        PageSlotFilling::synchronizeSlots(*this);
    return true;
}

bool StickerPrintDataManager::showDetailSettingsDialog()
{
    EditViewBase* view = editView();
    StickerPrintSettingDialogController dialog;
    dialog.setParentWindow(view ? view->mainWindow() : nullptr);
    // The dialog edits a copy, so cancelling leaves the project's settings untouched.
    QVariantMap settings = m_detailSettings;
    if (!dialog.showPanel(&settings))
        return false;
    bool overLimit = false;
    const bool changed = applyDetailSettings(settings, &overLimit);
    // The message waits until the slots are filled; reaching the limit does not undo the change.
    if (overLimit)
        PageSlotFilling::showOverLimitMessage(*this);
    return changed;
}
