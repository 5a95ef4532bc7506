// The page on which a page manager lays its page out: one paper size large in page points
// (origin top left), drawn with QPainter alone so the same page serves the edit canvas, the
// thumbnails, the print previews and the printed pages, on any thread that owns the page.
#pragma once

#include <QImage>
#include <QRectF>
#include <QSizeF>

class EditPageManagerBase;
class QPainter;

class PrintPreview {
public:
    PrintPreview(const QRectF& frame, EditPageManagerBase* pageManager);

    QRectF frame() const { return m_frame; }
    QSizeF size() const { return m_frame.size(); }
    EditPageManagerBase* pageManager() const { return m_pageManager; }
    void setPageManager(EditPageManagerBase* manager) { m_pageManager = manager; }

    // White paper, then the page's objects back to front, in page points; `deviceScale` is the
    // painter's pixels per point.
    void draw(QPainter& painter, qreal deviceScale) const;
    // The page scaled into a picture of `size` pixels; null for an empty size.
    QImage imageWithSize(const QSizeF& size) const;

private:
    QRectF m_frame;
    EditPageManagerBase* m_pageManager;
};
