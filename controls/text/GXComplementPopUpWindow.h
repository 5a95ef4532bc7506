// The drop-down panel of a completion field: a frameless window below the field that never
// takes the keyboard focus from it.
#pragma once

#include <QWidget>

class GXComplementPopUpWindow : public QWidget {
    Q_OBJECT
public:
    explicit GXComplementPopUpWindow(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
