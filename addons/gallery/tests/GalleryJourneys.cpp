// The gallery of saved works by the keyboard alone, read by a screen reader: Tab comes from the
// tree to the buttons that start a new work, the works and the zoom, each read by its name.
#include "app/tests/journey/Journey.h"
#include "app/tests/journey/KeyboardWalk.h"
#include "app/tests/journey/ScreenReader.h"

LUMENO_JOURNEY(gallery, ByKeyboard)
{
    const journey::ScreenReader reader(app);
    app.useSampleLibrary(false);
    app.openMainWindow();
    app.clickItem(QStringLiteral("Navigation"), QStringLiteral("Saved Works"));
    app.waitForWidget(QStringLiteral("ArtletTopView"), [](const journey::Widget& w) { return w.visible; });
    app.screenshot(QStringLiteral("gallery"));
    journey::expectUsableByKeyboard(journey::walkByKeyboard(app, reader, QStringLiteral("Lumeno"),
                                                            {QStringLiteral("Navigation"), QStringLiteral("addOnButton_CollagePrint"),
                                                             QStringLiteral("stackView"), QStringLiteral("slider")},
                                                            80));
}
