// The background view of the action-button bar. Drags on it end there: a drag over the bar's
// empty space must not move the window or reach the page beneath.
#pragma once

#include <QWidget>

class EditFuncView : public QWidget {
public:
    explicit EditFuncView(QWidget* parent = nullptr);

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
};
