// An add-on's view on the right-hand side of the main window.
#pragma once

#include "common/contract/StatusCode.h"

class QMenu;
class QWidget;

class IAddOnView {
public:
    virtual ~IAddOnView() = default;
    virtual void initialize() = 0;
    // Fills the three out-pointers with the add-on view, its control view and its menu.
    virtual StatusCode createView(QWidget* ownerWindow, QWidget** addOnView, QWidget** controlView, QMenu** menu) = 0;
    virtual bool canDestroyView() = 0;
    virtual void destroyView() = 0;
    virtual void unInitialize() = 0;
    virtual StatusCode updateView() = 0;
    virtual void notifyPreferencesChanged() = 0;
    virtual void notifyViewAdded() = 0;
    virtual bool canAcceptLaunchRequest() = 0;
};
