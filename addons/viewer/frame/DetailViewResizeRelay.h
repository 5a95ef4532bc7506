// Calls a layout function whenever the watched view is resized or shown: the viewers lay
// out their parts by hand, as their window layouts describe them.
#pragma once

#include <QObject>

#include <functional>

class QWidget;

class DetailViewResizeRelay : public QObject {
public:
    // Owned by `view`.
    static void install(QWidget* view, std::function<void()> layout);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    DetailViewResizeRelay(QObject* parent, std::function<void()> layout);
    std::function<void()> m_layout;
};
