// The page view of every print job and page preview: its frame is the paper, it knows the
// current page and the colour space the printer recommends, and for each page it makes a
// page content of its mode that lays the page out and draws it. The printer engine drives it
// through OMRAPrintView; a preview renders it into an image. Whether a page is drawn for the
// printer or the screen is said by the caller, never guessed from the painting device, so
// that off-screen previews stay previews.
#pragma once

#include "printengine/interface/OMRAPrintView.h"

#include <QColorSpace>
#include <QImage>
#include <QRectF>

#include <memory>

class PageContentBase;
class PaperInfo;
class QPainter;

class PrintPageBase : public OMRAPrintView {
public:
    // A print job's view (page 1 first) or, with `page`, the preview of that page. A null
    // info gives a zero frame.
    explicit PrintPageBase(std::shared_ptr<const PaperInfo> info, quint32 page = 1);
    ~PrintPageBase() override;

    const PaperInfo* info() const { return m_info.get(); }
    std::shared_ptr<const PaperInfo> sharedInfo() const { return m_info; }
    quint32 currentPage() const { return m_currentPage; }
    void setCurrentPage(quint32 page) { m_currentPage = page; }
    QColorSpace space() const { return m_space; }
    // The paper area at (0, 0).
    QRectF frame() const { return m_frame; }
    QRectF bounds() const { return QRectF(QPointF(0, 0), m_frame.size()); }

    // The range the open dialog prints (its getPageRange).
    bool knowsPageRange(int* firstPage, int* pageCount) override;
    QRectF rectForPage(int page) override;
    void drawPage(QPainter& painter, const QRectF& rect) override;
    void recommendColorSpace(const QColorSpace& space) override { m_space = space; }

    // Draws the current page, the painter in points with the origin at the frame's top left.
    void drawRect(QPainter& painter, bool forPrint);
    // The current page drawn for the screen into an image of the frame's size (8 bits a
    // sample, RGBA); null for an empty frame.
    QImage renderForScreen();

    virtual std::unique_ptr<PageContentBase> createPageContent(bool forPrint) = 0;

protected:
    // Whether the bounds are filled white before the content draws.
    virtual bool fillsWhite(bool forPrint) const
    {
        (void)forPrint;
        return false;
    }

private:
    std::shared_ptr<const PaperInfo> m_info;
    QRectF m_frame;
    quint32 m_currentPage = 1;
    QColorSpace m_space;
};
