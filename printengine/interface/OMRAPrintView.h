// What the engine prints: a view that knows its page range and draws one page at a time into
// the rectangle of that page. The print dialogs' page views implement it.
//
// Header only.
#pragma once

#include <QColorSpace>
#include <QRectF>
#include <QString>

class QPainter;

class OMRAPrintView {
public:
    virtual ~OMRAPrintView() = default;

    // The pages to print, 1-based; false when the view does not say (then page 1 only).
    virtual bool knowsPageRange(int* firstPage, int* pageCount) = 0;
    // Makes `page` the current page and answers its rectangle in points (1/72 inch): the sheet.
    virtual QRectF rectForPage(int page) = 0;
    // Draws the current page in the view's own coordinates, in points, with `rect` covering the
    // page. An exception ends the job and passes on to the caller of the print.
    virtual void drawPage(QPainter& painter, const QRectF& rect) = 0;
    // The title of the print job.
    virtual QString printJobTitle() const = 0;
    // The colour space the printer wants the pages in; told once before the first page.
    virtual void recommendColorSpace(const QColorSpace& space) { (void)space; }
    // Whether its pages may be drawn on a worker thread (their drawing touches no window and
    // nothing the main thread changes meanwhile): the engine then draws and compresses them
    // there, and the program's windows answer while it does.
    virtual bool drawsOnAnyThread() const { return false; }
};
