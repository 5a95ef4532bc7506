/*
 * Gives each page one picture and writes it into the page's image slots. plan(), fill(),
 * synchronized() and pagesForLayout() only compute results, which dropIntoAllSlots() and
 * synchronizeSlots() apply to the open project. Both appliers first call
 * updateSelectedPageObjectInfos, then set refleshTemplateData between preprocessTheReflesh and
 * postprocessTheReflesh, which get the same page list and shown page number.
 */
#include "editor/main/PageSlotFilling.h"

#include "common/ui/MessageUtility.h"
#include "editor/helper/CommonEditHelper.h"
#include "editor/main/ResourceSelector.h"
#include "editor/model/EditDataKeys.h"
#include "editor/model/IEditPageManager.h"
#include "editor/model/IEditViewBaseController.h"
#include "editor/model/IMaterialList.h"
#include "editor/page/SlotViewController.h"
#include "editor/project/ProjectFileManager.h"
#include "editor/view/EditViewBase.h"
#include "templates/utility/TemplateUtility.h"

#include <QDir>

using namespace editkeys;

namespace PageSlotFilling {

namespace {

constexpr int kImageSlot = 16;

bool isImageSlot(const QVariantMap& object)
{
    return object.value(kObjectType).toInt() == kImageSlot;
}

} // namespace

QStringList materialPaths(const EditDataManagerBase& data)
{
    // When the screen has a material list its order is final, even if empty; the sources below
    // serve only when there is no list.
    IEditViewBaseController* screen = data.editViewBaseController();
    if (IMaterialList* materials = screen ? screen->materialList() : nullptr)
        return materials->settingMaterialItemOrder();
    ProjectFileManager* files = data.projectFileManager();
    if (!files)
        return {};
    const QDir srcimage(files->pathAddOnXPrintWorkXPrintLmqWorkSrcimage());
    QStringList paths;
    // Saved names whose file is no longer in the folder are skipped. If none is left, the folder
    // listing below takes over.
    for (const QString& name : data.materialItemList())
        if (srcimage.exists(name))
            paths.append(srcimage.filePath(name));
    if (!paths.isEmpty())
        return paths;
    // A project not saved yet keeps no order: its pictures in name order.
    for (const QFileInfo& file : srcimage.entryInfoList(QDir::Files, QDir::Name))
        if (CommonEditHelper::isSupportedFileType(file.fileName()))
            paths.append(file.filePath());
    return paths;
}

Plan plan(int pictures, const QList<int>& slotsOfPages, int slotsPerSheet)
{
    Plan out;
    if (pictures <= 0 || slotsPerSheet <= 0)
        return out;
    int sum = 0;
    quint32 walked = 0;
    // Ends because slotsPerSheet is positive: existing pages may have no slots, but each page
    // beyond them adds at least one.
    while (sum < kSlotLimit) {
        sum += walked < quint32(slotsOfPages.size()) ? slotsOfPages[int(walked)] : slotsPerSheet;
        ++walked;
    }
    // With 30 slots on each page, 14 pages are walked (420 slots). 10 pictures need 10 pages. 14
    // pictures get 14 pages and still set overLimit, since 420 exceeds 400. With 40 slots, 10
    // pages make exactly 400, so only an 11th picture is over.
    if (quint32(pictures) < walked) {
        out.pages = quint32(pictures);
    } else {
        out.pages = walked;
        out.overLimit = quint32(pictures) > walked || sum > kSlotLimit;
    }
    return out;
}

EditDataManagerBase::ObjectSets fill(const EditDataManagerBase::ObjectSets& templates, const QStringList& pageIds,
                                     const QStringList& pictures)
{
    EditDataManagerBase::ObjectSets out = templates;
    const QVariantMap defaults = SlotViewController::createDefaultInfo();
    // Counts slots across all pages, so the limit can fall inside a page: with 30 slots each, the
    // 14th page starts at 390, shows its picture in 10 slots and gets an empty path in the other
    // 20.
    int filled = 0;
    for (qsizetype i = 0; i < pageIds.size() && i < pictures.size(); ++i) {
        const QVariantMap set = templates.value(pageIds[i]).toMap();
        const QVariantMap objects = set.value(kEditObjects).toMap();
        const QStringList order = set.value(kZOrder).toStringList();
        if (objects.isEmpty() || order.isEmpty()) {
            out.remove(pageIds[i]);
            continue;
        }
        // Rebuilt from the z-order, so an object whose id is not listed there is dropped from the
        // page.
        QVariantMap rebuilt;
        for (const QString& id : order) {
            if (!objects.contains(id))
                continue;
            QVariantMap object = objects.value(id).toMap();
            if (isImageSlot(object)) {
                object.insert(kSlotImagePath, filled < kSlotLimit ? pictures[i] : QString());
                ++filled;
                for (auto it = defaults.cbegin(); it != defaults.cend(); ++it)
                    object.insert(it.key(), it.value());
            }
            rebuilt.insert(id, object);
        }
        out.insert(pageIds[i], QVariantMap { { kEditObjects, rebuilt }, { kZOrder, order } });
    }
    return out;
}

std::optional<EditDataManagerBase::ObjectSets> synchronized(const EditDataManagerBase::ObjectSets& templates)
{
    EditDataManagerBase::ObjectSets out = templates;
    bool changed = false;
    for (auto page = templates.cbegin(); page != templates.cend(); ++page) {
        const QVariantMap set = page.value().toMap();
        QVariantMap objects = set.value(kEditObjects).toMap();
        const QStringList order = set.value(kZOrder).toStringList();
        if (objects.isEmpty() || order.isEmpty())
            continue;
        // Maps a picture path to the values of its first slot. It starts empty for each page, so
        // the same picture may look different on two pages.
        QHash<QString, QVariantMap> reference;
        bool pageChanged = false;
        for (const QString& id : order) {
            QVariantMap object = objects.value(id).toMap();
            const QString path = object.value(kSlotImagePath).toString();
            // Also skips an id without an object, whose empty map has no path.
            if (path.isEmpty())
                continue;
            const QVariantMap values = SlotViewController::controlInfoToSynchronize(object);
            const auto first = reference.constFind(path);
            if (first == reference.cend()) {
                reference.insert(path, values);
                continue;
            }
            if (values == *first)
                continue;
            // Only the synchronized values are overwritten; the object's other entries stay as
            // they were.
            for (auto it = first->cbegin(); it != first->cend(); ++it)
                object.insert(it.key(), it.value());
            objects.insert(id, object);
            pageChanged = true;
        }
        if (pageChanged) {
            out.insert(page.key(), QVariantMap { { kEditObjects, objects }, { kZOrder, order } });
            changed = true;
        }
    }
    // No result, rather than an equal copy, lets synchronizeSlots() return before it touches the
    // project.
    if (!changed)
        return std::nullopt;
    return out;
}

quint32 pagesForLayout(int materials, int slotsPerSheet)
{
    if (materials <= 0 || slotsPerSheet <= 0)
        return 1;
    const int pictures = std::min(materials, kSlotLimit);
    // Division rounded up: 10 pictures on 4 slots give (10 + 3) / 4 = 3 pages, and 500 are first
    // cut to 400, giving 100. Unlike in plan(), each picture counts for one slot here, not for a
    // whole page.
    return quint32((pictures + slotsPerSheet - 1) / slotsPerSheet);
}

bool dropIntoAllSlots(EditDataManagerBase& data, bool* overLimit)
{
    if (overLimit)
        *overLimit = false;
    const auto theme = data.projectTheme();
    ProjectFileManager* files = data.projectFileManager();
    const QStringList pictures = materialPaths(data);
    // The returns of false all come before the editing is ended and the pages are changed, and
    // overLimit is already reset by then.
    if (pictures.isEmpty() || !theme || !files)
        return false;
    const QString layout = data.defaultInfoWithTheme(*theme).value(kPageLayoutID).toString();
    if (layout.isEmpty())
        return false;
    // The slots of a new page come from the theme's default layout, while existing pages are
    // counted one by one below because their layouts may differ.
    const int perSheet = int(TemplateUtility::getAllPageImageSlotCount(
        QDir(files->pathAddOnXPrintWorkXPrintLmqTemplate()).filePath(QStringLiteral("wkx/") + layout)));
    if (perSheet <= 0)
        return false;
    QList<int> existing;
    // A page that yields no object list counts as having no slots.
    for (const QString& page : data.pageIDList())
        existing.append(int(data.arrayObjectInfoInPage(page, kImageSlot, true, false).value_or(QList<QVariantMap>()).size()));
    const Plan p = plan(int(pictures.size()), existing, perSheet);
    if (overLimit)
        *overLimit = p.overLimit;
    data.updateSelectedPageObjectInfos(true);
    // Both calls are given the planned total of pages, not the difference from the present count.
    if (p.pages < data.previewCount())
        data.deletePagesFromEnd(p.pages);
    else if (p.pages > data.previewCount())
        data.addPagesToEnd(p.pages);
    // Page ids and template objects are read only after the pages were cut or added, so that
    // fill() sees the final set of pages.
    const QStringList pages = data.pageIDList();
    const quint32 shown = data.currentPageManager() ? data.currentPageManager()->pageNumber() : 0;
    const EditDataManagerBase::ObjectSets filled = fill(data.templateObjectsInfo(), pages, pictures);
    data.preprocessTheReflesh({}, pages, shown, true);
    data.refleshTemplateData(filled);
    data.postprocessTheReflesh({}, pages, shown, true);
    return true;
}

void showOverLimitMessage(const EditDataManagerBase& data)
{
    const auto strings = data.resSelector();
    EditViewBase* view = data.editView();
    // The limit is put into the localized text by arg(), so the message follows kSlotLimit.
    MessageUtility::showMessage(strings->loadLocalizedString(QStringLiteral("MaterialListOverThousandMessage")).arg(kSlotLimit),
                                strings->loadLocalizedString(QStringLiteral("CommonEdit_00110")), QString(), QString(), 0,
                                view ? view->mainWindow() : nullptr);
}

bool synchronizeSlots(EditDataManagerBase& data)
{
    const auto changed = synchronized(data.templateObjectsInfo());
    if (!changed)
        return false;
    QStringList pages;
    // The pages that really differ must be found before refleshTemplateData is given the new sets,
    // as the comparison needs the old ones.
    for (auto it = changed->cbegin(); it != changed->cend(); ++it)
        if (it.value() != data.templateObjectsInfo().value(it.key()))
            pages.append(it.key());
    const quint32 shown = data.currentPageManager() ? data.currentPageManager()->pageNumber() : 0;
    data.updateSelectedPageObjectInfos(true);
    data.preprocessTheReflesh({}, pages, shown, false);
    data.refleshTemplateData(*changed);
    data.postprocessTheReflesh({}, pages, shown, false);
    return true;
}

} // namespace PageSlotFilling
