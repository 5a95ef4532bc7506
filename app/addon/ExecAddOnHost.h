// Add-on functions without a view of their own, and interface objects lent between add-ons.
//
// A job runs in one step: recorded, initialised, given its input, run with the main window,
// then handed back at once (synchronous) or held as the running job until it reports its end
// (notifyAddOnEnd) and asks to be released (requestDestroy). One asynchronous job is the
// running one at a time; a later one takes its place and the earlier one's end report is
// ignored, though both are still released when they ask.
//
// An add-on borrows another add-on's interface object by add-on id and interface name: the
// view that add-on shows in the right pane when it answers that interface, else a new object
// of the class its main bundle offers for the name. Whatever is lent answers the interface
// asked for; a lent view stays alive until it is given back, even if its add-on closes it.
#pragma once

#include "common/contract/StatusCode.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

class ActionControl;
class AddOnData;
class DiraVudeController;

namespace platform {
class Object;
}

class ExecAddOnHost {
public:
    static constexpr const char* kResultNotification = "execAddOnResultNotification";
    static constexpr const char* kResultParamKey = "execAddOnResultParam";
    static constexpr const char* kActionControlKey = "execAddOnActionControl";

    // The background jobs of the launch sequence's boot modes 2 and 3.
    enum BackgroundJob { kPresentationJob, kOcrOptionJob, kPresentationArrangementJob, kBackgroundJobCount };

    explicit ExecAddOnHost(DiraVudeController& host);
    ExecAddOnHost(const ExecAddOnHost&) = delete;
    ExecAddOnHost& operator=(const ExecAddOnHost&) = delete;

    // The exec step. `execObject` was created by `record`'s main object; `delegate` is the
    // requester that hears of an asynchronous job's end (none for liaisons). A synchronous
    // job is gone when this returns; a caller that still needs it (a "Modal" liaison reads
    // its result) holds it first with the main object's retainInterface().
    StatusCode execExecAddOn(platform::Object* execObject, AddOnData& record, int execType, platform::Object* delegate);
    StatusCode requestDestroy(platform::Object* instance);
    StatusCode notifyAddOnEnd(platform::Object* execObject, const QVariant& result);

    StatusCode getAddOnIdWithInterface(QStringList* out, const QString& interfaceName);
    StatusCode requestCreateInterface(platform::Object** out, const QString& addOnId, const QString& interfaceName);
    StatusCode requestReleaseInterface(platform::Object* instance);

    // The running asynchronous job, its requester and the action control that started it.
    platform::Object* execAddonInstanceCache() const { return m_execAddonInstanceCache; }
    platform::Object* execAddonSrcDelegate() const { return m_execAddonSrcDelegate; }
    std::shared_ptr<ActionControl> execAdOnActionControl() const { return m_execAdOnActionControl; }
    // A liaison makes its job the running one, without a requester.
    void setRunningExecInstance(platform::Object* instance, platform::Object* requester);
    void setExecAdOnActionControl(const std::shared_ptr<ActionControl>& control) { m_execAdOnActionControl = control; }

    platform::Object* backgroundInstance(BackgroundJob job) const { return m_background[job]; }
    void setBackgroundInstance(BackgroundJob job, platform::Object* instance) { m_background[job] = instance; }

    // In boot modes 2 and 3 the last job's release quits, unless the catalog still senses
    // faces for the proposal job that ran; then the quit waits for "sensing complete".
    bool quitsWhenSensingCompletes() const { return m_quitWhenSensingCompletes; }

    int lentInterfaceCount() const { return int(m_requestCreatedIFArray.size()); }

private:
    struct LentInterface {
        platform::Object* instance = nullptr;
        // The view was on the stack and is only lent: this keeps it alive until given back.
        std::shared_ptr<platform::Object> keepAlive;
        bool isExisted = false;
    };

    platform::Object* lendDisplayedView(const QString& addOnId, const QString& interfaceName,
                                        std::shared_ptr<platform::Object>* keepAlive) const;
    void quitIfBackgroundJobsAreDone();

    DiraVudeController& m_host;
    platform::Object* m_execAddonInstanceCache = nullptr;
    platform::Object* m_execAddonSrcDelegate = nullptr;
    std::shared_ptr<ActionControl> m_execAdOnActionControl;
    platform::Object* m_background[kBackgroundJobCount] = {};
    QList<LentInterface> m_requestCreatedIFArray;
    bool m_quitWhenSensingCompletes = false;
};
