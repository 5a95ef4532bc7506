// What the end-of-editing observer asks and tells the control it watches, and what a text
// field asks and tells its observer delegate in turn. Every method is optional: the defaults
// let editing end and do nothing.
#pragma once

class QEvent;
class QLineEdit;

class GXTextViewObserverDelegate {
public:
    virtual ~GXTextViewObserverDelegate() = default;
    // A click outside the edited text is about to end editing; false keeps editing (the click
    // is still delivered).
    virtual bool textViewObserverWillEndEditing(QEvent* event)
    {
        (void)event;
        return true;
    }
    // Editing was ended by that click.
    virtual void textViewObserverDidEndEditing(QEvent* event) { (void)event; }
};

// The observer delegate of a GXTextField.
class GXTextFieldObserverDelegate {
public:
    virtual ~GXTextFieldObserverDelegate() = default;
    virtual bool textFieldWillEndEditingForObserve(QLineEdit* field, QEvent* event)
    {
        (void)field;
        (void)event;
        return true;
    }
    virtual void textFieldDidEndEditingForObserve(QLineEdit* field, QEvent* event)
    {
        (void)field;
        (void)event;
    }
};

// What the main window asks the control being edited before and after it ends editing.
class GXMainWindowEditingResponder {
public:
    virtual ~GXMainWindowEditingResponder() = default;
    // False cancels the window's request.
    virtual bool mainWindowWillEndEditing() { return true; }
    virtual void mainWindowDidEndEditing() {}
};
