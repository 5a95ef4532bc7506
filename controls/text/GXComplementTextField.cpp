/*
 * Runs an edit from gaining focus to its end around a list of exact matches. A change of the text
 * rebuilds m_displayItems from m_complementItems, reloads the table, and then queues the opening
 * of the list or closes it. The edit finishes by picking a row, accepting the text or cancelling,
 * and each outcome has its own delegate call. m_backupText is what cancelling restores, and
 * m_tableViewSelected marks an edit already settled by a pick.
 */
#include "controls/text/GXComplementTextField.h"

#include "controls/text/GXComplementPopUpViewController.h"
#include "controls/text/GXComplementPopUpWindow.h"

#include <QApplication>
#include <QFocusEvent>
#include <QMouseEvent>
#include <QVBoxLayout>

GXComplementTextField::GXComplementTextField(QWidget* parent)
    : GXTextField(parent)
    , m_popUp(new GXComplementPopUpWindow)
    , m_controller(std::make_unique<GXComplementPopUpViewController>(this))
{
    // The pop-up has no parent, so the destructor deletes it. The one-pixel margins keep the table
    // from covering the border that the pop-up paints.
    auto* layout = new QVBoxLayout(m_popUp);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->addWidget(m_controller->view());
    connect(m_controller.get(), &GXComplementPopUpViewController::action, this, &GXComplementTextField::tableViewDidChange);
}

GXComplementTextField::~GXComplementTextField()
{
    qApp->removeEventFilter(this);
    // The controller goes first because it deletes the table, which still lives inside the pop-up.
    m_controller.reset();
    delete m_popUp;
}

QVariant GXComplementTextField::tableViewObjectValue(const QString& columnIdentifier, int row) const
{
    // Row numbers index m_displayItems, not m_complementItems; one outside the list yields an
    // empty value instead of a bad access.
    if (row < 0 || row >= m_displayItems.size())
        return {};
    if (columnIdentifier == QLatin1String("image"))
        return m_displayItems[row]->image();
    if (columnIdentifier == QLatin1String("name"))
        return m_displayItems[row]->name();
    return {};
}

bool GXComplementTextField::becomeFirstResponder()
{
    if (!GXTextField::becomeFirstResponder())
        return false;
    if (m_delegate)
        m_delegate->complementTextFieldBecomeFirstResponder(this);
    // Taken after the delegate call, so a text the delegate sets there becomes the one that
    // cancelling restores.
    m_backupText = text();
    selectAll();
    return true;
}

void GXComplementTextField::mousePressEvent(QMouseEvent* event)
{
    GXTextField::mousePressEvent(event);
    selectAll();
}

void GXComplementTextField::focusOutEvent(QFocusEvent* event)
{
    GXTextField::focusOutEvent(event);
    // The list stays open when focus goes to a pop-up or the whole window loses activation, and
    // while the field is holding its edit through a focus loss.
    if (!holdingEditing() && event->reason() != Qt::PopupFocusReason && event->reason() != Qt::ActiveWindowFocusReason)
        closePopup();
}

void GXComplementTextField::textDidChange()
{
    GXTextField::textDidChange();
    // Typing after a pick makes this an open edit again, so textDidEndEditing will report its
    // result.
    m_tableViewSelected = false;
    m_displayItems.clear();
    const QString current = text();
    for (const auto& item : std::as_const(m_complementItems)) {
        // With candidates "Pen", "pen" and "Pen", typing "Pen" keeps the first and third, which
        // become rows 0 and 1. Null entries are skipped.
        if (!item || item->name() != current)
            continue;
        if (m_delegate && !m_delegate->complementTextFieldValidate(this, item))
            continue;
        m_displayItems.append(item);
    }
    m_controller->reloadData();
    // Queued, so the list opens only after the current event has been handled; openPopup checks
    // again whether it is still wanted.
    if (!m_displayItems.isEmpty())
        QMetaObject::invokeMethod(this, &GXComplementTextField::openPopup, Qt::QueuedConnection);
    else
        closePopup();
}

bool GXComplementTextField::isPartOfEditor(const QWidget* widget) const
{
    return widget && widget->window() == m_popUp;
}

bool GXComplementTextField::isPopupVisible() const
{
    return m_popUp->isVisible();
}

void GXComplementTextField::openPopup()
{
    // Between the queued request and this call the edit may have ended or the matches may have
    // gone.
    if (!isEditing() || m_displayItems.isEmpty())
        return;
    // The list opens with no row selected, so Return accepts the typed text unless an arrow key
    // has chosen a row first.
    m_controller->deselectAll();
    const QPoint below = mapToGlobal(QPoint(0, height()));
    m_popUp->setGeometry(below.x(), below.y(), width(), kPopupHeight);
    m_popUp->show();
    m_popUp->raise();
    // Presses elsewhere close the list first and then act as if it had not been there.
    qApp->installEventFilter(this);
}

void GXComplementTextField::closePopup()
{
    qApp->removeEventFilter(this);
    m_popUp->hide();
}

bool GXComplementTextField::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    // The filter covers the whole application and also sees objects that are not widgets, for
    // which the cast below would be invalid.
    if ((type == QEvent::MouseButtonPress || type == QEvent::Wheel) && watched->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(watched);
        if (widget->window() != m_popUp)
            closePopup();
    }
    // The event is never consumed, so the press or wheel turn that closed the list still reaches
    // its target.
    return false;
}

void GXComplementTextField::tableViewDidChange()
{
    const int row = m_controller->selectedRow();
    if (row >= 0 && row < m_displayItems.size()) {
        // Holding the pointer by value keeps the candidate alive even if the calls below change
        // m_displayItems.
        const std::shared_ptr<GXComplementItem> item = m_displayItems[row];
        m_tableViewSelected = true;
        setText(item->name());
        closePopup();
        // The picked name becomes the new fallback, so a later cancel returns to it and not to the
        // older text.
        m_backupText = item->name();
        if (m_delegate)
            m_delegate->complementTextFieldDidItemSelect(this, item);
        return;
    }
    endEditing();
}

void GXComplementTextField::moveSelection(int step)
{
    const int count = int(m_displayItems.size());
    if (count == 0)
        return;
    const int selected = m_controller->selectedRow();
    int row = 0;
    // The selection stops at the ends and does not wrap: with 3 rows, row 2 plus 1 is clamped back
    // to 2. With nothing selected, either direction starts at row 0.
    if (selected >= 0)
        row = std::clamp(selected + step, 0, count - 1);
    m_controller->selectRow(row);
}

bool GXComplementTextField::doCommandBySelector(Command command)
{
    switch (command) {
    case Command::MoveDown:
        moveSelection(1);
        return true;
    case Command::MoveUp:
        moveSelection(-1);
        return true;
    case Command::ScrollPageUp:
    case Command::ScrollPageDown:
        // Page keys are swallowed without moving the selection.
        return true;
    case Command::InsertNewline:
    case Command::InsertTab:
    case Command::InsertBacktab: {
        // A selected row in an open list wins over ending the edit: Return and Tab both pick it,
        // and the observer calls below are not made.
        if (isPopupVisible() && m_controller->selectedRow() >= 0) {
            tableViewDidChange();
            return true;
        }
        QEvent* current = currentEvent();
        // A refusal still counts as handled, so the key does nothing further and the edit goes on.
        if (!textViewObserverWillEndEditing(current))
            return true;
        // Tab ends the edit by going on round the window (leaving the field ends it); ending it
        // in place would leave the keyboard nowhere.
        if (command == Command::InsertNewline || !hasFocus() || !focusNextPrevChild(command == Command::InsertTab))
            endEditing();
        textViewObserverDidEndEditing(current);
        return true;
    }
    case Command::CancelOperation:
        cancelOperation();
        return true;
    }
    return false;
}

void GXComplementTextField::textDidEndEditing()
{
    GXTextField::textDidEndEditing();
    // The pick has already been reported through complementTextFieldDidItemSelect, so the end of
    // the edit is not reported as well.
    if (m_tableViewSelected)
        return;
    // An empty text is accepted only when m_acceptsEmptyValue is set; otherwise it is treated as a
    // cancel.
    if (m_acceptsEmptyValue || !text().isEmpty()) {
        closePopup();
        m_backupText = text();
        if (m_delegate)
            m_delegate->complementTextFieldDidEndEditing(this, text());
        return;
    }
    cancelOperation();
}

void GXComplementTextField::cancelOperation()
{
    if (isPopupVisible()) {
        closePopup();
        // Closing the list uses up this call: the text stays and the delegate is not told of a
        // cancel.
        return;
    }
    setText(m_backupText);
    if (m_delegate)
        m_delegate->complementTextFieldDidCancel(this);
}

bool GXComplementTextField::textViewObserverWillEndEditing(QEvent* event)
{
    // Without a delegate, editing may always end.
    return !m_delegate || m_delegate->complementTextFieldObserverWillEndEditing(this, event);
}

void GXComplementTextField::textViewObserverDidEndEditing(QEvent* event)
{
    if (m_delegate)
        m_delegate->complementTextFieldObserverDidEndEditing(this, event);
}

bool GXComplementTextField::mainWindowWillEndEditing()
{
    return !m_delegate || m_delegate->complementTextFieldMainWindowWillEndEditing(this);
}

void GXComplementTextField::mainWindowDidEndEditing()
{
    if (m_delegate)
        m_delegate->complementTextFieldMainWindowDidEndEditing(this);
}
