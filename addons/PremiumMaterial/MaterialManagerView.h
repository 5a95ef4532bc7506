// The view interface of the materials manager: connects the host's view life cycle to the
// shared manager screen.
#pragma once

#include "common/contract/AddOnView.h"

class MaterialManagerView : public AddOnView {
public:
    void initialize() override;
    StatusCode createView(QWidget* ownerWindow, QWidget** addOnView, QWidget** controlView, QMenu** menu) override;
    void notifyViewAdded() override;
    void destroyView() override;
    bool checkLocalStatus();
};
