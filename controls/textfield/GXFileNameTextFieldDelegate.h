// What the library's file-name fields tell their file-name delegate. Every method is
// optional: the defaults do nothing. Header-only, so that a library that only receives the
// calls (the PDF save dialog) needs no link to this one.
#pragma once

#include <QString>

class QLineEdit;

class GXFileNameTextFieldDelegate {
public:
    virtual ~GXFileNameTextFieldDelegate() = default;
    // The save-name field after every edit, with its current text.
    virtual void fileNameTextFieldDidChange(QLineEdit* field, const QString& fileName)
    {
        (void)field;
        (void)fileName;
    }
};
