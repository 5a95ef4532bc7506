// The window of a first run ("WelcomeWindow"): before the catalog opens, it lists the folders
// the preferences name for analysis and lets the user add and remove folders; OK makes the
// list the managed folders of the current preferences, closing the window keeps them.
#pragma once

#include <QDialog>
#include "app/welcome/AnalyzeFolderArrayController.h"

#include <QPointer>

class DiraVudeController;
class QListView;
class QPushButton;

class WelcomeWindowController : public AnalyzeFolderArrayControllerDelegate {
public:
    explicit WelcomeWindowController(DiraVudeController& host);
    ~WelcomeWindowController() override;

    // Runs the window until OK (0) or a close (1).
    int showModalWelcomeWindow();
    void initializeAnalyzeFolder(const QStringList& paths);
    void okButton();
    void windowWillClose();
    void didChangedObjects(const QList<AnalyzeFolderInfo>& objects) override;

    QDialog* welcomeWindow() const { return m_window; }
    AnalyzeFolderArrayController* arrayController() const { return m_arrayController; }
    QPushButton* addButton() const { return m_addButton; }
    QPushButton* removeButton() const { return m_removeButton; }
    QPushButton* okButtonWidget() const { return m_okButton; }
    QListView* listView() const { return m_listView; }

private:
    DiraVudeController& m_host;
    QPointer<QDialog> m_window;
    AnalyzeFolderArrayController* m_arrayController = nullptr;
    QListView* m_listView = nullptr;
    QPushButton* m_addButton = nullptr;
    QPushButton* m_removeButton = nullptr;
    QPushButton* m_okButton = nullptr;
    // The modal run was ended to map the window again: it goes on.
    bool m_askingAgain = false;
};
