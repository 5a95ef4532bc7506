// The calendar's day, its event list and an event by the keyboard alone, read by a screen
// reader: each is walked with Tab round every pane and control of the window
// (journey/KeyboardWalk.h), and a day is left for its month by its own button from the keys.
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
const QString kMonths = QStringLiteral("CalendarGroupStackView");
const QString kDayFiles = QStringLiteral("oCalendarThumbnailStack");
const QString kEventFiles = QStringLiteral("oCalendarEventFiles");

bool shown(const Widget& w)
{
    return w.visible && !w.visibleRect.isEmpty();
}

// The calendar's files of that name (of the day, or the events) on the screen.
void waitForFiles(journey::Session& app, const QString& name)
{
    app.waitUntil(QStringLiteral("\"%1\" is shown").arg(name), [&] {
        for (const Widget& w : app.widgets(kDayFiles)) {
            if (shown(w) && w.accessibleName == name)
                return true;
        }
        return false;
    });
}

} // namespace

LUMENO_JOURNEY(calendar, TheDayTheEventsAndAnEventWalkedByKeys)
{
    const ScreenReader reader(app);
    app.useSampleLibrary();
    app.catalogctl({QStringLiteral("add-event"), QStringLiteral("Garden party"), QStringLiteral("2024-06-15"),
                    QStringLiteral("2024-06-16"),
                    app.sampleFolder(QStringLiteral("2024-06 Garden party")) + QStringLiteral("/IMG_0018.jpg")});
    app.openMainWindow();
    app.clickItem(kTree, QStringLiteral("Calendar"));
    app.waitForItem(kMonths, QStringLiteral("2024-12-21"), journey::isDrawn);

    // The panes of each screen a person must come to, and the zoom under them.
    const QStringList everyScreen {QStringLiteral("Navigation"), QStringLiteral("Information"), QStringLiteral("oSlider")};
    const struct {
        const char* screen;
        std::function<void()> open;
        QStringList reach;
        // What is then done from the keys.
        std::function<void()> then;
    } screens[] = {
        { "day",
          [&] {
              app.doubleClickItem(kMonths, QStringLiteral("2024-12-21"));
              waitForFiles(app, QStringLiteral("Files of the Day"));
          },
          { QStringLiteral("Files of the Day"), QStringLiteral("jumpDay"), QStringLiteral("Show Month") },
          // The day's Show Month button, pressed with Space, shows its month.
          [&] {
              for (int i = 0; i < 40 && app.focusWidget() && app.focusWidget()->accessibleName != QLatin1String("Show Month"); ++i)
                  app.key(QStringLiteral("Tab"));
              ASSERT_EQ(app.focusWidget().value_or(Widget {}).accessibleName, QStringLiteral("Show Month"));
              app.key(QStringLiteral("space"));
              app.waitForItem(kMonths, QStringLiteral("2024-12-21"), journey::isDrawn, QStringLiteral("the month is shown"));
          } },
        { "events",
          [&] {
              app.clickItem(kTree, QStringLiteral("Events"));
              waitForFiles(app, QStringLiteral("Events"));
          },
          { QStringLiteral("Events") },
          {} },
        { "event",
          [&] {
              app.clickItem(kTree, QStringLiteral("Events"));
              app.key(QStringLiteral("Right"));
              app.clickItem(kTree, QStringLiteral("Garden party"));
              app.waitForItem(kEventFiles, QStringLiteral("IMG_0018.jpg"), journey::isDrawn);
          },
          { QStringLiteral("Files of the Event") },
          {} },
    };
    for (const auto& screen : screens) {
        SCOPED_TRACE(screen.screen);
        screen.open();
        app.screenshot(QLatin1String(screen.screen));
        expectUsableByKeyboard(walkByKeyboard(app, reader, kMain, everyScreen + screen.reach));
        if (screen.then)
            screen.then();
    }
}
