// What the main window's right pane shows, and what lies under it: the view stack. It shows,
// overlays, replaces and destroys the folder view and add-on views in a fixed order of
// calls on the add-on's view objects, inserts the shown view's menus after the application
// menu, and holds the view-manager lock from the moment an add-on view agrees to go until it
// is gone, so that catalog events never reach a view being torn down.
//
// The host controller forwards its view operations here; everything runs on the main thread.
#pragma once

#include "app/controller/ViewStackEntry.h"
#include "app/viewstack/ViewManager.h"

#include "common/contract/StatusCode.h"

#include <QAction>
#include <QList>
#include <QPointer>

#include <memory>

class AddOnData;
class DiraVudeController;
class QMenu;
class QWidget;

namespace platform {
class Object;
}

class RightPaneViewStack {
public:
    explicit RightPaneViewStack(DiraVudeController& host);
    RightPaneViewStack(const RightPaneViewStack&) = delete;
    RightPaneViewStack& operator=(const RightPaneViewStack&) = delete;

    // Bottom first.
    QList<ViewStackEntryPtr>& stackRightViewInfoArray() { return m_stack; }
    const QList<ViewStackEntryPtr>& stackRightViewInfoArray() const { return m_stack; }
    ViewManager& viewManager() { return m_viewManager; }

    void changeRightView(QWidget* view, int viewType);
    void overwrapRightView(QWidget* view, int viewType);
    void displayRightView(QWidget* view);
    void changeControlView(QWidget* view);

    // The first entry from the bottom that is on screen; null when none.
    ViewStackEntryPtr displayingRightViewInfo() const;
    platform::Object* displayingRightViewInterface() const;
    // The view object of the add-on view on screen; null for the folder view.
    platform::Object* displayingAddOnView() const;

    // Creates the view of `viewObject` (an IAddOnView of `record`'s add-on) and shows it.
    StatusCode createView(platform::Object* viewObject, const std::shared_ptr<AddOnData>& record, const QString& ifName);

    bool canDestroyDisplayingAddOnView();
    bool destroyDisplayingAddOnView();
    bool canDestroyAddOnView(platform::Object* viewObject);
    void setDestroyingViewInfo(platform::Object* viewObject, bool destroying);
    // True when the view was destroyed.
    bool destroyAddOnView(platform::Object* viewObject, bool needsCanDestroy);
    StatusCode requestDestroyAddOnView(platform::Object* viewObject);
    bool canDestroyAll();
    // Puts the folder view back on screen (the close of an add-on view).
    void showFolderView();

    // The view object that last agreed to be destroyed (not owned).
    platform::Object* destroyingAddOnView() const { return m_destroyingAddOnView; }
    void clearDestroyingAddOnView() { m_destroyingAddOnView = nullptr; }
    QWidget* firstResponder() const { return m_firstResponder.data(); }

    // Add-on menus after the application menu.
    void setAddOnMenu(const QList<QPointer<QAction>>& items);
    void removeAddOnMenu();
    void changeMenu(const QList<QPointer<QAction>>& items);
    bool isOnlyBaseMenuDisplay() const { return m_addOnMenuEndIndex == 1; }
    int addOnMenuEndIndex() const { return m_addOnMenuEndIndex; }
    // The items of a menu, in order.
    static QList<QPointer<QAction>> menuItems(const QMenu* menu);

    bool lockViewManagerIfNeeded() { return m_viewManager.lockViewManagerIfNeeded(ViewManager::kViewRequest); }
    void unlockViewManager() { m_viewManager.unlockViewManager(); }

private:
    ViewStackEntryPtr topDisplayingEntry() const;
    ViewStackEntryPtr entryOfViewObject(const platform::Object* viewObject) const;
    // destroyView, unInitialize, record dropped, object handed back, entry removed, lock released.
    void destroyEntry(const ViewStackEntryPtr& entry);
    // Waits for the lock (tag 2) as the destroy question does: the event loop keeps turning.
    void takeLockForDestroy();

    DiraVudeController& m_host;
    QList<ViewStackEntryPtr> m_stack;
    ViewManager m_viewManager;
    int m_addOnMenuEndIndex = 1;
    QList<QPointer<QAction>> m_insertedMenus;
    QPointer<QWidget> m_firstResponder;
    platform::Object* m_destroyingAddOnView = nullptr;
};
