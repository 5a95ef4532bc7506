// The actions of the print add-ons that make works from themes: they can run only when at
// least one theme of the add-on is installed (beside its entry bundle) or downloaded (in the
// user's add-on folder), whatever is selected. The folders are fixed when the control is
// made; the themes are looked for anew on every question, so a theme downloaded meanwhile
// counts at the next selection change. Compiled into each print entry bundle; only the
// concrete classes are created by name.
#pragma once

#include "common/contract/ActionControl.h"

#include <QString>

class ThemeActionControl : public ActionControl {
public:
    StatusCode canExecute(const QVariantList& selection, bool* result) override;

    // The add-on's folder in the application's add-on folder.
    QString installedPath() const { return m_installedPath; }
    // The add-on's folder in the user's add-on folder.
    QString downloadPath() const { return m_downloadPath; }
    // The last component of installedPath().
    QString addOnName() const;

protected:
    ThemeActionControl() = default;
    // Called by the concrete class's constructor, once the object knows its class.
    void fixFolders();

private:
    QString m_installedPath;
    QString m_downloadPath;
};
