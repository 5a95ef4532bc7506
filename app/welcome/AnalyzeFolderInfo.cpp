#include "app/welcome/AnalyzeFolderInfo.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

bool AnalyzeFolderInfo::setFolderInfoWithPath(const QString& path)
{
    if (path.isEmpty() || !QFileInfo::exists(path))
        return false;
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
    QFileDialog panel(parent);
    panel.setObjectName(QStringLiteral("browseFolderPanel"));
    panel.setFileMode(QFileDialog::Directory);
    panel.setOption(QFileDialog::ShowDirsOnly, true);
    panel.setOption(QFileDialog::DontUseNativeDialog, true);
    panel.setDirectory(QDir::homePath());
    if (panel.exec() != QDialog::Accepted)
        return {};
    const QStringList chosen = panel.selectedFiles();
    return chosen.isEmpty() ? QString() : QDir::cleanPath(chosen.first());
}

std::optional<AnalyzeFolderInfo> AnalyzeFolderInfo::initWithBrowse(QWidget* parent)
{
    const QString chosen = browseFolder(parent);
    if (chosen.isEmpty())
        return std::nullopt;
    return initWithPath(chosen);
}
