// Told after the host deleted, renamed or duplicated a project of some add-on.
#pragma once

#include <QString>

class INotifyProjectData {
public:
    virtual ~INotifyProjectData() = default;
    virtual void didDeleteProject(const QString& projectId, const QString& addOnId) = 0;
    virtual void didRenameProject(const QString& projectId, const QString& addOnId) = 0;
    virtual void didDuplicateProject(const QString& projectId, const QString& addOnId) = 0;
};
