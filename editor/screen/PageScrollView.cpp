/*
 * Turns the page size, the scale and the viewport size into scroller ranges and a centring offset,
 * then paints a cached picture of the page from them. setScale and setPreview leave that layout
 * alone, so one of the arrange methods has to follow when the page or scale changes. Those methods
 * end in adjustDocumentView, which needs a preview and drops the cached picture.
 * pageRectInViewport joins the offset with the scroller values; painting, visibleCenterInPage and
 * the accessible items take the page's place from it.
 */
#include "editor/screen/PageScrollView.h"

#include "editor/helper/CommonEditHelper.h"
#include "editor/model/EditDataKeys.h"
#include "editor/model/PageObjectControllerBase.h"
#include "editor/page/EditPageManagerBase.h"
#include "editor/page/PrintPreview.h"
#include "editor/objects/TextBoxViewController.h"
#include "editor/page/SlotView.h"
#include "editor/page/SlotViewController.h"

#include <QFileInfo>

#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>

#include <cmath>

PageScrollView::PageScrollView(QWidget* parent)
    : QAbstractScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setAccessibleName(tr("Page"));
    setViewportMargins(kLeftMargin, kTopMargin, kRightMargin, kBottomMargin);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(72, 72, 76));
    p.setColor(QPalette::Base, QColor(72, 72, 76));
    setPalette(p);
    setAutoFillBackground(true);
    viewport()->setAutoFillBackground(true);
    viewport()->setPalette(p);
}

void PageScrollView::setPreview(const std::shared_ptr<PrintPreview>& preview)
{
    if (preview == m_preview)
        return;
    m_preview = preview;
    redrawPage();
}

void PageScrollView::setScale(double scale)
{
    // The negated comparison also refuses NaN, and isfinite refuses infinity. The old scale then
    // stays and nothing is reported.
    if (!(scale > 0) || !std::isfinite(scale))
        return;
    m_scale = scale;
    CommonEditHelper::setPageScale(float(scale), m_preview ? m_preview->size() : QSizeF());
    if (onScaleChanged)
        onScaleChanged(scale);
}

void PageScrollView::setIsFitting(bool fitting)
{
    if (fitting == m_isFitting)
        return;
    m_isFitting = fitting;
    if (onFittingChanged)
        onFittingChanged(fitting);
}

QSizeF PageScrollView::contentSize() const
{
    return QSizeF(viewport()->size());
}

double PageScrollView::fitScaleFor(const QSizeF& content, const QSizeF& page)
{
    if (page.width() <= 0 || page.height() <= 0)
        return 1;
    // The height decides first, and the width takes over if the page would be too wide. For
    // content 410 x 610 and a page 400 x 300, 600 / 300 gives 2, but 800 exceeds the 400
    // available, so the result is 400 / 400 = 1. Content smaller than 10 gives a scale of zero or
    // below, which setScale refuses.
    double s = (content.height() - 10) / page.height();
    if (page.width() * s > content.width() - 10)
        s = (content.width() - 10) / page.width();
    return s;
}

void PageScrollView::calculateFitScale()
{
    if (m_preview)
        m_fitScale = fitScaleFor(contentSize(), m_preview->size());
}

void PageScrollView::arrangeToFit()
{
    if (!m_preview || m_preview->size().isEmpty())
        return;
    calculateFitScale();
    setScale(m_fitScale);
    adjustDocumentView();
}

void PageScrollView::arrangeAtViewResizing()
{
    if (!m_preview || m_preview->size().isEmpty())
        return;
    // A fitted page stays 10 smaller than the visible area, so both scrollers get an empty range
    // and do not take space that would change the fit again.
    if (m_isFitting) {
        arrangeToFit();
        return;
    }
    calculateFitScale();
    adjustDocumentView();
}

void PageScrollView::adjustDocumentView()
{
    const QSizeF page = m_preview->size();
    // Rounding to float drops the noise of the double product: 800.0000000001 becomes 800, so the
    // ceil below does not add a scroll step for it.
    const double sw = float(page.width() * m_scale), sh = float(page.height() * m_scale);
    const double fw = std::floor(contentSize().width()), fh = std::floor(contentSize().height());
    double docW = sw, docH = sh;
    // On each axis the page is either centred or scrollable. With 800 visible, a page 600 wide
    // gets offset 100 and range 0; a page 1000 wide gets offset 0 and range 200.
    m_offset = QPointF(0, 0);
    if (fw > sw) {
        docW = fw;
        m_offset.setX(std::floor((fw - sw) / 2));
    }
    if (fh > sh) {
        docH = fh;
        m_offset.setY(std::floor((fh - sh) / 2));
    }
    horizontalScrollBar()->setPageStep(int(fw));
    verticalScrollBar()->setPageStep(int(fh));
    horizontalScrollBar()->setRange(0, std::max(0, int(std::ceil(docW - fw))));
    verticalScrollBar()->setRange(0, std::max(0, int(std::ceil(docH - fh))));
    redrawPage();
}

void PageScrollView::arrangeAtScaleChanging()
{
    if (!m_preview || m_preview->size().isEmpty())
        return;
    calculateFitScale();
    // The ranges must be set for the new scale first, because setValue below clamps to the current
    // range.
    adjustDocumentView();
    const QSizeF c = contentSize();
    const QSizeF page = m_preview->size();
    const double dw = std::max(c.width(), page.width() * m_scale), dh = std::max(c.height(), page.height() * m_scale);
    // Puts m_previewCenter, in page points, back in the middle, held within the document. At scale
    // 2, with centre 300, 400 visible and a page 500 wide, the value is 600 - 200 = 400, below the
    // limit of 1000 - 400 = 600.
    const double x = std::max(0.0, std::min(dw - c.width(), m_scale * m_previewCenter.x() - c.width() / 2));
    const double y = std::max(0.0, std::min(dh - c.height(), m_scale * m_previewCenter.y() - c.height() / 2));
    if (horizontalScrollBar()->maximum() > 0)
        horizontalScrollBar()->setValue(int(std::lround(x)));
    if (verticalScrollBar()->maximum() > 0)
        verticalScrollBar()->setValue(int(std::lround(y)));
}

QRectF PageScrollView::pageRectInViewport() const
{
    if (!m_preview)
        return {};
    const QSizeF page = m_preview->size() * m_scale;
    // The offset is zero on an axis that scrolls and the scroller is at zero on an axis that is
    // centred, so the two never add up.
    return QRectF(QPointF(m_offset.x() - horizontalScrollBar()->value(), m_offset.y() - verticalScrollBar()->value()),
                  page);
}

QPointF PageScrollView::visibleCenterInPage() const
{
    const QRectF page = pageRectInViewport();
    const QPointF mid(contentSize().width() / 2, contentSize().height() / 2);
    // The reverse of the step in arrangeAtScaleChanging: with the middle at 200, the page's left
    // edge at -400 and scale 2, it gives 600 / 2 = 300.
    return m_scale > 0 ? (mid - page.topLeft()) / m_scale : QPointF();
}

void PageScrollView::redrawPage()
{
    m_picture = QImage();
    viewport()->update();
}

void PageScrollView::paintEvent(QPaintEvent* event)
{
    QPainter painter(viewport());
    painter.fillRect(event->rect(), palette().color(QPalette::Base));
    if (!m_preview || m_preview->size().isEmpty())
        return;
    const QRectF page = pageRectInViewport();
    const qreal dpr = devicePixelRatioF();
    // A scroll reuses the picture. A new scale is noticed here, while a changed page has to go
    // through redrawPage, which empties it.
    if (m_picture.isNull() || m_pictureScale != m_scale) {
        // Rendered in device pixels and then tagged with the ratio, so drawImage shows it at its
        // logical size and it stays sharp on a high-density screen.
        m_picture = m_preview->imageWithSize(page.size() * dpr);
        m_picture.setDevicePixelRatio(dpr);
        m_pictureScale = m_scale;
    }
    // A soft shadow under the paper.
    painter.fillRect(page.translated(3, 3), QColor(0, 0, 0, 70));
    painter.drawImage(page.topLeft(), m_picture);
    if (onPaintOverlay)
        onPaintOverlay(painter);
}

bool PageScrollView::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::Resize) {
        // The layout is brought up to date before onResized, so its receiver reads the new scale
        // and page rectangle.
        arrangeAtViewResizing();
        if (onResized)
            onResized();
    }
    return QAbstractScrollArea::viewportEvent(event);
}

void PageScrollView::scrollContentsBy(int, int)
{
    // Nothing is shifted here: the next paint reads the scroller values and draws the picture at
    // its new place.
    viewport()->update();
}

bool PageScrollView::focusNextPrevChild(bool next)
{
    if (onTabInside && onTabInside(next))
        return true;
    return QAbstractScrollArea::focusNextPrevChild(next);
}

QList<AccessibleItem> PageScrollView::accessibleItems()
{
    QList<AccessibleItem> items;
    EditPageManagerBase* sheet = m_preview ? m_preview->pageManager() : nullptr;
    EditPageManagerBase* page = sheet ? sheet->objectPageManager() : nullptr;
    if (!page)
        return items;
    // Object frames are in the coordinates of the object page, so its origin on the sheet is
    // scaled and added to the sheet's place.
    const QPointF origin = pageRectInViewport().topLeft() + sheet->objectPageOrigin(page) * m_scale;
    const QRect visible = viewport()->rect();
    const auto add = [&](const PageObjectControllerBase& object, const QString& name, const QString& description) {
        const QRectF frame = object.controlFrame();
        // The object turns about the top left corner of its frame, so its middle moves too. A 40 x
        // 20 frame at (100, 50) turned by 90 degrees has its middle at (90, 70), which at scale 2
        // is (180, 140) from the origin.
        const QTransform turn = QTransform().translate(frame.x(), frame.y()).rotate(object.controlRotation());
        const QTransform toViewport = turn * QTransform::fromScale(m_scale, m_scale) * QTransform::fromTranslate(origin.x(), origin.y());
        const QRect local = toViewport.mapRect(QRectF(QPointF(), frame.size())).toAlignedRect();
        const QPointF middle = toViewport.map(QPointF(frame.width() / 2, frame.height() / 2));
        // The bounds of a turned frame have corners outside the object, so the click place is a 9
        // x 9 square around the mapped middle.
        const QRect hit(middle.toPoint() - QPoint(4, 4), QSize(9, 9));
        AccessibleItem item;
        item.name = name;
        item.rect = QRect(viewport()->mapToGlobal(local.topLeft()), local.size());
        item.hitRect = QRect(viewport()->mapToGlobal(hit.topLeft()), hit.size());
        item.selected = object.isPageObjectSelected();
        item.focused = &object == m_keyObject && hasFocus();
        item.onScreen = visible.intersects(local);
        item.ready = !object.isEmpty();
        item.description = description;
        items.append(item);
    };
    // A name reads what the object is and what it holds; the description holds the content alone.
    const auto photoOf = [](const PageObjectControllerBase& object) {
        const auto* slot = dynamic_cast<const SlotViewController*>(&object);
        const QString path = slot && slot->slotView() && !object.isEmpty() ? slot->slotView()->imagePath() : QString();
        return path.isEmpty() ? QString() : CommonEditHelper::shownImageName(path);
    };
    const auto withContent = [](const QString& what, const QString& content) {
        return content.isEmpty() ? what : what + QStringLiteral(", ") + content;
    };
    // The paper itself first.
    const QRect paper = QRectF(origin, page->printPreview() ? page->printPreview()->size() * m_scale : QSizeF()).toAlignedRect();
    AccessibleItem whole;
    whole.name = tr("Paper");
    whole.rect = QRect(viewport()->mapToGlobal(paper.topLeft()), paper.size());
    whole.hitRect = whole.rect;
    whole.onScreen = visible.intersects(paper);
    whole.ready = true;
    items.append(whole);
    for (SlotViewController* background : page->backgroundList())
        if (background->kObjType() == editkeys::kTypeUserImage) {
            const QString photo = photoOf(*background);
            add(*background, withContent(tr("Background photo"), photo), photo);
        }
    // Empty frames count as well, so a frame keeps its number when a photo is put in or taken out.
    // Text boxes and other objects do not count.
    int frames = 0;
    for (const auto& object : page->objectControllers()) {
        if (const auto* text = dynamic_cast<const TextBoxViewController*>(object.get())) {
            // Line breaks and runs of blanks become single spaces for the name; the description
            // keeps the text as typed. Text of blanks alone is named as an empty box.
            const QString words = text->userText().simplified();
            add(*object, words.isEmpty() ? tr("Text box") : tr("Text: %1").arg(words), text->userText());
        } else if (dynamic_cast<const SlotViewController*>(object.get())) {
            const QString photo = photoOf(*object);
            add(*object, withContent(tr("Photo frame %1").arg(++frames), photo), photo);
        } else {
            add(*object, tr("Object"), QString());
        }
    }
    return items;
}
