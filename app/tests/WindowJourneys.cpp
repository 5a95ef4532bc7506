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
