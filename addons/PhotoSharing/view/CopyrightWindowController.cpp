#include "addons/PhotoSharing/view/CopyrightWindowController.h"

#include "addons/PhotoSharing/view/CopyrightWindow.h"

#include <QApplication>

CopyrightWindowController::CopyrightWindowController(std::function<void(bool)> noMore)
{
    setWindow(std::make_unique<CopyrightWindow>(std::move(noMore)));
}

CopyrightWindow* CopyrightWindowController::copyrightWindow() const
{
    return static_cast<CopyrightWindow*>(window());
}

void CopyrightWindowController::showWindow()
{
    QApplication::beep();
    ModalWindowController::showWindow();
}
