// The editable slot with page buttons: one page per image, one copies value for all.
#pragma once

#include "printplugin/preview/EditablePreviewController.h"

class MultiplePreviewController : public EditablePreviewController {
    Q_OBJECT
public:
    explicit MultiplePreviewController(ImagePrintDialogController* dialog, QObject* parent = nullptr)
        : EditablePreviewController(dialog, true, parent)
    {
    }
};
