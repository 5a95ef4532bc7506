// The gallery's two message boxes: the warning when one project is to be opened but several
// are selected, and the question before projects are deleted.
#pragma once

class QWidget;

class ArtletAlert {
public:
    ArtletAlert() = delete;
    // 1 when the user pressed the default button. Both open over `parent`'s window.
    static int showWarningDialog(int kind, QWidget* parent);
    static int showConfirmDialog(int kind, QWidget* parent);
};
