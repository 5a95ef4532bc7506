// What lays one page out and draws it: the paper and imageable areas of the paper info, the
// bounds the content fits into (for print the part of the imageable area on the paper, on
// screen the imageable area), the drawing resolution and where the picture went. Coordinates
// are points with the origin at the paper's lower left and y upwards; the painter handed to
// drawPage is set up that way, and the helpers below draw pictures and text upright in it.
#pragma once

#include <QColor>
#include <QColorSpace>
#include <QFont>
#include <QImage>
#include <QPointF>
#include <QRectF>

#include <exception>
#include <functional>

class PaperInfo;
class QPainter;

class PageContentBase {
public:
    // The name an exception from drawing is recorded under when memory ran out.
    static constexpr const char* kMemoryExceptionName = "std::bad_alloc";

    PageContentBase(const PaperInfo* info, bool forPrint);
    virtual ~PageContentBase();

    virtual void drawPage(QPainter& painter, quint32 page, const QColorSpace& space) = 0;

    bool isPrint() const { return m_isPrint; }
    QPointF dpi() const { return m_dpi; }
    QRectF paperArea() const { return m_paperArea; }
    QRectF imageableArea() const { return m_imageableArea; }
    QRectF imageRect() const { return m_imageRect; }
    void setImageRect(const QRectF& rect) { m_imageRect = rect; }
    QRectF bounds() const { return m_bounds; }

    // `image` drawn into `rect`, upright.
    static void drawImage(QPainter& painter, const QRectF& rect, const QImage& image);
    // `rect` fitted into `bounds` and centred: the scale of min or (cover) max of the ratios.
    static QRectF centredRect(const QRectF& bounds, const QSizeF& size, bool cover);

protected:
    // An exception while drawing: for print its name goes to the open dialog and the caller
    // raises it again (answers false); on screen the message is shown (answers true).
    bool handleDrawingException(const std::exception& exception);

    // Runs `draw` with the painter's state saved and restored; an exception from it is
    // handled as handleDrawingException says (and raised again for print).
    void drawGuarded(QPainter& painter, const std::function<void()>& draw);

    // Pixels of the imageable area at the content's resolution (floor of points / 72 x dpi).
    QSize imageablePixels() const;

private:
    bool m_isPrint = false;
    QPointF m_dpi;
    QRectF m_paperArea;
    QRectF m_imageableArea;
    QRectF m_imageRect;
    QRectF m_bounds;
};
