/*
 * Paints the strip's handle and turns clicks and keys into one toggle. m_state holds whether the
 * strip is open, and the button's checked flag is kept as its copy for assistive tools. A mouse
 * press and Return go to toggle() directly, while Space comes through the base class's clicked
 * signal. The bar and tab rectangles are worked out from the widget's size and the current texts,
 * and painting, the mask and hit testing share them.
 */
#include "common/ui/FocusRing.h"
#include "editor/screen/PageThumbnailListViewUpdownButton.h"

#include "common/ui/InterfaceFont.h"
#include "editor/main/ResourceSelector.h"

#include "controls/hud/GXFocusRing.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace {

const QColor kLineColor(96, 96, 102);
constexpr int kArrowRoom = 16;

} // namespace

PageThumbnailListViewUpdownButton::PageThumbnailListViewUpdownButton(QWidget* parent)
    : QAbstractButton(parent)
{
    setFixedHeight(kHeight);
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(tr("Page tab"));
    setFont(interfaceFont(12));
    setCheckable(true);
    setChecked(m_state);
    // A click leaves the keys where they are; Tab reaches the tab.
    setFocusPolicy(Qt::TabFocus);
    FocusRing::setDrawsOwnRing(this);
    connect(this, &QAbstractButton::clicked, this, [this] {
        // Space toggled the check already; the strip follows it as it follows a click.
        const bool now = isChecked();
        // Puts the check back to m_state so that toggle() alone changes both. With the strip open,
        // Space clears the check: now is false, the check returns to true, and the mismatch leads
        // to one toggle().
        setChecked(m_state);
        if (now != m_state)
            toggle();
    });
}

// onPressed runs while state() still gives the old value, and onClicked runs once it gives the new
// one, so a handler has to be hung on the right side of the change.
void PageThumbnailListViewUpdownButton::toggle()
{
    if (onPressed)
        onPressed();
    setState(!m_state);
    if (onClicked)
        onClicked();
}

void PageThumbnailListViewUpdownButton::keyPressEvent(QKeyEvent* event)
{
    // The Enter key of the number pad carries KeypadModifier, so that one is let through;
    // Ctrl+Return and the like go on to onOtherKey.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !(event->modifiers() & ~Qt::KeypadModifier)) {
        toggle();
        return;
    }
    // Space passes here too before the base class sees it, so a handler that takes Space stops it
    // from toggling.
    if (onOtherKey && onOtherKey(event))
        return;
    QAbstractButton::keyPressEvent(event);
}

bool PageThumbnailListViewUpdownButton::hitButton(const QPoint& pos) const
{
    return barRect().contains(pos) || (m_acceptsDrawTab && tabRect().contains(pos));
}

void PageThumbnailListViewUpdownButton::setCurrentPage(int currentPage, int totalPage, const QString& paperName)
{
    m_currentPage = currentPage;
    m_totalPage = totalPage;
    m_paperName = paperName;
    // What the tab reads, for assistive tools.
    setText(m_paperName.isEmpty() ? pageText() : m_paperName + QLatin1Char(' ') + pageText());
    // The tab's width follows its text, so the mask has to be cut anew or clicks would go by the
    // old width.
    updateMask();
    update();
}

void PageThumbnailListViewUpdownButton::setState(bool on)
{
    m_state = on;
    // setChecked() would emit toggled; a state set from code stays silent.
    const QSignalBlocker quiet(this);
    setChecked(on);
    update();
}

void PageThumbnailListViewUpdownButton::setAcceptsDrawTab(bool accepts)
{
    m_acceptsDrawTab = accepts;
    updateMask();
    update();
}

QString PageThumbnailListViewUpdownButton::pageText() const
{
    ResourceSelector strings;
    QString format = strings.loadLocalizedString(QStringLiteral("TabTitle"));
    // A text without a place for the page number falls back to the plain form, which gives "2 / 5"
    // for page 2 of 5.
    if (!format.contains(QLatin1String("%1")))
        format = QStringLiteral("%1 / %2");
    return format.arg(m_currentPage).arg(m_totalPage);
}

// A text 100 wide gives 155, one of 200 gives 220 and one of 400 gives 310.
int PageThumbnailListViewUpdownButton::tabWidthFor(int textWidth)
{
    return std::clamp(textWidth + 20, 155, 310);
}

QRect PageThumbnailListViewUpdownButton::barRect() const
{
    return QRect(0, height() - kBarHeight, width(), kBarHeight);
}

QRect PageThumbnailListViewUpdownButton::tabRect() const
{
    // Without a paper name there is no tab: the empty rectangle adds nothing to the mask and
    // contains no point.
    if (m_paperName.isEmpty())
        return QRect(width() - 10, 0, 0, 0);
    const QFontMetrics fm(font());
    // The arrow stands at the tab's left end.
    const int w = tabWidthFor(kArrowRoom + fm.horizontalAdvance(m_paperName) + fm.horizontalAdvance(QLatin1Char(' '))
                              + fm.horizontalAdvance(pageText()));
    // The tab keeps 10 from the right edge and ends where the bar begins. In a widget 800 wide, a
    // tab of 200 starts at x 590 and is 19 high.
    return QRect(width() - w - 10, 0, w, height() - kBarHeight);
}

void PageThumbnailListViewUpdownButton::updateMask()
{
    QRegion region(barRect());
    if (m_acceptsDrawTab)
        region += tabRect();
    setMask(region);
}

void PageThumbnailListViewUpdownButton::resizeEvent(QResizeEvent* event)
{
    QAbstractButton::resizeEvent(event);
    updateMask();
}

void PageThumbnailListViewUpdownButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRect bar = barRect();
    p.fillRect(bar, kLineColor);
    if (m_acceptsDrawTab && !m_paperName.isEmpty()) {
        const QRectF t = tabRect();
        QPainterPath path;
        // The outline runs one unit into the bar, in the same colour, so no seam shows between
        // them.
        path.moveTo(t.left(), t.bottom() + 1);
        path.lineTo(t.left(), t.top() + 3);
        path.arcTo(QRectF(t.left(), t.top(), 6, 6), 180, -90);
        path.lineTo(t.right() - 3, t.top());
        path.arcTo(QRectF(t.right() - 6, t.top(), 6, 6), 90, -90);
        path.lineTo(t.right(), t.bottom() + 1);
        path.closeSubpath();
        p.fillPath(path, kLineColor);
        // The arrow: up to open, down to close.
        const QPointF c(t.left() + 12, t.center().y());
        QPainterPath arrow;
        if (m_state) {
            arrow.moveTo(c + QPointF(-4, -2));
            arrow.lineTo(c + QPointF(4, -2));
            arrow.lineTo(c + QPointF(0, 3));
        } else {
            arrow.moveTo(c + QPointF(-4, 2));
            arrow.lineTo(c + QPointF(4, 2));
            arrow.lineTo(c + QPointF(0, -3));
        }
        p.fillPath(arrow, QColor(230, 230, 235));
        // Given the keys, the tab shows it.
        if (hasFocus())
            GXFocusRing::draw(p, t, palette().color(QPalette::Highlight));
        const QFontMetrics fm(font());
        const QString page = pageText();
        const int space = fm.horizontalAdvance(QLatin1Char(' '));
        const int pageW = fm.horizontalAdvance(page);
        // Below the upper width limit this is at least the paper name's width, so the name is
        // shortened only when the tab is held at 310. The page text is never cut.
        const int room = int(t.width()) - pageW - space - 20 - kArrowRoom;
        QString paper = m_paperName;
        int paperW = fm.horizontalAdvance(paper);
        if (paperW > room) {
            paper = fm.elidedText(paper, Qt::ElideRight, room);
            paperW = fm.horizontalAdvance(paper);
            setToolTip(m_paperName);
        } else {
            setToolTip(QString());
        }
        p.setPen(QColor(240, 240, 244));
        // Centres both texts in what the arrow leaves. With the tab at 590, 200 wide, and texts of
        // 164 together, x is 590 + 16 + 10 = 616.
        const qreal x = t.left() + kArrowRoom + (t.width() - kArrowRoom - (paperW + space + pageW)) / 2;
        p.drawText(QRectF(x, t.top(), paperW, t.height()), Qt::AlignVCenter | Qt::AlignLeft, paper);
        p.drawText(QRectF(x + paperW + space, t.top(), pageW, t.height()), Qt::AlignVCenter | Qt::AlignLeft, page);
    }
}

// The base class is not called, so a press emits no clicked signal and the strip toggles once.
void PageThumbnailListViewUpdownButton::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    toggle();
}

void PageThumbnailListViewUpdownButton::mouseReleaseEvent(QMouseEvent* event)
{
    // The press toggled the strip already.
    event->accept();
}
