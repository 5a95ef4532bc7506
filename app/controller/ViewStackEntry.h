// One entry of the right pane's view stack: what the pane shows, or what lies under a view
// that a liaison laid over it. The folder view's entries carry no add-on.
#pragma once

#include "app/addon/AddOnData.h"
#include "app/addon/CreatedInterfaceRecord.h"

#include <QAction>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>

struct ViewStackEntry {
    static constexpr int kFolderView = 1;
    static constexpr int kAddOnView = 2;

    int viewType = kFolderView;
    QPointer<QWidget> rightView;
    QPointer<QWidget> controlView;
    // The items of the view's menu, taken when the entry was made.
    QList<QPointer<QAction>> menu;
    // Add-on entries: the add-on and the record of its view interface object (the same
    // record as in the add-on's list).
    std::shared_ptr<AddOnData> addOnData;
    CreatedInterfaceRecordPtr addOnIFInfo;
    // On screen (true) or laid over by a liaison view (false); unset until first shown.
    std::optional<bool> isDisplaying;
    // True from the moment the view agreed to be destroyed until that ends or is abandoned.
    std::optional<bool> isDestroying;
};

using ViewStackEntryPtr = std::shared_ptr<ViewStackEntry>;
