// Shows the copyright notice modally over the photo sharing window, with a beep.
#pragma once

#include "common/ui/ModalWindowController.h"

#include <functional>

class CopyrightWindow;

class CopyrightWindowController : public ModalWindowController {
public:
    explicit CopyrightWindowController(std::function<void(bool)> noMore);

    CopyrightWindow* copyrightWindow() const;
    void showWindow() override;
};
