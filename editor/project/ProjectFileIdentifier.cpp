/*
 * Guards the identifier and the name with one mutex and hands out copies; each call locks for
 * itself, so a pair read with two calls may straddle a change.
 */
#include "editor/project/ProjectFileIdentifier.h"

#include "platform/core/ClassRegistry.h"

LUMENO_REGISTER_CLASS(ProjectFileIdentifier, platform::Object)

ProjectFileIdentifier::ProjectFileIdentifier(const QString& identifier, const QString& projectName)
    : m_identifier(identifier)
    , m_projectName(projectName)
{
}

QString ProjectFileIdentifier::identifier() const
{
    std::lock_guard guard(m_lock);
    return m_identifier;
}

void ProjectFileIdentifier::setIdentifier(const QString& identifier)
{
    std::lock_guard guard(m_lock);
    m_identifier = identifier;
}

QString ProjectFileIdentifier::projectName() const
{
    std::lock_guard guard(m_lock);
    return m_projectName;
}

void ProjectFileIdentifier::setProjectName(const QString& name)
{
    std::lock_guard guard(m_lock);
    m_projectName = name;
}

QString ProjectFileIdentifier::description() const
{
    // The members are read directly: the mutex is not recursive, so calling identifier() here
    // would lock it twice.
    std::lock_guard guard(m_lock);
    return QStringLiteral("<%1: 0x%2> identifier = %3, name = %4")
        .arg(QStringLiteral("ProjectFileIdentifier"))
        .arg(quintptr(this), 0, 16)
        .arg(m_identifier.isNull() ? QStringLiteral("(null)") : m_identifier)
        .arg(m_projectName.isNull() ? QStringLiteral("(null)") : m_projectName);
}
