// How far a pasted copy moves from the object it copies: 2 mm on a page whose shorter side is
// 55 mm, growing linearly to 7 mm at 329 mm (and on beyond both), in points.
#pragma once

#include <QPointF>

float CalcOneItemShiftLength(float length);
void ShiftPoint(float d, QPointF* point);
