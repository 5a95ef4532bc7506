// The page canvas: one page at a scale from its fit scale upward, centred while it is smaller
// than the visible area, the visible centre kept while the scale changes. A scroll area
// with a virtual document size; the page is painted from a picture of it at the current
// scale, made again only when the page or the scale changes.
//
// It names the objects of the page it shows (image slots, text boxes, the photo background)
// with their places on the screen, for assistive tools and the journeys' probe.
#pragma once

#include "common/ui/AccessibleItems.h"

#include <QAbstractScrollArea>
#include <QImage>
#include <QPointF>

#include <functional>
#include <memory>

class PageObjectControllerBase;
class PrintPreview;
class QPainter;

class PageScrollView : public QAbstractScrollArea, public IAccessibleItems {
    Q_OBJECT
public:
    static constexpr int kLeftMargin = 10;
    static constexpr int kTopMargin = 10;
    static constexpr int kRightMargin = 15;
    static constexpr int kBottomMargin = 25;

    explicit PageScrollView(QWidget* parent = nullptr);

    void setPreview(const std::shared_ptr<PrintPreview>& preview);
    const std::shared_ptr<PrintPreview>& preview() const { return m_preview; }

    double scale() const { return m_scale; }
    // Every scale change is reported (the process-wide page scale follows it).
    void setScale(double scale);
    bool isFitting() const { return m_isFitting; }
    void setIsFitting(bool fitting);
    QPointF previewCenter() const { return m_previewCenter; }
    void setPreviewCenter(const QPointF& center) { m_previewCenter = center; }
    double fitScale() const { return m_fitScale; }

    // The fit scale for a content area and a page (both in points).
    static double fitScaleFor(const QSizeF& content, const QSizeF& page);
    void calculateFitScale();
    void arrangeToFit();
    void arrangeAtViewResizing();
    void arrangeAtScaleChanging();
    // The centre of the visible area in page points.
    QPointF visibleCenterInPage() const;
    // The page's rectangle in viewport coordinates.
    QRectF pageRectInViewport() const;
    // The page is drawn again at the next paint.
    void redrawPage();
    // The paper ("Paper"), then the page's objects back to front, by what a person sees:
    // "Background photo, <photo>", "Photo frame <n>, <photo>" (frames counted on the page),
    // "Text: <words>": the turned frame's bounds, the middle as the place a click takes it,
    // selected, ready when it holds a photo or text, and as description the photo's name or the text.
    QList<AccessibleItem> accessibleItems() override;
    QAccessible::Role accessibleListRole() const override { return QAccessible::Canvas; }

    std::function<void(double)> onScaleChanged;
    std::function<void(bool)> onFittingChanged;
    std::function<void()> onResized;
    // Drawn over the page after it (the selection of the tracker).
    std::function<void(QPainter&)> onPaintOverlay;
    // Tab or Shift+Tab on the canvas or a control of its palettes: true when the keys were
    // placed on the page (the tracker walks its objects and their palettes).
    std::function<bool(bool next)> onTabInside;
    // The object the keyboard is on, for assistive tools; null on the page itself.
    void setKeyObject(const PageObjectControllerBase* object) { m_keyObject = object; }

protected:
    void paintEvent(QPaintEvent* event) override;
    // The visible area changes with the view and with its scrollers coming and going.
    bool viewportEvent(QEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void adjustDocumentView();
    QSizeF contentSize() const;

    std::shared_ptr<PrintPreview> m_preview;
    const PageObjectControllerBase* m_keyObject = nullptr;
    double m_scale = 1.0;
    double m_fitScale = 1.0;
    bool m_isFitting = false;
    QPointF m_previewCenter;
    QPointF m_offset;
    QImage m_picture;
    double m_pictureScale = 0;
};
