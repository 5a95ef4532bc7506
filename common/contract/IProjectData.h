// A print project of an add-on, as the host creates, lists, opens, renames, duplicates and
// deletes it. A project dictionary holds "identifier", "name" and the navigation icons.
#pragma once

#include "common/contract/StatusCode.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

// The user declined deleting a project.
inline constexpr StatusCode kStatusProjectDeleteDeclined = 0x80070003;

class QWidget;

class IProjectData {
public:
    virtual ~IProjectData() = default;
    virtual StatusCode createProject(QVariantMap* project) = 0;
    // kStatusProjectDeleteDeclined when `askUser` and the user said no.
    virtual StatusCode deleteProject(bool askUser) = 0;
    virtual StatusCode renameProject(const QString& name, QString* resultName) = 0;
    // `dialogIsDisplayed` may be null.
    virtual StatusCode duplicateProject(QVariantMap* project, bool needsErrorDialog, bool* dialogIsDisplayed) = 0;
    virtual StatusCode setProject(const QString& projectId) = 0;
    virtual StatusCode enumProjects(QVariantList* projects, const QVariantMap& status, QVariant* result) = 0;
    virtual QVariant getProjectID() = 0;
    virtual StatusCode addImages(const QStringList& paths) = 0;
    virtual StatusCode getProjectInfo(QVariant* info) = 0;
    // Whether the current project can be opened, told to the user over `parentWindow`.
    virtual StatusCode validateOpenProject(QWidget* parentWindow) = 0;
};
