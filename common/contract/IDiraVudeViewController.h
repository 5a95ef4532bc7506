// What an add-on may ask of the host's main window: the panes, closing its own view, and the
// view-manager lock that keeps catalog events away while it rebuilds its view.
#pragma once

#include "common/contract/StatusCode.h"

namespace platform {
class Object;
}

class IDiraVudeViewController {
public:
    virtual ~IDiraVudeViewController() = default;
    virtual void showLeftView() = 0;
    virtual void hideLeftView() = 0;
    // `view`: the add-on's view interface object.
    virtual StatusCode requestDestroyAddOnView(platform::Object* view) = 0;
    // 1 hides the information panel; any other value shows it.
    virtual void requestDisplayMode(int mode) = 0;
    virtual void setEnabledMainWindow(bool enabled) = 0;
    virtual bool displayApplicationManual() = 0;
    // True when the lock was taken for this request; only then must unlockViewManager() follow.
    virtual bool lockViewManagerIfNeeded() = 0;
    virtual void unlockViewManager() = 0;
};
