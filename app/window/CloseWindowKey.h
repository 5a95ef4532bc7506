// Ctrl+W (the desktop's Close key) closes the window it is pressed in, as on Linux desktops:
// a dialog as its Cancel does, another window as its close button does. The main window keeps
// it (closing it would end the program), and so do alerts, which Escape answers.
#pragma once

#include <QObject>

class CloseWindowKey : public QObject {
public:
    // Watches every key press of the application.
    static void install();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using QObject::QObject;
};
