/*
 * Drives the application from a folder of JPEG photos to the collage's edit screen, with waits
 * where the screen must catch up before the next step. A folder without such photos ends in a
 * JourneyError.
 */
#include "app/tests/journey/WorkScreens.h"

#include "app/tests/journey/Journey.h"

#include <QDir>

#include <algorithm>

namespace journey {

void openCollageFromFolder(Session& app, const QString& folder)
{
    const QString grid = QStringLiteral("Thumbnails");
    app.openMainWindow({folder});
    const QStringList files = QDir(folder).entryList({QStringLiteral("*.jpg")}, QDir::Files, QDir::Name);
    if (files.isEmpty())
        throw JourneyError(QStringLiteral("%1 holds no photo to make a collage of").arg(folder));
    app.waitForItem(grid, files.front());
    app.clickItem(grid, files.front());
    app.key(QStringLiteral("ctrl+a"));
    // The size check is needed because all_of is true for an empty list: with 3 files, a grid that
    // shows 0 or 2 items keeps the wait going, even if those are selected.
    app.waitUntil(QStringLiteral("every photo of the folder is selected"), [&] {
        const QList<Item> items = app.items(grid);
        return items.size() == files.size() && std::all_of(items.cbegin(), items.cend(), [](const Item& i) { return i.selected; });
    });
    app.clickWidget(QStringLiteral("Print Works"));
    app.chooseMenuItem(QStringLiteral("Collage"));
    app.waitForWidget(QStringLiteral("Add Page"), [](const Widget& w) { return w.visible && w.enabled; },
                      QStringLiteral("the edit screen is up"));
    app.waitUntil(QStringLiteral("the material list holds the folder's photos"),
                  [&] { return app.items(QStringLiteral("Photos")).size() == files.size(); });
}

} // namespace journey
