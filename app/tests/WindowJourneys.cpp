// Journeys of the main window's frame: its control bar under the add-ons' views.
#include "app/tests/journey/Journey.h"

using journey::Widget;

LUMENO_JOURNEY(window, InfoButtonBesideNavigateWithPdfEdit)
{
    app.useSampleLibrary(false);
    app.openMainWindow({app.sampleFolder(QStringLiteral("2023-03 Spring walk"))});
    app.clickItem(QStringLiteral("Thumbnails"), QStringLiteral("IMG_0001.jpg"));
    app.clickWidget(QStringLiteral("Make PDF"));
    app.waitUntil(QStringLiteral("PDF Edit takes the right pane"), [&] { return !app.widget(QStringLiteral("Thumbnails")).has_value(); });
    app.screenshot(QStringLiteral("pdf-edit"));
    const Widget navigate = app.waitForWidget(QStringLiteral("oSelectMenuButton"));
    const std::optional<Widget> info = app.widget(QStringLiteral("oInfoButton"));
    if (info) {
        EXPECT_FALSE(info->visibleRect.intersects(navigate.visibleRect)) << "the information button lies over Navigate";
    }
    // Navigate still answers a click: the navigation window comes up.
    app.clickWidget(QStringLiteral("oSelectMenuButton"));
    app.waitForActiveWindow(QStringLiteral("What would you like to do?"));
    app.clickWidget(QStringLiteral("oCloseButton"));
    app.waitForActiveWindow(QStringLiteral("Lumeno"));
    // Back in the folder view, with the left pane, the information button is there again.
    app.clickWidget(QStringLiteral("Done"));
    app.waitForWidget(QStringLiteral("Thumbnails"));
    const Widget back = app.waitForWidget(QStringLiteral("oInfoButton"));
    EXPECT_FALSE(back.visibleRect.intersects(app.waitForWidget(QStringLiteral("oSelectMenuButton")).visibleRect));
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
