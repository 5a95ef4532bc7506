// The progress window under which long work runs: two message lines, a progress bar and a
// Cancel button. Its close box and the Escape key press Cancel; the window never closes by
// itself: its controller hides it when the work has returned.
#pragma once

#include <QDialog>

#include <functional>

class QLabel;
class QProgressBar;
class QPushButton;

class MessageWindow : public QDialog {
public:
    explicit MessageWindow(QWidget* parent = nullptr);

    QLabel* message1() const { return m_message1; }
    QLabel* message2() const { return m_message2; }
    QProgressBar* indicator() const { return m_indicator; }
    QPushButton* cancelButton() const { return m_cancelButton; }

    // Presses Cancel (when it is enabled) and refuses to close.
    bool windowShouldClose();
    // Shows or hides the window's close box without hiding a window that is on screen.
    void setCloseBoxVisible(bool visible);
    bool isCloseBoxVisible() const;

    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QLabel* m_message1 = nullptr;
    QLabel* m_message2 = nullptr;
    QProgressBar* m_indicator = nullptr;
    QPushButton* m_cancelButton = nullptr;
    bool m_refusedQuit = false;
};
