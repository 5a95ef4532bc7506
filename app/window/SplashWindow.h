// The window shown in front of everything while the application starts: the product's name
// on the dark window background, drawn before the next long step of the start.
#pragma once

#include <QWidget>

class SplashWindow : public QWidget {
public:
    static constexpr int kWidth = 420;
    static constexpr int kHeight = 240;

    explicit SplashWindow(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
