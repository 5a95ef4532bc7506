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
    // dialog on the shown file (0 when it printed, a failure status when it could not).
    virtual quint32 updateDetailView() = 0;
    virtual quint32 deleteView() = 0;
    virtual quint32 deleteCurrentView() = 0;
    virtual quint32 printCurrentView() = 0;
    // The index of the shown file in the current path list (0 before any views exist).
    virtual quint32 getSelectedIndex() = 0;
    // Registering faces of the shown picture to persons.
    virtual void changeModePersonRegist(bool on) = 0;
    virtual bool isPersonRegistMode() = 0;
    virtual bool canChangeModePersonRegist() = 0;
};
