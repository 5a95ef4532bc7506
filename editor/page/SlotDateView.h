// The date stamp of an image slot: the shooting date of the slot's photo written into a corner
// of the slot, horizontally or along its side, in a size and colour the add-on sets. Drawn by
// the slot's own drawing, so the screen, thumbnails and printed pages all carry it.
#pragma once

#include <QColor>
#include <QFont>
#include <QPointF>
#include <QSizeF>
#include <QString>
#include <QVariantMap>

#include <optional>

class QPainter;

class SlotDateView {
public:
    struct Settings {
        bool alongSide = false;
        int position = 0;
        int sizeIndex = 1;
        QColor color = QColor::fromRgbF(192 / 255.0, 32 / 255.0, 0, 1);
    };
    // The add-on's settings with the defaults for what is missing.
    static Settings settingsFrom(const std::optional<QVariantMap>& info);
    // 1.2, 1.0 or 0.7 for the size indexes 0, 1 and 2; 1.0 for any other.
    static double sizeFactor(int sizeIndex);
    // The font of the stamp for a slot `slotWidth` points wide.
    static QFont dateFont(double slotWidth, int sizeIndex);
    // Where the text's baseline starts, in the slot's coordinates (y downwards); along the side
    // the point is before the text is turned.
    static QPointF textOrigin(const QSizeF& slot, const Settings& settings, double textWidth, double ascent,
                              double descent);
    // Draws `text` into the slot of that size (the painter in slot coordinates).
    static void draw(QPainter& painter, const QSizeF& slot, const QString& text, const Settings& settings);
};
