/*
 * Shows the projects of each add-on that offers IProjectData as thumbnails grouped by add-on, and
 * carries out the commands on them. The maps from add-on to group and from add-on and project to
 * item, together with the group order, mirror what the stack view shows and have to change with
 * it. Work on a project goes through withProject, which borrows the add-on's interface for one
 * callback. Changes made here are reported to the host's global menu, while changes made elsewhere
 * arrive through the did... methods. The stack view reports selection and activation back to this
 * class as its delegate.
 */
#include "addons/gallery/ArtletMainViewController.h"

#include "addons/gallery/ArtletAlert.h"
#include "addons/gallery/ArtletBundle.h"
#include "addons/gallery/ArtletMainStackViewItem.h"
#include "addons/gallery/ArtletMainStackViewItemInfo.h"
#include "addons/gallery/ArtletMainViewItem.h"
#include "addons/gallery/ArtletSettings.h"
#include "addons/gallery/ArtletViewController.h"

#include "common/contract/ActionControl.h"
#include "common/contract/DiraVudeGlobalMenuNodeInfo.h"
#include "common/contract/IDiraVudeAddOnController.h"
#include "common/contract/IDiraVudeGlobalMenu.h"
#include "common/contract/IDiraVudeInfoView.h"
#include "common/contract/IDiraVudeInterface.h"
#include "common/contract/IDiraVudeLiaisonAction.h"
#include "common/contract/IProjectData.h"
#include "common/ui/MessageWindowController.h"
#include "common/util/FileUtility.h"
#include "controls/stack/GXTitleThumbnailStackView.h"

#include "platform/core/MainThread.h"

#include <QKeyEvent>
#include <QLineEdit>

#include <algorithm>
#include <cmath>

namespace {

const QString kProjectData = QStringLiteral("IProjectData");

template <class I>
I* hostInterface(IDiraVudeInterface* host, const char* name)
{
    // Gives null without a host, so each caller needs just one test to skip an unavailable
    // service.
    return host ? host->queryInterface<I>(QLatin1String(name)) : nullptr;
}

int compareStrings(const QString& a, const QString& b)
{
    // The comparison is case sensitive and by code unit, so "Zoo" sorts before "apple". The result
    // is reduced to -1, 0 or 1, so the caller can reverse the order by negating it.
    const int c = a.compare(b, Qt::CaseSensitive);
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}

int compareDates(const QDateTime& a, const QDateTime& b)
{
    return a < b ? -1 : b < a ? 1 : 0;
}

void setNode(DiraVudeGlobalMenuNodeInfo* node, const QVariantMap& attributes)
{
    node->setAttribute(&attributes);
}

// The project's name as it may be stored: what can be no file name is refused.
bool isAcceptableName(const QString& name)
{
    // Trimming serves the test only: a name of blanks is refused, but an accepted name goes on to
    // the project exactly as typed.
    return !name.trimmed().isEmpty() && FileUtility::isValidFileName(name);
}

// Ends an in-place edit: Return commits, Escape cancels, losing the focus commits.
class NameEditor : public QLineEdit {
public:
    using QLineEdit::QLineEdit;
    // Called with true to commit and false to cancel; as long as it is unset, ending an edit does
    // nothing.
    std::function<void(bool commit)> finished;

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->key() == Qt::Key_Escape) {
            end(false);
            return;
        }
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            end(true);
            return;
        }
        QLineEdit::keyPressEvent(event);
    }
    void focusOutEvent(QFocusEvent* event) override
    {
        QLineEdit::focusOutEvent(event);
        end(true);
    }

private:
    void end(bool commit)
    {
        // Hiding the editor takes the focus away and can lead back here, so an editor that is
        // already hidden must not report a second end.
        if (!isVisible() || !finished)
            return;
        // Calls a copy, so the function stays alive for the whole call even if the member is
        // replaced meanwhile.
        auto done = finished;
        done(commit);
    }
};

} // namespace

ArtletMainViewController::ArtletMainViewController(ArtletViewController* controller)
    : m_controller(controller)
{
    setObjectName(QStringLiteral("ArtletMainView"));
    m_stackView = new GXTitleThumbnailStackView(this);
    m_stackView->setObjectName(QStringLiteral("stackView"));
    m_stackView->setAccessibleName(ArtletBundle::localizedString(QStringLiteral("Artlet_WorksName")));
    m_stackView->setEmptyMessage(ArtletBundle::localizedString(QStringLiteral("DiraVude_00199")));
    auto prototype = std::make_unique<ArtletMainStackViewItem>(QSize(600, 200));
    prototype->setCollectionViewItemPrototype(std::make_shared<ArtletMainViewItem>(QSizeF(160, 140)));
    m_stackView->setItemPrototype(std::move(prototype));
    m_stackView->setDelegate(this);
    m_stackView->setMargin(20.0);
    auto* editor = new NameEditor(this);
    editor->setObjectName(QStringLiteral("nameEditor"));
    editor->hide();
    editor->finished = [this](bool commit) {
        // Item and text are taken before finishEditing, which clears m_editedItem. An empty text
        // counts as a cancel, so the old name stays.
        Item item = m_editedItem;
        const QString text = m_nameEditor->text();
        finishEditing();
        if (commit && item && !text.isEmpty())
            endRename(item, text);
    };
    m_nameEditor = editor;
}

ArtletMainViewController::~ArtletMainViewController()
{
    // The stack view is a child widget and is destroyed by the QWidget base only after this part
    // of the object is gone, so it must not keep a delegate pointer to it.
    m_stackView->setDelegate(nullptr);
}

void ArtletMainViewController::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_stackView->setGeometry(rect());
}

// Runs `work` on an IProjectData borrowed from the add-on and returns whether it ran. The pointer
// is valid only inside the callback, because the interface is released right after it. A false
// result means that the service, the object or the expected type was not available; it says
// nothing about whether the project operation succeeded.
bool ArtletMainViewController::withProject(const QString& addOnId, const QString& projectId,
                                           const std::function<void(IProjectData*)>& work) const
{
    auto* addOns = hostInterface<IDiraVudeAddOnController>(m_controller->diraVudeIF(), "IDiraVudeAddOnController");
    platform::Object* object = nullptr;
    if (!addOns || addOns->requestCreateInterface(&object, addOnId, kProjectData) != kStatusOK || !object)
        return false;
    auto* project = dynamic_cast<IProjectData*>(object);
    if (project) {
        // A null id leaves the interface without a chosen project, which is what createView needs
        // to enumerate them all. The test is for null, so an empty but non-null id would still be
        // set.
        if (!projectId.isNull())
            project->setProject(projectId);
        work(project);
    }
    // Release also happens when the cast failed, since the object was created in either case.
    addOns->requestReleaseInterface(object);
    return project != nullptr;
}

// ---- Building the gallery -------------------------------------------------------------------

void ArtletMainViewController::createView()
{
    IDiraVudeInterface* host = m_controller->diraVudeIF();
    // Captions come from the add-ons' TreeNode actions. They are collected first so that each
    // group can have its title when it is made; if an add-on has several such actions, the last
    // one wins.
    QMap<QString, QString> captions;
    if (auto* liaison = hostInterface<IDiraVudeLiaisonAction>(host, "IDiraVudeLiaisonAction")) {
        QList<std::shared_ptr<ActionControl>> controls;
        liaison->enumActionControl(&controls);
        for (const auto& control : controls) {
            QVariantMap attributes;
            if (!control || control->attributes(&attributes) != kStatusOK)
                continue;
            if (attributes.value(QStringLiteral("ControlType")).toString() == QLatin1String("TreeNode")
                && attributes.contains(QStringLiteral("AddOnId")) && attributes.contains(QStringLiteral("Caption")))
                captions[attributes.value(QStringLiteral("AddOnId")).toString()]
                    = attributes.value(QStringLiteral("Caption")).toString();
        }
    }
    QStringList addOnIds;
    if (auto* addOns = hostInterface<IDiraVudeAddOnController>(host, "IDiraVudeAddOnController"))
        addOns->getAddOnIdWithInterface(&addOnIds, kProjectData);
    for (const QString& addOnId : addOnIds) {
        // An add-on that already has a group is passed over, so a repeated call adds only add-ons
        // that have none yet and does not refresh existing groups.
        if (m_addOnIdAndInfo.count(addOnId))
            continue;
        QVariantList projects;
        withProject(addOnId, QString(), [&projects](IProjectData* project) {
            QVariant result;
            project->enumProjects(&projects, QVariantMap { { QStringLiteral("launching"), false } }, &result);
        });
        // No projects means no group, so an empty caption row is never shown.
        if (projects.isEmpty())
            continue;
        auto group = std::make_shared<ArtletMainStackViewItemInfo>();
        group->setAddOnId(addOnId);
        // Without a caption the add-on's id serves as the title.
        group->setCategoryName(captions.value(addOnId, addOnId));
        m_stackView->addGroup(group);
        // The group has to be registered before the loop below, because addThumbnails drops items
        // whose add-on has no entry in this map.
        m_addOnIdAndInfo[addOnId] = group;
        m_groupOrder.push_back(addOnId);
        for (const QVariant& info : projects)
            addThumbnailWithAddOnId(addOnId, info.toMap());
    }
    m_stackView->arrangeObjects();
    m_controller->itemDidSelectionChange({});
}

ArtletMainViewController::Item ArtletMainViewController::thumbnailWithAddOnId(const QString& addOnId,
                                                                               const QVariantMap& info) const
{
    auto item = std::make_shared<ArtletMainViewItemInfo>();
    // Listed even when its thumbnail is missing or unreadable, then without a picture.
    item->setAcceptsCanAddObjectChecks(false);
    // Builds the item only; it enters neither the maps nor the view. This lets duplicate prepare
    // its copies first and add them together later.
    item->setUseFailedIcon(false);
    const QVariant thumbnail = info.value(QStringLiteral("pageThumbnailPath"));
    if (thumbnail.isValid() && !thumbnail.isNull() && !thumbnail.toString().isEmpty())
        item->setFilePath(thumbnail.toString());
    item->setAddOnId(addOnId);
    item->setProjectId(info.value(QStringLiteral("identifier")).toString());
    item->setProjectName(info.value(QStringLiteral("name")).toString());
    item->setModificationDate(info.value(QStringLiteral("modificationDateTime")).toDateTime());
    item->setPaperSize(info.value(QStringLiteral("paperSize")).toString());
    return item;
}

ArtletMainViewController::Item ArtletMainViewController::addThumbnailWithAddOnId(const QString& addOnId,
                                                                                  const QVariantMap& info)
{
    Item item = thumbnailWithAddOnId(addOnId, info);
    // The item is returned even if addThumbnails dropped it for want of a group, so a caller that
    // needs it listed has to check with itemOf.
    addThumbnails({ item });
    return item;
}

// Registers the items and hands them over group by group, so a group receives its new objects in
// one call and in the given order. Null items and items of an add-on without a group are skipped.
// It neither arranges nor sorts; the callers do that after their last addition.
void ArtletMainViewController::addThumbnails(const Items& items)
{
    std::map<QString, GXObjectList> byAddOn;
    for (const Item& item : items) {
        if (!item || !m_addOnIdAndInfo.count(item->addOnId()))
            continue;
        m_projectIdAndInfo[Key(item->addOnId(), item->projectId())] = item;
        byAddOn[item->addOnId()].push_back(item);
    }
    for (const auto& [addOnId, objects] : byAddOn)
        m_addOnIdAndInfo[addOnId]->addObjects(objects);
}

// Takes items out of the lookup map and out of their groups, then arranges the view once. Each
// item may appear only once in the list and must still be in its group, because the number of
// items decides whether the group itself goes.
void ArtletMainViewController::removeThumbnails(const Items& items)
{
    std::map<QString, GXObjectList> byAddOn;
    for (const Item& item : items)
        if (item && m_addOnIdAndInfo.count(item->addOnId()))
            byAddOn[item->addOnId()].push_back(item);
    GXStackObjectList emptied;
    for (const auto& [addOnId, objects] : byAddOn) {
        for (const auto& object : objects) {
            const auto* item = static_cast<const ArtletMainViewItemInfo*>(object.get());
            m_projectIdAndInfo.erase(Key(item->addOnId(), item->projectId()));
        }
        // This copy of the shared pointer keeps the group alive after its map entry is erased
        // below.
        const auto group = m_addOnIdAndInfo[addOnId];
        // When all three of three items go, the whole group is dropped; when two of three go, the
        // group stays with one.
        if (group->objects().size() == objects.size()) {
            emptied.push_back(GXTitleThumbnailViewItemInfo::stackObject(group));
            m_addOnIdAndInfo.erase(addOnId);
            // Map and order list must lose the id together: groups() looks up each ordered id with
            // at(), which throws for a missing one.
            m_groupOrder.erase(std::remove(m_groupOrder.begin(), m_groupOrder.end(), addOnId), m_groupOrder.end());
        } else {
            group->removeObjects(objects);
        }
    }
    // Emptied groups leave the view in one call after the loop, not one at a time.
    if (!emptied.empty())
        m_stackView->removeObjects(emptied);
    m_stackView->arrangeObjects();
}

void ArtletMainViewController::sliderValueChanged(double exponent)
{
    // The 8 is a constant share that does not grow with the zoom. Exponent 0 gives 80/80 = 1.0,
    // exponent -1 gives 44/80 = 0.55 and exponent 2 gives 296/80 = 3.7.
    m_stackView->setScale((72.0 * std::pow(2.0, exponent) + 8.0) / 80.0);
    m_stackView->arrangeObjects();
}

void ArtletMainViewController::saveSettings(ArtletSettings* settings) const
{
    settings->setSortTarget(m_sortTarget);
    settings->setSortOrder(m_sortOrder);
}

void ArtletMainViewController::restoreSettings(const ArtletSettings* settings)
{
    const qint32 target = settings->sortTarget();
    const qint32 order = settings->sortOrder();
    // Target 1 is the date and 2 the name; order 1 is ascending and 2 descending. Any other stored
    // number falls back to 1, so a target of 7 with order 2 becomes date, descending.
    sortBy(target == 1 || target == 2 ? target : 1, order == 1 || order == 2 ? order : 1);
}

// ---- Sorting --------------------------------------------------------------------------------

int ArtletMainViewController::artletMainViewCompareFunc(const GXCollectionViewItemObject& a,
                                                        const GXCollectionViewItemObject& b, void* context)
{
    // The sort passes a plain function pointer, so the controller travels as the context and
    // supplies the current target and order.
    const auto* owner = static_cast<const ArtletMainViewController*>(context);
    const auto* x = dynamic_cast<const ArtletMainViewItemInfo*>(&a);
    const auto* y = dynamic_cast<const ArtletMainViewItemInfo*>(&b);
    if (!owner || !x || !y)
        return 0;
    int result = 0;
    if (owner->m_sortTarget == 1) {
        result = compareDates(x->modificationDate(), y->modificationDate());
        // Equal dates are decided by name, and equal names by date in the other branch.
        if (result == 0)
            result = compareStrings(x->projectName(), y->projectName());
    } else if (owner->m_sortTarget == 2) {
        result = compareStrings(x->projectName(), y->projectName());
        if (result == 0)
            result = compareDates(x->modificationDate(), y->modificationDate());
    } else {
        return 0;
    }
    // The project id is the last tie-breaker, so two projects with the same name and date still
    // have a fixed order.
    if (result == 0)
        result = compareStrings(x->projectId(), y->projectId());
    // The whole result is negated, tie-breakers included, so descending is the exact reverse of
    // ascending.
    return owner->m_sortOrder == 2 ? -result : result;
}

void ArtletMainViewController::sortBy(qint32 target, qint32 order)
{
    // Both fields must be set before the sort starts, because the compare function reads them
    // through the context pointer.
    m_sortTarget = target;
    m_sortOrder = order;
    m_stackView->collectionViewObjectsSortUsingFunction(&ArtletMainViewController::artletMainViewCompareFunc, this);
}

// ---- Selection ------------------------------------------------------------------------------

ArtletMainViewController::Items ArtletMainViewController::selectedItems() const
{
    Items items;
    for (const auto& object : m_stackView->collectionViewObjectsOfSelection())
        if (auto item = std::dynamic_pointer_cast<ArtletMainViewItemInfo>(object))
            items.push_back(item);
    return items;
}

ArtletMainViewController::Item ArtletMainViewController::activeItem() const
{
    return std::dynamic_pointer_cast<ArtletMainViewItemInfo>(m_stackView->activeObject());
}

ArtletMainViewController::Item ArtletMainViewController::itemOf(const QString& addOnId, const QString& projectId) const
{
    const auto it = m_projectIdAndInfo.find(Key(addOnId, projectId));
    // An unknown pair gives null, which the host's notices use to tell whether a project is
    // listed.
    return it == m_projectIdAndInfo.end() ? nullptr : it->second;
}

std::vector<std::shared_ptr<ArtletMainStackViewItemInfo>> ArtletMainViewController::groups() const
{
    std::vector<std::shared_ptr<ArtletMainStackViewItemInfo>> list;
    for (const QString& id : m_groupOrder)
        list.push_back(m_addOnIdAndInfo.at(id));
    return list;
}

void ArtletMainViewController::selectAll()
{
    // Select all covers a single group: the one with the focus or, failing that, the one the stack
    // view finds from the visible top. If neither exists, the selection just ends up empty.
    GXCollectionView* grid = m_stackView->collectionViewOfFocused();
    if (!grid)
        grid = m_stackView->searchEffectiveCollectionViewFromVisibleTop();
    m_stackView->clearSelection();
    if (grid)
        m_stackView->selectOfObjects(grid->objects());
}

void ArtletMainViewController::titleThumbnailStackViewDidSelectionChange(GXTitleThumbnailStackView*, const GXObjectList&)
{
    // The selection is read back through selectedItems, which gives the gallery's own item type
    // instead of the general objects passed in.
    m_controller->itemDidSelectionChange(selectedItems());
}

void ArtletMainViewController::titleThumbnailStackViewDidActiveItemChange(GXTitleThumbnailStackView*,
                                                                         const GXCollectionViewItemObjectPtr& object)
{
    updateInfoView(std::dynamic_pointer_cast<ArtletMainViewItemInfo>(object));
}

bool ArtletMainViewController::collectionViewDidChooseItem(GXCollectionView*, const GXCollectionViewItemObjectPtr&)
{
    // Works on the active item rather than on the object passed in, and shows the warning when
    // several are selected, just like the menu command.
    open();
    return true;
}

bool ArtletMainViewController::collectionViewRenameItem(GXCollectionView*, const GXCollectionViewItemObjectPtr&)
{
    rename();
    return true;
}

// ---- Open -----------------------------------------------------------------------------------

void ArtletMainViewController::open()
{
    if (selectedItems().size() >= 2) {
        ArtletAlert::showWarningDialog(1, this);
        return;
    }
    open(activeItem());
}

void ArtletMainViewController::open(const Item& item)
{
    if (!item)
        return;
    // Starts as a failure, so if withProject never runs the callback, the project is not opened.
    StatusCode status = kStatusFailure;
    QWidget* parent = window();
    withProject(item->addOnId(), item->projectId(),
                [&status, parent](IProjectData* project) { status = project->validateOpenProject(parent); });
    if (status != kStatusOK)
        return;
    // Opening is left to the host: selecting the project's menu node starts it. The node is
    // identified by add-on id and project id, and this happens after the borrowed interface has
    // been released.
    if (auto* menu = hostInterface<IDiraVudeGlobalMenu>(m_controller->diraVudeIF(), "IDiraVudeGlobalMenu")) {
        DiraVudeGlobalMenuNodeInfo node;
        setNode(&node, { { QStringLiteral("AddOnId"), item->addOnId() }, { QStringLiteral("Uniquekey"), item->projectId() } });
        menu->selectExecuteNode(&node);
    }
}

// ---- Rename ---------------------------------------------------------------------------------

void ArtletMainViewController::rename()
{
    rename(activeItem());
}

void ArtletMainViewController::rename(const Item& item)
{
    if (!item)
        return;
    GXCollectionView* grid = item->collectionView();
    // The editor is placed over the item's cell, so a rename can start only while the item has a
    // grid and a view in it.
    if (!grid || !grid->itemOfObject(item))
        return;
    // Scrolling comes first, because the position computed below depends on where the grid is
    // scrolled to.
    grid->scrollAtIndex(grid->indexOfObject(item.get()));
    const QRectF frame = grid->frameOfObject(item);
    // The editor covers the lowest 22 pixels of the cell: with a frame bottom at 140 it begins at
    // 118, then mapped from the grid to this widget.
    const QPoint origin = grid->mapTo(this, QPoint(int(frame.left()), int(frame.bottom()) - 22));
    m_editedItem = item;
    m_nameEditor->setText(item->projectName());
    m_nameEditor->setGeometry(origin.x(), origin.y(), int(frame.width()), 22);
    m_nameEditor->show();
    m_nameEditor->raise();
    m_nameEditor->selectAll();
    m_nameEditor->setFocus();
}

void ArtletMainViewController::finishEditing()
{
    // Cleared before hiding, so a further end of the edit caused by the lost focus finds no item
    // and renames nothing.
    m_editedItem.reset();
    m_nameEditor->hide();
    m_stackView->setFocus();
}

void ArtletMainViewController::endRename(const Item& item, const QString& text)
{
    if (!item)
        return;
    IDiraVudeInterface* host = m_controller->diraVudeIF();
    withProject(item->addOnId(), item->projectId(), [&](IProjectData* project) {
        QString resultName;
        // An unacceptable name never reaches the project; it takes the same path as a failed
        // rename.
        const StatusCode status = isAcceptableName(text) ? project->renameProject(text, &resultName) : kStatusInvalidArgument;
        if (status != kStatusOK || resultName.isEmpty()) {
            // The name the project really holds comes back.
            QVariant info;
            if (project->getProjectInfo(&info) == kStatusOK)
                item->setProjectName(info.toMap().value(QStringLiteral("name")).toString());
            return;
        }
        // The project may settle on a name other than the typed one, so the item and the menu node
        // take the name it returned.
        if (resultName != item->projectName())
            item->setProjectName(resultName);
        if (auto* menu = hostInterface<IDiraVudeGlobalMenu>(host, "IDiraVudeGlobalMenu")) {
            DiraVudeGlobalMenuNodeInfo node;
            setNode(&node, { { QStringLiteral("AddOnId"), item->addOnId() }, { QStringLiteral("Uniquekey"), item->projectId() },
                             { QStringLiteral("Name"), resultName } });
            menu->updateNode(&node);
        }
    });
    // A new name can change the item's place, so the gallery is sorted and arranged again, and the
    // info view is refilled from the active item. This also runs after a failed rename, since the
    // name may have been read again.
    sort();
    m_stackView->arrangeObjects();
    updateInfoView(activeItem());
}

// ---- Delete ---------------------------------------------------------------------------------

void ArtletMainViewController::remove()
{
    remove(selectedItems());
}

void ArtletMainViewController::remove(const Items& items)
{
    // Any answer other than 1 leaves all projects untouched.
    if (items.empty() || ArtletAlert::showConfirmDialog(1, this) != 1)
        return;
    IDiraVudeInterface* host = m_controller->diraVudeIF();
    Items removed;
    for (const Item& item : items) {
        withProject(item->addOnId(), item->projectId(), [&](IProjectData* project) {
            // A project that could not be deleted keeps its menu node and its thumbnail, and the
            // loop goes on with the next one.
            if (project->deleteProject(false) != kStatusOK)
                return;
            if (auto* menu = hostInterface<IDiraVudeGlobalMenu>(host, "IDiraVudeGlobalMenu")) {
                DiraVudeGlobalMenuNodeInfo node;
                setNode(&node, { { QStringLiteral("AddOnId"), item->addOnId() }, { QStringLiteral("Uniquekey"), item->projectId() } });
                menu->deleteNode(&node);
            }
            removed.push_back(item);
        });
    }
    // Thumbnails go after the loop and in one call, so that a group losing all its items is
    // recognised as emptied.
    removeThumbnails(removed);
    m_controller->itemDidSelectionChange(selectedItems());
}

// ---- Duplicate ------------------------------------------------------------------------------

ArtletMainViewController::Items ArtletMainViewController::duplicate()
{
    return duplicate(selectedItems());
}

ArtletMainViewController::Items ArtletMainViewController::duplicate(const Items& items)
{
    if (items.empty())
        return {};
    // The copying is done by messageWindowDoWork while this window runs modally. Its results come
    // back as a std::any, and only afterwards are menu nodes and thumbnails made.
    MessageWindowController progress;
    progress.setParentWindow(window());
    progress.setTitle(QString(), ArtletBundle::localizedString(QStringLiteral("Artlet_00042")), QString());
    progress.showCancelButton(false);
    progress.showIndicator(false);
    m_errorDialogShown = false;
    progress.runModalWithDelegate(this, items);
    std::vector<ArtletMainViewControllerDuplicateResult> results;
    // With no result or one of another type the list stays empty, and the method returns no
    // copies.
    if (const std::any result = progress.resultObject(); result.has_value())
        if (const auto* list = std::any_cast<std::vector<ArtletMainViewControllerDuplicateResult>>(&result))
            results = *list;
    Items copies;
    auto* menu = hostInterface<IDiraVudeGlobalMenu>(m_controller->diraVudeIF(), "IDiraVudeGlobalMenu");
    for (const auto& result : results) {
        // The copy is recorded before the menu is tested, so thumbnails appear even when the host
        // offers no global menu.
        copies.push_back(result.itemInfo);
        if (!menu)
            continue;
        // The parent node is named by the add-on id alone; the new node below it also carries the
        // project's id and name.
        DiraVudeGlobalMenuNodeInfo parent;
        setNode(&parent, { { QStringLiteral("AddOnId"), result.addOnId } });
        QVariantMap attributes { { QStringLiteral("AddOnId"), result.itemInfo->addOnId() },
                                 { QStringLiteral("Uniquekey"), result.itemInfo->projectId() },
                                 { QStringLiteral("Name"), result.itemInfo->projectName() } };
        const std::pair<const char*, const char*> icons[] = {
            { "Thumbnail", "globalMenuIconNormal" }, { "ThumbnailMouseOver", "globalMenuIconMouseOver" },
            { "ThumbnailButtonDown", "globalMenuIconButtonDown" }, { "ThumbnailHold", "globalMenuIconHold" },
            { "ThumbnailDisable", "globalMenuIconDisable" },
        };
        // Only icons that the project information contains are passed on, so a missing one leaves
        // its key out instead of adding an empty value.
        for (const auto& [key, source] : icons)
            if (result.projectInfo.contains(QLatin1String(source)))
                attributes.insert(QLatin1String(key), result.projectInfo.value(QLatin1String(source)));
        DiraVudeGlobalMenuNodeInfo node;
        setNode(&node, attributes);
        menu->createNode(&parent, &node);
    }
    if (!copies.empty()) {
        // The copies must be in their groups before they can be sorted and selected; selecting
        // them last makes them the target of the next command.
        addThumbnails(copies);
        m_stackView->arrangeObjects();
        sort();
        m_stackView->selectOfObjects(GXObjectList(copies.begin(), copies.end()));
    }
    return copies;
}

void ArtletMainViewController::messageWindowDoWork(MessageWindowController* controller, MessageWindowWorkerArgument* args)
{
    // The pointer form of any_cast gives null for an argument of another type, and the loop then
    // runs over an empty list instead of throwing.
    const Items* items = std::any_cast<Items>(&args->argument());
    std::vector<ArtletMainViewControllerDuplicateResult> results;
    bool needsErrorDialog = true;
    for (const Item& item : items ? *items : Items()) {
        // Borrowing the interface and the owner's duplicate (which may save the open project
        // first) touch the host and the editor: both run on the main thread.
        platform::MainThread::call([&] {
            // The callback writes to this function's locals by reference, so it relies on the
            // main-thread call having finished before the loop goes on.
            withProject(item->addOnId(), item->projectId(), [&](IProjectData* project) {
                QVariantMap info;
                bool shown = false;
                if (project->duplicateProject(&info, needsErrorDialog, &shown) == kStatusOK) {
                    results.push_back({ item->addOnId(), thumbnailWithAddOnId(item->addOnId(), info), info });
                } else if (shown) {
                    // Once a project has shown an error dialog, the remaining ones are told not
                    // to, so a batch with several failures shows one dialog. A failure without a
                    // dialog leaves the permission in place.
                    needsErrorDialog = false;
                }
            });
        });
    }
    controller->setResultObject(results);
}

void ArtletMainViewController::duplicateAndEdit()
{
    if (selectedItems().size() >= 2) {
        ArtletAlert::showWarningDialog(1, this);
        return;
    }
    duplicateAndEdit(activeItem());
}

void ArtletMainViewController::duplicateAndEdit(const Item& item)
{
    if (!item)
        return;
    const Items copies = duplicate(Items { item });
    // The copy is opened only if it was really made; after a failed duplicate the original is not
    // opened in its place.
    if (copies.size() == 1)
        open(copies.front());
}

// ---- The host's notices ---------------------------------------------------------------------

void ArtletMainViewController::didDeleteProject(const QString& projectId, const QString& addOnId)
{
    // A project that is not listed is ignored; otherwise only the thumbnail goes, since the host
    // has already handled the deletion.
    if (Item item = itemOf(addOnId, projectId))
        removeThumbnails({ item });
}

void ArtletMainViewController::didRenameProject(const QString& projectId, const QString& addOnId)
{
    if (Item item = itemOf(addOnId, projectId)) {
        withProject(item->addOnId(), item->projectId(), [&item](IProjectData* project) {
            QVariant info;
            if (project->getProjectInfo(&info) != kStatusOK)
                return;
            // The notice carries no new name, so name and date are both read from the project. If
            // that fails, the item keeps its old values.
            item->setProjectName(info.toMap().value(QStringLiteral("name")).toString());
            item->setModificationDate(info.toMap().value(QStringLiteral("modificationDateTime")).toDateTime());
        });
    }
    sort();
    m_stackView->arrangeObjects();
    updateInfoView(activeItem());
}

void ArtletMainViewController::didDuplicateProject(const QString& projectId, const QString& addOnId)
{
    // A project that is already listed is not added a second time; the view is then only arranged
    // and sorted.
    if (!itemOf(addOnId, projectId)) {
        withProject(addOnId, projectId, [&](IProjectData* project) {
            QVariant info;
            if (project->getProjectInfo(&info) != kStatusOK)
                return;
            Item item = addThumbnailWithAddOnId(addOnId, info.toMap());
            // The lookup confirms that the item was really added, because it is dropped when its
            // add-on has no group; in that case nothing is selected.
            if (itemOf(addOnId, projectId) == item)
                m_stackView->selectOfObject(item);
        });
    }
    m_stackView->arrangeObjects();
    sort();
}

// ---- Commands -------------------------------------------------------------------------------

bool ArtletMainViewController::validateMenuItem(quint32 tag, bool ownTarget, bool* checked) const
{
    const bool any = !m_stackView->collectionViewObjectsOfSelection().empty();
    // The check marks are worked out separately from the return value, so a disabled sort command
    // still shows which setting applies. A null pointer means the caller does not want them.
    if (checked) {
        *checked = (tag == kTagSortByDate && m_sortTarget == 1) || (tag == kTagSortByName && m_sortTarget == 2)
                   || (tag == kTagAscending && m_sortOrder == 1) || (tag == kTagDescending && m_sortOrder == 2);
    }
    switch (tag) {
    case kTagOpen:
    case kTagRename:
    case kTagRemove:
    case kTagDuplicate:
        // These commands act on projects, so they need at least one selected.
        return any;
    case kTagSelectAll:
    case kTagNone:
    case kTagSortByDate:
    case kTagSortByName:
    case kTagAscending:
    case kTagDescending:
        // False only when ownTarget is set and something is selected; with either condition
        // missing the command is available.
        return !ownTarget || !any;
    default:
        return true;
    }
}

void ArtletMainViewController::menuItemActionWithTag(quint32 tag)
{
    switch (tag) {
    case kTagOpen: open(); break;
    case kTagRename: rename(); break;
    case kTagRemove: remove(); break;
    case kTagDuplicate: duplicate(); break;
    case kTagSelectAll: selectAll(); break;
    case kTagDuplicateAndEdit: duplicateAndEdit(); break;
    // Each sort command changes one setting and keeps the other: with name and ascending in force,
    // kTagDescending leads to sortBy(2, 2).
    case kTagSortByDate: sortBy(1, m_sortOrder); break;
    case kTagSortByName: sortBy(2, m_sortOrder); break;
    case kTagAscending: sortBy(m_sortTarget, 1); break;
    case kTagDescending: sortBy(m_sortTarget, 2); break;
    default: break;
    }
}

void ArtletMainViewController::updateInfoView(const Item& item)
{
    auto* info = hostInterface<IDiraVudeInfoView>(m_controller->diraVudeIF(), "IDiraVudeInfoView");
    if (!info)
        return;
    if (!item) {
        // Without an active item an empty list is sent, so the details of the previous project do
        // not remain.
        info->displayInfoView({});
        return;
    }
    const auto title = [](const char* key) { return ArtletBundle::localizedString(QLatin1String(key)); };
    QVariantMap date { { QStringLiteral("Title"), title("InfoViewDate") }, { QStringLiteral("Type"), QStringLiteral("Date") } };
    QVariantMap time { { QStringLiteral("Title"), title("InfoViewTime") }, { QStringLiteral("Type"), QStringLiteral("Time") } };
    // Without a valid date both rows are still sent, but with no Value entry. With one, both carry
    // the same full date and time, and the Type tells them apart.
    if (item->modificationDate().isValid()) {
        date.insert(QStringLiteral("Value"), item->modificationDate());
        time.insert(QStringLiteral("Value"), item->modificationDate());
    }
    info->displayInfoView({
        QVariantMap { { QStringLiteral("Title"), title("InfoViewTitle") }, { QStringLiteral("Value"), item->projectName() },
                      { QStringLiteral("Type"), QStringLiteral("String") } },
        date,
        time,
        QVariantMap { { QStringLiteral("Title"), title("InfoViewSuggestedPaper") }, { QStringLiteral("Value"), item->paperSize() },
                      { QStringLiteral("Type"), QStringLiteral("String") } },
    });
}
