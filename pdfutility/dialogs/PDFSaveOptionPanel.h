// The PDF options sheet of the save dialog: text recognition and its language, automatic
// orientation, skew correction and the compression choice.
#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;

class PDFSaveOptionPanel : public QDialog {
public:
    explicit PDFSaveOptionPanel(QWidget* parent = nullptr);

    QCheckBox* searchablePDF() const { return m_searchablePDF; }
    QLabel* languageLabel() const { return m_languageLabel; }
    // Item data: the OCR language code.
    QComboBox* language() const { return m_language; }
    QCheckBox* rotate() const { return m_rotate; }
    QCheckBox* tiltCorrect() const { return m_tiltCorrect; }
    QLabel* compressionModeLabel() const { return m_compressionModeLabel; }
    QRadioButton* compressionModeHigh() const { return m_compressionModeHigh; }
    QRadioButton* compressionModeNormal() const { return m_compressionModeNormal; }
    QPushButton* okButton() const { return m_ok; }
    QPushButton* cancelButton() const { return m_cancel; }

private:
    QCheckBox* m_searchablePDF = nullptr;
    QLabel* m_languageLabel = nullptr;
    QComboBox* m_language = nullptr;
    QCheckBox* m_rotate = nullptr;
    QCheckBox* m_tiltCorrect = nullptr;
    QLabel* m_compressionModeLabel = nullptr;
    QRadioButton* m_compressionModeHigh = nullptr;
    QRadioButton* m_compressionModeNormal = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
};
