// A project action of an add-on; the host looks one up by action type and creates its class.
#pragma once

#include "platform/core/Object.h"

#include <QString>
#include <QVariantMap>

#include <memory>

class ProjectAction : public platform::Object {
public:
    // `item` is the list item holding the key "ProjectAction"; an item without it gives a record
    // whose fields are all empty.
    static std::shared_ptr<ProjectAction> initWithProjectAction(const QVariantMap& item);

    QString actionType() const { return m_actionType; }
    void setActionType(const QString& value) { m_actionType = value; }
    QString actionInterface() const { return m_actionInterface; }
    void setActionInterface(const QString& value) { m_actionInterface = value; }
    QString actionClass() const { return m_actionClass; }
    void setActionClass(const QString& value) { m_actionClass = value; }

private:
    QString m_actionType;
    QString m_actionInterface;
    QString m_actionClass;
};
