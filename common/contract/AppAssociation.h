// The launch functions an add-on serves ("AppAssociation" of its entry data).
#pragma once

#include "common/contract/ExecOptions.h"

#include "platform/core/Object.h"

#include <QList>
#include <QString>
#include <QVariantMap>

#include <memory>

class AppAssociation : public platform::Object {
public:
    static std::shared_ptr<AppAssociation> initWithAppAssociation(const QVariantMap& dictionary);

    QString fileExtension() const { return m_fileExtension; }
    void setFileExtension(const QString& value) { m_fileExtension = value; }
    QString fileDescription() const { return m_fileDescription; }
    void setFileDescription(const QString& value) { m_fileDescription = value; }
    // One record per item of "ExecOptions", in order; empty when there are none.
    QList<std::shared_ptr<ExecOptions>> execOptions() const { return m_execOptions; }
    void setExecOptions(const QList<std::shared_ptr<ExecOptions>>& value) { m_execOptions = value; }

private:
    QString m_fileExtension;
    QString m_fileDescription;
    QList<std::shared_ptr<ExecOptions>> m_execOptions;
};
