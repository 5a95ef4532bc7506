// What the print add-ons' views share to make a project from a theme: the theme folder named
// by a liaison (among the user's installed themes, then the add-on's own), the theme copied
// into a new project with its photos.
#pragma once

#include "common/contract/StatusCode.h"

#include <QString>
#include <QStringList>

class EditViewBase;
class ProjectFileManager;

class EditViewThemeProject {
public:
    EditViewThemeProject() = delete;

    // The theme folder `themeId` names, or the first of those folders for an empty id; empty
    // when there is none or the id is no plain name.
    static QString themeFolder(const EditViewBase& view, const QString& themeId);
    // The project just made takes the theme of `themeFolder` (the first theme when empty) and
    // the photos; a project that has its theme already (returned from scanning or copied
    // from another work) is left as it is. A failure removes the project.
    static StatusCode fillNewProject(EditViewBase& view, const QString& themeFolder, const QStringList& photos);
};
