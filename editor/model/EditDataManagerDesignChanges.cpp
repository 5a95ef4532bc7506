// The layout and background commands: their dialogs, and the undoable changes of the pages'
// layouts and backgrounds through the work manager, with the records of the changed pages
// rebuilt in the same undo group.
#include "editor/model/EditDataManagerBase.h"

#include "editor/helper/EditPaperSize.h"
#include "editor/model/EditDataKeys.h"
#include "editor/model/IEditPageManager.h"
#include "editor/model/IEditViewBaseController.h"
#include "editor/model/SolidColorArchive.h"
#include "editor/page/SlotViewController.h"
#include "editor/project/ProjectFileManager.h"
#include "editor/view/BackgroundSelectDialogController.h"
#include "editor/view/EditViewBase.h"
#include "editor/view/LayoutSelectDialogController.h"

#include "platform/undo/UndoManager.h"
#include "templates/utility/TemplateUtility.h"
#include "workdocs/manager/WKXLayoutAnalysis.h"
#include "workdocs/manager/WorkManager.h"

#include <QWidget>

using namespace editkeys;

namespace {

// Keys of the argument map that the two dialog commands fill and the matching InWorkerThread
// methods read. A key is put in only when the dialog gave a value, apart from the page list and
// the colour tag. A missing one reads back as a null string or an invalid variant, which the
// change methods take as no choice.
const QString kArgPageIds = QStringLiteral("pageIds");
const QString kArgLayout = QStringLiteral("layout_filename");
const QString kArgBgFile = QStringLiteral("bg_fileName");
const QString kArgBgColor = QStringLiteral("bg_color");
const QString kArgBgImage = QStringLiteral("bg_imagePath");
const QString kArgBgTag = QStringLiteral("bg_defColorTag");

// Gives the dialogs their parent window, or null when the manager has no view.
QWidget* screenWindow(EditDataManagerBase& data)
{
    EditViewBase* view = data.editView();
    return view ? view->mainWindow() : nullptr;
}

} // namespace

// A paper size object, when present, wins over the stored name, so the two may differ without harm
// to callers.
QString EditDataManagerBase::paperName() const
{
    return m_paperSize ? m_paperSize->paperName() : m_paperName;
}

// ---- Layouts ---------------------------------------------------------------------------------

bool EditDataManagerBase::showLayoutSelectDialog()
{
    // Runs the dialog and applies its answer, either to the pages of the current page manager or
    // to the whole project. False means that nothing was applied.
    ProjectFileManager* files = projectFileManager();
    if (!files || !m_currentPageManager)
        return false;
    LayoutSelectDialogController dialog;
    dialog.setDataManager(this);
    dialog.setProjectFolderPath(files->pathAddOnXPrintWorkXPrintLmq());
    dialog.setCurrentLayoutId(currentLayoutId());
    dialog.setParentWindow(screenWindow(*this));
    dialog.setCentering(true);
    dialog.showWindow();
    // The result is read straight after showWindow, so the dialog has to be finished by then.
    // Anything but 1 leaves before the selected objects or any page are touched.
    if (dialog.resultCode() != 1)
        return false;
    // The single-page case changes only the pages the current page manager holds and flows the
    // list from imageListForAutoflow. The every-page case below takes its images from
    // materialOrder instead.
    if (dialog.forSinglePage()) {
        updateSelectedPageObjectInfos(dialog.isChanged());
        if (!dialog.isChanged())
            return false;
        changeLayout(dialog.selectedLayoutFileName(), imageListForAutoflow(), m_currentPageManager->pageList());
        return true;
    }
    updateSelectedPageObjectInfos(true);
    QVariantMap argument { { kArgPageIds, QStringList(pageIDList()) } };
    // An empty choice stays out of the map. changeLayout then receives an empty string and returns
    // without touching a page.
    if (!dialog.selectedLayoutFileName().isEmpty())
        argument.insert(kArgLayout, dialog.selectedLayoutFileName());
    // The work manager is main-thread only, so the every-page change runs here.
    changeLayoutInWorkerThread(argument);
    return true;
}

// Despite its name this starts no thread: it unpacks the map and calls changeLayout directly, so
// the caller's thread does the work.
void EditDataManagerBase::changeLayoutInWorkerThread(const QVariantMap& argument)
{
    changeLayout(argument.value(kArgLayout).toString(), materialOrder(), argument.value(kArgPageIds).toStringList());
}

// Works inside one pair of preprocess and postprocess calls: the work manager switches the layout
// first, then the editable, page and template records are brought into line page by page. Pages
// outside pageIds keep their records.
void EditDataManagerBase::changeLayout(const QString& layout, const QStringList& images, const QStringList& pageIds)
{
    // Without a design category the work manager keeps the pages as they are; so do the
    // records, or the pages would name a layout they do not show.
    if (!m_workManager || layout.isEmpty() || pageIds.isEmpty() || category() == TemplateUtility::kCategoryNone)
        return;
    // Taken before anything changes, because both the opening and the closing call need the same
    // page number. It is 0 when there is no page manager.
    const quint32 shown = m_currentPageManager ? m_currentPageManager->pageNumber() : 0;
    preprocessTheReflesh({}, pageIds, shown, true);
    m_workManager->changeLayout(layout, pageIds, images, category(), flowType());
    // Objects the user added on these pages go with the old layout.
    ObjectSets editable = m_editableObjectsInfo;
    for (const QString& page : pageIds)
        editable.remove(page);
    refleshEditableData(editable);
    const ObjectSets oldTemplate = m_templateObjectsInfo;
    // The loop below writes m_templateObjectsInfo in place, so its undo step must be registered
    // here with the whole earlier map. The lambda holds that map by value, since the local is gone
    // when the undo runs.
    registerUndo([this, oldTemplate] { refleshTemplateData(oldTemplate); });
    for (const QString& page : pageIds) {
        // The position in pageIDList also serves as the index into m_pageDataList, so both lists
        // must keep the same order. An ID that is not in the project is skipped.
        const qsizetype index = pageIDList().indexOf(page);
        if (index < 0)
            continue;
        const QVariantMap info = m_pageDataList.value(index).toMap();
        // Keeps a page without a background entry (nullopt) apart from one whose entry is an empty
        // map. The page's existing background is handed on with the new layout name.
        const std::optional<QVariantMap> background = info.contains(kPageBackgroundID)
            ? std::optional<QVariantMap>(info.value(kPageBackgroundID).toMap())
            : std::nullopt;
        updatePageInfo(quint32(index), layout, background);
        const QVariantMap control = makeControlDataOfPage(page, false);
        const QVariantMap fresh = control.value(kControlTemplateObject).toMap();
        // A page for which no template objects come back loses its entry, otherwise the objects of
        // the former layout would stay in the records.
        if (fresh.contains(page))
            m_templateObjectsInfo.insert(page, fresh.value(page));
        else
            m_templateObjectsInfo.remove(page);
    }
    // Must get the same arguments as the opening call, as it closes the change begun there.
    postprocessTheReflesh({}, pageIds, shown, true);
}

// ---- Backgrounds -------------------------------------------------------------------------------

bool EditDataManagerBase::showBackgroundSelectDialog()
{
    ProjectFileManager* files = projectFileManager();
    if (!files || !m_currentPageManager)
        return false;
    const auto theme = projectTheme();
    BackgroundSelectDialogController::CurrentBackground current;
    const QString page = m_currentPageManager->pageID();
    // Finds the record of the shown page to preselect its background in the dialog. The search
    // stops at the first match; without one, the dialog starts from default values.
    for (const QVariant& entry : m_pageDataList) {
        const QVariantMap info = entry.toMap();
        if (info.value(kPageObjID).toString() != page)
            continue;
        const QVariantMap background = info.value(kPageBackgroundID).toMap();
        const int kind = background.value(kBackgroundType).toInt();
        current.file = background.value(kBackgroundOriginalName).toString();
        // Solid, user and empty backgrounds may carry no file name of their own, so the theme's
        // name for the kind stands in. The table is indexed by kind: 2 gives "UserFileName". Slot
        // 0 is null and the range test keeps it from being read.
        if (current.file.isEmpty() && theme) {
            static const char* const kSpecial[] = { nullptr, "SolidFileName", "UserFileName", "NoneBgFileName" };
            if (kind >= 1 && kind <= 3)
                current.file = theme->value(QLatin1String(kSpecial[kind])).toString();
        }
        // The colour is passed on for whatever kind the page has, so the dialog can offer an
        // earlier colour even if a picture is shown now. The preset tag counts only for kind 1 and
        // the image path only for kind 2.
        if (const auto record = dictionaryBackgroundInfoFromPageID(page)) {
            current.color = SolidColorArchive::colorFromArchive(record->value(kSlotSolidColor).toByteArray());
            if (kind == 1 && record->contains(kDefaultColorTag))
                current.defaultColorTag = record->value(kDefaultColorTag).toInt();
            if (kind == 2 && !record->value(kSlotImagePath).toString().isEmpty())
                current.imagePath = record->value(kSlotImagePath).toString();
        }
        break;
    }
    BackgroundSelectDialogController dialog;
    dialog.setDataManager(this);
    dialog.setProjectFolderPath(files->pathAddOnXPrintWorkXPrintLmq());
    dialog.setCurrentBackground(current);
    dialog.setMaterials(materialOrder());
    dialog.setParentWindow(screenWindow(*this));
    dialog.setCentering(true);
    dialog.showWindow();
    if (dialog.resultCode() != 1)
        return false;
    const auto color = dialog.selectedBackgroundColor();
    if (dialog.forSinglePage()) {
        updateSelectedPageObjectInfos(dialog.isChanged());
        if (!dialog.isChanged())
            return false;
        changeBackground(dialog.selectedBackgroundFileName(), color, dialog.selectedBackgroundImageFileName(),
                         dialog.selectedDefaultColorTag(), m_currentPageManager->pageList());
        return true;
    }
    updateSelectedPageObjectInfos(true);
    QVariantMap argument { { kArgPageIds, QStringList(pageIDList()) },
                           { kArgBgTag, dialog.selectedDefaultColorTag() } };
    if (!dialog.selectedBackgroundFileName().isEmpty())
        argument.insert(kArgBgFile, dialog.selectedBackgroundFileName());
    if (color)
        argument.insert(kArgBgColor, *color);
    // Tests for null, not for empty: an empty path that is not null is a real choice and
    // overwrites the stored one, while a null path leaves the image path as createBackgroundInfo
    // supplies it.
    if (!dialog.selectedBackgroundImageFileName().isNull())
        argument.insert(kArgBgImage, dialog.selectedBackgroundImageFileName());
    changeBackgroundInWorkerThread(argument);
    return true;
}

void EditDataManagerBase::changeBackgroundInWorkerThread(const QVariantMap& argument)
{
    // An absent colour gives an invalid variant, which becomes nullopt here. Converting it without
    // the test would yield an invalid QColor inside a filled optional.
    const QVariant color = argument.value(kArgBgColor);
    changeBackground(argument.value(kArgBgFile).toString(),
                     color.isValid() ? std::optional<QColor>(color.value<QColor>()) : std::nullopt,
                     argument.value(kArgBgImage).toString(), argument.value(kArgBgTag).toInt(),
                     argument.value(kArgPageIds).toStringList());
}

// Sets the background in the work manager first, then rebuilds the page and background lists from
// its answers and hands both over at once. Needs a project theme, because the theme's file names
// decide the kind.
void EditDataManagerBase::changeBackground(const QString& file, const std::optional<QColor>& color,
                                           const QString& imagePath, qint32 defColorTag, const QStringList& pageIds)
{
    const auto theme = projectTheme();
    if (!m_workManager || !theme || file.isEmpty() || pageIds.isEmpty())
        return;
    // Kind 0 is an ordinary background file; 1, 2 and 3 are the theme's solid, user and empty
    // ones. As file is not empty here, a name missing from the theme reads as an empty string and
    // can never match.
    int kind = 0;
    if (file == theme->value(QStringLiteral("SolidFileName")).toString())
        kind = 1;
    else if (file == theme->value(QStringLiteral("UserFileName")).toString())
        kind = 2;
    else if (file == theme->value(QStringLiteral("NoneBgFileName")).toString())
        kind = 3;
    // A solid background needs a colour to show; without one nothing is applied.
    if (kind == 1 && !(color && color->isValid()))
        return;
    const quint32 shown = m_currentPageManager ? m_currentPageManager->pageNumber() : 0;
    preprocessTheReflesh({}, pageIds, shown, true);
    m_workManager->setUsingBackgroundFile(file, kind, pageIds);
    if (kind == 1)
        m_workManager->setBackgroundColor(color, pageIds);

    // Both lists are built whole, in the order of m_pageDataList. Pages outside pageIds are copied
    // as they stand, and one without a background record adds none.
    QVariantList pages, backgrounds;
    for (const QVariant& entry : m_pageDataList) {
        const QVariantMap info = entry.toMap();
        const QString page = info.value(kPageObjID).toString();
        const auto previous = dictionaryBackgroundInfoFromPageID(page);
        if (!pageIds.contains(page)) {
            pages.append(info);
            if (previous)
                backgrounds.append(*previous);
            continue;
        }
        // The page keeps its layout and takes the background that the work manager now reports. If
        // no new record can be made, the old one stays, so that no page drops out of the list.
        if (const auto fresh = initializePageInfo(page, info.value(kPageLayoutID).toString(),
                                                  m_workManager->backgroundFileInfo(page)))
            pages.append(*fresh);
        else
            pages.append(info);
        // Must follow setUsingBackgroundFile, since createBackgroundInfo asks the work manager for
        // the kind. If that gives nothing, a record with just the page ID takes its place.
        QVariantMap background = createBackgroundInfo(page).value_or(QVariantMap { { kObjectPageID, page } });
        if (!imagePath.isNull() && kind == 2)
            background.insert(kSlotImagePath, imagePath);
        // Carries the last colour along even when the new background is a file or a picture, also
        // for the bare fallback record above.
        if (previous && previous->contains(kSlotSolidColor))
            background.insert(kSlotSolidColor, previous->value(kSlotSolidColor));
        if (kind == 1) {
            // A free colour is stored as data and removes the tag, which createBackgroundInfo may
            // have copied from the old record. A preset is stored by its tag as decimal text, so 3
            // becomes "3", and the colour entry is left alone.
            if (defColorTag == kNoPresetColorTag) {
                background.remove(kDefaultColorTag);
                background.insert(kSlotSolidColor, SolidColorArchive::archivedData(*color));
            } else {
                background.insert(kDefaultColorTag, QString::asprintf("%d", defColorTag));
            }
        }
        backgrounds.append(background);
    }
    // Handed over only after the loop, which still reads the old page list and the old background
    // records.
    refleshPageData(pages);
    refleshBackgroundData(backgrounds);
    postprocessTheReflesh({}, pageIds, shown, true);
}

// Builds a page's background record from the work manager's present state, adding the colour and
// preset tag from the existing record. Returns nullopt if there is no work manager or it knows no
// background for the page.
std::optional<QVariantMap> EditDataManagerBase::createBackgroundInfo(const QString& pageId) const
{
    QVariantMap info { { kObjectPageID, pageId } };
    const auto file = m_workManager ? m_workManager->backgroundFileInfo(pageId) : std::nullopt;
    if (!file)
        return std::nullopt;
    // Background kinds 0..3 are the object types 1, 2, 4, 8.
    const int kind = std::clamp(file->value(kBackgroundType).toInt(), 0, 3);
    info.insert(kObjectID, pageId);
    QString name;
    if (kind == 0) {
        name = file->value(kBackgroundOriginalName).toString();
        info.insert(kSlotBackgroundFilePath, name);
    }
    // The clamp above keeps the shift in range: kind 2 gives 1 << 2, stored as "4", and a stray 7
    // is read as 3 and gives "8". Kind 0 without a file name counts as no background.
    info.insert(kObjectType, QString::asprintf("%d", kind == 0 && name.isEmpty() ? kTypeNoBackground : 1 << kind));
    // A user picture is recorded like an image slot. A temporary slot controller with empty
    // frames, whose control ID is the page ID, supplies the slot fields.
    if (kind == 2) {
        SlotViewController slot;
        slot.initWithFrame(QRectF(), QRectF(), nullptr, kTypeUserImage);
        slot.setPageID(pageId);
        slot.setControlID(pageId);
        if (const WKXLayoutAnalysis* detail = detailBackgroundInfo(pageId))
            for (const WKXLayerRecord& layer : detail->drawingInfoList)
                if (layer.control)
                    slot.slotView()->setTransparency(layer.control->opacity);
        const QVariantMap slotInfo = slot.controlInfo();
        // The slot's values replace those already in info under the same keys, so both IDs are
        // written again afterwards to be sure they name the page.
        for (auto it = slotInfo.cbegin(); it != slotInfo.cend(); ++it)
            info.insert(it.key(), it.value());
        info.insert(kObjectID, pageId);
        info.insert(kObjectPageID, pageId);
    }
    const auto present = dictionaryBackgroundInfoFromPageID(pageId);
    // White stands in until the page has had a colour. Being set after the merge, this also
    // replaces a colour that the slot fields may have brought.
    info.insert(kSlotSolidColor, present && present->contains(kSlotSolidColor) ? present->value(kSlotSolidColor)
                                                                               : QVariant(SolidColorArchive::white()));
    // The tag survives only while the background is solid; changing to another kind drops it from
    // the new record.
    if (present && kind == 1 && present->contains(kDefaultColorTag))
        info.insert(kDefaultColorTag, present->value(kDefaultColorTag));
    return info;
}
