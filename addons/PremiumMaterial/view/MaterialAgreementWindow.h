// A notice about the premium content that the user confirms, with a do-not-show-again box
// whose choice is stored under `defaultKey` in the add-on's settings when the notice is
// accepted with the box ticked. Closing the window counts as declining.
#pragma once

#include <QDialog>
#include <QPointer>

class QCheckBox;
class QLabel;
class QPushButton;

class MaterialAgreementWindow : public QDialog {
public:
    explicit MaterialAgreementWindow(QWidget* parent = nullptr);

    QString defaultKey() const { return m_defaultKey; }
    void setDefaultKey(const QString& key) { m_defaultKey = key; }

    void agree();
    void disagree();

    QCheckBox* checkbox() const { return m_checkbox; }
    QPushButton* agreeButton() const { return m_agreeButton; }
    QPushButton* disagreeButton() const { return m_disagreeButton; }

protected:
    // The title, the message and the buttons of the subclass; a missing disagree title leaves the button out.
    void setTexts(const QString& titleKey, const QString& messageKey, const QString& agreeKey, const QString& disagreeKey);
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    QLabel* m_imageView = nullptr;
    QLabel* m_message = nullptr;
    QCheckBox* m_checkbox = nullptr;
    QPushButton* m_agreeButton = nullptr;
    QPushButton* m_disagreeButton = nullptr;
    QString m_defaultKey;
};
