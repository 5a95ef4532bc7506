// Construction and persistence of the navigation tree: the two build stages, the add-ons'
// nodes, thumbnail group and project nodes, folder children on expansion, the saved order.
#include "app/tree/TreeViewController.h"

#include "app/addon/AddOnData.h"
#include "app/addon/AddOnManager.h"
#include "app/settings/DiraVudeSettings.h"
#include "app/tree/FolderNodeBuilder.h"
#include "app/tree/GlobalMenuNodeOrder.h"
#include "app/tree/GlobalMenuOutlineView.h"
#include "app/tree/GlobalMenuTreeModel.h"
#include "app/tree/IGlobalMenuTreeHost.h"

#include "common/contract/ActionControl.h"
#include "common/contract/AddOnEntry.h"
#include "common/contract/AddOnMainBasic.h"
#include "common/contract/IProjectData.h"
#include "common/contract/IThumbnailGroup.h"
#include "common/contract/ProjectAction.h"
#include "common/settings/GXFolderPath.h"
#include "controls/hud/GXHUDScrollView.h"

#include "platform/core/PropertyList.h"

#include <QImage>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>
#include <utility>

namespace {

// Meant for the Latin-1 key and id constants used below; user text has no place here, since bytes
// are read as Latin-1 and UTF-8 would come out garbled.
QString str(const char* text)
{
    return QString::fromLatin1(text);
}

// An empty path and a file that does not read as a dictionary both give an empty map, so a caller
// sees "no settings" and "no settings file" alike.
QVariantMap readPlist(const QString& path)
{
    if (path.isEmpty())
        return {};
    return platform::PropertyList::readDictionaryFile(path).value_or(QVariantMap());
}

// Reads a switch from an add-on's options. A missing key gives `fallback`, which is how each
// option in makeAddOnNode gets its own default.
bool optionBool(const QVariantMap& options, const char* key, bool fallback)
{
    const QVariant value = options.value(str(key));
    if (!value.isValid())
        return fallback;
    // Text counts as true only when it spells "true" in any letter case. QVariant's own conversion
    // would take any text other than an empty one, "0" or "false" as true, so "no" would switch an
    // option on.
    if (value.typeId() == QMetaType::QString)
        return value.toString().compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
    return value.toBool();
}

// A missing key or a value that does not convert gives a null image. makeAddOnNode accepts that,
// while group and project records with a null image are turned down.
QImage imageOf(const QVariant& value)
{
    return value.value<QImage>();
}

// Builds the full name of a child from its owner's: "works" and "7" give "works/7".
QString ownerPath(const QString& fullName, const QString& id)
{
    return fullName + QLatin1Char('/') + id;
}

using PendingNodes = QList<std::weak_ptr<DirectoryInfo>>;

// The list holds weak pointers, so a node that has been destroyed does not count as pending. An
// empty `addOnId` matches any node still alive.
bool hasPendingNode(const PendingNodes& pending, const QString& addOnId)
{
    for (const std::weak_ptr<DirectoryInfo>& weak : pending) {
        const DirectoryInfoPtr node = weak.lock();
        if (node && (addOnId.isEmpty() || node->addOnId() == addOnId))
            return true;
    }
    return false;
}

// Takes the pending nodes that `due` accepts out of `pending`; nodes already gone go as well.
template <typename Due>
QList<DirectoryInfoPtr> takePendingNodes(PendingNodes& pending, Due due)
{
    // The taken nodes leave `pending` before the caller works on them, so a nested call made
    // during that work does not find them and make their children twice. The returned list holds
    // them strongly, which keeps them alive meanwhile.
    QList<DirectoryInfoPtr> taken;
    for (auto it = pending.begin(); it != pending.end();) {
        const DirectoryInfoPtr node = it->lock();
        // Only a live node that is not due stays. An expired entry fails this test and falls
        // through to the erase below.
        if (node && !due(*node)) {
            ++it;
            continue;
        }
        if (node)
            taken.append(node);
        it = pending.erase(it);
    }
    return taken;
}

// Lets `use` work with the object of class `className` that the node's add-on main bundle
// makes, loading that bundle first; nothing happens when the bundle or the object is missing.
template <typename Use>
void withAddOnMainObject(AddOnManager* manager, const DirectoryInfo& node, const QString& className, Use use)
{
    const std::shared_ptr<AddOnData> record = manager ? manager->addOnDataWithAddOnId(node.addOnId()) : nullptr;
    // The class name is checked before loadAddOnMain, so a bundle is not loaded when there is
    // nothing to make from it.
    if (!record || className.isEmpty() || !record->loadAddOnMain())
        return;
    platform::Object* object = record->addOnMainCreateInterface(className);
    if (!object)
        return;
    use(object);
    // The object goes back to the add-on as soon as `use` returns. `use` must therefore not keep
    // the pointer; the callers copy what they need into nodes.
    if (AddOnMainBasic* main = record->addOnMainBasic())
        main->releaseInterface(object);
}

} // namespace

// Chooses between the user's records and the shipped defaults. Both lists are read into locals and
// stored together only on success, so a failure leaves the members as they were.
bool TreeViewController::loadDiraVudeDefaultSettings()
{
    DiraVudeSettings* settings = m_host->diraVudeSettings();
    const QString userPath = settings ? settings->userSettingsPath() : GXFolderPath::usersAppSettingsPlistFilePath();
    const QString defaultsPath = settings ? settings->defaultsPath() : GXFolderPath::appDefaultSettingsPlistFilePath();
    QVariantList top;
    QVariantList category;
    if (!GlobalMenuNodeOrder::chooseRecords(readPlist(userPath), readPlist(defaultsPath), &top, &category))
        return false;
    m_defaultSettingsTopNodes = top;
    m_defaultSettingsCategoryNodes = category;
    return true;
}

// First build stage. The order matters: the nodes are made before any is placed, and the top nodes
// are placed before the others, which look for their parent among them. Thumbnail groups are
// merely marked as pending here. m_createNodesArray is not emptied first, so a second call would
// append a second set of nodes. Without usable order records no tree is built.
void TreeViewController::createGlobalMenu()
{
    if (!loadDiraVudeDefaultSettings())
        return;
    m_createNodesArray.append(FolderNodeBuilder::createDirectoryNode());
    createAddOnNodes();
    addTopNodes();
    addNotTopNodes();
    addProjectNodes(str("IThumbnailGroup"));
    const QModelIndex computer = rootDirectoryItem();
    if (computer.isValid())
        expandNode(computer);
    showHideHorizontalScroller();
}

// Second build stage. The category priorities come first because addWorkshopProjectNode places a
// category by them. addProjectNodes only queues the add-ons that keep projects;
// createPendingProjects lists the works later.
void TreeViewController::createGlobalMenuPostRegisterDB()
{
    setCategoryNodePriority();
    addProjectNodes(str("IProjectData"));
    showHideHorizontalScroller();
    // Once the start's first screen is up: the add-on nodes the user left open open again, and
    // Saved Works learns whether it holds any work (a look that loads its add-ons, which
    // would hold up the first thumbnails), so that it shows its triangle only then.
    m_host->afterFirstScreen(this, [this] { completeAfterStart(); });
}

void TreeViewController::completeAfterStart()
{
    // Not under a window that holds the tree still (the navigation window at start): the
    // nodes made open the way an opening does.
    if (!outlineViewShouldExpandItem()) {
        // Tries again every quarter of a second until the outline may expand items. With `this` as
        // the timer's context, no call arrives once the controller is destroyed.
        QTimer::singleShot(250, this, [this] { completeAfterStart(); });
        return;
    }
    // Opening the remembered nodes comes first, as opening the works node may already list the
    // pending projects. The check after it then makes only what is still left.
    restoreExpandedNodes();
    if (hasPendingProjects())
        createPendingProjects();
}

void TreeViewController::restoreExpandedNodes()
{
    const DiraVudeSettings* settings = m_host->diraVudeSettings();
    if (!settings)
        return;
    // The saved ids may be out of date. An id without a top node, with a node of another type or
    // with a node that has no children is passed over, and the others still open.
    for (const QString& id : settings->expandedNodeIds()) {
        const QModelIndex item = topItemWithNodeId(id);
        const DirectoryInfo* node = m_model->nodeAt(item);
        if (node && node->nodeType() == QLatin1String(DirectoryInfo::kNodeTypeAddOn) && m_model->hasChildren(item))
            expandNode(item);
    }
}

// Only top-level add-on nodes are remembered; folders, projects and nested nodes are left out,
// which matches what restoreExpandedNodes will open.
void TreeViewController::rememberExpansion(const QModelIndex& item, bool expanded)
{
    const DirectoryInfo* node = m_model->nodeAt(item);
    DiraVudeSettings* settings = m_host->diraVudeSettings();
    if (!settings || !node || item.parent().isValid() || node->nodeType() != QLatin1String(DirectoryInfo::kNodeTypeAddOn))
        return;
    QStringList ids = settings->expandedNodeIds();
    // Removing before appending keeps each id in the list once. With "a, b" saved, opening "a"
    // again gives "b, a", and closing "a" gives "b".
    ids.removeAll(node->nodeId());
    if (expanded)
        ids.append(node->nodeId());
    settings->setExpandedNodeIds(ids);
}

QModelIndex TreeViewController::rootDirectoryItem() const
{
    return topItemWithNodeId(str(DirectoryInfo::kRootDirectoryId));
}

// Turns the attributes an add-on's control declares into a node that is not yet in the tree.
// Display data comes from the attributes themselves, identity and behaviour from their "Options"
// map. Without options the node sits at the top level and is a selectable, draggable leaf.
DirectoryInfoPtr TreeViewController::makeAddOnNode(const QVariantMap& attributes,
                                                   const std::shared_ptr<ActionControl>& control) const
{
    const QVariantMap options = attributes.value(str("Options")).toMap();
    const QString addOnId = attributes.value(str("AddOnId")).toString();
    QString nodeId = options.value(str("NodeId")).toString();
    // A node without its own id takes the add-on's. addWorkshopProjectNode depends on this form:
    // it finds the category of an add-on as the node whose id equals its add-on id.
    if (nodeId.isEmpty())
        nodeId = addOnId;
    QString parentId = options.value(str("ParentNodeId")).toString();
    if (parentId.isEmpty())
        parentId = str(DirectoryInfo::kRootId);
    auto node = DirectoryInfo::create();
    node->setDisplayName(attributes.value(str("Caption")).toString());
    node->setIcon(imageOf(attributes.value(str("IconImage"))));
    node->setIconMouseOver(imageOf(attributes.value(str("IconImageMouseOver"))));
    node->setIconButtonDown(imageOf(attributes.value(str("IconImageButtonDown"))));
    node->setAddOnId(addOnId);
    node->setNodeId(nodeId);
    node->setParentNodeId(parentId);
    // A top node's full name is its bare id, without the root id in front. A node "n" under the
    // parent "p" gets "p/n".
    node->setFullName(parentId == QLatin1String(DirectoryInfo::kRootId) ? nodeId : parentId + QLatin1Char('/') + nodeId);
    node->setGroupId(options.value(str("GroupId")).toString());
    // The priority is read as text and then parsed, so a number and its text form both work.
    // Anything that is not a whole number, such as "12a", gives 0.
    bool numeric = false;
    const int priority = options.value(str("GroupPriority")).toString().toInt(&numeric);
    node->setGroupPriority(numeric ? priority : 0);
    node->setTreeType(str(DirectoryInfo::kTreeTypeFunction));
    node->setNodeType(str(DirectoryInfo::kNodeTypeAddOn));
    node->setIsSelect(optionBool(options, "IsSelect", true));
    node->setIsValidChildExist(optionBool(options, "IsValidChildExist", false));
    node->setCanDrag(optionBool(options, "CanDrag", true));
    // The option says whether the node can open, the node stores the opposite. A missing option
    // makes a leaf.
    node->setIsLeaf(!optionBool(options, "CanExpand", false));
    // The node shares ownership of the control, so the control lives at least as long as the node
    // holds it.
    node->setActionControl(control);
    return node;
}

// Collects the nodes in m_createNodesArray without placing any. They follow the order of the
// add-ons and, within an add-on, of its controls; addTopNodes and addNotTopNodes decide where they
// go.
void TreeViewController::createAddOnNodes()
{
    AddOnManager* manager = m_host->addOnManager();
    if (!manager)
        return;
    for (const std::shared_ptr<AddOnData>& record : manager->addOnDataList()) {
        // An add-on that is not available or has no entry adds no nodes, and the remaining ones
        // are still asked.
        if (!record || !manager->addOnCheckAvailable(*record) || !record->addOnEntry())
            continue;
        for (const std::shared_ptr<ActionControl>& control : record->addOnEntry()->getActionControls()) {
            QVariantMap attributes;
            if (!control || control->attributes(&attributes) != kStatusOK)
                continue;
            // An add-on may declare controls of other types too; only those of the type "TreeNode"
            // belong in this tree.
            if (attributes.value(str("ControlType")).toString() != QLatin1String("TreeNode"))
                continue;
            m_createNodesArray.append(makeAddOnNode(attributes, control));
        }
    }
}

// The root's nodes are collected first and ordered as a whole, because the place of one depends on
// the saved records and on the other nodes.
void TreeViewController::addTopNodes()
{
    QList<DirectoryInfoPtr> pending;
    for (const DirectoryInfoPtr& node : m_createNodesArray) {
        if (node->parentNodeId() == QLatin1String(DirectoryInfo::kRootId))
            pending.append(node);
    }
    for (const DirectoryInfoPtr& node : GlobalMenuNodeOrder::topNodeOrder(pending, m_defaultSettingsTopNodes))
        addChildNodeAtEndOfTop(node);
}

void TreeViewController::addNotTopNodes()
{
    for (const DirectoryInfoPtr& node : m_createNodesArray) {
        const QString parent = node->parentNodeId();
        // Categories of the works node are held back. Each enters the tree in
        // addWorkshopProjectNode, when the first work of its add-on is added, so an add-on without
        // works shows no empty category.
        if (parent == QLatin1String(DirectoryInfo::kRootId) || parent == QLatin1String(DirectoryInfo::kWorkshopId))
            continue;
        const QList<int> path = topIndexPathWithNodeId(parent);
        // A node whose parent is not found at the top level stays out of the tree, though it
        // remains in m_createNodesArray.
        if (!path.isEmpty())
            addChildNode(node, path);
    }
}

// Queues the add-on nodes whose "Operate" action has the given interface. No main bundle is loaded
// here. The two build stages each call it with their own interface, so thumbnail groups and
// projects are queued at different times.
void TreeViewController::addProjectNodes(const QString& interfaceName)
{
    AddOnManager* manager = m_host->addOnManager();
    if (!manager)
        return;
    // A copy: project nodes may add category nodes to the tree meanwhile.
    const QList<DirectoryInfoPtr> nodes = m_createNodesArray;
    for (const DirectoryInfoPtr& node : nodes) {
        if (node->nodeType() != QLatin1String(DirectoryInfo::kNodeTypeAddOn))
            continue;
        const std::shared_ptr<AddOnData> record = manager->addOnDataWithAddOnId(node->addOnId());
        if (!record)
            continue;
        const std::shared_ptr<ProjectAction> action = record->projectActionForActionType(str(kOperateActionType));
        if (!action || action->actionInterface() != interfaceName)
            continue;
        // Shown closed: the entry plist gave all the node itself needs.
        if (interfaceName == QLatin1String("IThumbnailGroup")) {
            m_pendingThumbnailGroups.append(node);
            node->setChildrenPending(true);
        } else if (interfaceName == QLatin1String("IProjectData")) {
            m_pendingProjects.append(node);
            // The mark goes on the works node and not on the add-on's own, since the works will
            // appear below that one. It is set again for each such add-on, which does no harm.
            if (const DirectoryInfoPtr works = topNodeWithNodeId(str(DirectoryInfo::kWorkshopId)))
                works->setChildrenPending(true);
        }
    }
}

bool TreeViewController::hasPendingProjects(const QString& addOnId) const
{
    return hasPendingNode(m_pendingProjects, addOnId);
}

// Lists the works of the queued add-ons, of one or, with an empty id, of all. The queue gives up
// its nodes before any bundle loads, so a look-up that comes back here during the work does not
// list the same add-on again.
void TreeViewController::createPendingProjects(const QString& addOnId)
{
    const QList<DirectoryInfoPtr> due = takePendingNodes(m_pendingProjects, [&addOnId](const DirectoryInfo& node) {
        return addOnId.isEmpty() || node.addOnId() == addOnId;
    });
    AddOnManager* manager = m_host->addOnManager();
    if (due.isEmpty() || !manager)
        return;
    // Adding works changes these flags on the way. The caller's values are kept and put back, as a
    // caller may itself have switched them off.
    const bool savedSelection = m_bDoSelectionDidChange;
    const bool savedExpand = m_bExecuteItemExpand;
    // The nodes added on the way make no other add-on list its works.
    const bool savedCreating = std::exchange(m_creatingPendingProjects, true);
    for (const DirectoryInfoPtr& node : due) {
        const std::shared_ptr<AddOnData> record = manager->addOnDataWithAddOnId(node->addOnId());
        const std::shared_ptr<ProjectAction> action
            = record ? record->projectActionForActionType(str(kOperateActionType)) : nullptr;
        // An add-on without a record or without the action is passed over. It has already left the
        // queue, so it is not tried again.
        if (action)
            withAddOnMainObject(manager, *node, action->actionClass(),
                                [this, &node](platform::Object* object) { createProjectNode(node.get(), object); });
    }
    m_creatingPendingProjects = savedCreating;
    m_bDoSelectionDidChange = savedSelection;
    m_bExecuteItemExpand = savedExpand;
    // Saved Works opens onto what was found: without works it has nothing to open.
    if (const DirectoryInfoPtr works = topNodeWithNodeId(str(DirectoryInfo::kWorkshopId)); works && !hasPendingProjects()) {
        // The mark goes only when no add-on is left in the queue. If two are queued and the call
        // names one of them, the works node stays marked until the second has been listed.
        works->setChildrenPending(false);
        m_model->nodeChanged(works.get());
    }
}

void TreeViewController::createThumbnailGroupNodeFromAddOn(const DirectoryInfoPtr& node, const QString& className)
{
    withAddOnMainObject(m_host->addOnManager(), *node, className,
                        [this, &node](platform::Object* object) { createThumbnailGroupNode(node.get(), object); });
}

bool TreeViewController::hasPendingThumbnailGroups(const QString& addOnId) const
{
    return hasPendingNode(m_pendingThumbnailGroups, addOnId);
}

// `only` takes precedence: when it is given, that one node is made and `addOnId` is not looked at.
// Otherwise the id selects the nodes, and an empty id takes all of them.
void TreeViewController::createPendingThumbnailGroups(const QString& addOnId, const DirectoryInfo* only)
{
    const QList<DirectoryInfoPtr> due
        = takePendingNodes(m_pendingThumbnailGroups, [&addOnId, only](const DirectoryInfo& node) {
              return only ? &node == only : addOnId.isEmpty() || node.addOnId() == addOnId;
          });
    // Called from expansions and look-ups that have their own settings of these.
    const bool savedSelection = m_bDoSelectionDidChange;
    const bool savedExpand = m_bExecuteItemExpand;
    for (const DirectoryInfoPtr& node : due) {
        // Cleared before the add-on is asked, so that the row stops announcing children even if
        // the add-on turns out to supply none.
        node->setChildrenPending(false);
        m_model->nodeChanged(node.get());
        // A node that is not in the tree has no row to fill, so its add-on's bundle is not loaded
        // for it.
        if (!m_model->indexOfNode(node.get()).isValid())
            continue;
        const std::shared_ptr<AddOnData> record
            = m_host->addOnManager() ? m_host->addOnManager()->addOnDataWithAddOnId(node->addOnId()) : nullptr;
        const std::shared_ptr<ProjectAction> action
            = record ? record->projectActionForActionType(str(kOperateActionType)) : nullptr;
        if (action)
            createThumbnailGroupNodeFromAddOn(node, action->actionClass());
    }
    m_bDoSelectionDidChange = savedSelection;
    m_bExecuteItemExpand = savedExpand;
}

// Replaces the group children of `node` by those the object lists now. It can also be called for a
// node still in the queue, and for that reason takes the node out itself; otherwise the next
// opening would make the groups a second time.
void TreeViewController::createThumbnailGroupNode(DirectoryInfo* node, platform::Object* object)
{
    if (!node)
        return;
    // Made now: nothing left to make when it opens.
    m_pendingThumbnailGroups.removeIf([node](const std::weak_ptr<DirectoryInfo>& weak) {
        const DirectoryInfoPtr pending = weak.lock();
        return !pending || pending.get() == node;
    });
    node->setChildrenPending(false);
    QList<DirectoryInfoPtr> groups;
    QVariantList records;
    // An object of another kind or a failed listing leaves `groups` empty. The node then ends up
    // without children instead of keeping outdated ones.
    if (dynamic_cast<IThumbnailGroup*>(object)
        && m_host->enumThumbnailGroups(object, node->nodeId(), &records) == kStatusOK) {
        for (const QVariant& value : records) {
            const QVariantMap record = value.toMap();
            const QString name = record.value(str("Name")).toString();
            const QString identifier = record.value(str("Identifier")).toString();
            const QImage image = imageOf(record.value(str("Image")));
            const QImage imageMouseOver = imageOf(record.value(str("ImageMouseOver")));
            const QImage imageButtonDown = imageOf(record.value(str("ImageButtonDown")));
            // A group needs a name, an identifier and all three images. A record lacking one of
            // them is skipped, and the rest of the list is still used.
            if (name.isEmpty() || identifier.isEmpty() || image.isNull() || imageMouseOver.isNull()
                || imageButtonDown.isNull())
                continue;
            groups.append(newProjectNode(name, ownerPath(node->fullName(), identifier), node->addOnId(), identifier, image,
                                       imageMouseOver, imageButtonDown));
        }
    }
    // The old group children always go.
    addChildNodes(groups, node);
}

// Adds each work the add-on lists below its category. The selection stays where it is, and a
// record that addWorkshopProjectNode refuses does not stop those after it.
void TreeViewController::createProjectNode(DirectoryInfo* node, platform::Object* object)
{
    QVariantList projects;
    if (!node || !dynamic_cast<IProjectData*>(object) || m_host->enumProjects(object, &projects) != kStatusOK)
        return;
    for (const QVariant& project : projects)
        addWorkshopProjectNode(project.toMap(), node->addOnId(), false);
}

// Works on the created nodes and not on the tree, because the categories are usually not placed
// yet at this point. The priorities take effect when addWorkshopProjectNode looks for a category's
// row.
void TreeViewController::setCategoryNodePriority()
{
    QList<DirectoryInfoPtr> categories;
    for (const DirectoryInfoPtr& node : m_createNodesArray) {
        if (node->parentNodeId() == QLatin1String(DirectoryInfo::kWorkshopId))
            categories.append(node);
    }
    if (!categories.isEmpty())
        GlobalMenuNodeOrder::setCategoryPriorities(categories, m_defaultSettingsCategoryNodes);
}

// Puts a work below its add-on's category and places the category first if the tree does not show
// it yet. It answers true when the work is in the tree afterwards, whether it was added now or was
// there before. With `selectionChange` the work's row is selected too, without running the
// selection action.
bool TreeViewController::addWorkshopProjectNode(const QVariantMap& project, const QString& addOnId,
                                                bool selectionChange)
{
    if (project.isEmpty() || addOnId.isEmpty())
        return false;
    QModelIndex category = treeNodeWithAddOnId(addOnId, addOnId);
    if (!category.isValid()) {
        // The category may have been made at the start and held back by addNotTopNodes. If the
        // add-on declared none, there is no place for the work.
        const auto found = std::find_if(m_createNodesArray.cbegin(), m_createNodesArray.cend(), [&](const DirectoryInfoPtr& n) {
            return n->addOnId() == addOnId && n->nodeId() == addOnId;
        });
        if (found == m_createNodesArray.cend())
            return false;
        const DirectoryInfoPtr categoryNode = *found;
        const DirectoryInfoPtr top = topNodeWithNodeId(categoryNode->parentNodeId());
        if (!top)
            return false;
        // Into the projects node at the place its priority gives; the other categories stay
        // as they are (open or closed).
        const QList<DirectoryInfoPtr> children = top->children().value_or(QList<DirectoryInfoPtr>());
        int row = 0;
        // Equal priorities keep their order of arrival, as the loop also steps over those. With
        // children of priority 1, 3, 3 and 5, a new category of priority 3 goes to row 3, behind
        // both others and before the 5.
        while (row < children.size() && children.at(row)->categoryPriority() <= categoryNode->categoryPriority())
            ++row;
        const QModelIndex topItem = m_model->indexOfNode(top.get());
        if (topItem.isValid()) {
            // With a row in the model, the insertion goes through it so that the outline learns of
            // the one new row. Without one, changing the node's own list is enough.
            m_model->insertNode(topItem, row, categoryNode);
        } else {
            QList<DirectoryInfoPtr> list = children;
            list.insert(row, categoryNode);
            top->setChildren(list);
        }
        // Looked up afresh, since the index found at the start was invalid. This also confirms
        // that the category can now be reached in the tree.
        category = treeNodeWithAddOnId(addOnId, addOnId);
        if (!category.isValid())
            return false;
    }
    const QString identifier = project.value(str("identifier")).toString();
    // Its add-on's works were just listed when the look-up above made them: it may be among them.
    if (!identifier.isEmpty()) {
        for (int row = 0; row < m_model->rowCount(category); ++row) {
            const QModelIndex item = m_model->index(row, 0, category);
            if (m_model->nodeAt(item)->nodeId() != identifier)
                continue;
            if (selectionChange) {
                // The outline reports the change while setCurrentIndex runs, so the flag has to be
                // off around that call. Its earlier value is put back, not plain true, because
                // createPendingProjects and others may be running with it off.
                const bool saved = m_bDoSelectionDidChange;
                m_bDoSelectionDidChange = false;
                m_outline->selectionModel()->setCurrentIndex(item, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
                m_bDoSelectionDidChange = saved;
                m_outline->setFocus(Qt::OtherFocusReason);
            }
            // The existing row stays as it is; the name and icons passed in are not applied to it.
            return true;
        }
    }
    const QString name = project.value(str("name")).toString();
    const QImage normal = imageOf(project.value(str("globalMenuIconNormal")));
    const QImage mouseOver = imageOf(project.value(str("globalMenuIconMouseOver")));
    const QImage buttonDown = imageOf(project.value(str("globalMenuIconButtonDown")));
    const DirectoryInfo* categoryNode = m_model->nodeAt(category);
    // An empty identifier has skipped the search for an existing row above and is turned down
    // here. The category's full name is needed because the work's own is built from it.
    if (identifier.isEmpty() || name.isEmpty() || normal.isNull() || mouseOver.isNull() || buttonDown.isNull()
        || categoryNode->fullName().isEmpty())
        return false;
    const DirectoryInfoPtr node
        = newProjectNode(name, ownerPath(categoryNode->fullName(), identifier), addOnId, identifier, normal, mouseOver, buttonDown);
    const QList<int> categoryPath = GlobalMenuTreeModel::indexPathOf(category);
    const bool saved = m_bDoSelectionDidChange;
    // Off before the insertion as well, so that a selection change that comes with the new row
    // does not run an action.
    m_bDoSelectionDidChange = false;
    const bool inserted = addChildNode(node, categoryPath);
    if (inserted && selectionChange) {
        // Selected without its action: the host already shows the project's editor.
        const QModelIndex item = m_model->indexOfNode(node.get());
        m_bDoSelectionDidChange = false;
        m_outline->selectionModel()->setCurrentIndex(item, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
    m_bDoSelectionDidChange = saved;
    if (selectionChange)
        m_outline->setFocus(Qt::OtherFocusReason);
    return inserted;
}

// Writes the current order of the top nodes to the user's settings. False means that nothing was
// stored: there were no records, no path, or the write failed. An empty tree thus cannot replace a
// saved order by an empty one.
bool TreeViewController::saveGlobalMenuNodeOrder()
{
    DiraVudeSettings* settings = m_host->diraVudeSettings();
    const QString path = settings ? settings->userSettingsPath() : GXFolderPath::usersAppSettingsPlistFilePath();
    const QVariantList records = GlobalMenuNodeOrder::orderRecords(contents());
    if (records.isEmpty() || path.isEmpty())
        return false;
    // The file holds other settings too. It is read whole, only the top-node list inside the
    // default-settings map is exchanged, and everything else that was read goes back with it.
    QVariantMap plist = readPlist(path);
    QVariantMap defaults = plist.value(str(GlobalMenuNodeOrder::kDefaultSettingsKey)).toMap();
    defaults.insert(str(GlobalMenuNodeOrder::kTopNodeInfoKey), records);
    plist.insert(str(GlobalMenuNodeOrder::kDefaultSettingsKey), defaults);
    return platform::PropertyList::writeFile(path, plist);
}

bool TreeViewController::isExistSupportedSubDirectory(const QString& path) const
{
    return FolderNodeBuilder::isExistSupportedSubDirectory(path);
}

// Makes the children of a folder node anew from the disk. The computer's node gets the volumes, a
// folder node its subfolders; any other node is left alone.
void TreeViewController::addSubDirectoryNodes(const QModelIndex& item)
{
    DirectoryInfo* node = m_model->nodeAt(item);
    if (!node || !node->isFinder())
        return;
    QList<DirectoryInfoPtr> children;
    if (node->nodeType() == QLatin1String(DirectoryInfo::kNodeTypeRootDirectory)) {
        children = FolderNodeBuilder::createSystemVolumeNodes();
    } else if (node->nodeType() == QLatin1String(DirectoryInfo::kNodeTypeDirectory)) {
        // Folders below a node that is being dragged are drawn translucent.
        const bool translucent = !m_dragNodesArray.isEmpty() && isSubItem(item, m_dragNodesArray.first());
        children = FolderNodeBuilder::createSubDirectoryNodes(node->fullName(), translucent);
    } else {
        return;
    }
    // Exchanging the rows can move the view, so the scroll position is taken before it and
    // restored at the very end.
    const QPointF scroll(m_scrollView->horizontalScrollBar()->value(), m_scrollView->verticalScrollBar()->value());
    addChildNodes(children, node);
    const bool saved = m_bExecuteItemExpand;
    m_bExecuteItemExpand = false;
    // Set even when no subfolder was found, so the node does not become a leaf through being
    // listed.
    node->setIsLeaf(false);
    m_model->nodeChanged(node);
    // Expansion handling is off only while the model announces the change. The earlier value is
    // restored, as the caller may have switched it off for a longer stretch.
    m_bExecuteItemExpand = saved;
    m_scrollView->scrollPoint(scroll);
}

// Thumbnail groups and works share this form, so both carry the project node type and font size.
// As that is not the add-on type, rememberExpansion and restoreExpandedNodes pass them over. The
// parent id and action control are not set here; a caller that needs them has to add them.
DirectoryInfoPtr TreeViewController::newProjectNode(const QString& name, const QString& fullName, const QString& addOnId,
                                                    const QString& nodeId, const QImage& icon, const QImage& iconMouseOver,
                                                    const QImage& iconButtonDown)
{
    auto node = DirectoryInfo::create();
    node->setDisplayName(name);
    node->setFullName(fullName);
    node->setIcon(icon);
    node->setIconMouseOver(iconMouseOver);
    node->setIconButtonDown(iconButtonDown);
    node->setAddOnId(addOnId);
    node->setNodeId(nodeId);
    node->setTreeType(str(DirectoryInfo::kTreeTypeFunction));
    node->setNodeType(str(DirectoryInfo::kNodeTypeProject));
    node->setFontSize(DirectoryInfo::kProjectFontSize);
    return node;
}
