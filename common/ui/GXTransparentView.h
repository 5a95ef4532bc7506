// A view that clears its area to transparent, so that what lies under it in a window shows through.
#pragma once

#include <QWidget>

class GXTransparentView : public QWidget {
public:
    explicit GXTransparentView(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
