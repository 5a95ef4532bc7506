/*
 * Keeps a stack of the views shown in the right pane, the folder view and views supplied by
 * add-ons, and switches the pane's widget, control view and menu bar items along with it. A new
 * entry is appended to m_stack before it is shown, because displayRightView marks the last entry
 * as displaying. Showing a view either replaces the current one, whose entry leaves the stack, or
 * covers it, which keeps its entry but unmarks it. Taking down an add-on view has a permission
 * step that acquires the view manager lock and a destroy step that releases it.
 */
#include "app/viewstack/RightPaneViewStack.h"

#include "app/addon/AddOnData.h"
#include "app/addon/AddOnLog.h"
#include "app/addon/AddOnManager.h"
#include "app/controller/DiraVudeController.h"
#include "app/settings/DiraVudeSettings.h"
#include "app/splitview/FolderViewPlaceholder.h"
#include "app/splitview/SimpleViewController.h"

#include "common/contract/AddOnMainBasic.h"
#include "common/contract/IAddOnView.h"
#include "common/contract/IInputView.h"
#include "common/contract/PlaceHolderView.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QThread>

namespace {

// Gives null both for a null object and for one that does not implement IAddOnView, so callers
// need a single check.
IAddOnView* asView(platform::Object* object)
{
    return dynamic_cast<IAddOnView*>(object);
}

// Null for folder entries too, as showFolderView sets no addOnIFInfo on them.
platform::Object* viewObjectOf(const ViewStackEntryPtr& entry)
{
    return entry && entry->addOnIFInfo ? entry->addOnIFInfo->instance : nullptr;
}

bool isDisplaying(const ViewStackEntryPtr& entry)
{
    return entry && entry->isDisplaying.value_or(false);
}

// Gives an add-on's view object back to its main object when deleted.
class ViewRelease : public QObject {
public:
    ViewRelease(std::shared_ptr<AddOnData> record, platform::Object* object)
        : m_record(std::move(record))
        , m_object(object)
    {
    }
    ~ViewRelease() override
    {
        if (AddOnMainBasic* main = m_record->addOnMainBasic())
            main->releaseInterface(m_object);
    }

private:
    // Shared ownership keeps the record alive until a deferred release has run.
    std::shared_ptr<AddOnData> m_record;
    platform::Object* m_object;
};

// The view object owns its menus and buttons, and the user's pick in one of them may be what
// takes the view down (Show in Folder): while an event is being handled the object goes by
// deleteLater's rule, once that event (and any modal loop it opened) has ended.
void releaseView(const std::shared_ptr<AddOnData>& record, platform::Object* object)
{
    auto* release = new ViewRelease(record, object);
    // A loop level of 0 means no event loop is running on this thread, so the release happens at
    // once; the same goes for calls from other threads.
    if (QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread()
        && QThread::currentThread()->loopLevel() > 0)
        release->deleteLater();
    else
        delete release;
}

} // namespace

RightPaneViewStack::RightPaneViewStack(DiraVudeController& host)
    : m_host(host)
{
}

// The QPointers turn null when an action is deleted along with its owner, and setAddOnMenu and
// removeAddOnMenu skip such entries.
QList<QPointer<QAction>> RightPaneViewStack::menuItems(const QMenu* menu)
{
    QList<QPointer<QAction>> items;
    if (menu) {
        for (QAction* action : menu->actions())
            items.append(action);
    }
    return items;
}

// Searches from the oldest entry, whereas topDisplayingEntry searches from the newest. The two
// agree as long as no more than one entry is marked.
ViewStackEntryPtr RightPaneViewStack::displayingRightViewInfo() const
{
    for (const ViewStackEntryPtr& entry : m_stack) {
        if (isDisplaying(entry))
            return entry;
    }
    return nullptr;
}

ViewStackEntryPtr RightPaneViewStack::topDisplayingEntry() const
{
    for (auto it = m_stack.crbegin(); it != m_stack.crend(); ++it) {
        if (isDisplaying(*it))
            return *it;
    }
    return nullptr;
}

ViewStackEntryPtr RightPaneViewStack::entryOfViewObject(const platform::Object* viewObject) const
{
    for (auto it = m_stack.crbegin(); it != m_stack.crend(); ++it) {
        // The null check matters: folder entries have a null view object and would otherwise match
        // a null argument.
        if (viewObject && viewObjectOf(*it) == viewObject)
            return *it;
    }
    return nullptr;
}

platform::Object* RightPaneViewStack::displayingRightViewInterface() const
{
    return viewObjectOf(displayingRightViewInfo());
}

platform::Object* RightPaneViewStack::displayingAddOnView() const
{
    const ViewStackEntryPtr entry = displayingRightViewInfo();
    return entry && entry->viewType == ViewStackEntry::kAddOnView ? viewObjectOf(entry) : nullptr;
}

void RightPaneViewStack::displayRightView(QWidget* view)
{
    if (!view)
        return;
    if (SimpleViewController* split = m_host.simpleViewController())
        split->rightPlaceView()->setDisplayView(view);
    // Relies on the caller having appended the entry for this view already; otherwise an older
    // entry would be marked.
    if (!m_stack.isEmpty())
        m_stack.last()->isDisplaying = true;
    m_host.displayInfoView({});
}

void RightPaneViewStack::changeControlView(QWidget* view)
{
    if (PlaceHolderView* place = m_host.placeControlView())
        place->setDisplayView(view);
}

// Replaces the current view. What happens to the outgoing one depends on the host's view type,
// which is therefore read before it is set to the new type. The view manager lock is released on
// the way, here or in destroyEntry, but is not taken here.
void RightPaneViewStack::changeRightView(QWidget* view, int viewType)
{
    QWidget* window = m_host.mainWindow();
    if (window && !window->isActiveWindow() && !QApplication::activeModalWidget())
        window->activateWindow();
    const int current = m_host.currentViewType();
    // The incoming entry is on the stack but not yet marked as displaying, so the search for the
    // top displaying entry finds the outgoing view.
    if (current == ViewStackEntry::kAddOnView)
        destroyDisplayingAddOnView();
    if (current == ViewStackEntry::kFolderView) {
        FolderViewPlaceholder* folder = m_host.folderView();
        // Remembers where focus returns when the folder view comes back. An open detail view is
        // ended here, so the collection view is chosen instead of a widget that may go with it.
        if (folder && folder->isShowingDetailView()) {
            folder->endProcessDetailView();
            m_firstResponder = folder->collectionView();
        } else {
            m_firstResponder = window ? window->focusWidget() : nullptr;
        }
        if (const ViewStackEntryPtr entry = topDisplayingEntry())
            m_stack.removeOne(entry);
        m_viewManager.unlockViewManager();
    }
    m_host.setCurrentViewType(viewType);
    displayRightView(view);
}

// Covers the current view without destroying it: its entry stays in the stack with the mark
// cleared. The host's current view type and the lock are left alone.
void RightPaneViewStack::overwrapRightView(QWidget* view, int)
{
    FolderViewPlaceholder* folder = m_host.folderView();
    if (folder && folder->isShowingDetailView())
        m_firstResponder = folder->collectionView();
    if (const ViewStackEntryPtr entry = displayingRightViewInfo())
        entry->isDisplaying = false;
    displayRightView(view);
}

StatusCode RightPaneViewStack::createView(platform::Object* viewObject, const std::shared_ptr<AddOnData>& record,
                                          const QString& ifName)
{
    IAddOnView* view = asView(viewObject);
    if (!view)
        return kStatusInvalidArgument;
    QWidget* addOnView = nullptr;
    QWidget* controlView = nullptr;
    QMenu* menu = nullptr;
    const StatusCode status = view->createView(m_host.mainWindow(), &addOnView, &controlView, &menu);
    if (status != kStatusOK)
        return status;
    auto created = std::make_shared<CreatedInterfaceRecord>();
    created->ifClassName = ifName;
    created->instance = viewObject;
    created->viewInstance = addOnView;
    // Registered before the results are checked, so the failure path below has to take the record
    // out again.
    if (record)
        record->addOnMainAddCreatedIFArray(created);
    if (addOnView && controlView && menu && record) {
        auto entry = std::make_shared<ViewStackEntry>();
        entry->viewType = ViewStackEntry::kAddOnView;
        entry->rightView = addOnView;
        entry->controlView = controlView;
        entry->addOnData = record;
        entry->addOnIFInfo = created;
        entry->menu = menuItems(menu);
        m_stack.append(entry);
        changeMenu(entry->menu);
        // Modes 1 and 2 keep the present view underneath the new one; in other modes the new view
        // replaces it.
        const int mode = m_host.addOnLiaisonMode();
        if (mode == 1 || mode == 2)
            overwrapRightView(addOnView, ViewStackEntry::kAddOnView);
        else
            changeRightView(addOnView, ViewStackEntry::kAddOnView);
        changeControlView(controlView);
        QWidget* window = m_host.mainWindow();
        // The add-on is told only when its widget really ended up inside a visible main window.
        if (window && window->isVisible() && addOnView->window() == window)
            view->notifyViewAdded();
        return kStatusOK;
    }
    qCWarning(lcAddOn).noquote() << "the view of" << (record ? record->addOnID() : QString()) << ifName
                                 << "answered success without its view, control view and menu";
    // Reached when a widget, the menu or the record is missing, even though the add-on reported
    // success. Nothing has been pushed on the stack yet, so undoing the view and its registration
    // is enough.
    view->destroyView();
    if (record)
        record->removeObjFromCreatedIFArray(created);
    return kStatusFailure;
}

void RightPaneViewStack::takeLockForDestroy()
{
    // The holder may be a catalog event in progress: the event loop keeps turning meanwhile.
    m_viewManager.lockViewManagerIfNeeded(ViewManager::kViewRequest);
}

// On true the lock stays held and the view is marked as being destroyed; destroyEntry later
// releases the lock. On false the lock has been given back.
bool RightPaneViewStack::canDestroyAddOnView(platform::Object* viewObject)
{
    IAddOnView* view = asView(viewObject);
    if (!view)
        return false;
    // A catalog event in progress keeps the lock for a moment; the event loop turns meanwhile.
    // Held by this very thread already (an add-on's own request): nothing to wait for.
    m_viewManager.lockViewManagerServingEvents(ViewManager::kViewRequest);
    if (view->canDestroyView()) {
        setDestroyingViewInfo(viewObject, true);
        m_destroyingAddOnView = viewObject;
        return true;
    }
    m_viewManager.unlockViewManager();
    return false;
}

bool RightPaneViewStack::canDestroyDisplayingAddOnView()
{
    const ViewStackEntryPtr entry = topDisplayingEntry();
    platform::Object* object = viewObjectOf(entry);
    // With no displaying entry, or with a folder view on top, there is nobody to ask, and the
    // answer is true without taking the lock.
    if (!asView(object))
        return true;
    return canDestroyAddOnView(object);
}

void RightPaneViewStack::setDestroyingViewInfo(platform::Object* viewObject, bool destroying)
{
    if (const ViewStackEntryPtr entry = entryOfViewObject(viewObject))
        entry->isDestroying = destroying;
}

// Expects the lock to be held. The entry must be a pointer kept outside m_stack, as the callers'
// local copies are, because it is removed from the stack here.
void RightPaneViewStack::destroyEntry(const ViewStackEntryPtr& entry)
{
    platform::Object* object = viewObjectOf(entry);
    if (IAddOnView* view = asView(object)) {
        // The view is torn down and uninitialized before releaseView hands the object back,
        // possibly at once.
        view->destroyView();
        view->unInitialize();
    }
    const CreatedInterfaceRecordPtr created = entry->addOnIFInfo;
    if (entry->addOnData) {
        entry->addOnData->removeObjFromCreatedIFArray(created);
        releaseView(entry->addOnData, object);
    }
    if (m_destroyingAddOnView == object)
        m_destroyingAddOnView = nullptr;
    m_stack.removeOne(entry);
    m_viewManager.unlockViewManager();
}

// Takes no lock itself; requestDestroyAddOnView obtains it beforehand through
// canDestroyDisplayingAddOnView.
bool RightPaneViewStack::destroyDisplayingAddOnView()
{
    const ViewStackEntryPtr entry = topDisplayingEntry();
    if (!entry || !asView(viewObjectOf(entry)))
        return false;
    destroyEntry(entry);
    return true;
}

bool RightPaneViewStack::destroyAddOnView(platform::Object* viewObject, bool needsCanDestroy)
{
    const ViewStackEntryPtr entry = entryOfViewObject(viewObject);
    if (!entry)
        return false;
    // In mode 2, or when the caller waives the question, the view is not asked and cannot refuse;
    // only the lock is taken.
    if (m_host.addOnLiaisonMode() == 2 || !needsCanDestroy) {
        takeLockForDestroy();
    } else if (!canDestroyAddOnView(viewObject)) {
        return false;
    }
    destroyEntry(entry);
    return true;
}

void RightPaneViewStack::showFolderView()
{
    SimpleViewController* split = m_host.simpleViewController();
    FolderViewPlaceholder* folder = m_host.folderView();
    if (!split || !folder)
        return;
    folder->clearSelection();
    auto entry = std::make_shared<ViewStackEntry>();
    entry->viewType = ViewStackEntry::kFolderView;
    entry->rightView = split->rightView();
    entry->controlView = folder->controlView();
    entry->menu = folder->menuItems();
    m_stack.append(entry);
    changeMenu(entry->menu);
    changeRightView(entry->rightView, ViewStackEntry::kFolderView);
    changeControlView(entry->controlView);
}

StatusCode RightPaneViewStack::requestDestroyAddOnView(platform::Object* viewObject)
{
    // In a liaison mode only the given view is destroyed and no folder view is shown. A waiting
    // launch request is run even if the view refused.
    if (m_host.addOnLiaisonMode() != 0) {
        // The mode ends only with the view: a view that refused stays, and so does the mode
        // that will bring the requester's hidden view back when it goes.
        if (destroyAddOnView(viewObject, true))
            m_host.setAddOnLiaisonMode(0);
        return m_host.runWaitingLaunchRequest();
    }
    if (!canDestroyDisplayingAddOnView())
        return kStatusFailure;
    // The results are read before showFolderView, which destroys the displaying add-on view.
    if (auto* input = dynamic_cast<IInputView*>(viewObject)) {
        const QString selected = m_host.selectedNodeFullPath();
        for (const QString& path : input->getResult()) {
            // Refreshes the folder only if a result lies directly in it: with "/a/b/" selected,
            // "/a/b/c.jpg" matches because both sides become "/a/b", while "/a/b/d/c.jpg" does
            // not. One match is enough.
            if (!selected.isEmpty() && QFileInfo(path).absolutePath() == QDir::cleanPath(selected)) {
                m_host.updateFolderView();
                break;
            }
        }
    }
    showFolderView();
    if (QWidget* responder = m_firstResponder.data()) {
        responder->setFocus();
        m_firstResponder = nullptr;
    }
    return m_host.runWaitingLaunchRequest();
}

// Asks every add-on main object, then every view in the stack including covered ones, and stops at
// the first refusal. It takes no lock and marks nothing, so a refusal needs no undoing here.
bool RightPaneViewStack::canDestroyAll()
{
    if (AddOnManager* registry = m_host.addOnManager()) {
        for (const auto& record : registry->addOnDataList()) {
            AddOnMainBasic* main = record->addOnMainBasic();
            if (main && !main->canTerminate())
                return false;
        }
    }
    for (const ViewStackEntryPtr& entry : std::as_const(m_stack)) {
        IAddOnView* view = asView(viewObjectOf(entry));
        if (view && !view->canDestroyView())
            return false;
    }
    return true;
}

void RightPaneViewStack::setAddOnMenu(const QList<QPointer<QAction>>& items)
{
    QMenuBar* bar = m_host.mainMenu();
    // Insertion starts after the bar's first action. With A, B, C in the bar, items X and Y give
    // A, X, Y, B, C and an end index of 3. If the bar has no action at the index, the item is
    // appended.
    int index = 1;
    for (const QPointer<QAction>& item : items) {
        if (!item)
            continue;
        if (bar) {
            // Moved out of the add-on's menu into the main menu.
            for (QObject* holder : item->associatedObjects()) {
                if (auto* menu = qobject_cast<QMenu*>(holder))
                    menu->removeAction(item);
            }
            const QList<QAction*> actions = bar->actions();
            QAction* before = index < actions.size() ? actions.at(index) : nullptr;
            bar->insertAction(before, item);
        }
        m_insertedMenus.append(item);
        ++index;
    }
    m_addOnMenuEndIndex = index;
}

void RightPaneViewStack::removeAddOnMenu()
{
    // An end index of 1 means that nothing was inserted.
    if (m_addOnMenuEndIndex == 1)
        return;
    if (QMenuBar* bar = m_host.mainMenu()) {
        for (auto it = m_insertedMenus.crbegin(); it != m_insertedMenus.crend(); ++it) {
            // removeAction detaches the action without deleting it, so an entry's saved list can
            // be used again while its actions live.
            if (*it)
                bar->removeAction(*it);
        }
    }
    m_insertedMenus.clear();
    m_addOnMenuEndIndex = 1;
}

void RightPaneViewStack::changeMenu(const QList<QPointer<QAction>>& items)
{
    removeAddOnMenu();
    setAddOnMenu(items);
}
