// Journeys of the main window's frame: its control bar under the add-ons' views.
#include "app/tests/journey/Journey.h"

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
