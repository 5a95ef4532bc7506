// Requests between add-ons: an action type and a flow type ("Liaison", "Move", "Modal") that
// the host routes to the add-on declaring the action, and the action controls of all add-ons.
#pragma once

#include "common/contract/StatusCode.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <memory>

class ActionControl;
class QWidget;

namespace platform {
class Object;
}

class IDiraVudeLiaisonAction {
public:
    virtual ~IDiraVudeLiaisonAction() = default;
    // `delegate`: the requester (an IAddOnLiaisonSrc), kept alive by the caller; `resultParam`
    // may be null; `sender`: the requester's view, which gets the focus back afterwards.
    virtual StatusCode requestLiaison(const QString& actionType, const QString& flowType, platform::Object* delegate,
                                      const QVariantList& liaisonParams, QVariant* resultParam, QWidget* sender) = 0;
    // Called by the target when it has finished.
    virtual StatusCode notifyLiaisonEnd(platform::Object* delegate, const QVariant& liaisonParam,
                                        platform::Object* instance) = 0;
    // {"ActionID", "FlowType"} of every liaison action the add-ons declare.
    virtual StatusCode enumLiaisonAction(QVariantList* out) = 0;
    // The action controls of every available add-on, in registry and declaration order.
    virtual StatusCode enumActionControl(QList<std::shared_ptr<ActionControl>>* out) = 0;
};
