// The sizes a project is kept within, and the images in use they count: 400 pages, 400 filled
// image slots, 100 image slots and 100 text boxes a page.
#include "editor/model/EditDataManagerBase.h"

#include "common/ui/MessageUtility.h"
#include "editor/helper/CommonEditHelper.h"
#include "editor/main/ResourceSelector.h"
#include "editor/model/EditDataKeys.h"
#include "editor/model/IEditPageManager.h"
#include "editor/model/IEditViewBaseController.h"
#include "editor/model/IMaterialList.h"
#include "editor/project/ProjectFileManager.h"
#include "editor/view/EditInformationDialogController.h"
#include "editor/view/EditViewBase.h"
#include "templates/theme/ThemeUtility.h"

#include "platform/undo/UndoManager.h"

#include <QFileInfo>

using namespace editkeys;

namespace {

bool isFilledSlot(const QVariantMap& object)
{
    return object.value(kObjectType).toInt() == kTypeImageSlot && !object.value(kSlotImagePath).toString().isEmpty();
}

// A page missing from the container reads as an empty map at each step of the chain, so it adds
// nothing.
void appendSlotsOfPage(const QVariantMap& sets, const QString& page, QStringList* paths)
{
    const QVariantMap objects = sets.value(page).toMap().value(kEditObjects).toMap();
    for (const QVariant& object : objects)
        if (isFilledSlot(object.toMap()))
            paths->append(object.toMap().value(kSlotImagePath).toString());
}

} // namespace

// Gives one path per use, repeats included, so the size of the list is the number of filled slots,
// plus backgrounds when asked for. The entries come layout slots first, then backgrounds, then the
// user's slots.
QStringList EditDataManagerBase::usedImageList(bool withBackground, bool withEditableObject) const
{
    QStringList paths;
    for (const QString& page : pageIDList())
        appendSlotsOfPage(m_templateObjectsInfo, page, &paths);
    if (withBackground)
        for (const QVariant& record : m_backgroundDataList) {
            const QString path = record.toMap().value(kSlotImagePath).toString();
            if (!path.isEmpty())
                paths.append(path);
        }
    if (withEditableObject)
        for (const QString& page : pageIDList())
            appendSlotsOfPage(m_editableObjectsInfo, page, &paths);
    return paths;
}

// Tells whether the page still has room, and shows a message when it has not. kind announces one
// object about to be added: 1 a slot, 0 none, other values a text box. The records in objects are
// counted on top, so pasteOrAddObjects passes 0 and its copied list.
bool EditDataManagerBase::checkNumberOfPageObject(int kind, const QList<ObjectInfo>& objects)
{
    const QString page = m_currentPageManager ? m_currentPageManager->pageID() : QString();
    int slotCount = 0;
    int texts = 0;
    for (const ObjectInfo& object : arrayObjectInfoInPage(page, kTypeImageSlot | kTypeTextBox, true, true).value_or(
             QList<ObjectInfo>())) {
        const int type = object.value(kObjectType).toInt();
        slotCount += (type & kTypeImageSlot) ? 1 : 0;
        texts += (type & kTypeTextBox) ? 1 : 0;
    }
    if (kind == 1)
        ++slotCount;
    else if (kind != 0)
        ++texts;
    for (const ObjectInfo& object : objects) {
        const int type = object.value(kObjectType).toInt();
        texts += type == kTypeTextBox ? 1 : 0;
        slotCount += type == kTypeImageSlot ? 1 : 0;
    }
    const auto selector = resSelector();
    const QString ok = selector->loadLocalizedString(QStringLiteral("CommonEdit_00110"));
    // The counts already include the newcomers, hence the plain greater-than: with a limit of 100,
    // 98 slots and 2 pasted ones pass, while 99 and 2 make 101 and are refused. The key depends on
    // whether slots, text boxes or both are over.
    if (slotCount > kMaxSlotsPerPage || texts > kMaxTextBoxesPerPage) {
        const QString key = slotCount > kMaxSlotsPerPage && texts > kMaxTextBoxesPerPage ? QStringLiteral("ImageAndTextOverLimitMessage")
            : slotCount > kMaxSlotsPerPage                                                ? QStringLiteral("ImageSlotOverLimitMessage")
                                                                                      : QStringLiteral("TextBoxOverLimitMessage");
        MessageUtility::showMessage(selector->loadLocalizedString(key), ok, QString(), QString(),
                                    MessageUtility::kIconInformational, nullptr);
        return false;
    }
    // The second limit spans the project's pages. A newcomer counts only when it names an image
    // file that exists, so empty slots and lost files are free.
    qsizetype used = usedImageList(false, true).size();
    for (const ObjectInfo& object : objects) {
        const QString path = object.value(kSlotImagePath).toString();
        if (!path.isEmpty() && QFileInfo::exists(path))
            ++used;
    }
    if (used <= kMaxUsedImageCount)
        return true;
    MessageUtility::showMessage(selector->loadLocalizedString(QStringLiteral("MaterialListOverThousandMessage")).arg(kMaxUsedImageCount),
                                ok, QString(), QString(), MessageUtility::kIconWarning, nullptr);
    return false;
}

// True for an empty path or a valid image. A bad path that the material list does not hold just
// gives false; one that it holds is also marked invalid and removed from the list.
bool EditDataManagerBase::checkValidImagePathAndShowMessage(const QString& path)
{
    if (path.isEmpty() || CommonEditHelper::isValidImageFile(path))
        return true;
    IMaterialList* materials = m_editViewBaseController ? m_editViewBaseController->materialList() : nullptr;
    if (!materials || materials->indexOfThumbnail(path) < 0)
        return false;
    CommonEditHelper::addInvalidImage(path);
    // Taking a broken image out of the list is not a step the user could want back.
    if (m_undoManager)
        m_undoManager->disableUndoRegistration();
    materials->removeThumbnails({ path });
    // Registration is switched back on right after the removal; left off, later changes would have
    // no undo.
    if (m_undoManager)
        m_undoManager->enableUndoRegistration();
    return false;
}

// Keeps the add-photo button in step with the project, and on request tells the user why images
// cannot be used. The page operations call it with false, after their records have changed, which
// updates the button alone.
void EditDataManagerBase::checkImageNumberAndSlotNumber(bool showInformation)
{
    IMaterialList* materials = m_editViewBaseController ? m_editViewBaseController->materialList() : nullptr;
    const int materialCount = materials ? materials->materialCount() : 0;
    bool hasSlots = false;
    // One slot on one page settles the question, so the search ends there.
    for (const QString& page : pageIDList())
        if (!arrayObjectInfoInPage(page, kTypeImageSlot, true, true).value_or(QList<ObjectInfo>()).isEmpty()) {
            hasSlots = true;
            break;
        }
    bool enable = hasSlots || m_slotEditEnabled;
    if (!enable) {
        // A photograph can still become a page's background.
        ProjectFileManager* files = projectFileManager();
        const QString folder = files ? files->pathAddOnXPrintWorkXPrintLmq() : QString();
        ThemeUtility themes;
        const auto theme = folder.isEmpty() ? std::nullopt : themes.getThemeFromDirectory(folder);
        // No theme, or one with an empty UserFileName, leaves the button disabled.
        enable = theme && !theme->value(QStringLiteral("UserFileName")).toString().isEmpty();
    }
    if (m_editViewBaseController)
        m_editViewBaseController->isEnabledChangeActionButtons(enable, kButtonAddPhoto);
    if (!showInformation)
        return;
    // -1 means there is nothing to tell. Otherwise there are images but nowhere to put them, or
    // slots but no images; a missing material list counts as no images.
    int kind = -1;
    if (materialCount > 0 && !enable)
        kind = EditInformationDialogController::kCannotInsertImage;
    else if (materialCount == 0 && hasSlots)
        kind = EditInformationDialogController::kNotExistSrcImage;
    EditViewBase* view = editView();
    if (kind < 0 || !view)
        return;
    EditInformationDialogController dialog(view);
    dialog.setParentWindow(view->mainWindow());
    dialog.setCentering(true);
    dialog.setInfoType(kind);
    dialog.showWindow();
}
