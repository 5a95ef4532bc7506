/*
 * Ties one project folder to its identifier file and holds the name read from it in an object
 * shared with callers, who therefore see later changes.
 */
#include "editor/project/ProjectFileController.h"

#include "platform/core/PropertyList.h"

#include <QFileInfo>

ProjectFileController::ProjectFileController()
    : m_projectId(std::make_shared<ProjectFileIdentifier>())
{
}

bool ProjectFileController::load(const QString& folderPath)
{
    if (folderPath.isEmpty() || !QFileInfo::exists(folderPath))
        return false;
    // "a_12.5.lmq" gives "a_12.5"; baseName() would stop at "a_12".
    const QFileInfo folder(folderPath);
    // The identifier holds dots of its own: only the last extension goes.
    const QString identifier = folder.completeBaseName();
    if (!m_projectId->identifier().isNull() && identifier == m_projectId->identifier())
        return true;
    // The old project is saved before the paths change, because save() writes to the stored path.
    // If its file is gone it is not created again.
    if (!m_pathProjectIdentifierFile.isEmpty() && QFileInfo::exists(m_pathProjectIdentifierFile))
        save();
    m_pathProjectIdentifierFile = folderPath + QLatin1Char('/') + kIdentifierFileName;
    m_pathProjectSettingsFile = folderPath + QLatin1String("/work/ProjectSettings.plist");
    m_projectId->setIdentifier(identifier);
    QString name;
    if (const auto file = platform::PropertyList::readDictionaryFile(m_pathProjectIdentifierFile)) {
        // A value that is not a string leaves the name null, and the folder does not count as a
        // project.
        const QVariant value = file->value(kProjectNameKey);
        if (value.typeId() == QMetaType::QString)
            name = value.toString();
    }
    m_projectId->setProjectName(name);
    return !name.isNull();
}

bool ProjectFileController::save()
{
    const QString name = m_projectId->projectName();
    if (m_pathProjectIdentifierFile.isEmpty() || name.isNull())
        return false;
    return platform::PropertyList::writeFile(m_pathProjectIdentifierFile, QVariantMap { { kProjectNameKey, name } });
}

bool ProjectFileController::rename(const QString& name)
{
    const QString previous = m_projectId->projectName();
    m_projectId->setProjectName(name);
    if (save())
        return true;
    // Holders of the shared identifier would otherwise see a name that is not on disk.
    m_projectId->setProjectName(previous);
    return false;
}

bool ProjectFileController::reload()
{
    if (m_pathProjectIdentifierFile.isEmpty())
        return false;
    return load(QFileInfo(m_pathProjectIdentifierFile).absolutePath());
}
