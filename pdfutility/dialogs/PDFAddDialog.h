// The window of the add dialog: an information icon, a short text and two buttons. It keeps
// the folder the file chooser opens in, the accepted PDF and the save dialog's sources.
#pragma once

#include <QDialog>
#include <QStringList>

class QLabel;
class QPushButton;

class PDFAddDialog : public QDialog {
public:
    explicit PDFAddDialog(QWidget* parent = nullptr);

    QLabel* oIconView() const { return m_iconView; }
    QPushButton* addButton() const { return m_add; }
    QPushButton* cancelButton() const { return m_cancel; }

    // Empty: the home folder.
    QString openPath() const { return m_openPath; }
    void setOpenPath(const QString& path) { m_openPath = path; }
    QString selectedPDFFilePath() const { return m_selectedPDFFilePath; }
    void setSelectedPDFFilePath(const QString& path) { m_selectedPDFFilePath = path; }
    // Kept for the caller; the dialog does not read them.
    QStringList basePDFFilePaths() const { return m_basePDFFilePaths; }
    void setBasePDFFilePaths(const QStringList& paths) { m_basePDFFilePaths = paths; }

private:
    QLabel* m_iconView = nullptr;
    QPushButton* m_add = nullptr;
    QPushButton* m_cancel = nullptr;
    QString m_openPath;
    QString m_selectedPDFFilePath;
    QStringList m_basePDFFilePaths;
};
