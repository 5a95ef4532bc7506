// The row every window of the PDF dialogs ends with: Cancel, then the default button, at the
// right. The buttons are children of the window; the caller connects them.
#pragma once

#include <QString>

class QHBoxLayout;
class QPushButton;
class QWidget;

namespace dialogbuttonrow {

struct Buttons {
    QHBoxLayout* row = nullptr;
    QPushButton* cancel = nullptr;
    QPushButton* defaultButton = nullptr;
};

// The row for `window`, to be added to its layout; the default button's title is given.
Buttons make(QWidget* window, const QString& defaultTitle);

} // namespace dialogbuttonrow
