// The keyboard as the viewers read it: the virtual key codes and modifier flags they compare,
// taken from Qt's key events in one place. Command is Ctrl; the Delete code stands for both
// the Backspace and the Delete key.
#pragma once

#include <QtGlobal>

class QKeyEvent;

namespace DetailViewKeyCodes {

constexpr int kSpace = 49;
constexpr int kEscape = 53;
constexpr int kDelete = 51;
constexpr int kP = 35;
constexpr int kZ = 6;
constexpr int kLeftArrow = 123;
constexpr int kRightArrow = 124;
constexpr int kUnknown = -1;

constexpr quint32 kCommandFlag = 0x100000;
constexpr quint32 kShiftFlag = 0x20000;

// kUnknown for keys the viewers do not name.
int keyCode(const QKeyEvent* event);
quint32 modifierFlags(const QKeyEvent* event);

} // namespace DetailViewKeyCodes
