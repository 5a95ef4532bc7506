// One class that an add-on's main bundle offers, with the interface name it answers.
#pragma once

#include "platform/core/Object.h"

#include <QString>
#include <QVariantMap>

#include <memory>

class AddOnMainIF : public platform::Object {
public:
    // `item` is the list item holding the key "AddOnMainIF"; an item without it gives a record
    // whose fields are all empty.
    static std::shared_ptr<AddOnMainIF> initWithAddOnMainIF(const QVariantMap& item);

    QString classIfName() const { return m_classIfName; }
    void setClassIfName(const QString& value) { m_classIfName = value; }
    QString IF() const { return m_IF; }
    void setIF(const QString& value) { m_IF = value; }

private:
    QString m_classIfName;
    QString m_IF;
};
