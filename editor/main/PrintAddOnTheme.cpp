/*
 * Reads one nested theme value and joins file names to the project file manager's folders. Paths
 * are only composed, so whether a file exists is for the caller to find out.
 */
#include "editor/main/PrintAddOnTheme.h"

#include "editor/model/EditDataManagerBase.h"
#include "editor/project/ProjectFileManager.h"

namespace PrintAddOnTheme {

QString subCategory(const EditDataManagerBase& data)
{
    // A theme without "type" yields an empty map and so an empty string, the same as no theme.
    const auto theme = data.projectTheme();
    return theme ? theme->value(QStringLiteral("type")).toMap().value(QStringLiteral("subCategory")).toString() : QString();
}

QString projectWorkFile(const EditDataManagerBase& data, const QString& name)
{
    ProjectFileManager* files = data.projectFileManager();
    return files ? files->pathAddOnXPrintWorkXPrintLmqWork() + QLatin1Char('/') + name : QString();
}

QString addOnWorkFile(const EditDataManagerBase& data, const QString& name)
{
    ProjectFileManager* files = data.projectFileManager();
    return files ? files->pathAddOnXPrintWork() + QLatin1Char('/') + name : QString();
}

} // namespace PrintAddOnTheme
