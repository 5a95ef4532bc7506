// One launch function an add-on serves: the keyword of the "-f" option, the class the host
// asks the main object to create for it and that class's interface name.
#pragma once

#include "platform/core/Object.h"

#include <QString>
#include <QVariantMap>

#include <memory>

class ExecOptions : public platform::Object {
public:
    static std::shared_ptr<ExecOptions> initWithExecOptions(const QVariantMap& dictionary);

    QString execOption() const { return m_execOption; }
    void setExecOption(const QString& value) { m_execOption = value; }
    QString classIfName() const { return m_classIfName; }
    void setClassIfName(const QString& value) { m_classIfName = value; }
    QString IF() const { return m_IF; }
    void setIF(const QString& value) { m_IF = value; }
    QString useViewIfExists() const { return m_useViewIfExists; }
    void setUseViewIfExists(const QString& value) { m_useViewIfExists = value; }

private:
    QString m_execOption;
    QString m_classIfName;
    QString m_IF;
    QString m_useViewIfExists;
};
