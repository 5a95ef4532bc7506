// A unit named in an add-on's entry data (kept, not interpreted).
#pragma once

#include "platform/core/Object.h"

#include <QString>
#include <QVariantMap>

#include <memory>

class Unit : public platform::Object {
public:
    static std::shared_ptr<Unit> initWithUnit(const QVariantMap& dictionary);

    QString unitName() const { return m_unitName; }
    void setUnitName(const QString& value) { m_unitName = value; }
    QString unitVersion() const { return m_unitVersion; }
    void setUnitVersion(const QString& value) { m_unitVersion = value; }

private:
    QString m_unitName;
    QString m_unitVersion;
};
