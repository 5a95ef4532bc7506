// The person screens by the keyboard alone, read by a screen reader: the unnamed faces, the
// ignored faces, the list of people and a person's photos, each walked with Tab round every
// pane and control of the window (journey/KeyboardWalk.h); a person renamed from the keys to
// another person's name is asked about first, and Return keeps the two apart.
#include "app/tests/journey/Journey.h"
#include "app/tests/journey/KeyboardWalk.h"
#include "app/tests/journey/ScreenReader.h"

#include <functional>

using journey::expectUsableByKeyboard;
using journey::Item;
using journey::ScreenReader;
using journey::walkByKeyboard;
using journey::Widget;

namespace {

const QString kMain = QStringLiteral("Lumeno");
const QString kTree = QStringLiteral("oOutlineView");
const QString kGrid = QStringLiteral("oPersonGrid");

QStringList rows(journey::Session& app)
{
    QStringList names;
    for (const Item& item : app.items(kGrid))
        names.append(item.name);
    names.sort();
    return names;
}

} // namespace

LUMENO_JOURNEY(person, EveryScreenWalkedByKeys)
{
    const ScreenReader reader(app);
    app.useSampleLibrary();
    app.catalogctl({QStringLiteral("name"), QStringLiteral("1"), QStringLiteral("Alice")});
    app.catalogctl({QStringLiteral("name"), QStringLiteral("2"), QStringLiteral("Bea")});
    app.openMainWindow();

    // The panes of each screen a person must come to, and the zoom under them.
    const QStringList everyScreen {QStringLiteral("Navigation"), QStringLiteral("Information"), QStringLiteral("oSlider")};
    const struct {
        const char* node;
        std::function<void()> shown;
        QStringList reach;
    } screens[] = {
        { "Unnamed Faces", [&] { app.waitForWidget(QStringLiteral("oStackNameField")); },
          { QStringLiteral("oUnregisteredStack"), QStringLiteral("oStackNameField") } },
        { "Ignored Faces", [&] { app.waitForWidget(kGrid); }, { QStringLiteral("oPersonNameField"), kGrid } },
        { "People", [&] { app.waitForItem(kGrid, QStringLiteral("Bea")); }, { QStringLiteral("oPersonNameField"), kGrid } },
        { "Alice",
          [&] {
              app.waitUntil(QStringLiteral("Alice's photos are shown"), [&] {
                  const std::optional<Widget> grid = app.widget(kGrid);
                  return grid && grid->accessibleName.startsWith(QLatin1String("Alice")) && !app.items(kGrid).isEmpty();
              });
          },
          { kGrid } },
    };
    for (const auto& screen : screens) {
        SCOPED_TRACE(screen.node);
        if (QLatin1String(screen.node) == QLatin1String("Alice"))
            app.doubleClickItem(kGrid, QStringLiteral("Alice"));
        else
            app.clickItem(kTree, QLatin1String(screen.node));
        screen.shown();
        app.screenshot(QLatin1String(screen.node));
        expectUsableByKeyboard(walkByKeyboard(app, reader, kMain, everyScreen + screen.reach));
    }

    // In the list of people, Bea renamed from the keys (F2, the name typed, Return) to Alice's
    // name: the question, and Return keeps two people.
    app.clickItem(kTree, QStringLiteral("People"));
    app.clickItem(kGrid, QStringLiteral("Bea"));
    app.key(QStringLiteral("F2"));
    app.waitForWidget(QStringLiteral("oPersonNameField"), [](const Widget& w) { return w.focus && w.text == QLatin1String("Bea"); },
                      QStringLiteral("the name field has Bea's name and the keyboard"));
    app.key(QStringLiteral("ctrl+a"));
    app.type(QStringLiteral("alice"));
    app.key(QStringLiteral("Return"));
    app.waitForAlert(QStringLiteral("Another person is already named “Alice”"));
    app.screenshot(QStringLiteral("asked"));
    app.answerAlertByKey(QStringLiteral("Return"));
    app.waitForItem(kGrid, QStringLiteral("Bea"));
    EXPECT_EQ(rows(app), (QStringList {QStringLiteral("Alice"), QStringLiteral("Bea")}));
    app.stop();
    const QString faces = app.catalogctl({QStringLiteral("faces")});
    EXPECT_TRUE(faces.contains(QStringLiteral("\"Bea\""))) << "Bea's faces went elsewhere";
}
