// One project's identifier file, "ProjectIdentifier.plist" in the project folder: a
// dictionary whose "ProjectName" is the name the user sees. A project folder counts as a
// project only when that file holds a name. Files are written whole, by a rename.
#pragma once

#include "editor/project/ProjectFileIdentifier.h"

#include <QString>

#include <memory>

class ProjectFileController {
public:
    static inline const QString kIdentifierFileName = QStringLiteral("ProjectIdentifier.plist");
    static inline const QString kProjectNameKey = QStringLiteral("ProjectName");

    ProjectFileController();

    // Makes the folder the loaded project (saving the one loaded before); true when it holds
    // a name. A folder that is already loaded answers true without being read again. A
    // missing folder changes nothing; a folder without a name is kept with a null name.
    bool load(const QString& folderPath);
    // False without a loaded folder or a name.
    bool save();
    // Sets the name and saves; a failed save puts the previous name back.
    bool rename(const QString& name);
    // Whether the loaded folder still exists.
    bool reload();

    // The same object for the controller's whole life.
    const std::shared_ptr<ProjectFileIdentifier>& projectId() const { return m_projectId; }
    // Null until a folder was loaded.
    const QString& pathProjectIdentifierFile() const { return m_pathProjectIdentifierFile; }
    const QString& pathProjectSettingsFile() const { return m_pathProjectSettingsFile; }

private:
    std::shared_ptr<ProjectFileIdentifier> m_projectId;
    QString m_pathProjectIdentifierFile;
    QString m_pathProjectSettingsFile;
};
