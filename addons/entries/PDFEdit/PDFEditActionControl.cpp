#include "addons/entries/PDFEdit/PDFEditActionControl.h"

#include "platform/core/ClassRegistry.h"

// Created by name as a kind of ActionControl; the rule class in between is not.
LUMENO_REGISTER_CLASS(PDFEditActionControl, ActionControl)

PDFEditActionControl::PDFEditActionControl()
    : ExtensionActionControl(imageAndPdfExtensions())
{
}
