/*
 * Lays out same-sized buttons in a clipped strip between two arrows and shows a sliding window of
 * them, given by m_iBaseBtn (first shown index) and m_iDispBtnCount (how many). Changes to the
 * list or the width go through calcDispCount(), which corrects both numbers, then
 * delObjectsFromSuperView(), which hides the old window, then arrangeObjects(), which places and
 * shows the new one. Scrolling moves the base index and repeats the last two steps. Tab handling
 * sits on top: focusNextPrevChild() moves between buttons, while eventFilter() corrects the point
 * where the keyboard enters the row.
 */
#include "controls/hud/GXActionButtonView.h"

#include "controls/appearance/GXPartsImage.h"
#include "controls/hud/GXActionButtonAreaView.h"
#include "controls/hud/GXActionButtonSideButton.h"

#include <QApplication>
#include <QFocusEvent>
#include <QPointer>
#include <QTimer>
#include <QResizeEvent>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kArrowWidth = 10;
// The strip starts after the left arrow and leaves room for the right one.
constexpr int kStripInset = 15;

} // namespace

GXActionButtonView::GXActionButtonView(QWidget* parent)
    : QWidget(parent)
    , m_leftBtn(new GXActionButtonSideButton(GXActionButtonSideButton::Left, this))
    , m_rightBtn(new GXActionButtonSideButton(GXActionButtonSideButton::Right, this))
    , m_areaView(new GXActionButtonAreaView(this))
{
    m_leftBtn->setPartsImage(GXPartsImage::libraryPartsImage(QStringLiteral("ArrowListBox_LeftArrowButton")));
    m_rightBtn->setPartsImage(GXPartsImage::libraryPartsImage(QStringLiteral("ArrowListBox_RightArrowButton")));
    m_leftBtn->setAccessibleName(tr("Scroll the buttons left"));
    m_rightBtn->setAccessibleName(tr("Scroll the buttons right"));
    layoutChrome();
    arrangeObjects();
}

GXActionButtonView::~GXActionButtonView()
{
    // The strip deletes the buttons after this object is gone: they must not call back.
    unwatchButtons();
}

// Expects a list without null entries, as both callers have just built it. A button listed twice
// is still watched once: the connection is unique, and Qt keeps one installation of a filter per
// object.
void GXActionButtonView::watchButtons()
{
    for (const auto& view : m_actionButtons) {
        connect(view, &QObject::destroyed, this, &GXActionButtonView::buttonDestroyed, Qt::UniqueConnection);
        view->installEventFilter(this);
    }
}

void GXActionButtonView::unwatchButtons()
{
    for (const auto& view : m_actionButtons) {
        if (view) {
            disconnect(view, &QObject::destroyed, this, &GXActionButtonView::buttonDestroyed);
            view->removeEventFilter(this);
        }
    }
}

// Runs from the QObject destructor, when QPointers to the object have already been cleared, so
// `object` is only compared and never used as a widget. The count is corrected before arranging
// because the base index may now lie too far right.
void GXActionButtonView::buttonDestroyed(QObject* object)
{
    // A button its owner deleted leaves the row as if a new list had been given.
    m_actionButtons.removeIf([object](const QPointer<QWidget>& view) { return !view || view == object; });
    calcDispCount();
    delObjectsFromSuperView();
    arrangeObjects();
}

void GXActionButtonView::layoutChrome()
{
    const int w = width();
    const int h = height();
    m_leftBtn->setGeometry(1, 0, kArrowWidth, h);
    m_rightBtn->setGeometry(w - kArrowWidth, 0, kArrowWidth, h);
    // A row 500 wide gives a strip of 470; below 30 the width is held at 0 instead of turning
    // negative.
    m_areaView->setGeometry(kStripInset, 0, std::max(0, w - 2 * kStripInset), h);
}

void GXActionButtonView::awakeFromNib()
{
    // Unlike setActionButtonList(), this starts again from the first button.
    m_iBaseBtn = 0;
    createActionButtonListFromXib();
    calcDispCount();
    arrangeObjects();
}

void GXActionButtonView::createActionButtonListFromXib()
{
    // Collected first and moved afterwards, because setParent() changes the children() list being
    // walked.
    QList<QPointer<QWidget>> buttons;
    for (QObject* child : children()) {
        auto* view = qobject_cast<QWidget*>(child);
        if (!view || view == m_leftBtn || view == m_rightBtn || view == m_areaView)
            continue;
        buttons.append(view);
    }
    for (const auto& view : buttons) {
        // The explicit hide() keeps a button out of sight when the strip itself is shown;
        // arrangeObjects() then shows just those in the window.
        view->hide();
        view->setParent(m_areaView);
    }
    unwatchButtons();
    m_actionButtons = buttons;
    watchButtons();
}

QList<QWidget*> GXActionButtonView::actionButtons() const
{
    QList<QWidget*> buttons;
    for (const auto& view : m_actionButtons) {
        if (view)
            buttons.append(view);
    }
    return buttons;
}

void GXActionButtonView::setActionButtonList(const QList<QWidget*>& buttons)
{
    // Also hides the buttons missing from the new list: they remain children of the strip but are
    // no longer arranged or watched.
    delObjectsFromSuperView();
    unwatchButtons();
    m_actionButtons.clear();
    for (QWidget* view : buttons) {
        if (!view || view == m_leftBtn || view == m_rightBtn || view == m_areaView)
            continue;
        if (view->parentWidget() != m_areaView) {
            view->hide();
            view->setParent(m_areaView);
        }
        m_actionButtons.append(view);
    }
    watchButtons();
    // The keyboard goes through the buttons in the row's order.
    for (qsizetype i = 1; i < m_actionButtons.size(); ++i)
        QWidget::setTabOrder(m_actionButtons.at(i - 1), m_actionButtons.at(i));
    calcDispCount();
    arrangeObjects();
    m_areaView->update();
}

QSize GXActionButtonView::sizeHint() const
{
    const double step = m_actionButtonWidth + m_actionButtonMargin;
    const int count = int(m_actionButtons.size());
    return QSize(2 * kStripInset + int(std::ceil(count * step)), int(std::ceil(m_actionButtonHeight)));
}

// The gap after the last button counts too: with the default step of 90 + 4 = 94, five buttons
// need 470, although the fifth ends at 466. A strip of 469 therefore fits 4. sizeHint() uses the
// same step, so its width fits them all.
int GXActionButtonView::fittingCount() const
{
    const double step = m_actionButtonWidth + m_actionButtonMargin;
    if (step <= 0)
        return 0;
    return std::max(0, static_cast<int>(std::floor(m_areaView->width() / step)));
}

bool GXActionButtonView::calcDispCount()
{
    // A hidden row gets its resize events only when shown; count with the current width.
    layoutChrome();
    m_actionButtons.removeAll(QPointer<QWidget>());
    const int count = static_cast<int>(m_actionButtons.size());
    const int n = std::min(fittingCount(), count);
    // Pulls the window back so that no slot stays empty at the right: with 8 buttons, 5 shown and
    // a base of 6, the base becomes 3. The return value reports only a changed count, not a
    // changed base.
    m_iBaseBtn = std::max(0, std::min(m_iBaseBtn, count - n));
    if (n == m_iDispBtnCount)
        return false;
    m_iDispBtnCount = n;
    return true;
}

// Shows buttons but hides none, so a caller that moves the window must call
// delObjectsFromSuperView() first. Slots count from the base: with a base of 3, button 5 is in
// slot 2, at x = 188 by default.
void GXActionButtonView::arrangeObjects()
{
    m_actionButtons.removeAll(QPointer<QWidget>());
    const int count = static_cast<int>(m_actionButtons.size());
    const double step = m_actionButtonWidth + m_actionButtonMargin;
    const int last = std::min(count, m_iBaseBtn + m_iDispBtnCount);
    for (int index = m_iBaseBtn; index < last; ++index) {
        QWidget* view = m_actionButtons.at(index);
        const int slot = index - m_iBaseBtn;
        view->setGeometry(QRectF(slot * step, 0, m_actionButtonWidth, m_actionButtonHeight).toRect());
        view->show();
    }
    m_leftBtn->setVisible(count > 0 && m_iBaseBtn > 0);
    m_rightBtn->setVisible(count > 0 && last < count);
}

void GXActionButtonView::leftButtonAction()
{
    if (m_iBaseBtn <= 0)
        return;
    --m_iBaseBtn;
    // Setting a new button size does not recount, so the strip may have room for more than
    // m_iDispBtnCount here.
    if (m_iDispBtnCount < fittingCount() && m_iBaseBtn + m_iDispBtnCount < m_actionButtons.size())
        ++m_iDispBtnCount;
    delObjectsFromSuperView();
    arrangeObjects();
}

void GXActionButtonView::rightButtonAction()
{
    if (m_iBaseBtn + m_iDispBtnCount >= m_actionButtons.size())
        return;
    ++m_iBaseBtn;
    delObjectsFromSuperView();
    arrangeObjects();
}

void GXActionButtonView::showButtonAt(int index)
{
    m_actionButtons.removeAll(QPointer<QWidget>());
    const int count = static_cast<int>(m_actionButtons.size());
    if (index < 0 || index >= count || m_iDispBtnCount <= 0)
        return;
    // With buttons 2 to 4 shown, index 1 makes the base 1, and index 6 makes it 6 - 3 + 1 = 4,
    // showing 4 to 6.
    if (index < m_iBaseBtn)
        m_iBaseBtn = index;
    else if (index >= m_iBaseBtn + m_iDispBtnCount)
        m_iBaseBtn = index - m_iDispBtnCount + 1;
    else
        return;
    delObjectsFromSuperView();
    arrangeObjects();
}

bool GXActionButtonView::focusNextPrevChild(bool next)
{
    // A button with the keyboard that the arrows scroll away hands it on as anywhere else.
    if (m_hidingButtons)
        return QWidget::focusNextPrevChild(next);
    // Qt passes a child's Tab request up through its parents, which is how the row sees it. The
    // focus may sit in a widget inside a button, hence the ancestor test below.
    m_actionButtons.removeAll(QPointer<QWidget>());
    const QWidget* focused = QApplication::focusWidget();
    int at = -1;
    for (int i = 0; focused && i < m_actionButtons.size(); ++i)
        if (m_actionButtons.at(i) == focused || m_actionButtons.at(i)->isAncestorOf(focused))
            at = i;
    if (at >= 0) {
        const int step = next ? 1 : -1;
        for (int i = at + step; i >= 0 && i < m_actionButtons.size(); i += step) {
            QWidget* view = m_actionButtons.at(i);
            if (!view->isEnabled() || !(view->focusPolicy() & Qt::TabFocus))
                continue;
            // A button scrolled out of the strip is hidden, and a hidden widget takes no focus.
            // The one that has it lets go first, so that its hiding moves the focus nowhere.
            if (QWidget* current = QApplication::focusWidget())
                current->clearFocus();
            showButtonAt(i);
            // setFocus() can send FocusIn through eventFilter() at once, with a Tab reason.
            // Without the flag that would be taken for an entry from outside and sent to the row's
            // end.
            m_movingFocus = true;
            view->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            m_movingFocus = false;
            return true;
        }
    }
    // Past the row's end the window's order goes on; the buttons after this one in it are the
    // row's, none of which can take the keyboard.
    return QWidget::focusNextPrevChild(next);
}

int GXActionButtonView::endButton(bool first) const
{
    const int count = int(m_actionButtons.size());
    for (int k = 0; k < count; ++k) {
        const int i = first ? k : count - 1 - k;
        const QWidget* view = m_actionButtons.at(i);
        if (view && view->isEnabled() && (view->focusPolicy() & Qt::TabFocus))
            return i;
    }
    return -1;
}

// Watches the buttons and never swallows an event. If the row is scrolled to button 3 and Tab
// lands there from outside, the focus is moved to the first button that accepts it.
bool GXActionButtonView::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::FocusIn || m_movingFocus || m_hidingButtons)
        return QWidget::eventFilter(watched, event);
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    if (reason != Qt::TabFocusReason && reason != Qt::BacktabFocusReason)
        return QWidget::eventFilter(watched, event);
    const int end = endButton(reason == Qt::TabFocusReason);
    if (end < 0 || m_actionButtons.at(end) == watched)
        return QWidget::eventFilter(watched, event);
    // Moved once the focus change that brought the keys here is over.
    QTimer::singleShot(0, this, [this, end, reason, entered = QPointer<QObject>(watched)] {
        // By the time this runs, buttons may have been deleted, the list replaced or the focus
        // moved on, so each is checked again. The timer is bound to the row and does not fire
        // after its destruction.
        if (!entered || end >= m_actionButtons.size() || !m_actionButtons.at(end))
            return;
        auto* view = static_cast<QWidget*>(entered.data());
        if (!view->hasFocus())
            return;
        // Let go before scrolling, since showButtonAt() hides the button that has the focus and Qt
        // would then pass it to another widget.
        view->clearFocus();
        showButtonAt(end);
        m_movingFocus = true;
        m_actionButtons.at(end)->setFocus(reason);
        m_movingFocus = false;
    });
    return QWidget::eventFilter(watched, event);
}

// Slot positions depend on the button size and not on the strip's width, so an unchanged count
// needs no new arrangement.
void GXActionButtonView::frameDidChange()
{
    if (!calcDispCount())
        return;
    delObjectsFromSuperView();
    arrangeObjects();
}

void GXActionButtonView::delObjectsFromSuperView()
{
    // Hiding the focused button makes Qt ask for the next focus widget; the flag keeps
    // focusNextPrevChild() from answering by scrolling the row in the middle of this loop.
    m_hidingButtons = true;
    // A button that is just being destroyed may still be among the children, but it no longer
    // casts to QWidget and is skipped.
    for (QObject* child : m_areaView->children()) {
        if (auto* view = qobject_cast<QWidget*>(child))
            view->hide();
    }
    m_hidingButtons = false;
}

void GXActionButtonView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutChrome();
    frameDidChange();
}
