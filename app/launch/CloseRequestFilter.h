// Asks before a window closes: the close goes through only when `mayClose` agrees, and then
// `closed` runs (closing the main window quits the application).
#pragma once

#include <QObject>

#include <functional>

class CloseRequestFilter : public QObject {
    Q_OBJECT

public:
    CloseRequestFilter(QWidget* window, std::function<bool()> mayClose, std::function<void()> closed);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* m_window;
    std::function<bool()> m_mayClose;
    std::function<void()> m_closed;
};
