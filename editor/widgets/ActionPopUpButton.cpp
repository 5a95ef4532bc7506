/*
 * Runs a click in two steps: the checkable button turns on and calls the owner's action, and the
 * owner calls back showPopup, which turns it off and places the menu.
 */
#include "editor/widgets/ActionPopUpButton.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QScreen>

ActionPopUpButton::ActionPopUpButton(QWidget* parent)
    : EditOperatorButton(parent)
    , m_menu(new QMenu(this))
{
    // If the owner never calls showPopup, the button stays on, and the next click only turns it
    // off.
    setCheckable(true);
    connect(this, &QAbstractButton::clicked, this, [this] { buttonDownAction(); });
}

ActionPopUpButton::~ActionPopUpButton() = default;

QAction* ActionPopUpButton::addMenuItem(const QString& title, int tag, std::function<void(int)> action)
{
    QAction* item = m_menu->addAction(title);
    item->setData(tag);
    connect(item, &QAction::triggered, this, [action = std::move(action), tag] {
        if (action)
            action(tag);
    });
    return item;
}

void ActionPopUpButton::buttonDownAction()
{
    if (m_buttonAction)
        m_buttonAction(this);
}

QPoint ActionPopUpButton::popupLocation(int popupPos, const QRect& button, const QSize& menu, const QRect& screen)
{
    const int w = button.width();
    const int h = button.height();
    // Any position but kPopupBelow lands here; the menu's bottom overlaps the button's top 20
    // pixels.
    if (popupPos != kPopupBelow)
        return QPoint(w - 20, 20 - menu.height());
    int y = h + 4;
    // Too tall for the room below: the menu opens upward.
    if (menu.height() > screen.bottom() - (button.top() + y))
        y = 6 - menu.height();
    const int px = button.left() - 1;
    // Button left 1850, width 100, menu 150, screen right 1919: 1956 passes the edge, so x is -51;
    // room is -37, which shifts x to -88.
    int x = menu.width() + px + 1 + 6 > screen.right() ? w - menu.width() - 1 : -1;
    const int room = screen.right() - (px + w + 1 + 6);
    if (room < 0)
        x += room;
    return QPoint(x, y);
}

void ActionPopUpButton::showPopup()
{
    if (!isChecked())
        return;
    setChecked(false);
    const QRect inScreen(mapToGlobal(QPoint(0, 0)), size());
    const QRect screenRect = screen() ? screen()->availableGeometry() : QRect();
    const QPoint at = popupLocation(m_popupPos, inScreen, m_menu->sizeHint(), screenRect);
    m_menu->popup(mapToGlobal(at));
}

void ActionPopUpButton::contextMenuEvent(QContextMenuEvent* event)
{
    // Accepting the event keeps it from going on to the parent widget.
    event->accept();
}
