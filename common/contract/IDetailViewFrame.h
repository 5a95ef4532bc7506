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

    // Status of updateDetailView when the settings' list or index cannot be shown.
    static constexpr quint32 kUpdateRefused = 999;

    // While the views are shown. updateDetailView re-reads the settings' path list and
    // selected index (0, or kUpdateRefused with nothing changed); deleteView tells the caller
    // to close; deleteCurrentView drops the shown path from the list (the file is the
    // caller's to delete) and shows the next one or closes; printCurrentView opens the print
    // dialog on the shown file (0 when it printed, a failure status when it could not). A
    // frame that does not offer one refuses it.
    virtual quint32 updateDetailView() { return kUpdateRefused; }
    virtual quint32 deleteView() { return kUpdateRefused; }
    virtual quint32 deleteCurrentView() { return kUpdateRefused; }
    virtual quint32 printCurrentView() { return kUpdateRefused; }
    // The settings the views were created with; null before.
    virtual std::shared_ptr<DetailViewSettings> detailViewSettings() const { return nullptr; }
    // The index of the shown file in the settings' path list; 0 before any views exist, -1
    // from a frame that does not say.
    virtual int getSelectedIndex() const { return -1; }
    // Whether the Person button is offered for the shown file: a picture large enough for a
    // face frame (turning the mode on for one the catalog does not hold says why it cannot be
    // and leaves the mode off); a viewer without that mode answers false.
    virtual bool canChangeModePersonRegist() const { return false; }
    virtual void changeModePersonRegist(bool on) { (void)on; }
    virtual bool isPersonRegistMode() const { return false; }
};
