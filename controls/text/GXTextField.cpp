/*
 * Runs an editing session on top of QLineEdit's focus and key events. Gaining the focus opens the
 * session, the first edit by the user marks it as begun, and finishEditing closes it, calling the
 * hooks that subclasses override. Presses outside the text can end it too, through the shared
 * GXEndEditingObserver, so losing the focus to the mouse may wait for the event loop before
 * anything is decided. Looks are kept apart: state changes call refreshAppearance, which copies
 * the cell's colours and margins into the field, and paintEvent draws the cell beneath the text.
 */
#include "controls/text/GXTextField.h"

#include "common/ui/InterfaceFont.h"
#include "controls/text/GXEndEditingObserver.h"
#include "common/util/GXHelper.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QPainter>
#include <QTimer>

#include <optional>

GXTextField::GXTextField(QWidget* parent)
    : QLineEdit(parent)
    , m_cell(std::make_unique<GXHUDTextFieldCell>())
{
    setFrame(false);
    setAttribute(Qt::WA_Hover);
    setAttribute(Qt::WA_MacShowFocusRect, false);
    setFont(interfaceFont(11));
    // textEdited is not emitted by setText, so text set by code neither begins an edit nor calls
    // textDidChange. The begin hook runs once per session, before the first change hook.
    connect(this, &QLineEdit::textEdited, this, [this] {
        if (!m_begun && m_editing) {
            m_begun = true;
            textDidBeginEditing();
        }
        textDidChange();
    });
    refreshAppearance();
}

// The observer is shared and may outlive this field, so it must let go of the field here. The qApp
// check covers a field destroyed after the application object.
GXTextField::~GXTextField()
{
    if (qApp && GXEndEditingObserver::instance()->observingControl() == this)
        GXEndEditingObserver::instance()->stop();
}

// Destroys the old cell, so pointers from cell() become stale. With a null cell refreshAppearance
// returns at once and the palette and margins last set remain.
void GXTextField::setCell(std::unique_ptr<GXHUDTextFieldCell> cell)
{
    m_cell = std::move(cell);
    if (m_cell) {
        m_cell->setEditable(!isReadOnly());
    }
    refreshAppearance();
    update();
}

void GXTextField::setEditable(bool editable)
{
    setReadOnly(!editable);
    setFocusPolicy(editable ? Qt::StrongFocus : Qt::NoFocus);
    if (m_cell)
        m_cell->setEditable(editable);
    refreshAppearance();
    update();
}

void GXTextField::setDrawsBackground(bool draws)
{
    if (m_cell)
        m_cell->setDrawsBackground(draws);
    refreshAppearance();
    update();
}

// Clearing the focus finishes the session through focusOutEvent. A session can also be open
// without the focus, for instance after a switch to another window; then it is finished directly.
void GXTextField::endEditing()
{
    if (hasFocus())
        clearFocus();
    else if (m_editing)
        finishEditing();
}

// --- Observer ------------------------------------------------------------------------------

void GXTextField::observeEndEditing()
{
    if (!m_acceptsObserveEndEditing)
        return;
    performObserveEndEditing(this);
}

void GXTextField::observeEndEditing(QWidget* control)
{
    // Text fields observe themselves.
    if (qobject_cast<QLineEdit*>(control))
        return;
    performObserveEndEditing(control);
}

void GXTextField::performObserveEndEditing(QWidget* control)
{
    GXEndEditingObserver::instance()->perform(control);
}

void GXTextField::observeEndEditingOnMainThread(QWidget* control)
{
    GXEndEditingObserver::instance()->start(control);
}

QWidget* GXTextField::observingControl()
{
    return GXEndEditingObserver::instance()->observingControl();
}

bool GXTextField::textViewObserverWillEndEditing(QEvent* event)
{
    return !m_observerDelegate || m_observerDelegate->textFieldWillEndEditingForObserve(this, event);
}

void GXTextField::textViewObserverDidEndEditing(QEvent* event)
{
    if (m_observerDelegate)
        m_observerDelegate->textFieldDidEndEditingForObserve(this, event);
}

// While the flag is set, focusOutEvent leaves the session open. The queued call runs once the
// current event has been handled, by which time the press may have moved the focus.
void GXTextField::holdEditingOverFocusLoss()
{
    m_holdEditing = true;
    QPointer<GXTextField> self(this);
    QMetaObject::invokeMethod(
        this,
        [self] {
            if (!self)
                return;
            // Take the focus back before dropping the flag, so that focusInEvent continues the
            // running session and keeps its start text.
            if (!self->hasFocus())
                self->setFocus(Qt::OtherFocusReason);
            self->m_holdEditing = false;
        },
        Qt::QueuedConnection);
}

// --- Session -------------------------------------------------------------------------------

bool GXTextField::becomeFirstResponder()
{
    return true;
}

void GXTextField::textDidBeginEditing() {}

void GXTextField::textDidChange() {}

bool GXTextField::textShouldEndEditing()
{
    return true;
}

void GXTextField::textDidEndEditing() {}

bool GXTextField::doCommandBySelector(Command)
{
    return false;
}

void GXTextField::finishEditing()
{
    if (!m_editing)
        return;
    // Only an edited text is checked before editing ends.
    if (m_begun)
        textShouldEndEditing();
    // Both flags are cleared before the hook runs: a hook that calls endEditing or gives up the
    // focus comes back here, finds no session and cannot end it twice.
    m_editing = false;
    m_begun = false;
    textDidEndEditing();
    refreshAppearance();
    update();
}

// The end hook may have given up the focus, so it is tested again before a new session opens. The
// text as the hook left it becomes the new start text.
void GXTextField::restartEditing()
{
    finishEditing();
    if (hasFocus()) {
        m_editing = true;
        m_sessionStartText = text();
        selectAll();
        refreshAppearance();
    }
}

void GXTextField::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    // The session outlived the focus loss: keep its start text and do not ask becomeFirstResponder
    // again.
    if (m_holdEditing || m_editing) {
        refreshAppearance();
        return;
    }
    // Taken before the hook, which may replace the text: if it turns IMG_0001.JPG into IMG_0001,
    // the start text is still IMG_0001.JPG.
    m_sessionStartText = text();
    if (!becomeFirstResponder()) {
        clearFocus();
        return;
    }
    // Set only after the hook agrees. On a refusal, clearFocus leads to finishEditing with no
    // session open, so no end hook is called.
    m_editing = true;
    m_begun = false;
    // With the mouse, the press itself follows the focus, and mousePressEvent starts the observer
    // after QLineEdit has handled it.
    if (event->reason() != Qt::MouseFocusReason)
        observeEndEditing();
    refreshAppearance();
    update();
}

void GXTextField::focusOutEvent(QFocusEvent* event)
{
    // A pop-up (a menu, the completion list) or another window taking over does not end
    // editing; neither does a press that the observer delegate let through.
    if (m_holdEditing || event->reason() == Qt::PopupFocusReason || event->reason() == Qt::ActiveWindowFocusReason) {
        // QLineEdit's own handler is passed over because it can drop the selection and emit
        // editingFinished, though the session goes on.
        QWidget::focusOutEvent(event);
        refreshAppearance();
        update();
        return;
    }
    QLineEdit::focusOutEvent(event);
    // A press that moved the focus straight to another widget reaches the observer only
    // after the focus has moved: the observer decides, and the edit ends here only when it
    // did not.
    if (event->reason() == Qt::MouseFocusReason && observingControl() == this) {
        QPointer<GXTextField> self(this);
        QMetaObject::invokeMethod(
            this,
            [self] {
                // If the observer has ended the edit by now, finishEditing does nothing. If the
                // focus is back or editing is held, the session stays open.
                if (self && !self->hasFocus() && !self->m_holdEditing)
                    self->finishEditing();
            },
            Qt::QueuedConnection);
        return;
    }
    finishEditing();
}

void GXTextField::mousePressEvent(QMouseEvent* event)
{
    QLineEdit::mousePressEvent(event);
    if (hasFocus())
        observeEndEditing();
}

void GXTextField::contextMenuEvent(QContextMenuEvent* event)
{
    if (!m_acceptsMenu) {
        // Accepting the event keeps the request from passing on to the parent widget, which might
        // show its own menu.
        event->accept();
        return;
    }
    QLineEdit::contextMenuEvent(event);
}

bool GXTextField::event(QEvent* event)
{
    // Tab and Backtab reach the field before the focus chain takes them.
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Qt reports Shift+Tab as Backtab. Tab with Ctrl or Alt is not offered to the field, and
        // an unhandled key goes on to move the focus.
        if ((key->key() == Qt::Key_Tab && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
            || key->key() == Qt::Key_Backtab) {
            m_currentEvent = key;
            const bool handled = doCommandBySelector(key->key() == Qt::Key_Backtab ? Command::InsertBacktab : Command::InsertTab);
            m_currentEvent = nullptr;
            if (handled) {
                key->accept();
                return true;
            }
        }
    }
    return QLineEdit::event(event);
}

void GXTextField::keyPressEvent(QKeyEvent* event)
{
    std::optional<Command> command;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        command = Command::InsertNewline;
        break;
    case Qt::Key_Escape:
        command = Command::CancelOperation;
        break;
    case Qt::Key_Up:
        command = Command::MoveUp;
        break;
    case Qt::Key_Down:
        command = Command::MoveDown;
        break;
    case Qt::Key_PageUp:
        command = Command::ScrollPageUp;
        break;
    case Qt::Key_PageDown:
        command = Command::ScrollPageDown;
        break;
    default:
        break;
    }
    // Valid only during the call; it is reset so that no pointer to a finished event is left
    // behind.
    m_currentEvent = event;
    const bool handled = command && doCommandBySelector(*command);
    m_currentEvent = nullptr;
    if (handled) {
        event->accept();
        return;
    }
    // For acceptable text QLineEdit emits returnPressed here, so its listeners run while the
    // session is still open.
    QLineEdit::keyPressEvent(event);
    // Return ends the edit; the field keeps the keyboard and a new edit begins.
    if (command == Command::InsertNewline && hasFocus())
        restartEditing();
}

// --- Appearance ----------------------------------------------------------------------------

void GXTextField::updateMouseEntered()
{
    updateMouseEntered(rect().contains(GXHelper::currentMouseLocationInView(this).toPoint()));
}

void GXTextField::updateMouseEntered(bool entered)
{
    if (!m_cell)
        return;
    m_cell->setMouseEntered(entered);
    refreshAppearance();
    update();
}

void GXTextField::enterEvent(QEnterEvent* event)
{
    QLineEdit::enterEvent(event);
    updateMouseEntered(true);
}

void GXTextField::leaveEvent(QEvent* event)
{
    QLineEdit::leaveEvent(event);
    updateMouseEntered(false);
}

void GXTextField::changeEvent(QEvent* event)
{
    QLineEdit::changeEvent(event);
    // Activation matters because the editing colours apply only in the active window.
    if (event->type() == QEvent::EnabledChange || event->type() == QEvent::ActivationChange
        || event->type() == QEvent::FontChange)
        refreshAppearance();
}

void GXTextField::resizeEvent(QResizeEvent* event)
{
    QLineEdit::resizeEvent(event);
    refreshAppearance();
}

void GXTextField::refreshAppearance()
{
    // setPalette sends a change event back to the field, so the flag stops this method from
    // entering itself.
    if (!m_cell || m_refreshing)
        return;
    m_refreshing = true;
    m_cell->setEnabled(isEnabled());
    const bool editing = hasFocus() && window()->isActiveWindow();
    QPalette pal = palette();
    const QColor text = m_cell->drawingTextColor(editing);
    // The cell has already allowed for the enabled state, so all three groups get the same
    // colours.
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        pal.setColor(group, QPalette::Text, text);
        // Transparent, or QLineEdit would paint its own fill over the cell's box.
        pal.setColor(group, QPalette::Base, Qt::transparent);
        pal.setColor(group, QPalette::Window, Qt::transparent);
        pal.setColor(group, QPalette::Highlight, m_cell->selectionBackgroundColor());
        pal.setColor(group, QPalette::HighlightedText, text);
        QColor placeholder = text;
        placeholder.setAlphaF(0.45f);
        pal.setColor(group, QPalette::PlaceholderText, placeholder);
    }
    if (pal != palette())
        setPalette(pal);
    // Vertical alignment moves only editable text.
    int top = 0;
    int bottom = 0;
    const QFontMetricsF metrics(font());
    if (!isReadOnly()) {
        const QRectF frame(0, 0, width(), height());
        const int margin = int(m_cell->verticalAlignmentMargin(frame, QSizeF(0, metrics.height()), editing));
        top = std::max(margin, 0);
        // The rest of the height, never negative: height 22, top 3 and a font height of 13.2,
        // rounded up to 14, leave 5; a height of 12 with top 0 gives 0.
        bottom = std::max(0, int(height() - top - std::ceil(metrics.height())));
        // QLineEdit centres its line by default, so no margins are needed.
        if (m_cell->verticalAlignment() == GXHUDTextFieldCell::AlignCenter)
            top = bottom = 0;
    }
    const QMargins margins(2, top, 2, bottom);
    if (textMargins() != margins)
        setTextMargins(margins);
    m_refreshing = false;
}

void GXTextField::paintEvent(QPaintEvent* event)
{
    if (m_cell) {
        // The painter must be gone before QLineEdit::paintEvent opens its own on this widget,
        // hence the inner scope. The box goes first so that the text lies on top.
        QPainter painter(this);
        m_cell->setEnabled(isEnabled());
        const bool editing = hasFocus() && window()->isActiveWindow();
        m_cell->drawWithFrame(painter, QRectF(rect()), editing && !isReadOnly());
    }
    QLineEdit::paintEvent(event);
}
