/*
 * Keeps the date and slot-synchronizing settings of a photo layout print project, stores them in
 * property lists and applies changes to the pages. createWorkInfo loads them before the base class
 * builds its work; later the dialog edits a copy, which applyDetailSettings compares with
 * m_detailSettings, saves with an undo step and carries out on slots and pages. m_detailSettings
 * is the state these steps share: its colour is a QColor in memory and archived bytes on disk. The
 * theme's subcategory decides the scaling and flow answers and whether synchronizing applies.
 */
#include "addons/photolayoutprint/PhotoLayoutPrintDataManager.h"

#include "addons/photolayoutprint/PhotoLayoutPrintPageManager.h"
#include "addons/photolayoutprint/PhotoLayoutPrintSettingDialogController.h"

#include "editor/main/PageSlotFilling.h"
#include "editor/main/PrintAddOnTheme.h"
#include "editor/main/ResourceSelector.h"
#include "editor/model/EditDataKeys.h"
#include "editor/model/IEditPageManager.h"
#include "editor/model/SolidColorArchive.h"
#include "editor/project/ProjectFileManager.h"
#include "editor/view/EditViewBase.h"
#include "platform/core/ClassRegistry.h"
#include "platform/core/PropertyList.h"
#include "platform/undo/UndoManager.h"
#include "templates/theme/ThemeUtility.h"

#include <QFileInfo>

LUMENO_REGISTER_CLASS(PhotoLayoutPrintDataManager, EditDataManagerBase)

using namespace editkeys;

namespace {

// One-time orders from the dialog, not lasting settings: they are removed before each write of the
// project's file, so an order is not repeated when the project is loaded again.
const QString kTransient[] = { PhotoLayoutPrintDataManager::kSetToAllImageKey, PhotoLayoutPrintDataManager::kDateOnKey,
                               PhotoLayoutPrintDataManager::kDropAllSlotKey };

// Accepts both forms of the colour, the QColor held in memory and the archive read from a file, so
// callers need not know where the map came from.
QColor colorOf(const QVariantMap& settings)
{
    const QVariant value = settings.value(PhotoLayoutPrintDataManager::kColorKey);
    if (value.typeId() == QMetaType::QColor)
        return value.value<QColor>();
    // A missing key gives an empty byte array here; whenever the archive yields no colour, the
    // default date colour is used.
    return SolidColorArchive::colorFromArchive(value.toByteArray()).value_or(PhotoLayoutPrintDataManager::defaultDateColor());
}

} // namespace

PhotoLayoutPrintDataManager::PhotoLayoutPrintDataManager()
{
    m_bDateDisplay = true;
}

PhotoLayoutPrintDataManager::~PhotoLayoutPrintDataManager()
{
    // Empty settings mean that none were loaded or saved, so an existing file is left as it is.
    if (m_detailSettings.isEmpty())
        return;
    // The file is written only while its folder still exists; a project folder that has been
    // removed is not written to.
    if (const QString path = detailSettingsFilePath(); !path.isEmpty() && QFileInfo(QFileInfo(path).path()).isDir()) {
        QVariantMap stored = m_detailSettings;
        // saveDetailSettings leaves these keys in the copy in memory, so they have to be taken out
        // here as well.
        for (const QString& key : kTransient)
            stored.remove(key);
        stored.insert(kColorKey, SolidColorArchive::archivedData(colorOf(m_detailSettings)));
        platform::PropertyList::writeFile(path, stored);
    }
}

int PhotoLayoutPrintDataManager::flowTypeFor(const QString& subCategory)
{
    return subCategory == QLatin1String("PL_Index") ? 2 : 0;
}

bool PhotoLayoutPrintDataManager::isScalingNoneE2EFor(const QString& subCategory)
{
    return subCategory == QLatin1String("PL_IDPhoto");
}

bool PhotoLayoutPrintDataManager::isScalingNoneEdgeOverFor(const QString& subCategory)
{
    return subCategory == QLatin1String("PL_Bordered") || subCategory == QLatin1String("PL_Index");
}

int PhotoLayoutPrintDataManager::flowType() const
{
    return flowTypeFor(subCategory());
}

bool PhotoLayoutPrintDataManager::isScalingNoneE2E() const
{
    return isScalingNoneE2EFor(subCategory());
}

bool PhotoLayoutPrintDataManager::isScalingNoneEdgeOver() const
{
    return isScalingNoneEdgeOverFor(subCategory());
}

QString PhotoLayoutPrintDataManager::subCategory() const
{
    return PrintAddOnTheme::subCategory(*this);
}

bool PhotoLayoutPrintDataManager::isIDPhoto() const
{
    // Case is ignored, so "pl_idphoto" counts as an ID photo too.
    return subCategory().compare(QLatin1String("PL_IDPhoto"), Qt::CaseInsensitive) == 0;
}

void PhotoLayoutPrintDataManager::overwriteEditEnabled(const QString& projectFolder)
{
    ThemeUtility::overwriteEnableEdit(projectFolder, true, !isIDPhoto());
}

bool PhotoLayoutPrintDataManager::createWorkInfo(int situation, bool autoLayout)
{
    // Must come first: it also sets m_bSynchronizeSlot, which is then ready when the base class
    // creates the work. Missing files do not stop it, so the result is the base class's alone.
    loadDetailSettings(situation);
    return EditDataManagerBase::createWorkInfo(situation, autoLayout);
}

std::shared_ptr<EditPageManagerBase> PhotoLayoutPrintDataManager::createAddOnPageManager()
{
    return std::make_shared<PhotoLayoutPrintPageManager>();
}

QString PhotoLayoutPrintDataManager::detailSettingsFilePath() const
{
    return PrintAddOnTheme::projectWorkFile(*this, QStringLiteral("PhotoLayoutPrintDetailSettings.plist"));
}

QString PhotoLayoutPrintDataManager::previousSettingsFilePath() const
{
    return PrintAddOnTheme::addOnWorkFile(*this, QStringLiteral("PhotoLayoutPrintPreviousSettings.plist"));
}

void PhotoLayoutPrintDataManager::setSynchronizeSlot()
{
    // Derived from the settings and the subcategory together, so it must be run again after
    // m_detailSettings is replaced. A stored 1 in a layout other than ID photo still gives false.
    m_bSynchronizeSlot = m_detailSettings.value(kSynchronizeKey).toInt() == 1 && isIDPhoto();
}

void PhotoLayoutPrintDataManager::loadDetailSettings(int situation)
{
    const auto file = platform::PropertyList::readDictionaryFile(detailSettingsFilePath());
    // Defaults first; each key found in the project's file then replaces its own, so a file with
    // only some of the keys still gives a full set.
    QVariantMap settings { { kDirectionKey, 0 }, { kPositionKey, 0 }, { kSizeKey, 1 } };
    if (file)
        for (const QString& key : { kDirectionKey, kPositionKey, kSizeKey })
            if (file->contains(key))
                settings.insert(key, file->value(key).toInt());
    settings.insert(kColorKey, file ? colorOf(*file) : defaultDateColor());
    // In situation 4 the project's own choice counts, but only from major version 2 on: a stored 1
    // with major version 1 is read as 0, as is a missing key.
    if (situation == 4) {
        settings.insert(kSynchronizeKey,
                        majorVersion() > 1 && file && file->contains(kSynchronizeKey) ? file->value(kSynchronizeKey).toInt() : 0);
    } else {
        // In other situations the choice last saved for an ID photo is taken over, or 1 when there
        // is none.
        const auto previous = platform::PropertyList::readDictionaryFile(previousSettingsFilePath());
        settings.insert(kSynchronizeKey,
                        previous && previous->contains(kSynchronizeKey) ? previous->value(kSynchronizeKey).toInt() : 1);
    }
    m_detailSettings = settings;
    setSynchronizeSlot();
}

void PhotoLayoutPrintDataManager::saveDetailSettings(const QVariantMap& settings, bool withPreviousSettings)
{
    QVariantMap stored = settings;
    for (const QString& key : kTransient)
        stored.remove(key);
    stored.insert(kColorKey, SolidColorArchive::archivedData(colorOf(settings)));
    platform::PropertyList::writeFile(detailSettingsFilePath(), stored);
    // Only ID photo layouts update the remembered choice, so saving another layout cannot change
    // what the next ID photo starts with.
    if (withPreviousSettings && isIDPhoto())
        platform::PropertyList::writeFile(previousSettingsFilePath(),
                                          QVariantMap { { kSynchronizeKey, settings.value(kSynchronizeKey).toInt() } });
    m_detailSettings = settings;
    // Normalizes the colour to a QColor, whichever form the caller passed.
    m_detailSettings.insert(kColorKey, colorOf(settings));
    setSynchronizeSlot();
}

// Missing numbers compare as 0. With onlyDateSetting, just colour, direction, position and size
// count.
bool PhotoLayoutPrintDataManager::isSettingChanged(const QVariantMap& settings, bool onlyDateSetting) const
{
    bool changed = colorOf(settings) != colorOf(m_detailSettings);
    for (const QString& key : { kDirectionKey, kPositionKey, kSizeKey })
        changed = changed || settings.value(key).toInt() != m_detailSettings.value(key).toInt();
    if (changed || onlyDateSetting)
        return changed;
    // The two orders count as a change by themselves: with equal values and kDropAllSlotKey at 1
    // the answer is true, though false with onlyDateSetting. kDateOnKey is not compared, as it
    // only matters together with kSetToAllImageKey.
    return settings.value(kSetToAllImageKey).toInt() == 1 || settings.value(kDropAllSlotKey).toInt() == 1
        || settings.value(kSynchronizeKey).toInt() != m_detailSettings.value(kSynchronizeKey).toInt();
}

// Returns changed copies and leaves the input alone; no pages at all give nullopt, and pages
// without objects or order are left out of the result.
std::optional<EditDataManagerBase::ObjectSets> PhotoLayoutPrintDataManager::changeAllDate(const ObjectSets& pageObjects,
                                                                                         bool display)
{
    if (pageObjects.isEmpty())
        return std::nullopt;
    ObjectSets out;
    for (auto page = pageObjects.cbegin(); page != pageObjects.cend(); ++page) {
        const QVariantMap set = page.value().toMap();
        const QVariantMap objects = set.value(kEditObjects).toMap();
        const QStringList order = set.value(kZOrder).toStringList();
        if (objects.isEmpty() || order.isEmpty())
            continue;
        QVariantMap rebuilt;
        QStringList kept;
        for (const QString& id : order) {
            // Only ids found in both the order and the objects survive: order a, b, c with objects
            // a, c, d gives a, c.
            if (!objects.contains(id))
                continue;
            QVariantMap object = objects.value(id).toMap();
            // Slots without a picture keep their date flag as it was.
            if (!object.value(kSlotImagePath).toString().isEmpty())
                object.insert(kSlotDateDisplay, display ? QStringLiteral("1") : QStringLiteral("0"));
            rebuilt.insert(id, object);
            kept.append(id);
        }
        out.insert(page.key(), QVariantMap { { kEditObjects, rebuilt }, { kZOrder, kept } });
    }
    return out;
}

void PhotoLayoutPrintDataManager::restoreDetailSettings(const QVariantMap& settings)
{
    const QVariantMap current = m_detailSettings;
    // The undo step holds a copy of the settings before the change and calls this method again,
    // which registers the opposite step and so makes redo work.
    if (platform::UndoManager* undo = undoManager())
        undo->registerUndo(this, [this, current] { restoreDetailSettings(current); });
    saveDetailSettings(settings, true);
}

bool PhotoLayoutPrintDataManager::applyDetailSettings(const QVariantMap& settings, bool* overLimit)
{
    if (overLimit)
        *overLimit = false;
    const bool changed = isSettingChanged(settings, false);
    // Called even when nothing changed, with the result of the comparison; only the steps after it
    // are skipped.
    updateSelectedPageObjectInfos(changed);
    if (!changed)
        return false;
    // Saving comes before the slot work, so m_bSynchronizeSlot already matches the new settings
    // when slots are filled or synchronized.
    restoreDetailSettings(settings);
    bool dropped = false;
    if (settings.value(kDropAllSlotKey).toInt() == 1)
        dropped = PageSlotFilling::dropIntoAllSlots(*this, overLimit);
    // Synchronizing runs only when no drop into all slots took place.
    if (!dropped && isIDPhoto() && settings.value(kSynchronizeKey).toInt() == 1)
        PageSlotFilling::synchronizeSlots(*this);
    const quint32 shown = currentPageManager() ? currentPageManager()->pageNumber() : 0;
    if (settings.value(kSetToAllImageKey).toInt() == 1) {
        const bool on = settings.value(kDateOnKey).toInt() == 1;
        // Both sets are computed before the refresh begins, then handed over between its opening
        // and closing calls, which get the same page list and shown page.
        const auto templates = changeAllDate(templateObjectsInfo(), on);
        const auto editables = changeAllDate(editableObjectsInfo(), on);
        preprocessTheReflesh({}, pageIDList(), shown, false);
        refleshTemplateData(templates);
        refleshEditableData(editables);
        postprocessTheReflesh({}, pageIDList(), shown, false);
    } else {
        // The new date style on every page.
        preprocessTheReflesh({}, pageIDList(), shown, false);
        postprocessTheReflesh({}, pageIDList(), shown, false);
    }
    return true;
}

bool PhotoLayoutPrintDataManager::showDetailSettingsDialog()
{
    EditViewBase* view = editView();
    PhotoLayoutPrintSettingDialogController dialog;
    dialog.setParentWindow(view ? view->mainWindow() : nullptr);
    // The dialog works on a copy, so cancelling leaves m_detailSettings untouched.
    QVariantMap settings = m_detailSettings;
    if (!dialog.showPanel(&settings, isIDPhoto()))
        return false;
    bool overLimit = false;
    const bool changed = applyDetailSettings(settings, &overLimit);
    // The message waits until the settings and pages are done; overLimit stays false when nothing
    // changed.
    if (overLimit)
        PageSlotFilling::showOverLimitMessage(*this);
    return changed;
}
