// The white paper of the editable image slot.
#pragma once

#include <QWidget>

class PreviewPageView : public QWidget {
public:
    explicit PreviewPageView(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
