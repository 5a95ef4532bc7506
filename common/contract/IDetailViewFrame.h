// The frame object of the viewer's detail-view plug-in, as the callers of the detail view use
// it: an add-on view that creates its views from a DetailViewSettings. The plug-in's principal
// class is "DetailViewFrame" (or a subclass), derived from AddOnView and this interface.
#pragma once

#include "common/contract/IAddOnView.h"

#include <QVariantMap>

#include <memory>

class DetailViewSettings;

class IDetailViewFrame : public virtual IAddOnView {
public:
    static constexpr const char* kDetailViewKey = "detailView";
    static constexpr const char* kControlViewKey = "controlView";
    static constexpr const char* kMenuKey = "menu";

    // With a path list, a selected index inside it and a close target and action, the frame
    // keeps the settings, initialises itself and answers its views under "detailView",
    // "controlView" and "menu" (QWidget* and QMenu* as QVariant); otherwise an empty map.
    virtual QVariantMap createDetailViewWithSettings(const std::shared_ptr<DetailViewSettings>& settings) = 0;
};
