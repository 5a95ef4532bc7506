#include "controls/text/GXSaveFileNameTextField.h"

#include "platform/core/ClassRegistry.h"

LUMENO_REGISTER_CLASS(GXSaveFileNameTextField, platform::Object)

GXSaveFileNameTextField::GXSaveFileNameTextField(QWidget* parent)
    : QLineEdit(parent)
{
    // Edits by the user only (typing, pasting, undo); text set by code is not an edit.
    connect(this, &QLineEdit::textEdited, this, &GXSaveFileNameTextField::textDidChange);
}

void GXSaveFileNameTextField::textDidChange(const QString& text)
{
    if (m_fileNameDelegate)
        m_fileNameDelegate->fileNameTextFieldDidChange(this, text);
}
