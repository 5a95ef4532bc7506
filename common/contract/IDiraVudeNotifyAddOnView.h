// An add-on tells the host that it has changed its own view, so that a launch request held
// back while the view was busy may run now.
#pragma once

class IDiraVudeNotifyAddOnView {
public:
    virtual ~IDiraVudeNotifyAddOnView() = default;
    virtual void notifyChangeView() = 0;
};
