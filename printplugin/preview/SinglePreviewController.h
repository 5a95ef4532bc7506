// The editable slot of a dialog with one file.
#pragma once

#include "printplugin/preview/EditablePreviewController.h"

class SinglePreviewController : public EditablePreviewController {
    Q_OBJECT
public:
    explicit SinglePreviewController(ImagePrintDialogController* dialog, QObject* parent = nullptr)
        : EditablePreviewController(dialog, false, parent)
    {
    }
};
