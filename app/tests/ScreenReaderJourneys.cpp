// Journeys as a screen reader sees the program: its accessible tree read over AT-SPI, from
// outside the running program (journey/ScreenReader.h).
#include "app/tests/journey/Journey.h"
#include "app/tests/journey/ScreenReader.h"

#include <QDir>

using journey::ScreenReader;

namespace {

const QString kGrid = QStringLiteral("Thumbnails");

} // namespace

LUMENO_JOURNEY(folder, ScreenReaderReadsThePhotos)
{
    const ScreenReader reader(app);
    app.useSampleLibrary(false);
    const QString folder = app.sampleFolder(QStringLiteral("2023-03 Spring walk"));
    app.openMainWindow({folder});
    const qsizetype photos = QDir(folder).entryList({QStringLiteral("*.jpg")}, QDir::Files).size();
    ASSERT_GE(photos, 2);
    app.waitUntil(QStringLiteral("the grid shows every photo"), [&] { return app.items(kGrid).size() == photos; });
    const QList<journey::Item> shown = app.items(kGrid);

    // The grid is a list by its name, each photo a list item by its file name, where it is shown.
    const auto grid = [&] { return reader.find(QStringLiteral("list"), kGrid); };
    QJsonObject list;
    app.waitUntil(QStringLiteral("a screen reader finds the grid and its photos"), [&] {
        list = grid();
        return !list.isEmpty() && !ScreenReader::childNamed(list, shown.last().name).isEmpty();
    });
    app.screenshot(QStringLiteral("read-by-a-screen-reader"));
    for (const journey::Item& item : shown) {
        const QJsonObject node = ScreenReader::childNamed(list, item.name);
        ASSERT_FALSE(node.isEmpty()) << item.name.toStdString();
        EXPECT_EQ(node.value(QStringLiteral("role")).toString(), QStringLiteral("list item")) << item.name.toStdString();
        EXPECT_TRUE(ScreenReader::hasState(node, QStringLiteral("selectable"))) << item.name.toStdString();
        EXPECT_FALSE(ScreenReader::hasState(node, QStringLiteral("selected"))) << item.name.toStdString();
        if (item.onScreen) {
            EXPECT_TRUE(ScreenReader::hasState(node, QStringLiteral("showing"))) << item.name.toStdString();
            EXPECT_EQ(ScreenReader::rectOf(node), item.rect) << item.name.toStdString();
        }
    }

    // A click selects the photo, and the screen reader hears of it.
    const QString second = shown.at(1).name;
    app.clickItem(kGrid, second);
    app.waitUntil(QStringLiteral("a screen reader reads the clicked photo as selected"), [&] {
        const QJsonObject node = ScreenReader::childNamed(grid(), second);
        return ScreenReader::hasState(node, QStringLiteral("selected")) && ScreenReader::hasState(node, QStringLiteral("focused"));
    });
    EXPECT_FALSE(ScreenReader::hasState(ScreenReader::childNamed(grid(), shown.at(0).name), QStringLiteral("selected")));
}

// The controls under the grid and beside the tree, as a screen reader reads them: each by its
// name, not only as "slider" or "push button".
LUMENO_JOURNEY(window, ScreenReaderReadsTheControlsByName)
{
    const ScreenReader reader(app);
    app.useSampleLibrary(false);
    app.openMainWindow({app.sampleFolder(QStringLiteral("2023-03 Spring walk"))});
    app.waitForItem(kGrid, QStringLiteral("IMG_0001.jpg"));
    const struct {
        const char* role;
        const char* name;
    } controls[] = {
        { "slider", "Thumbnail size" },
        { "push button", "Smaller thumbnails" },
        { "push button", "Larger thumbnails" },
        // A button that stays pressed reads as a check box.
        { "check box", "Show as thumbnails" },
        { "push button", "Print the selected files" },
    };
    for (const auto& control : controls) {
        app.waitUntil(QStringLiteral("a screen reader reads the %1 \"%2\"").arg(QLatin1String(control.role), QLatin1String(control.name)),
                      [&] { return !reader.find(QLatin1String(control.role), QLatin1String(control.name)).isEmpty(); });
    }
    // The information button (it stays pressed while the panel shows), by the words of its tip.
    const QString info = app.waitForWidget(QStringLiteral("oInfoButton")).accessibleName;
    EXPECT_FALSE(info.isEmpty());
    app.waitUntil(QStringLiteral("a screen reader reads the information button by name"),
                  [&] { return !reader.find(QStringLiteral("check box"), info).isEmpty(); });
}
