#include "editor/objects/PasteShift.h"

float CalcOneItemShiftLength(float length)
{
    // In micrometres, single precision throughout, as the stored geometry.
    const float x = length * 25400.0f / 72.0f;
    return ((329000.0f - x) / -274000.0f * 5000.0f + 7000.0f) * 72.0f / 25400.0f;
}

void ShiftPoint(float d, QPointF* point)
{
    if (point)
        *point += QPointF(d, d);
}
