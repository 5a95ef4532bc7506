/*
 * Keeps the painting cell, the line edit laid over the text part and the pointer state in step.
 * Pointer events from the combo box and, through the event filter, from its editor become two
 * flags on the cell; the editor's colours are then rebuilt and a repaint is requested. The cell
 * holds its own copy of the enabled state, which is refreshed here before its colours are read.
 */
#include "controls/hud/GXHUDComboBox.h"

#include "common/ui/InterfaceFont.h"
#include "controls/appearance/GXTextBoxColors.h"
#include "common/util/GXHelper.h"

#include <QEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>

GXHUDComboBox::GXHUDComboBox(QWidget* parent)
    : QComboBox(parent)
{
    setEditable(true);
    setMouseTracking(true);
    setAttribute(Qt::WA_Hover);
    setFont(interfaceFont(11));
    lineEdit()->setFrame(false);
    lineEdit()->setMouseTracking(true);
    lineEdit()->installEventFilter(this);
    refreshEditorColors();
}

void GXHUDComboBox::setControlSize(int size)
{
    m_cell.setControlSize(size);
    // The arrow's width depends on the size, so the room left for the editor changes with it.
    placeEditor();
    update();
}

bool GXHUDComboBox::isEditing() const
{
    return lineEdit() && lineEdit()->hasFocus() && window()->isActiveWindow();
}

void GXHUDComboBox::updateMouseEntered()
{
    const QPointF p = GXHelper::currentMouseLocationInView(this);
    const QRectF bounds(rect());
    updateMouseEntered(m_cell.ptInText(p, bounds), m_cell.ptInButton(p, bounds));
}

void GXHUDComboBox::updateMouseEntered(bool textEntered, bool buttonEntered)
{
    m_cell.setTextMouseEntered(textEntered);
    m_cell.setButtonMouseEntered(buttonEntered);
    refreshEditorColors();
    update();
}

void GXHUDComboBox::refreshEditorColors()
{
    if (!lineEdit())
        return;
    m_cell.setEnabled(isEnabled());
    // The combo box hands its own palette to its editor, so the editor's colours are set on
    // the editor's style sheet, which nothing overrides.
    const QColor text = m_cell.textColor(isEditing());
    const QColor selection = GXTextBoxColors::selectBackgroundColor();
    const QString sheet = QStringLiteral("QLineEdit { background: transparent; border: none; color: %1; "
                                         "selection-background-color: %2; selection-color: %1; }")
                              .arg(text.name(QColor::HexArgb), selection.name(QColor::HexArgb));
    // Setting a style sheet makes Qt restyle the widget, and this runs on every pointer move, so
    // an unchanged sheet is left alone.
    if (lineEdit()->styleSheet() != sheet)
        lineEdit()->setStyleSheet(sheet);
}

void GXHUDComboBox::placeEditor()
{
    if (!lineEdit())
        return;
    // At 100 by 22 in the regular size the working frame is 96 by 18 at (0, 1), so the editor gets
    // x 3, y 2, width 96 - 17 - 5 = 74 and height 16, inside the drawn border.
    const QRectF working = GXHUDComboBoxCell::workingFrame(QRectF(rect()));
    lineEdit()->setGeometry(QRectF(working.x() + 3, working.y() + 1, working.width() - m_cell.buttonWidth() - 5,
                                   working.height() - 2)
                                .toRect());
}

void GXHUDComboBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    m_cell.setEnabled(isEnabled());
    m_cell.drawWithFrame(painter, QRectF(rect()), isEditing());
}

void GXHUDComboBox::resizeEvent(QResizeEvent* event)
{
    // The base class lays out the editor too, so our placement has to come after it.
    QComboBox::resizeEvent(event);
    placeEditor();
}

void GXHUDComboBox::mousePressEvent(QMouseEvent* event)
{
    // A left press on the arrow opens the list and stops here; other presses go to the base class.
    if (event->button() == Qt::LeftButton && m_cell.ptInButton(event->position(), QRectF(rect()))) {
        showPopup();
        return;
    }
    QComboBox::mousePressEvent(event);
}

void GXHUDComboBox::enterEvent(QEnterEvent* event)
{
    QComboBox::enterEvent(event);
    updateMouseEntered();
}

void GXHUDComboBox::mouseMoveEvent(QMouseEvent* event)
{
    QComboBox::mouseMoveEvent(event);
    const QRectF bounds(rect());
    updateMouseEntered(m_cell.ptInText(event->position(), bounds), m_cell.ptInButton(event->position(), bounds));
}

void GXHUDComboBox::leaveEvent(QEvent* event)
{
    QComboBox::leaveEvent(event);
    updateMouseEntered(false, false);
}

void GXHUDComboBox::changeEvent(QEvent* event)
{
    QComboBox::changeEvent(event);
    // Activation counts because isEditing() also depends on the window being active.
    if (event->type() == QEvent::EnabledChange || event->type() == QEvent::ActivationChange)
        refreshEditorColors();
}

bool GXHUDComboBox::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == lineEdit()) {
        switch (event->type()) {
        case QEvent::FocusIn:
        case QEvent::FocusOut:
            refreshEditorColors();
            update();
            break;
        case QEvent::MouseMove: {
            // The event's own position is relative to the editor, while the hit areas are in combo
            // box coordinates.
            const QPointF p = mapFromGlobal(static_cast<QMouseEvent*>(event)->globalPosition());
            updateMouseEntered(m_cell.ptInText(p, QRectF(rect())), m_cell.ptInButton(p, QRectF(rect())));
            break;
        }
        case QEvent::Leave:
            // Leaving the editor may just mean moving onto the arrow, so the pointer's real
            // position is looked up instead of clearing both flags.
            updateMouseEntered();
            break;
        default:
            break;
        }
    }
    return QComboBox::eventFilter(watched, event);
}
