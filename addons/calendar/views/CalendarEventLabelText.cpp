/*
 * Runs the in-place edit: beginEditing keeps the old name and shows the field, Return and Escape
 * both go through endEditing, and textDidEndEditing hands the owner whatever text the field then
 * holds.
 */
#include "addons/calendar/views/CalendarEventLabelText.h"

CalendarEventLabelText::CalendarEventLabelText(QWidget* parent)
    : GXTextField(parent)
{
    setObjectName(QStringLiteral("eventRenameField"));
    setAccessibleName(QStringLiteral("Event name"));
    setAlignment(Qt::AlignCenter);
    setDrawsBackground(true);
    hide();
}

void CalendarEventLabelText::beginEditing(const QString& name, const QRect& frame)
{
    m_wkEventName = name;
    setText(name);
    setGeometry(frame);
    show();
    raise();
    setFocus(Qt::OtherFocusReason);
    selectAll();
}

bool CalendarEventLabelText::doCommandBySelector(Command command)
{
    switch (command) {
    case Command::InsertNewline:
        endEditing();
        return true;
    case Command::CancelOperation:
        // The old name must be back before endEditing, because the end callback reads text().
        setText(m_wkEventName);
        endEditing();
        return true;
    default:
        return false;
    }
}

void CalendarEventLabelText::textDidEndEditing()
{
    GXTextField::textDidEndEditing();
    if (m_ended)
        m_ended(text());
}
