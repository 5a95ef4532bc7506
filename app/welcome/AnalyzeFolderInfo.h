// One folder of the welcome window's list: its path, and the path as it is shown (cut in
// the middle when the row is too narrow).
#pragma once

#include <QString>

#include <optional>

class QWidget;

class AnalyzeFolderInfo {
public:
    // Only for a folder that exists.
    static std::optional<AnalyzeFolderInfo> initWithPath(const QString& path);
    // Lets the user choose a folder; none when the user cancels or the folder vanished.
    static std::optional<AnalyzeFolderInfo> initWithBrowse(QWidget* parent);
    // The chosen folder, or an empty string.
    static QString browseFolder(QWidget* parent);

    QString folderPath() const { return m_folderPath; }
    QString displayPath() const { return m_displayPath; }
    // The text of a row; the list cuts it in the middle.
    static QString makeDisplayPath(const QString& path) { return path; }

private:
    AnalyzeFolderInfo() = default;
    bool setFolderInfoWithPath(const QString& path);

    QString m_folderPath;
    QString m_displayPath;
};
