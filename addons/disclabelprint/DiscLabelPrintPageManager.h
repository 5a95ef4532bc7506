// The page of a disc label: thumbnails, previews and printed pages show only the printable
// ring (thumbnails and previews mark the rest of the disc in the unprintable colour); the edit
// page draws everything and shades what cannot be printed: outside the disc and its hole in
// the grey-out colour, the disc outside the ring in the unprintable colour.
#pragma once

#include "editor/page/EditPageManagerBase.h"

#include <QPainterPath>
#include <QSizeF>

class DiscLabelPrintPageManager : public EditPageManagerBase {
public:
    void drawPage(QPainter& painter, qreal deviceScale) override;

    // The printable ring of a page of `pageSize` points showing a disc of `disc` mm, with the
    // diameters in mm; odd-even filled.
    static QPainterPath ringPath(const QSizeF& pageSize, double disc, double outer, double inner);
    static QPainterPath circlePath(const QSizeF& pageSize, double disc, double diameter);
};
