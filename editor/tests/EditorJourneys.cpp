// Journeys through the print-project editor: a collage made from the folder view's Print
// Works, edited with the mouse and the keyboard, saved, reopened and printed.
#include "app/tests/journey/Journey.h"

#include <QDir>
#include <QFileInfo>

using journey::Item;
using journey::Widget;

namespace {

const QString kGrid = QStringLiteral("Thumbnails");
const QString kMaterials = QStringLiteral("Photos");
const QString kCanvas = QStringLiteral("Page");
const QString kStrip = QStringLiteral("Pages");
const QString kTab = QStringLiteral("Page tab");
const QString kGardenParty = QStringLiteral("2024-06 Garden party");

[[maybe_unused]] QList<Item> itemsWhere(journey::Session& app, const QString& list, const std::function<bool(const Item&)>& condition)
{
    QList<Item> found;
    for (const Item& item : app.items(list))
        if (condition(item))
            found.append(item);
    return found;
}

// Every frame of the page shown is on the screen with what it holds.
QList<Item> waitForCanvas(journey::Session& app, const QString& what)
{
    QList<Item> items;
    app.waitUntil(what, [&] {
        items = app.items(kCanvas);
        return !items.isEmpty() && std::all_of(items.cbegin(), items.cend(), [](const Item& i) { return i.onScreen; });
    });
    return items;
}

[[maybe_unused]] Item canvasItem(journey::Session& app, const QString& name)
{
    for (const Item& item : app.items(kCanvas))
        if (item.name == name)
            return item;
    throw journey::JourneyError(QStringLiteral("the page shows no %1").arg(name));
}

// The collage's edit screen from the photos of a folder: all of them chosen in the folder
// view, then Print Works, Collage.
void openCollageFromFolder(journey::Session& app, const QString& folder)
{
    app.openMainWindow({folder});
    const QStringList files = QDir(folder).entryList({QStringLiteral("*.jpg")}, QDir::Files, QDir::Name);
    app.waitForItem(kGrid, files.front());
    app.clickItem(kGrid, files.front());
    app.key(QStringLiteral("ctrl+a"));
    app.waitUntil(QStringLiteral("every photo of the folder is selected"), [&] {
        const QList<Item> items = app.items(kGrid);
        return items.size() == files.size() && std::all_of(items.cbegin(), items.cend(), [](const Item& i) { return i.selected; });
    });
    app.clickWidget(QStringLiteral("Print Works"));
    app.chooseMenuItem(QStringLiteral("Collage"));
    app.waitForWidget(QStringLiteral("Add Page"), [](const Widget& w) { return w.visible && w.enabled; },
                      QStringLiteral("the edit screen is up"));
    app.waitUntil(QStringLiteral("the material list holds the folder's photos"), [&] {
        return app.items(kMaterials).size() == files.size();
    });
}

} // namespace

LUMENO_JOURNEY(editor, CollageToPrinter)
{
    app.useSampleLibrary(false);
    const QString folder = app.sampleFolder(kGardenParty);
    openCollageFromFolder(app, folder);
    const QList<Item> frames = waitForCanvas(app, QStringLiteral("the collage's page is shown"));
    app.screenshot(QStringLiteral("collage-made"));
    for (const Item& f : frames)
        std::printf("frame %s ready=%d desc=%s\n", qPrintable(f.name), f.ready, qPrintable(f.description));
    for (const Item& m : app.items(kMaterials))
        std::printf("material %s desc=%s\n", qPrintable(m.name), qPrintable(m.description));
}
