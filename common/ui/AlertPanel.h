// The alert panel of the message boxes: an icon by type (0 warning, 1 critical, 2
// informational), the message shown literally, and up to three buttons that end the modal
// loop with the button codes 1 (default), 0 (alternate) and -1 (other). Return presses the
// default button (or the alternate one, for a question whose safe answer it is); Escape the
// alternate one when there is one, else the default.
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

class AlertPanel : public QDialog {
public:
    static constexpr int kDefaultReturn = 1;
    static constexpr int kAlternateReturn = 0;
    static constexpr int kOtherReturn = -1;

    // Null for an icon type outside 0 to 2. A null default title gives the standard "OK" button;
    // a null alternate or other title leaves that button out.
    static AlertPanel* create(int iconType, const QString& message, const QString& defaultTitle,
                              const QString& alternateTitle, const QString& otherTitle);

    QLabel* messageLabel() const { return m_message; }
    QPushButton* defaultButton() const { return m_default; }
    QPushButton* alternateButton() const { return m_alternate; }
    QPushButton* otherButton() const { return m_other; }
    int iconType() const { return m_iconType; }
    // Return presses the alternate button (the safe answer of a question whose default
    // button destroys something); no effect without one.
    void makeAlternateTheReturnButton();

    void reject() override;

private:
    AlertPanel(int iconType, const QString& message, const QString& defaultTitle, const QString& alternateTitle,
               const QString& otherTitle);
    QPushButton* addButton(const QString& title, int code, const char* name);

    int m_iconType = 0;
    QLabel* m_message = nullptr;
    QPushButton* m_default = nullptr;
    QPushButton* m_alternate = nullptr;
    QPushButton* m_other = nullptr;
    class QHBoxLayout* m_buttons = nullptr;
};
