// A single-line field for a file name in a save window: after every edit of its text it
// tells its file-name delegate the field's current text. Nothing is checked or changed here.
#pragma once

#include "common/ui/IGXSaveFileNameTextField.h"
#include "platform/core/Object.h"

#include <QLineEdit>

class GXSaveFileNameTextField : public QLineEdit, public platform::Object, public IGXSaveFileNameTextField {
    Q_OBJECT
public:
    explicit GXSaveFileNameTextField(QWidget* parent = nullptr);

    QLineEdit* lineEdit() override { return this; }
    void setFileNameDelegate(GXFileNameTextFieldDelegate* delegate) override { m_fileNameDelegate = delegate; }
    GXFileNameTextFieldDelegate* fileNameDelegate() const override { return m_fileNameDelegate; }

private:
    void textDidChange(const QString& text);

    GXFileNameTextFieldDelegate* m_fileNameDelegate = nullptr;
};
