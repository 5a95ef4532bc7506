#include "addons/entries/Mendra/MendraActionControl.h"

#include "platform/core/ClassRegistry.h"

// Created by name as a kind of ActionControl; the rule class in between is not.
LUMENO_REGISTER_CLASS(MendraActionControl, ActionControl)

MendraActionControl::MendraActionControl()
    : ExtensionActionControl(imageExtensions())
{
}
