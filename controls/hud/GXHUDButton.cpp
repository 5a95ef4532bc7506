/*
 * Keeps the live button state in QAbstractButton and leaves the look to a cell it owns. syncCell()
 * copies enabled, pressed, checked, text and font into the cell before painting or measuring, so
 * the widget's values win over those set straight on the cell. Pointer-over goes another way: it
 * is stored in the cell and written by the mouse and resize handlers.
 */
#include "controls/hud/GXHUDButton.h"

#include "common/ui/InterfaceFont.h"
#include "controls/appearance/GXPartsImage.h"
#include "common/util/GXHelper.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

GXHUDButton::GXHUDButton(QWidget* parent)
    : GXHUDButton(std::make_unique<GXHUDButtonCell>(), parent)
{
}

// A null cell is replaced by a plain one, so the other methods can use m_cell without a check.
GXHUDButton::GXHUDButton(std::unique_ptr<GXHUDButtonCell> cell, QWidget* parent)
    : QAbstractButton(parent)
    , m_cell(cell ? std::move(cell) : std::make_unique<GXHUDButtonCell>())
{
    setUp();
}

GXHUDButton::~GXHUDButton() = default;

void GXHUDButton::setUp()
{
    setMouseTracking(true);
    setAttribute(Qt::WA_Hover);
    setFont(interfaceFont(11));
    // A cell handed in already has a type; applying it again gives the widget the matching
    // checkable and exclusive settings.
    setButtonType(m_cell->buttonType());
    updateMouseEntered();
}

void GXHUDButton::setButtonType(int type)
{
    m_cell->setButtonType(type);
    setCheckable(m_cell->flipsStateOnClick());
    setAutoExclusive(type == GXHUDButtonCell::Radio);
    update();
}

void GXHUDButton::setPartsImage(std::shared_ptr<GXPartsImage> image)
{
    m_cell->setPartsImage(std::move(image));
    update();
}

void GXHUDButton::setHoldLock(bool lock)
{
    // The cell's state may be stale, so it is refreshed before the lock changes. Releasing the
    // lock on a checked button drops the cell from 1 to 0, and the widget has to follow, or the
    // next syncCell() would turn the cell on again.
    m_cell->setState(isChecked());
    m_cell->setHoldLock(lock);
    if (isChecked() != (m_cell->state() == 1))
        setChecked(m_cell->state() == 1);
    update();
}

void GXHUDButton::updateMouseEntered()
{
    // Asked only of a button under the mouse: the pointer's place is a round trip to the
    // display, and every button made asks at once.
    updateMouseEntered(underMouse() && rect().contains(GXHelper::currentMouseLocationInView(this).toPoint()));
}

void GXHUDButton::updateMouseEntered(bool entered)
{
    m_cell->setMouseEntered(entered);
    update();
}

void GXHUDButton::syncCell() const
{
    m_cell->setEnabled(isEnabled());
    m_cell->setHighlighted(isDown());
    m_cell->setState(isChecked());
    m_cell->setTitle(text());
    m_cell->setFont(font());
}

QSize GXHUDButton::sizeHint() const
{
    // The image depends on the state, so the cell is synced before it is measured.
    syncCell();
    const QFontMetrics metrics(font());
    const int textWidth = text().isEmpty() ? 0 : metrics.horizontalAdvance(text());
    // From the file's header: a layout asking for the size decodes no pixels.
    QSize image = m_cell->stateResource(m_cell->imageResource()).size();
    // A check box with an image 14 wide and text 60 wide asks for 14 + 8 + 60 = 82. The cell
    // starts the title 20 in, which leaves it 62.
    if (buttonType() == GXHUDButtonCell::Switch || buttonType() == GXHUDButtonCell::Radio)
        return QSize(image.width() + 8 + textWidth, std::max(image.height(), metrics.height()) + 4);
    // The same text asks for a width of 80 here, unless the image is wider.
    return QSize(std::max(textWidth + 20, image.width()), std::max(metrics.height() + 8, image.height()));
}

void GXHUDButton::paintEvent(QPaintEvent*)
{
    syncCell();
    QPainter painter(this);
    m_cell->drawWithFrame(painter, QRectF(rect()));
    if (hasFocus()) {
        // Where the keys go: a ring in the highlight colour inside the bounds.
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 4, 4);
    }
}

void GXHUDButton::enterEvent(QEnterEvent* event)
{
    QAbstractButton::enterEvent(event);
    updateMouseEntered(true);
}

void GXHUDButton::leaveEvent(QEvent* event)
{
    QAbstractButton::leaveEvent(event);
    updateMouseEntered(false);
}

void GXHUDButton::mousePressEvent(QMouseEvent* event)
{
    // Skipping the base class keeps a held button from going down or emitting clicked.
    // setChecked() from code still changes it.
    if (m_cell->holdLock() && isChecked()) {
        event->accept();
        return;
    }
    // A pressed push button does not also show its pointer-over state.
    if (!m_cell->isToggle())
        updateMouseEntered(false);
    QAbstractButton::mousePressEvent(event);
}

void GXHUDButton::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_cell->holdLock() && isChecked()) {
        event->accept();
        return;
    }
    // The base class emits clicked from the call below, so the pointer state is set first and
    // nothing here runs after the click handlers.
    if (visibleRegion().contains(event->position().toPoint()))
        m_cell->setMouseEntered(true);
    update();
    QAbstractButton::mouseReleaseEvent(event);
}

void GXHUDButton::keyPressEvent(QKeyEvent* event)
{
    // Space and Select would click the button without passing the mouse handlers, so the lock is
    // tested here too.
    if (m_cell->holdLock() && isChecked() && (event->key() == Qt::Key_Space || event->key() == Qt::Key_Select)) {
        event->accept();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void GXHUDButton::changeEvent(QEvent* event)
{
    QAbstractButton::changeEvent(event);
    if (event->type() == QEvent::EnabledChange)
        update();
}

bool GXHUDButton::event(QEvent* event)
{
    // A button that shows only a picture is read by its tool tip, not as "push button".
    if (event->type() == QEvent::ToolTipChange && text().isEmpty()
        && (accessibleName().isEmpty() || accessibleName() == m_nameFromToolTip)) {
        // A name that other code has set to something else fails the test above and is kept.
        m_nameFromToolTip = toolTip();
        setAccessibleName(m_nameFromToolTip);
    }
    return QAbstractButton::event(event);
}

void GXHUDButton::resizeEvent(QResizeEvent* event)
{
    QAbstractButton::resizeEvent(event);
    // A resize can move an edge past a pointer that stands still.
    updateMouseEntered();
}
