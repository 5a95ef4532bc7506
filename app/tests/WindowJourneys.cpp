// Journeys of the main window's frame: its control bar under the add-ons' views.
#include "app/tests/journey/Journey.h"

#include <QImage>

#include <algorithm>

using journey::Widget;

LUMENO_JOURNEY(window, PdfEditHidesNavigateWithTheLeftPane)
{
    app.useSampleLibrary(false);
    app.openMainWindow({app.sampleFolder(QStringLiteral("2023-03 Spring walk"))});
    const auto shown = [&](const QString& name) {
        const std::optional<Widget> found = app.widget(name);
        return found && found->visible;
    };
    const auto menuBarHas = [&](const QString& title) { return app.item(QStringLiteral("oMainMenu"), title).has_value(); };
    ASSERT_TRUE(menuBarHas(QStringLiteral("Navigate")));
    app.clickItem(QStringLiteral("Thumbnails"), QStringLiteral("IMG_0001.jpg"));
    app.clickWidget(QStringLiteral("Make PDF"));
    app.waitUntil(QStringLiteral("PDF Edit takes the right pane"), [&] { return !app.widget(QStringLiteral("Thumbnails")).has_value(); });
    // Without the left pane there is no way to another screen that would drop the pages:
    // Navigate, its menu and the information button go with the pane.
    app.waitUntil(QStringLiteral("Navigate and the information button go"),
                  [&] { return !shown(QStringLiteral("oSelectMenuButton")) && !shown(QStringLiteral("oInfoButton")); });
    EXPECT_FALSE(menuBarHas(QStringLiteral("Navigate")));
    app.screenshot(QStringLiteral("pdf-edit"));
    // Back in the folder view, with the left pane, both come back side by side.
    app.clickWidget(QStringLiteral("Done"));
    app.waitForWidget(QStringLiteral("Thumbnails"));
    const Widget navigate = app.waitForWidget(QStringLiteral("oSelectMenuButton"), [](const Widget& w) { return w.visible; });
    const Widget info = app.waitForWidget(QStringLiteral("oInfoButton"), [](const Widget& w) { return w.visible; });
    EXPECT_FALSE(info.visibleRect.intersects(navigate.visibleRect)) << "the information button lies over Navigate";
    EXPECT_TRUE(menuBarHas(QStringLiteral("Navigate")));
    app.screenshot(QStringLiteral("folder-view"));
    // Navigate answers a click again: the navigation window comes up.
    app.clickWidget(QStringLiteral("oSelectMenuButton"));
    app.waitForActiveWindow(QStringLiteral("What would you like to do?"));
}

// A small screen at twice its density (700 x 450 of the program's pixels): every window of a
// first start lies wholly on it, the buttons a person needs included.
LUMENO_JOURNEY(window, FirstStartFitsASmallScreenAtDoubleScale)
{
    app.useSampleLibrary(false);
    app.setProgramEnvironment(QStringLiteral("QT_SCALE_FACTOR"), QStringLiteral("2"));
    app.start({app.sampleFolder(QStringLiteral("2023-03 Spring walk"))});
    const QRect screen = app.grabScreen().rect();
    const auto expectOnScreen = [&](const QString& title, const QString& button) {
        const journey::Window window = app.waitForActiveWindow(title);
        app.screenshot(title);
        EXPECT_TRUE(screen.contains(window.rect)) << title.toStdString() << " at " << window.rect.x() << ","
                                                 << window.rect.y() << " " << window.rect.width() << "x"
                                                 << window.rect.height();
        const Widget shown = app.waitForWidget(button);
        EXPECT_TRUE(screen.contains(shown.rect)) << button.toStdString();
        app.clickWidget(button);
    };
    expectOnScreen(QStringLiteral("Welcome to Lumeno"), QStringLiteral("okButton"));
    expectOnScreen(QStringLiteral("What would you like to do?"), QStringLiteral("oCloseButton"));
    const journey::Window main = app.waitForActiveWindow(QStringLiteral("Lumeno"));
    app.screenshot(QStringLiteral("main"));
    EXPECT_TRUE(screen.contains(main.rect)) << main.rect.x() << "," << main.rect.y() << " " << main.rect.width() << "x"
                                            << main.rect.height();
}

// The main window by the keyboard alone: Tab from the grid goes round every pane and control
// and comes to the tree, Shift+Tab back; where the keys go shows, and the arrows then move in
// the tree.
LUMENO_JOURNEY(window, TabGoesRoundThePanesToTheTree)
{
    app.useSampleLibrary(false);
    const QString folder = app.sampleFolder(QStringLiteral("2023-03 Spring walk"));
    app.openMainWindow({folder});
    app.clickItem(QStringLiteral("Thumbnails"), QStringLiteral("IMG_0001.jpg"));
    app.waitUntil(QStringLiteral("the grid has the keyboard"), [&] {
        const std::optional<journey::Widget> focus = app.focusWidget();
        return focus && focus->accessibleName == QLatin1String("Thumbnails");
    });
    // The band just inside a pane's edge, where the ring of the pane with the keyboard shows.
    const auto edgeOf = [&](const QString& pane) {
        const QRect rect = app.waitForWidget(pane).visibleRect;
        const QImage screen = app.grabScreen();
        QList<QRgb> band;
        for (int x = rect.left() + 1; x < rect.right() - 1; x += 2)
            band << screen.pixel(x, rect.top() + 1) << screen.pixel(x, rect.bottom() - 1);
        for (int y = rect.top() + 1; y < rect.bottom() - 1; y += 2)
            band << screen.pixel(rect.left() + 1, y) << screen.pixel(rect.right() - 1, y);
        return band;
    };
    const auto differing = [](const QList<QRgb>& a, const QList<QRgb>& b) {
        int n = 0;
        for (qsizetype i = 0; i < std::min(a.size(), b.size()); ++i)
            n += a[i] != b[i] ? 1 : 0;
        return n;
    };
    const QList<QRgb> gridWithKeys = edgeOf(QStringLiteral("Thumbnails"));
    const QList<QRgb> treeWithout = edgeOf(QStringLiteral("Navigation"));
    QStringList visited;
    const auto focusName = [&] {
        const std::optional<journey::Widget> focus = app.focusWidget();
        return focus ? (focus->accessibleName.isEmpty() ? focus->className + QLatin1Char(':') + focus->objectName : focus->accessibleName)
                     : QStringLiteral("(nothing)");
    };
    for (int step = 0; step < 40 && !visited.contains(QStringLiteral("Navigation")); ++step) {
        app.key(QStringLiteral("Tab"));
        const QString before = visited.isEmpty() ? QStringLiteral("Thumbnails") : visited.last();
        app.waitUntil(QStringLiteral("Tab moves the keyboard on from %1").arg(before), [&] { return focusName() != before; });
        visited.append(focusName());
    }
    ASSERT_TRUE(visited.contains(QStringLiteral("Navigation"))) << visited.join(QStringLiteral(", ")).toStdString();
    app.screenshot(QStringLiteral("tree-has-the-keyboard"));
    // The ring went with the keyboard from the grid to the tree.
    EXPECT_GT(differing(edgeOf(QStringLiteral("Navigation")), treeWithout), 40) << "no ring shows that the tree has the keyboard";
    EXPECT_GT(differing(edgeOf(QStringLiteral("Thumbnails")), gridWithKeys), 40) << "the grid still shows the ring";
    for (const QString& name : visited) {
        EXPECT_FALSE(name.contains(QLatin1Char(':'))) << "a control without an accessible name takes the keyboard: " << name.toStdString();
    }
    // The keys now go to the tree.
    const QString selected = [&] {
        for (const journey::Item& item : app.items(QStringLiteral("Navigation"))) {
            if (item.selected)
                return item.name;
        }
        return QString();
    }();
    app.key(QStringLiteral("Up"));
    app.waitUntil(QStringLiteral("Up moves the tree's selection"), [&] {
        for (const journey::Item& item : app.items(QStringLiteral("Navigation"))) {
            if (item.selected)
                return item.name != selected;
        }
        return false;
    });
    // And Shift+Tab goes back the way it came.
    app.key(QStringLiteral("shift+Tab"));
    app.waitUntil(QStringLiteral("Shift+Tab goes back"), [&] { return focusName() == visited.value(visited.size() - 2); });
}
