// What the disc label's page manager lays over a page: the parts of the page that do not
// print, shaded, and the pointer taken there. Outside the disc and in its hole the edit page
// is greyed out; on the disc outside the printable ring every view marks the unprintable
// colour. Clicks reach the page's objects only inside the ring.
//
// Drawn with QPainter only, in page points (a page of one disc width).
#pragma once

#include <QPainterPath>
#include <QPointF>
#include <QSizeF>

class DiscLabelPrintDataManager;

class DiscLabelPrintOverlayView {
public:
    // Over a page of `pageSize` points, for the disc, ring and hole the data manager has now
    // (read at each use: a changed ring needs no new overlay).
    DiscLabelPrintOverlayView(const QSizeF& pageSize, DiscLabelPrintDataManager& data);

    // The printable ring, odd-even filled.
    QPainterPath printArea() const;
    // Shades the page; `editing` adds the grey-out outside the disc and in its hole.
    void paint(QPainter& painter, bool editing) const;
    // True where the overlay takes a press (everywhere but the ring); false lets it through.
    bool hitTest(const QPointF& pagePoint) const;

private:
    double discDiameter() const;

    QSizeF m_size;
    DiscLabelPrintDataManager& m_data;
};
