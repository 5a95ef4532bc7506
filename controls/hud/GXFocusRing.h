// The highlight ring the HUD controls paint round themselves while they have the keyboard.
// Widgets that paint it are marked with FocusRing::setDrawsOwnRing, so the ring every window
// gets is not drawn twice; any other widget is ringed by FocusRing.
#pragma once

class QColor;
class QPainter;
class QRectF;

class GXFocusRing {
public:
    GXFocusRing() = delete;

    // 2 points wide, inside `rect`.
    static void draw(QPainter& painter, const QRectF& rect, const QColor& colour);
};
