// The sheet that covers the main window while materials download: a message and a Cancel
// button, which tells the owner to cancel every queued download. The owner ends the sheet
// once the last download has finished.
#pragma once

#include <QDialog>

#include <functional>

class QPushButton;

class MaterialProgressWindowController {
public:
    explicit MaterialProgressWindowController(QWidget* parent);
    ~MaterialProgressWindowController();
    MaterialProgressWindowController(const MaterialProgressWindowController&) = delete;
    MaterialProgressWindowController& operator=(const MaterialProgressWindowController&) = delete;

    QDialog* window() const { return m_window; }
    QPushButton* cancelButton() const { return m_cancelButton; }
    // Told when the user cancels (materialProgressWindowControllerDidCancel).
    void setDelegate(std::function<void()> didCancel) { m_didCancel = std::move(didCancel); }

    // Shown window-modal over its parent; the parent's window cannot be used meanwhile.
    void beginSheet();
    void endSheet();
    void cancelDownload();

private:
    QDialog* m_window = nullptr;
    QPushButton* m_cancelButton = nullptr;
    std::function<void()> m_didCancel;
};
