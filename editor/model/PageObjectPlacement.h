// Where a pasted page object goes: clear of identical objects of its kind already on the page
// (one shift step L down and right for each), inside the page, and scaled down first when it
// is too large for it. The shift step grows with the page from 2 mm (55 mm side) to 7 mm
// (329 mm side). Works on object information dictionaries only; keeps no state.
#pragma once

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QVariantMap>

#include <optional>

class EditPaperSize;

class PageObjectPlacement {
public:
    // A drawn object: the rectangle of the two points, each side at least a twentieth and at
    // most twice the shorter page side (a mere click gets half the paper's shorter side, 40 mm
    // at most), its centre kept on the page. None when the rectangle's centre is off the page.
    static std::optional<QVariantMap> createInfoToAdd(const QPointF& start, const QPointF& end,
                                                      const EditPaperSize& paper, bool landscape);
    // The shift step in points for a page of that size.
    static double shiftLength(const QSizeF& pageSize);
    // The bounding box of `frame` turned by `degrees` about its origin.
    static QRectF rotatedBounds(const QRectF& frame, float degrees);
    // The pasted object's information: `info` (copied) with origin and possibly size changed.
    static QVariantMap shiftedControlInfo(const QVariantMap& info, const QList<QVariantMap>& objectsInPage,
                                          const QSizeF& pageSize);
    // `info` scaled, aspect kept, so that its longer side is half the shorter page side and its
    // shorter side at least a twentieth of it.
    static QVariantMap resizedControlInfo(const QVariantMap& info, const QSizeF& pageSize);
    // The origin that puts the turned object's bounding box at (shift, shift).
    static QPointF setLeftTopLayout(const QRectF& frame, float degrees, double shift);
    // The origin moved by (shift, shift) past every object of a kind sharing a bit with `type`
    // that lies exactly where the candidate lies.
    static QPointF getShiftedOrigin(const QRectF& frame, float degrees, qint32 type,
                                    const QList<QVariantMap>& objects, double shift);
};
