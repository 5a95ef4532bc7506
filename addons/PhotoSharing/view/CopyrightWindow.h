// The copyright notice shown before photos of others are saved: an icon, the notice and a
// check box that stops further notices. Closing the window counts as OK.
#pragma once

#include <QDialog>

#include <functional>

class QCheckBox;
class QLabel;

class CopyrightWindow : public QDialog {
public:
    // `noMore` receives the check box's state when the notice is confirmed.
    explicit CopyrightWindow(std::function<void(bool)> noMore);

    QCheckBox* check() const { return m_check; }
    void okAction();
    // The caution sign with the application's icon over its lower-right quarter.
    static QPixmap getIconImage(int size);

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override { okAction(); }

private:
    QLabel* m_image = nullptr;
    QLabel* m_message = nullptr;
    QCheckBox* m_check = nullptr;
    std::function<void(bool)> m_noMore;
};
