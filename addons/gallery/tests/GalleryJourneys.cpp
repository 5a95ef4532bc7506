// The gallery of saved works by the keyboard alone, read by a screen reader: Tab comes from the
// tree to the buttons that start a new work, the works and the zoom, each read by its name, and
// a work is chosen with the arrows, named anew with Return and opened with Space.
#include "app/tests/journey/Journey.h"
#include "app/tests/journey/KeyboardWalk.h"
#include "app/tests/journey/ScreenReader.h"
#include "app/tests/journey/WorkScreens.h"

LUMENO_JOURNEY(gallery, ByKeyboard)
{
    const journey::ScreenReader reader(app);
    app.useSampleLibrary(false);
    journey::openCollageFromFolder(app, app.sampleFolder(QStringLiteral("2023-03 Spring walk")));
    // A new start, where the tree is not opened down to the folder.
    app.stop();
    app.openMainWindowAgain();
    app.clickItem(QStringLiteral("Navigation"), QStringLiteral("Saved Works"));
    app.waitForWidget(QStringLiteral("ArtletTopView"), [](const journey::Widget& w) { return w.visible; });
    app.waitForItem(QStringLiteral("stackView"), QStringLiteral("Project 1"));
    app.screenshot(QStringLiteral("gallery"));
    journey::expectUsableByKeyboard(journey::walkByKeyboard(app, reader, QStringLiteral("Lumeno"),
                                                            {QStringLiteral("Navigation"), QStringLiteral("Collage"),
                                                             QStringLiteral("Saved works"), QStringLiteral("Thumbnail size"),
                                                             QStringLiteral("Larger thumbnails")},
                                                            80));
    // The work chosen by the arrows and opened by Return.
    for (int i = 0; i < 40 && app.focusWidget() && app.focusWidget()->objectName != QLatin1String("stackView"); ++i)
        app.key(QStringLiteral("Tab"));
    app.key(QStringLiteral("Right"));
    app.waitUntil(QStringLiteral("the arrow chooses the work"), [&] {
        const std::optional<journey::Item> work = app.item(QStringLiteral("stackView"), QStringLiteral("Project 1"));
        return work && work->selected;
    });
    app.screenshot(QStringLiteral("chosen"));
    // Return names it anew in place, Escape leaves the name as it was; Space opens it.
    app.key(QStringLiteral("Return"));
    app.waitForWidget(QStringLiteral("nameEditor"), [](const journey::Widget& w) { return w.visible && w.focus; },
                      QStringLiteral("Return starts naming the work"));
    app.type(QStringLiteral("Not kept"));
    app.key(QStringLiteral("Escape"));
    app.waitUntil(QStringLiteral("Escape ends the naming with the keys back on the works"), [&] {
        const std::optional<journey::Widget> focus = app.focusWidget();
        return focus && focus->objectName == QLatin1String("stackView");
    });
    app.waitForItem(QStringLiteral("stackView"), QStringLiteral("Project 1"));
    app.key(QStringLiteral("space"));
    app.waitForWidget(QStringLiteral("Add Page"), [](const journey::Widget& w) { return w.visible; },
                      QStringLiteral("Space opens the work"));
}
