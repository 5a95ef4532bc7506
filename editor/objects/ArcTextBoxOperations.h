// What the user does to a circular text box: its handles and their cursors, the result of a
// drag on a handle and how it changes the ring (radii, span, distance from the page centre,
// turn about it), the ring drawn in add mode and the turn given to a pasted copy. The ring's
// outside radius stays within half the shorter page side and its thickness and width above a
// twentieth of it.
#pragma once

#include "editor/objects/ArcTextView.h"

#include <QMap>
#include <QPainterPath>
#include <QPointF>
#include <QSizeF>
#include <QVariantMap>

#include <optional>

class TextBoxViewController;

// Closed outlines of unit steps centred on the origin (the centre handle's diamond and
// double arrow); none for shapes that cannot be built.
std::optional<QPainterPath> CreateRhombusPath(int size, int tipWidth);
std::optional<QPainterPath> CreateDoubleHeadArrowPath(int length, int shaftWidth, int headWidth);

class ArcTextBoxOperations {
public:
    ArcTextBoxOperations() = delete;

    static constexpr int kAnchorNone = 0;
    static constexpr int kAnchorBody = 1;
    static constexpr int kAnchorRotation = 2;
    static constexpr int kAnchorBottom = 3;
    static constexpr int kAnchorTop = 4;
    static constexpr int kAnchorRight = 5;
    static constexpr int kAnchorLeft = 6;
    static constexpr int kAnchorBottomRight = 7;
    static constexpr int kAnchorBottomLeft = 8;
    static constexpr int kAnchorTopRight = 9;
    static constexpr int kAnchorTopLeft = 10;
    static constexpr int kAnchorCenter = 100;

    // Result keys.
    static inline const QString kRotate = QStringLiteral("operationKeyRotate");
    static inline const QString kRadialResize = QStringLiteral("operationKeyRadialResize");
    static inline const QString kRadialTranslate = QStringLiteral("operationKeyRadialTranslate");

    // Handle outlines at scale `s` (view pixels): the band along the outline for hit tests
    // and the outline drawn, the drawn and the hit squares of types 3 to 10, the centre zone.
    struct Handles {
        QPainterPath borderForHitTest;
        QPainterPath borderForDisplay;
        QMap<int, QPainterPath> drawn;
        QMap<int, QPainterPath> hit;
        QPainterPath centerHit;
    };
    static Handles handles(const ArcTextView& view, float s);
    // The handle under a point in view pixels: the centre zone, the handles 3 to 10 corners
    // first, then the band (1); 0 for none.
    static int hitTestToAnchor(const ArcTextView& view, float s, const QPointF& point);
    // 0 up-down, 1 up-right, 2 left-right, 3 up-left for the resize handles, 4 the turn
    // cursor for the body, -1 the arrow.
    static int cursorIndex(const ArcTextView& view, int anchorType);
    // Draws the outline, the handles and the centre handle (at scale `s`).
    static void drawAnchor(QPainter& painter, const ArcTextView& view, float s);

    // The result of dragging a handle of `box` from `start` to `end` (page points); empty for
    // a handle that does nothing.
    static QVariantMap anchorOperationResult(const TextBoxViewController& box, int anchorType, const QPointF& start,
                                             const QPointF& end);
    // The frame, turn and direction the box takes for a result; false when the result does
    // not apply. With Shift held (the current modifiers) the turn goes by 15 degrees.
    static bool operationResult(const TextBoxViewController& box, int anchorType, const QVariantMap& result,
                                QRectF* frame, float* rotation, bool* reverse, ArcSector* accepted = nullptr);
    // Applies a result to the box (not stored: the page stores its objects as one step).
    static bool doAnchorOperation(TextBoxViewController& box, int anchorType, const QVariantMap& result);
    static bool rotate90(TextBoxViewController& box);

    // A ring dragged in add mode on a page of `pageSize`: the record's origin, size and
    // turn, and its direction; none when the ring would leave the page.
    static std::optional<QVariantMap> createArcInfo(const QPointF& start, const QPointF& end, const QSizeF& pageSize,
                                                    bool* reverse);
    // A copied ring turned about the page centre by 10-degree steps past the copies of it
    // already on the page (the records of the page's circular boxes).
    static std::optional<QVariantMap> shiftedArcInfo(const QVariantMap& copied, const QList<QVariantMap>& pageInfos,
                                                     const QSizeF& pageSize);
};
