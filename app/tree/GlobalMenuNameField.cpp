/*
 * Lets QLineEdit carry out a key press, input method event or drop first, then has the formatter
 * judge the outcome and replaces the text if it does not stand. The formatter is set at
 * construction and kept for the field's lifetime.
 */
#include "app/tree/GlobalMenuNameField.h"

#include "app/tree/GMenuTextFieldCellColors.h"

#include <QContextMenuEvent>
#include <QKeyEvent>

GlobalMenuNameField::GlobalMenuNameField(const GlobalMenuFormatter& formatter, QWidget* parent)
    : QLineEdit(parent)
    , m_formatter(formatter)
{
    // The border comes from the style sheet instead.
    setFrame(false);
    const auto rgb = [](const QColor& c) { return QStringLiteral("rgb(%1,%2,%3)").arg(c.red()).arg(c.green()).arg(c.blue()); };
    setStyleSheet(QStringLiteral("QLineEdit { background: %1; color: %2; border: 1px solid %3; border-radius: 2px;"
                                 " padding: 0px 2px; selection-background-color: %4; selection-color: %2; }")
                      .arg(rgb(GMenuTextFieldCellColors::editBackgroundColor()),
                           rgb(GMenuTextFieldCellColors::editFontColor()),
                           rgb(GMenuTextFieldCellColors::editBorderColor()),
                           rgb(GMenuTextFieldCellColors::selectBackgroundColor())));
}

template <class Edit>
void GlobalMenuNameField::filtered(Edit&& edit)
{
    const QString original = text();
    // Read before the edit runs, since the edit replaces the selection and moves the caret.
    const int start = hasSelectedText() ? selectionStart() : cursorPosition();
    edit();
    const QString proposed = text();
    // Caret moves and input method text still being composed leave text() as it was and need no
    // check.
    if (proposed == original)
        return;
    const GlobalMenuFormatter::Result result = m_formatter.edit(original, start, proposed, cursorPosition());
    if (result.valid)
        return;
    setText(result.text);
    // setText puts the caret at the end, so its place is set afterwards.
    setCursorPosition(result.caret);
}

void GlobalMenuNameField::keyPressEvent(QKeyEvent* event)
{
    filtered([&] { QLineEdit::keyPressEvent(event); });
}

void GlobalMenuNameField::inputMethodEvent(QInputMethodEvent* event)
{
    filtered([&] { QLineEdit::inputMethodEvent(event); });
}

void GlobalMenuNameField::dropEvent(QDropEvent* event)
{
    filtered([&] { QLineEdit::dropEvent(event); });
}

// Accepting the event also keeps it from passing on to the parent widget.
void GlobalMenuNameField::contextMenuEvent(QContextMenuEvent* event)
{
    // No menu in the editing field.
    event->accept();
}
