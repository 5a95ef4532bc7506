// What the control library's file-name fields tell and ask their file-name delegate. Every
// method is optional: the defaults do nothing and let editing end. Header-only, and here below
// both, so that a library that only receives the calls (the PDF save dialog) needs no link to
// the control library.
#pragma once

#include <QString>

class QEvent;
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

    // The file-name field: editing of a name has begun.
    virtual void fileNameTextFieldBecomeFirstResponder(QLineEdit* field) { (void)field; }
    // The name was changed: the new and the previous full name (with the extension).
    virtual void fileNameTextFieldDidEndEditing(QLineEdit* field, const QString& newText, const QString& orgText)
    {
        (void)field;
        (void)newText;
        (void)orgText;
    }
    // When respondsToWillEndFirstResponder() answers true, this alone decides how the field
    // gives up the keyboard; its answer is the field's.
    virtual bool respondsToWillEndFirstResponder() const { return false; }
    virtual bool fileNameTextFieldWillEndFirstResponder(QLineEdit* field)
    {
        (void)field;
        return true;
    }
    virtual bool fileNameTextFieldObserverWillEndEditing(QLineEdit* field, QEvent* event)
    {
        (void)field;
        (void)event;
        return true;
    }
    virtual void fileNameTextFieldObserverDidEndEditing(QLineEdit* field, QEvent* event)
    {
        (void)field;
        (void)event;
    }
    virtual bool fileNameTextFieldMainWindowWillEndEditing(QLineEdit* field)
    {
        (void)field;
        return true;
    }
    virtual void fileNameTextFieldMainWindowDidEndEditing(QLineEdit* field) { (void)field; }
};
