// An action that other add-ons may request through the host's liaison, by action type and
// flow type ("Liaison", "Move" or "Modal").
#pragma once

#include "platform/core/Object.h"

#include <QString>
#include <QVariantMap>

#include <memory>

class LiaisonAction : public platform::Object {
public:
    // `item` is the list item holding the key "LiaisonAction"; an item without it gives a record
    // whose fields are all empty.
    static std::shared_ptr<LiaisonAction> initWithLiaisonAction(const QVariantMap& item);

    QString actionType() const { return m_actionType; }
    void setActionType(const QString& value) { m_actionType = value; }
    QString flowType() const { return m_flowType; }
    void setFlowType(const QString& value) { m_flowType = value; }
    QString actionInterface() const { return m_actionInterface; }
    void setActionInterface(const QString& value) { m_actionInterface = value; }
    QString actionClass() const { return m_actionClass; }
    void setActionClass(const QString& value) { m_actionClass = value; }

private:
    QString m_actionType;
    QString m_flowType;
    QString m_actionInterface;
    QString m_actionClass;
};
