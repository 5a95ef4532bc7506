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

    // The settings the views were created with; null before.
    virtual std::shared_ptr<DetailViewSettings> detailViewSettings() const { return nullptr; }
    // The index of the shown file in the settings' path list; -1 when none is shown.
    virtual int getSelectedIndex() const { return -1; }
    // Whether the shown file can be used to mark a person's face (a managed, catalogued
    // picture large enough); a viewer without that mode answers false.
    virtual bool canChangeModePersonRegist() const { return false; }
    virtual void changeModePersonRegist(bool on) { (void)on; }
    virtual bool isPersonRegistMode() const { return false; }
};
