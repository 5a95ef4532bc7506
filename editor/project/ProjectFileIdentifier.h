// A print project's identifier (its folder is <identifier>.lmq) and the name the user sees.
// Both may be read and set from any thread.
#pragma once

#include "platform/core/Object.h"

#include <QString>

#include <mutex>

class ProjectFileIdentifier : public platform::Object {
public:
    ProjectFileIdentifier() = default;
    ProjectFileIdentifier(const QString& identifier, const QString& projectName);

    QString identifier() const;
    void setIdentifier(const QString& identifier);
    // Null when unknown.
    QString projectName() const;
    void setProjectName(const QString& name);
    // The class, the address, the identifier and the name.
    QString description() const;

private:
    mutable std::mutex m_lock;
    QString m_identifier;
    QString m_projectName;
};
