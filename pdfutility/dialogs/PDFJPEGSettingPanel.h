// The JPEG quality sheet of the save dialog: items 0 to 2 of its pop-up.
#pragma once

#include <QDialog>

class QComboBox;
class QPushButton;

class PDFJPEGSettingPanel : public QDialog {
public:
    explicit PDFJPEGSettingPanel(QWidget* parent = nullptr);

    QComboBox* imageQualityPopUp() const { return m_imageQualityPopUp; }
    QPushButton* okButton() const { return m_ok; }
    QPushButton* cancelButton() const { return m_cancel; }

private:
    QComboBox* m_imageQualityPopUp = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
};
