// What the print add-ons read of their open project: its theme and where their settings files lie.
#pragma once

#include <QString>

class EditDataManagerBase;

namespace PrintAddOnTheme {

// The "subCategory" of the theme's "type"; empty without a theme.
QString subCategory(const EditDataManagerBase& data);
// `name` in the project's "work" folder, or in the add-on's work folder beside its projects;
// empty without a project.
QString projectWorkFile(const EditDataManagerBase& data, const QString& name);
QString addOnWorkFile(const EditDataManagerBase& data, const QString& name);

} // namespace PrintAddOnTheme
