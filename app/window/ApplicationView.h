// The content background of the main window: the base window colour with rounded bottom
// corners and square top corners.
#pragma once

#include <QPainterPath>
#include <QWidget>

class ApplicationView : public QWidget {
public:
    static constexpr double kCornerRadius = 5.0;

    explicit ApplicationView(QWidget* parent = nullptr);

    // The filled shape for a view of that size: the strip of the top corners' height over
    // the whole width, and the rounded rectangle of the whole view.
    static QPainterPath backgroundShape(const QSizeF& size);

protected:
    void paintEvent(QPaintEvent* event) override;
};
