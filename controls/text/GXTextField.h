// The base of the library's editable text fields. Over QLineEdit it adds: a context menu that
// can be switched off, the pointer-over state of its HUD cell, an editing session with the
// hooks the fields below build on (begin, change, should end, did end, key commands), and the
// end-of-editing observer: while a field (or any control handed to observeEndEditing) is
// edited, a press outside the edited text ends editing first and then reaches its target,
// unless the field's observer delegate keeps editing alive.
#pragma once

#include "controls/text/GXHUDTextFieldCell.h"
#include "controls/text/GXTextViewObserverDelegate.h"

#include <QLineEdit>
#include <QPointer>

#include <memory>

class GXTextField : public QLineEdit, public GXTextViewObserverDelegate, public GXMainWindowEditingResponder {
    Q_OBJECT
public:
    // The key commands of the text system that fields may take over.
    enum class Command { InsertNewline, InsertTab, InsertBacktab, CancelOperation, MoveUp, MoveDown, ScrollPageUp, ScrollPageDown };

    explicit GXTextField(QWidget* parent = nullptr);
    ~GXTextField() override;

    // The HUD cell that draws the box and chooses the text colours; null for a plain field.
    GXHUDTextFieldCell* cell() const { return m_cell.get(); }
    void setCell(std::unique_ptr<GXHUDTextFieldCell> cell);
    // Editable text box or label; a label takes no keyboard focus.
    void setEditable(bool editable);
    bool isEditable() const { return !isReadOnly(); }
    void setDrawsBackground(bool draws);

    bool acceptsMenu() const { return m_acceptsMenu; }
    void setAcceptsMenu(bool accepts) { m_acceptsMenu = accepts; }
    bool acceptsObserveEndEditing() const { return m_acceptsObserveEndEditing; }
    void setAcceptsObserveEndEditing(bool accepts) { m_acceptsObserveEndEditing = accepts; }
    GXTextFieldObserverDelegate* observerDelegate() const { return m_observerDelegate; }
    void setObserverDelegate(GXTextFieldObserverDelegate* delegate) { m_observerDelegate = delegate; }

    // An editing session runs from taking the keyboard focus to ending editing.
    bool isEditing() const { return m_editing; }
    // The text when the current session began.
    QString sessionStartText() const { return m_sessionStartText; }
    // Ends editing and gives up the keyboard (the window's "end editing for" the field).
    void endEditing();

    // The observer, for this field or any control that takes text: started at most once at a
    // time, on the next pass of the event loop, and running while the control has the focus.
    void observeEndEditing();
    static void observeEndEditing(QWidget* control);
    static void performObserveEndEditing(QWidget* control);
    static void observeEndEditingOnMainThread(QWidget* control);
    static QWidget* observingControl();

    bool textViewObserverWillEndEditing(QEvent* event) override;
    void textViewObserverDidEndEditing(QEvent* event) override;

    void updateMouseEntered();
    void updateMouseEntered(bool entered);

protected:
    // Session hooks. becomeFirstResponder answers false to refuse the focus.
    virtual bool becomeFirstResponder();
    virtual void textDidBeginEditing();
    virtual void textDidChange();
    virtual bool textShouldEndEditing();
    virtual void textDidEndEditing();
    // Answers true when the field handled the command itself.
    virtual bool doCommandBySelector(Command command);
    // Starts a new session on the field that keeps the focus (after Return).
    void restartEditing();

    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

    // Updates the palette and text margins from the cell's state.
    void refreshAppearance();
    // Set while a press outside was delivered with editing kept alive.
    bool holdingEditing() const { return m_holdEditing; }
    // The key event being handled by doCommandBySelector, or null.
    QEvent* currentEvent() const { return m_currentEvent; }
    // Widgets outside the field that belong to its editing (a drop-down list): presses on
    // them do not end editing.
    virtual bool isPartOfEditor(const QWidget* widget) const
    {
        (void)widget;
        return false;
    }

private:
    friend class GXEndEditingObserver;
    void finishEditing();
    void holdEditingOverFocusLoss();

    std::unique_ptr<GXHUDTextFieldCell> m_cell;
    bool m_acceptsMenu = false;
    bool m_acceptsObserveEndEditing = true;
    GXTextFieldObserverDelegate* m_observerDelegate = nullptr;
    bool m_editing = false;
    bool m_begun = false;
    bool m_holdEditing = false;
    bool m_refreshing = false;
    QEvent* m_currentEvent = nullptr;
    QString m_sessionStartText;
};
