/*
 * Makes a folder entry only from a path that exists at that moment. The constructor is private, so
 * other code starts from the static makers, which return no entry on failure; a browsed path goes
 * through the same check.
 */
#include "app/welcome/AnalyzeFolderInfo.h"

#include "app/common/DialogLook.h"

#include <QDir>
#include <QFileInfo>

bool AnalyzeFolderInfo::setFolderInfoWithPath(const QString& path)
{
    if (path.isEmpty() || !QFileInfo::exists(path))
        return false;
    // Both fields are set only after the check, so a refused path leaves the object unchanged.
    m_folderPath = path;
    m_displayPath = makeDisplayPath(path);
    return true;
}

std::optional<AnalyzeFolderInfo> AnalyzeFolderInfo::initWithPath(const QString& path)
{
    AnalyzeFolderInfo info;
    if (!info.setFolderInfoWithPath(path))
        return std::nullopt;
    return info;
}

QString AnalyzeFolderInfo::browseFolder(QWidget* parent)
{
    return DialogLook::chooseFolder(parent, QString(), QDir::homePath(), QStringLiteral("browseFolderPanel"));
}

std::optional<AnalyzeFolderInfo> AnalyzeFolderInfo::initWithBrowse(QWidget* parent)
{
    const QString chosen = browseFolder(parent);
    if (chosen.isEmpty())
        return std::nullopt;
    return initWithPath(chosen);
}
