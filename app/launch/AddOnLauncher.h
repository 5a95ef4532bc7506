// Runs an add-on: for a click on one of its action controls, the selection of one of its
// tree nodes, a launch option it answers or a liaison. The host creates the add-on's
// interface object for the action and either runs it as a job or shows it as a view in the
// right pane; the exec type (where the request came from) decides what the object is handed
// first: the selected files, the tree's current project or group, or the launch options.
//
// A launch that cannot run answers a failure status and logs why; it never answers success
// for nothing done.
#pragma once

#include "common/contract/StatusCode.h"

#include <QString>
#include <QVariantMap>

#include <memory>

class ActionControl;
class AddOnData;
class DiraVudeController;
class ExecOptions;
class IEditView;
class IInputView;
class IThumbnailGroupView;

namespace platform {
class Object;
}

class AddOnLauncher {
public:
    explicit AddOnLauncher(DiraVudeController& host);
    AddOnLauncher(const AddOnLauncher&) = delete;
    AddOnLauncher& operator=(const AddOnLauncher&) = delete;

    // The entry point of action controls (no id, a control, type 0) and tree nodes (add-on
    // nodes: a control, type 0; project nodes: an id, type 1).
    StatusCode loadAndExecAddOn(const QString& addOnId, const std::shared_ptr<ActionControl>& actionControl,
                                int execType, platform::Object* delegate);
    StatusCode execAddOn(const std::shared_ptr<ActionControl>& actionControl, const std::shared_ptr<AddOnData>& record,
                         int execType, platform::Object* delegate);
    StatusCode execAddOnView(platform::Object* viewObject, const std::shared_ptr<AddOnData>& record, int execType,
                             const QString& ifName);
    StatusCode execEditViewNewProj(IEditView* view, platform::Object* viewObject, const std::shared_ptr<AddOnData>& record,
                                   const QString& ifName, int execType);
    StatusCode execEditViewExistProj(IEditView* view, platform::Object* viewObject,
                                     const std::shared_ptr<AddOnData>& record, const QString& ifName);
    StatusCode execEditViewOtherApp(IEditView* view, platform::Object* viewObject,
                                    const std::shared_ptr<AddOnData>& record, const QString& ifName);
    StatusCode execThumbnailGroupView(IThumbnailGroupView* view, platform::Object* viewObject,
                                      const std::shared_ptr<AddOnData>& record, int execType, const QString& ifName);
    StatusCode execInputView(IInputView* view, platform::Object* viewObject, const std::shared_ptr<AddOnData>& record,
                             int execType, const QString& ifName);
    StatusCode setProject(IEditView* view);
    StatusCode addImages(IEditView* view);

    // A launch option that `record`'s add-on answers with `execOptions` (exec type 2).
    StatusCode launchAddOn(const std::shared_ptr<ExecOptions>& execOptions, const std::shared_ptr<AddOnData>& record,
                           int execType);
    // The view on screen is exactly of the class and interface the launch function names.
    bool isEquaToDisplayingAddOnView(const std::shared_ptr<ExecOptions>& execOptions, platform::Object** viewObject);
    StatusCode reLaunchAddOnView(platform::Object* viewObject);

private:
    void addProjectNode(const QVariantMap& project, const std::shared_ptr<AddOnData>& record);

    DiraVudeController& m_host;
};
