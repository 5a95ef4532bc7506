// The PDF save dialog's window: folder, name, file kind, dated sub-folder, settings and Save.
// It holds no logic; PDFSaveWindowController reads and sets the controls.
#pragma once

#include <QDialog>

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class IGXSaveFileNameTextField;

class PDFSaveWindow : public QDialog {
public:
    explicit PDFSaveWindow(QWidget* parent = nullptr);

    QLineEdit* directoryPath() const { return m_directoryPath; }
    // The name field of the control library; its line edit is fileNameEdit().
    IGXSaveFileNameTextField* fileName() const { return m_fileName; }
    QLineEdit* fileNameEdit() const { return m_fileNameEdit; }
    QComboBox* fileKind() const { return m_fileKind; }
    QCheckBox* todayDir() const { return m_todayDir; }
    QPushButton* fileKindSetting() const { return m_fileKindSetting; }
    QPushButton* saveButton() const { return m_saveButton; }
    QPushButton* cancelButton() const { return m_cancelButton; }
    QPushButton* browseButton() const { return m_browseButton; }
    // What the save keeps of the pages and what it makes anew, said before saving.
    QLabel* contentNotice() const { return m_contentNotice; }
    // The sign that the pages are still being looked at; Save waits for it.
    QLabel* checkingLabel() const { return m_checkingLabel; }
    QProgressBar* checkingBar() const { return m_checkingBar; }
    void showChecking(bool checking);
    // Told just before the file-kind pop-up opens.
    void setFileKindWillPopUp(std::function<void()> handler);

private:
    QLineEdit* m_directoryPath = nullptr;
    IGXSaveFileNameTextField* m_fileName = nullptr;
    QLineEdit* m_fileNameEdit = nullptr;
    QComboBox* m_fileKind = nullptr;
    QCheckBox* m_todayDir = nullptr;
    QPushButton* m_fileKindSetting = nullptr;
    QPushButton* m_saveButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
    QPushButton* m_browseButton = nullptr;
    QLabel* m_contentNotice = nullptr;
    QLabel* m_checkingLabel = nullptr;
    QProgressBar* m_checkingBar = nullptr;
};
