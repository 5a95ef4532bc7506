// The save-name field as a window built by name sees it: created through the class
// registry ("GXSaveFileNameTextField") and reached through this interface, so that the
// window's library needs no link to the control library, only that it is loaded. The control
// library implements it.
#pragma once

#include "common/ui/GXFileNameTextFieldDelegate.h"

class QLineEdit;

class IGXSaveFileNameTextField {
public:
    static constexpr const char* kClassName = "GXSaveFileNameTextField";

    virtual ~IGXSaveFileNameTextField() = default;
    virtual QLineEdit* lineEdit() = 0;
    // Not held; cleared by the delegate when it goes away.
    virtual void setFileNameDelegate(GXFileNameTextFieldDelegate* delegate) = 0;
    virtual GXFileNameTextFieldDelegate* fileNameDelegate() const = 0;
};
