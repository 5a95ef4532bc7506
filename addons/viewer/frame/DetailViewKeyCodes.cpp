/*
 * Translates Qt key events into the constants that the viewers compare. Both functions accept a
 * null event and answer kUnknown and no flags for it, so a caller can use the two results without
 * a check of its own.
 */
#include "addons/viewer/frame/DetailViewKeyCodes.h"

#include <QKeyEvent>

namespace DetailViewKeyCodes {

int keyCode(const QKeyEvent* event)
{
    if (!event)
        return kUnknown;
    switch (event->key()) {
    case Qt::Key_Space:
        return kSpace;
    case Qt::Key_Escape:
        return kEscape;
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
        return kDelete;
    case Qt::Key_P:
        return kP;
    case Qt::Key_Z:
        return kZ;
    case Qt::Key_Left:
        return kLeftArrow;
    case Qt::Key_Right:
        return kRightArrow;
    default:
        return kUnknown;
    }
}

// Other modifiers are dropped: Ctrl+Shift+Alt gives 0x120000, the same as Ctrl+Shift.
quint32 modifierFlags(const QKeyEvent* event)
{
    quint32 flags = 0;
    if (!event)
        return flags;
    if (event->modifiers() & Qt::ControlModifier)
        flags |= kCommandFlag;
    if (event->modifiers() & Qt::ShiftModifier)
        flags |= kShiftFlag;
    return flags;
}

} // namespace DetailViewKeyCodes
