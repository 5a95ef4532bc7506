// Lining page objects up and spreading them evenly, relative to the page or to each other,
// by the extreme corners of their turned frames. Pure arithmetic in 32-bit floats over the
// objects' frames and turns; the page manager moves its selection by the offsets returned.
#pragma once

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>

class EditAlignment {
public:
    // Menu tags.
    static constexpr int kAlignLeft = 301;
    static constexpr int kAlignCenter = 302;
    static constexpr int kAlignRight = 303;
    static constexpr int kAlignTop = 304;
    static constexpr int kAlignMiddle = 305;
    static constexpr int kAlignBottom = 306;
    static constexpr int kDistributeHorizontal = 307;
    static constexpr int kDistributeVertical = 308;
    static constexpr int kAlignToPage = 309;
    static constexpr int kAlignToObjects = 310;

    // An object's unturned frame (its origin is the pivot) and turn in degrees.
    struct Item {
        QRectF frame;
        float rotation = 0;
    };

    // The offset of every item, in the order given (the selection order), for the command
    // `tag`; zero offsets for any other tag.
    static QList<QPointF> offsets(int tag, const QList<Item>& items, bool toPage, const QSizeF& pageSize);

    static QPointF mostLeftPoint(const Item& item);
    static QPointF mostRightPoint(const Item& item);
    static QPointF mostTopPoint(const Item& item);
    static QPointF mostBottomPoint(const Item& item);
    static QPointF center(const Item& item);
};
