// The folder view's own entries among the actions that the navigation window offers, read
// from the application's "FolderView.plist". They belong to no add-on and can always run.
#pragma once

#include "common/contract/ActionControl.h"

#include <QList>
#include <QString>

#include <memory>

class FolderViewActionControl : public ActionControl {
public:
    static constexpr const char* kAddOnName = "FolderView";

    FolderViewActionControl();

    StatusCode canExecute(const QVariantList& selection, bool* result) override;
    // The application's own resources, wherever the class was linked.
    std::shared_ptr<platform::Bundle> resourceBundle() const override;

    // The folder of the application that holds the class's bundle, and the per-user folder
    // of its downloaded data.
    QString installedPath() const { return m_installedPath; }
    QString downloadPath() const { return m_downloadPath; }

    // The controls of "FolderView.plist" in the application's resources (`plistPath`: that
    // file unless given), in order; none when the file or its "ActionControls" is missing.
    static QList<std::shared_ptr<ActionControl>> folderViewActionControls(const QString& plistPath = QString());

private:
    QString m_installedPath;
    QString m_downloadPath;
};
