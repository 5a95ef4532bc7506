// The helpers that work with windows: coordinates, the cursor responder, the event capture,
// menu items by tags and printers.
#include "common/util/GXHelper.h"
#include "common/util/NSMenuUtility.h"

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QScreen>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// Counts how often it is told of a change and keeps the last successor it was given. The pointer
// is only compared, not owned.
class Responder : public QObject, public ICursorResponder {
public:
    void cursorResponderWillChange(QObject* next) override
    {
        ++calls;
        told = next;
    }
    int calls = 0;
    QObject* told = nullptr;
};

} // namespace

TEST(UiHelper, CursorResponderIsToldWhenReplaced)
{
    Responder first;
    Responder second;
    GXHelper::setCursorResponder(&first);
    GXHelper::setCursorResponder(&first);
    EXPECT_EQ(first.calls, 0) << "setting the current responder again tells nobody";
    GXHelper::setCursorResponder(&second);
    EXPECT_EQ(first.calls, 1);
    EXPECT_EQ(first.told, &second);
    EXPECT_TRUE(GXHelper::hasCursorResponder(&second));
    // The responders are locals, so the last one is taken out before they go. Resetting counts as
    // a change, and the outgoing responder is told once.
    GXHelper::resetCursorResponder();
    EXPECT_EQ(second.calls, 1);
    EXPECT_FALSE(GXHelper::hasCursorResponder(&second));
}

TEST(UiHelper, EventCaptureTakesTheEventsOfItsWindowOnly)
{
    QWidget captured;
    QWidget other;
    QObject target;
    int seen = 0;
    // The handler's answer decides: true takes the event, false lets it go on. Other event types
    // are let through, so only key presses are counted.
    GXHelper::startEventCapture(&captured, &target, [&](QObject*, QEvent* event) {
        if (event->type() != QEvent::KeyPress)
            return false;
        ++seen;
        return true;
    });
    // A capture works only while monitoring runs; the test switches each off in turn.
    GXHelper::startEventMonitoring();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    // sendEvent delivers before it returns, so the count can be checked at once and the same event
    // sent again.
    QApplication::sendEvent(&captured, &press);
    EXPECT_EQ(seen, 1);
    QApplication::sendEvent(&other, &press);
    EXPECT_EQ(seen, 1) << "another window's events pass";
    GXHelper::endEventCapture();
    QApplication::sendEvent(&captured, &press);
    EXPECT_EQ(seen, 1);

    // Monitoring is still on from above. This handler counts every event it gets, so an unchanged
    // count proves that none arrived.
    GXHelper::startEventCapture(&captured, &target, [&](QObject*, QEvent*) {
        ++seen;
        return false;
    });
    GXHelper::endEventMonitoring();
    QApplication::sendEvent(&captured, &press);
    EXPECT_EQ(seen, 1) << "no monitor, no capture";
}

TEST(UiHelper, CoordinatesAndCentring)
{
    // Without a window the result is the origin, not the point passed in.
    EXPECT_EQ(GXHelper::convertScreenPointFromWindow(QPointF(3, 4), nullptr), QPointF(0, 0));
    QWidget window;
    window.setGeometry(100, 50, 300, 200);
    window.show();
    // Where the window really lands is up to the platform, so only the way there and back is
    // checked, not the global point itself.
    const QPointF global = GXHelper::convertScreenPointFromWindow(QPointF(10, 20), &window);
    EXPECT_EQ(GXHelper::convertScreenPointToWindow(global, &window), QPointF(10, 20));
    const QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    const QPointF centre = GXHelper::centerLocationInScreen(screen, QSizeF(100, 60));
    // On a 1920 by 1080 screen this is (910, 510): half of what remains of each side. Without a
    // screen the sides count as 0, which gives (-50, -30).
    EXPECT_EQ(centre, QPointF((screen->geometry().width() - 100) * 0.5, (screen->geometry().height() - 60) * 0.5));
    EXPECT_EQ(GXHelper::centerLocationInScreen(nullptr, QSizeF(100, 60)), QPointF(-50, -30));
    // The pointer may be anywhere, so the test checks only that y is a whole number.
    const QPointF mouse = GXHelper::currentMouseLocationInView(&window, true);
    EXPECT_EQ(mouse.y(), std::floor(mouse.y()));
}

TEST(UiHelper, MenuItemsByTags)
{
    QMenu menu;
    QAction* plain = menu.addAction(QStringLiteral("Plain"));
    // The tags form a small tree: 3 is a plain item, and 5 is a submenu that holds 7. A submenu's
    // tag sits on its menu action, the item shown in the parent.
    NSMenuUtility::setTag(plain, 3);
    QMenu* sub = menu.addMenu(QStringLiteral("Sub"));
    NSMenuUtility::setTag(sub->menuAction(), 5);
    QAction* inner = sub->addAction(QStringLiteral("Inner"));
    NSMenuUtility::setTag(inner, 7);

    EXPECT_EQ(NSMenuUtility::submenuItemFromMenu(&menu, { 3, 7 }), plain) << "no submenu: the item at once";
    // Each tag picks an item at one level and the next searches its submenu. {5} therefore stops
    // at the submenu's own item, while {5, 8} finds nothing inside and gives null.
    EXPECT_EQ(NSMenuUtility::submenuItemFromMenu(&menu, { 5, 7 }), inner);
    EXPECT_EQ(NSMenuUtility::submenuItemFromMenu(&menu, { 5 }), sub->menuAction());
    EXPECT_EQ(NSMenuUtility::submenuItemFromMenu(&menu, { 5, 8 }), nullptr);
    EXPECT_EQ(NSMenuUtility::submenuItemFromMenu(&menu, {}), nullptr);
}

TEST(UiHelper, UnknownPrintersHaveNoQueue)
{
    EXPECT_TRUE(GXHelper::queueNameByPrinterName(QStringLiteral("No Such Printer 9000")).isNull());
    EXPECT_TRUE(GXHelper::queueNameByPrinterName(QString()).isNull());
    const QString name = GXHelper::defaultPrinterName();
    // A machine may have no default printer. If there is one, its shown name must lead back to a
    // queue.
    if (!name.isEmpty()) {
        EXPECT_FALSE(GXHelper::queueNameByPrinterName(name).isEmpty());
    }
}
