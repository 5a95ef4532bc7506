// A button that opens a menu of its own when clicked: the click first goes to its target (so
// the owner can end what runs on the page), which then calls showPopup. The menu opens above
// the button's right end (position 0) or below it (1), upward or right-aligned where the
// screen would cut it off. A secondary click opens nothing.
#pragma once

#include "editor/widgets/EditOperatorButton.h"

#include <QRect>
#include <QSize>

#include <functional>

class QMenu;

class ActionPopUpButton : public EditOperatorButton {
public:
    static constexpr int kPopupAboveRight = 0;
    static constexpr int kPopupBelow = 1;

    explicit ActionPopUpButton(QWidget* parent = nullptr);
    ~ActionPopUpButton() override;

    // The click's receiver; it calls showPopup when the menu should open.
    void setButtonAction(std::function<void(ActionPopUpButton*)> action) { m_buttonAction = std::move(action); }
    QAction* addMenuItem(const QString& title, int tag, std::function<void(int)> action);
    QMenu* menu() const { return m_menu; }
    int popupPos() const { return m_popupPos; }
    void setPopupPos(int pos) { m_popupPos = pos; }
    // Opens the menu while the button is on, switching it off first; nothing when off.
    void showPopup();
    // Where the menu's top-left goes, in the button's coordinates, for a button at
    // `buttonInScreen` on a screen `screen`.
    static QPoint popupLocation(int popupPos, const QRect& buttonInScreen, const QSize& menuSize, const QRect& screen);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void buttonDownAction();

    QMenu* m_menu;
    int m_popupPos = kPopupAboveRight;
    std::function<void(ActionPopUpButton*)> m_buttonAction;
};
