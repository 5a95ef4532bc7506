#include "addons/entries/MovieCapture/MovieCaptureActionControl.h"

#include "platform/core/ClassRegistry.h"

// Created by name as a kind of ActionControl; the rule class in between is not.
LUMENO_REGISTER_CLASS(MovieCaptureActionControl, ActionControl)

MovieCaptureActionControl::MovieCaptureActionControl()
    : ExtensionActionControl(movieExtensions())
{
}
