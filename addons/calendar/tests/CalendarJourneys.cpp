// Journeys through the calendar on the sample library, whose garden party photos were taken
// on 15, 16 and 17 June 2024: an event registered on a day and the day opened, an event
// renamed on its bar with Return and left with Escape, its end dragged, deleted, opened; a new
// name and period the catalog refuses; the photos of a day renamed in place; an event edited
// and renamed in the event list. Each is judged by the catalog after
// the program quits and by what the calendar shows.
#include "app/tests/journey/Journey.h"
#include "app/tests/journey/ScreenReader.h"

#include <QColor>
#include <QDir>
#include <QImage>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>

#include <algorithm>
#include <functional>

using journey::Item;
using journey::isDrawn;
using journey::Widget;

namespace {

const QString kTree = QStringLiteral("oOutlineView");
const QString kMonths = QStringLiteral("CalendarGroupStackView");
const QString kThumbnails = QStringLiteral("oCalendarThumbnailStack");
const QString kEventFiles = QStringLiteral("oCalendarEventFiles");
const QString kRenameField = QStringLiteral("eventRenameField");
const QString kParty = QStringLiteral("2024-06 Garden party");
// The alert of a change the catalog refused.
const QString kRefused = QStringLiteral("could not be updated");

struct Event {
    QString name;
    QString start;
    QString end;
    QString primaryFile;
};

QList<Event> events(journey::Session& app)
{
    QList<Event> list;
    static const QRegularExpression line(
        QStringLiteral("^event master \\d+ \"([^\"]*)\" type \\d+: (\\S+) to (\\S+);[^\\n]*?(?:primary file (.*))?$"),
        QRegularExpression::MultilineOption);
    auto it = line.globalMatch(app.catalogctl({QStringLiteral("events")}));
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        list.append({m.captured(1), m.captured(2), m.captured(3), QFileInfo(m.captured(4)).fileName()});
    }
    return list;
}

// The garden party's photos of those days, as the sample library has them.
QStringList photosOf(journey::Session& app, const QStringList& names)
{
    QStringList paths;
    for (const QString& name : names)
        paths.append(app.sampleFolder(kParty) + QLatin1Char('/') + name);
    return paths;
}

// The sample library with an event registered over the days, as a user of the command line
// would register it.
void addEvent(journey::Session& app, const QString& name, const QString& start, const QString& end, const QStringList& files)
{
    app.catalogctl(QStringList {QStringLiteral("add-event"), name, start, end} + photosOf(app, files));
}

bool onScreen(const Item& item)
{
    return item.visibleHitRect.width() > 4 && item.visibleHitRect.height() > 4;
}

// The month stack on June 2024, through the jump control's year and month.
void openJune2024(journey::Session& app)
{
    app.clickItem(kTree, QStringLiteral("Calendar"));
    for (const auto& [field, value] : {std::pair {QStringLiteral("jumpYear"), QStringLiteral("2024")},
                                       std::pair {QStringLiteral("jumpMonth"), QStringLiteral("6")}}) {
        app.clickWidget(field);
        app.waitForWidget(field, [](const Widget& w) { return w.focus; }, QStringLiteral("the field has the keyboard"));
        app.key(QStringLiteral("ctrl+a"));
        app.type(value);
        app.key(QStringLiteral("Return"));
    }
    app.waitForItem(kMonths, QStringLiteral("2024-06-17"), onScreen, QStringLiteral("June 2024 is shown"));
}

// The sample library with one event (none when `name` is empty), the program on June 2024.
void openJune2024With(journey::Session& app, const QString& name = QString(), const QString& start = QString(),
                      const QString& end = QString(), const QStringList& files = {})
{
    app.useSampleLibrary();
    if (!name.isEmpty())
        addEvent(app, name, start, end, files);
    app.openMainWindow();
    openJune2024(app);
}

// "Garden party" from 15 to 16 June with those photos, the program on June 2024.
void openJune2024WithTheParty(journey::Session& app, const QStringList& files)
{
    openJune2024With(app, QStringLiteral("Garden party"), QStringLiteral("2024-06-15"), QStringLiteral("2024-06-16"), files);
}

// The one event the catalog holds once the program has quit.
Event theStoredEvent(journey::Session& app)
{
    app.stop();
    const QList<Event> stored = events(app);
    EXPECT_EQ(stored.size(), 1);
    return stored.value(0);
}

// Drags the bar's end onto the day; the day.
Item dragTheEndOf(journey::Session& app, const QString& event, const QString& day)
{
    const Item bar = app.waitForItem(kMonths, event, onScreen);
    const Item onto = app.waitForItem(kMonths, day, onScreen);
    // The bar's real end, a few pixels inside it.
    app.drag(QPoint(bar.rect.right() - 3, bar.rect.center().y()), onto.rect.center());
    return onto;
}

bool shows(journey::Session& app, const QString& widget, const QString& name)
{
    return app.item(widget, name).has_value();
}

bool renaming(journey::Session& app)
{
    const std::optional<Widget> field = app.widget(kRenameField);
    return field && field->visible;
}

void waitForRenameField(journey::Session& app)
{
    app.waitForWidget(kRenameField, [](const Widget& w) { return w.focus; }, QStringLiteral("the bar's name field has the keyboard"));
}

// Opens the bar's name field from its menu and types over the name (no Return yet).
void typeANewNameFromTheBarsMenu(journey::Session& app, const QString& event, const QString& name)
{
    app.rightClickItem(kMonths, event);
    app.chooseMenuItem(QStringLiteral("Rename Event"));
    waitForRenameField(app);
    app.key(QStringLiteral("ctrl+a"));
    app.type(name);
}


// The controls under a node of the screen reader's tree that a person can act on and that a
// screen reader would read by role alone, without a name.
QStringList unnamedControls(const QJsonObject& node, const QStringList& roles);

QStringList unnamedControls(const QJsonObject& node)
{
    static const QStringList all {QStringLiteral("push button"), QStringLiteral("check box"), QStringLiteral("combo box"),
                                    QStringLiteral("text"), QStringLiteral("spin button"), QStringLiteral("slider"),
                                    QStringLiteral("toggle button"), QStringLiteral("radio button"), QStringLiteral("label")};
    return unnamedControls(node, all);
}

QStringList unnamedControls(const QJsonObject& node, const QStringList& roles)
{
    QStringList unnamed;
    const QString role = node.value(QStringLiteral("role")).toString();
    if (roles.contains(role) && node.value(QStringLiteral("name")).toString().trimmed().isEmpty())
        unnamed.append(role);
    for (const QJsonValue& child : node.value(QStringLiteral("children")).toArray())
        unnamed += unnamedControls(child.toObject(), roles);
    return unnamed;
}

} // namespace

LUMENO_JOURNEY(calendar, RegisterAnEventOnADayAndOpenIt)
{
    openJune2024With(app);
    app.clickItem(kMonths, QStringLiteral("2024-06-17"));
    app.rightClickItem(kMonths, QStringLiteral("2024-06-17"));
    app.chooseMenuItem(QStringLiteral("Register Event..."));
    app.waitForActiveWindow(QStringLiteral("Register Event"));
    app.clickWidget(QStringLiteral("oOKBtn"));
    app.waitForWindowGone(QStringLiteral("Register Event"));
    // A bar lies on the day.
    const Item day = app.waitForItem(kMonths, QStringLiteral("2024-06-17"));
    app.waitUntil(QStringLiteral("the new event's bar is drawn on the day"), [&] {
        for (const Item& item : app.items(kMonths)) {
            if (!item.name.startsWith(QLatin1String("2024-")) && day.rect.contains(item.rect.center()))
                return true;
        }
        return false;
    });
    app.screenshot(QStringLiteral("registered"));
    // The tree's Events, empty before, holds the new event.
    app.waitUntil(QStringLiteral("Events can be opened"), [&] {
        const std::optional<Item> events = app.item(kTree, QStringLiteral("Events"));
        return events && events->hasChildren;
    });
    app.clickItem(kTree, QStringLiteral("Events"));
    app.key(QStringLiteral("Right"));
    app.waitUntil(QStringLiteral("the new event shows under Events"), [&] {
        const QList<Item> rows = app.items(kTree);
        for (qsizetype i = 0; i + 1 < rows.size(); ++i) {
            if (rows[i].name == QLatin1String("Events"))
                return rows[i].expanded && rows[i + 1].depth > rows[i].depth;
        }
        return false;
    });
    openJune2024(app);
    // The day's Open shows its photos.
    app.rightClickItem(kMonths, QStringLiteral("2024-06-17"));
    app.chooseMenuItem(QStringLiteral("Open"));
    app.waitForItem(kThumbnails, QStringLiteral("IMG_0024.jpg"), onScreen, QStringLiteral("the day's photo is shown"));
    app.screenshot(QStringLiteral("day"));
    const Event stored = theStoredEvent(app);
    EXPECT_EQ(stored.start, QStringLiteral("2024-06-17"));
    EXPECT_EQ(stored.end, QStringLiteral("2024-06-17"));
}

// How many light pixels (a caption's letters on the dark bar) the band holds.
static int lightPixelsIn(const QImage& screen, const QRect& band)
{
    int light = 0;
    const QRect area = band.intersected(screen.rect());
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x)
            light += QColor(screen.pixel(x, y)).value() > 150 ? 1 : 0;
    }
    return light;
}

// The month's Event button is captioned under its flag, as Print Works beside it is.
LUMENO_JOURNEY(calendar, TheEventButtonIsCaptionedLikePrintWorks)
{
    openJune2024With(app);
    const Widget event = app.waitForWidget(QStringLiteral("eventRegistButton"));
    const Widget works = app.waitForWidget(QStringLiteral("Print Works"));
    EXPECT_EQ(event.text, QStringLiteral("Event"));
    const QImage screen = app.screenshot(QStringLiteral("bar"));
    // The caption's band: the lowest third of each button.
    const auto captionBand = [](const QRect& r) { return QRect(r.left() + 4, r.bottom() - r.height() / 3, r.width() - 8, r.height() / 3 - 4); };
    const int printWorksCaption = lightPixelsIn(screen, captionBand(works.visibleRect));
    ASSERT_GT(printWorksCaption, 10) << "Print Works shows no caption to compare with";
    EXPECT_GT(lightPixelsIn(screen, captionBand(event.visibleRect)), printWorksCaption / 3) << "the Event button shows no caption";
}

// With no event yet, the Events list says what goes there and how to make one, rather than
// showing an empty pane.
LUMENO_JOURNEY(calendar, AnEmptyEventListSaysHowToMakeAnEvent)
{
    app.useSampleLibrary();
    app.openMainWindow();
    app.clickItem(kTree, QStringLiteral("Events"));
    const Widget list = app.waitForWidget(kThumbnails, [](const Widget& w) { return w.visible && !w.visibleRect.isEmpty(); },
                                          QStringLiteral("the event list is shown"));
    const QImage screen = app.screenshot(QStringLiteral("no-events"));
    // The words stand in the middle of the pane, where the events would be.
    const QRect middle(list.visibleRect.left() + 8, list.visibleRect.center().y() - 40, list.visibleRect.width() - 16, 80);
    EXPECT_GT(lightPixelsIn(screen, middle), 100) << "the empty event list says nothing";
}

LUMENO_JOURNEY(calendar, RenameAnEventFromItsMenu)
{
    openJune2024WithTheParty(app, {QStringLiteral("IMG_0018.jpg"), QStringLiteral("IMG_0022.jpg")});
    typeANewNameFromTheBarsMenu(app, QStringLiteral("Garden party"), QStringLiteral("Picnic"));
    app.key(QStringLiteral("Return"));
    app.waitForItem(kMonths, QStringLiteral("Picnic"));
    app.waitUntil(QStringLiteral("the name field closes"), [&] { return !renaming(app); });
    app.screenshot(QStringLiteral("renamed"));
    const Event stored = theStoredEvent(app);
    EXPECT_EQ(stored.name, QStringLiteral("Picnic"));
}

LUMENO_JOURNEY(calendar, RenameKeysReturnAndEscape)
{
    openJune2024WithTheParty(app, {QStringLiteral("IMG_0018.jpg")});
    // Return on the selected bar opens its field; Escape closes it with the old name.
    app.clickItem(kMonths, QStringLiteral("Garden party"));
    app.key(QStringLiteral("Return"));
    waitForRenameField(app);
    app.type(QStringLiteral("Picnic"));
    app.key(QStringLiteral("Escape"));
    app.waitUntil(QStringLiteral("Escape closes the name field"), [&] { return !renaming(app); });
    app.waitForItem(kMonths, QStringLiteral("Garden party"));
    // Return with the name unchanged closes the field, and it stays closed.
    app.key(QStringLiteral("Return"));
    waitForRenameField(app);
    app.key(QStringLiteral("Return"));
    app.waitUntil(QStringLiteral("Return closes the name field"), [&] { return !renaming(app); });
    app.screenshot(QStringLiteral("closed"));
    EXPECT_FALSE(renaming(app)) << "the name field opened again";
    const Event stored = theStoredEvent(app);
    EXPECT_EQ(stored.name, QStringLiteral("Garden party"));
}

LUMENO_JOURNEY(calendar, DragAnEventsEnd)
{
    openJune2024With(app, QStringLiteral("Walk"), QStringLiteral("2024-06-17"), QStringLiteral("2024-06-17"),
                     {QStringLiteral("IMG_0024.jpg")});
    const Item wednesday = dragTheEndOf(app, QStringLiteral("Walk"), QStringLiteral("2024-06-19"));
    app.waitUntil(QStringLiteral("the bar reaches Wednesday"), [&] {
        const std::optional<Item> bar = app.item(kMonths, QStringLiteral("Walk"));
        return bar && bar->rect.right() > wednesday.rect.center().x();
    });
    app.screenshot(QStringLiteral("dragged"));
    const Event stored = theStoredEvent(app);
    EXPECT_EQ(stored.start, QStringLiteral("2024-06-17"));
    EXPECT_EQ(stored.end, QStringLiteral("2024-06-19"));
}

LUMENO_JOURNEY(calendar, ChangesTheCatalogRefusesLeaveTheStoredEvent)
{
    openJune2024WithTheParty(app, {QStringLiteral("IMG_0018.jpg")});
    const auto endOf = [&](const QString& name) {
        const std::optional<Item> bar = app.item(kMonths, name);
        return bar ? bar->rect.right() : -1;
    };
    const int end = app.waitForItem(kMonths, QStringLiteral("Garden party"), onScreen).rect.right();
    // The disk is full: a new name is refused and said, and the bar keeps the stored one.
    typeANewNameFromTheBarsMenu(app, QStringLiteral("Garden party"), QStringLiteral("Picnic"));
    app.onAFullDisk([&] { app.key(QStringLiteral("Return")); }, kRefused);
    app.waitUntil(QStringLiteral("the name field closes"), [&] { return !renaming(app); });
    app.waitForItem(kMonths, QStringLiteral("Garden party"));
    EXPECT_FALSE(shows(app, kMonths, QStringLiteral("Picnic")));
    // So is a longer period; the bar ends where it did.
    app.onAFullDisk([&] { dragTheEndOf(app, QStringLiteral("Garden party"), QStringLiteral("2024-06-19")); }, kRefused);
    app.waitUntil(QStringLiteral("the bar ends where it did"), [&] { return endOf(QStringLiteral("Garden party")) == end; });
    app.screenshot(QStringLiteral("refused"));
    const Event stored = theStoredEvent(app);
    EXPECT_EQ(stored.name, QStringLiteral("Garden party"));
    EXPECT_EQ(stored.end, QStringLiteral("2024-06-16"));
}

LUMENO_JOURNEY(calendar, DeleteAnEventFromItsBar)
{
    openJune2024WithTheParty(app, {QStringLiteral("IMG_0018.jpg")});
    app.rightClickItem(kMonths, QStringLiteral("Garden party"));
    app.chooseMenuItem(QStringLiteral("Delete"));
    // The question says what goes and what stays.
    const journey::Alert question = app.waitForAlert(QStringLiteral("delete the event “Garden party”"));
    EXPECT_TRUE(question.text.contains(QStringLiteral("photos stay"))) << question.text.toStdString();
    app.answerAlert(QStringLiteral("Delete"));
    app.waitForItemGone(kMonths, QStringLiteral("Garden party"));
    app.stop();
    EXPECT_TRUE(events(app).isEmpty());
    // The photos stay.
    EXPECT_TRUE(QFileInfo::exists(photosOf(app, {QStringLiteral("IMG_0018.jpg")}).first()));
}

LUMENO_JOURNEY(calendar, OpenAnEventFromItsBar)
{
    openJune2024WithTheParty(app, {QStringLiteral("IMG_0018.jpg"), QStringLiteral("IMG_0022.jpg")});
    app.rightClickItem(kMonths, QStringLiteral("Garden party"));
    app.chooseMenuItem(QStringLiteral("Open"));
    app.waitForItem(kEventFiles, QStringLiteral("IMG_0018.jpg"));
    app.waitForItem(kEventFiles, QStringLiteral("IMG_0022.jpg"));
    app.screenshot(QStringLiteral("event"));
}

// Out of an event, not out of the library: the photos stay where they are.
LUMENO_JOURNEY(calendar, RemoveFromAnEventKeepsThePhotos)
{
    const QStringList files {QStringLiteral("IMG_0018.jpg"), QStringLiteral("IMG_0019.jpg"), QStringLiteral("IMG_0022.jpg")};
    openJune2024WithTheParty(app, files);
    app.rightClickItem(kMonths, QStringLiteral("Garden party"));
    app.chooseMenuItem(QStringLiteral("Open"));
    app.waitForItem(kEventFiles, QStringLiteral("IMG_0018.jpg"), isDrawn);
    app.rightClickItem(kEventFiles, QStringLiteral("IMG_0018.jpg"));
    app.screenshot(QStringLiteral("menu"));
    app.chooseMenuItem(QStringLiteral("Remove from Event"));
    app.waitForItemGone(kEventFiles, QStringLiteral("IMG_0018.jpg"));
    // The Delete key does the same.
    app.clickItem(kEventFiles, QStringLiteral("IMG_0022.jpg"));
    app.key(QStringLiteral("Delete"));
    app.waitForItemGone(kEventFiles, QStringLiteral("IMG_0022.jpg"));
    app.waitForItem(kEventFiles, QStringLiteral("IMG_0019.jpg"));
    app.screenshot(QStringLiteral("removed"));
    app.stop();
    for (const QString& path : photosOf(app, files)) {
        EXPECT_TRUE(QFileInfo::exists(path)) << path.toStdString() << " left the disk";
        int status = -1;
        app.catalogctl({QStringLiteral("show"), path}, &status);
        EXPECT_EQ(status, 0) << path.toStdString() << " left the library";
    }
    EXPECT_FALSE(QDir(app.home() + QStringLiteral("/.local/share/Trash/files")).exists()
                 && !QDir(app.home() + QStringLiteral("/.local/share/Trash/files")).isEmpty())
        << "something went to the Trash";
    EXPECT_TRUE(app.catalogctl({QStringLiteral("events")}).contains(QStringLiteral("; 1 files;")));
}

LUMENO_JOURNEY(calendar, RenameAPhotoOfADayInPlace)
{
    openJune2024With(app);
    // A double-click on a day opens the day view.
    app.doubleClickItem(kMonths, QStringLiteral("2024-06-15"));
    app.waitForItem(kThumbnails, QStringLiteral("IMG_0019.jpg"), onScreen);
    // Select All from a photo's menu selects every photo.
    app.rightClickItem(kThumbnails, QStringLiteral("IMG_0019.jpg"));
    app.chooseMenuItem(QStringLiteral("Select All"));
    app.waitUntil(QStringLiteral("every photo is selected"), [&] {
        const QList<Item> items = app.items(kThumbnails);
        return !items.isEmpty() && std::all_of(items.begin(), items.end(), [](const Item& i) { return i.selected; });
    });
    // Rename takes the name under the photo, without its extension.
    app.clickItem(kThumbnails, QStringLiteral("IMG_0019.jpg"));
    app.rightClickItem(kThumbnails, QStringLiteral("IMG_0019.jpg"));
    app.chooseMenuItem(QStringLiteral("Rename"));
    const Widget field = app.waitForWidget(QStringLiteral("oFileNameField"), [](const Widget& w) { return w.focus; },
                                           QStringLiteral("the photo's name field has the keyboard"));
    EXPECT_EQ(field.text, QStringLiteral("IMG_0019"));
    app.key(QStringLiteral("ctrl+a"));
    app.type(QStringLiteral("Friends"));
    app.key(QStringLiteral("Return"));
    app.waitForItem(kThumbnails, QStringLiteral("Friends.jpg"));
    app.screenshot(QStringLiteral("renamed"));
    const QString folder = app.sampleFolder(kParty);
    EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("/Friends.jpg")));
    EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("/IMG_0019.jpg")));
    app.stop();
    int status = -1;
    app.catalogctl({QStringLiteral("show"), folder + QStringLiteral("/Friends.jpg")}, &status);
    EXPECT_EQ(status, 0) << "the catalog does not know the new name";
}

LUMENO_JOURNEY(calendar, EditAndRenameInTheEventList)
{
    app.useSampleLibrary();
    addEvent(app, QStringLiteral("Garden party"), QStringLiteral("2024-06-15"), QStringLiteral("2024-06-16"),
             {QStringLiteral("IMG_0018.jpg"), QStringLiteral("IMG_0019.jpg"), QStringLiteral("IMG_0022.jpg")});
    app.openMainWindow();
    app.clickItem(kTree, QStringLiteral("Events"));
    const Item before = app.waitForItem(kThumbnails, QStringLiteral("Garden party"), isDrawn);
    const QImage was = app.screenshot(QStringLiteral("list")).copy(before.hitRect);
    // The event dialog: another name and another picture; the list shows both.
    app.rightClickItem(kThumbnails, QStringLiteral("Garden party"));
    app.chooseMenuItem(QStringLiteral("Edit Event..."));
    app.waitForActiveWindow(QStringLiteral("Edit Event"));
    app.clickWidget(QStringLiteral("oEventName"));
    app.key(QStringLiteral("ctrl+a"));
    app.type(QStringLiteral("Summer party"));
    app.clickWidget(QStringLiteral("oNextBtn"));
    app.clickWidget(QStringLiteral("oOKBtn"));
    app.waitForWindowGone(QStringLiteral("Edit Event"));
    const Item after = app.waitForItem(kThumbnails, QStringLiteral("Summer party"), isDrawn);
    EXPECT_NE(app.screenshot(QStringLiteral("edited")).copy(after.hitRect), was) << "the list keeps the old picture";
    // Rename in place.
    app.rightClickItem(kThumbnails, QStringLiteral("Summer party"));
    app.chooseMenuItem(QStringLiteral("Rename"));
    waitForRenameField(app);
    app.key(QStringLiteral("ctrl+a"));
    app.type(QStringLiteral("Picnic"));
    app.key(QStringLiteral("Return"));
    app.waitForItem(kThumbnails, QStringLiteral("Picnic"));
    const Event stored = theStoredEvent(app);
    EXPECT_EQ(stored.name, QStringLiteral("Picnic"));
    EXPECT_EQ(stored.primaryFile, QStringLiteral("IMG_0019.jpg"));
}

// As a screen reader reads the month: the stack is a list by its name, each day a cell by its
// date, where it is shown, selected once clicked.
LUMENO_JOURNEY(calendar, ScreenReaderReadsTheDays)
{
    const journey::ScreenReader reader(app);
    openJune2024With(app);
    const QString date = QStringLiteral("2024-06-17");
    const Item day = app.waitForItem(kMonths, date, onScreen);
    const auto months = [&] { return reader.find(QStringLiteral("list"), QStringLiteral("Calendar")); };
    QJsonObject cell;
    app.waitUntil(QStringLiteral("a screen reader finds the days"), [&] {
        cell = journey::ScreenReader::childNamed(months(), date);
        return !cell.isEmpty();
    });
    EXPECT_EQ(cell.value(QStringLiteral("role")).toString(), QStringLiteral("table cell"));
    EXPECT_TRUE(journey::ScreenReader::hasState(cell, QStringLiteral("showing")));
    EXPECT_FALSE(journey::ScreenReader::hasState(cell, QStringLiteral("selected")));
    EXPECT_EQ(journey::ScreenReader::rectOf(cell), day.rect);

    app.clickItem(kMonths, date);
    app.waitUntil(QStringLiteral("a screen reader reads the clicked day as selected"), [&] {
        return journey::ScreenReader::hasState(journey::ScreenReader::childNamed(months(), date), QStringLiteral("selected"));
    });
    app.screenshot(QStringLiteral("read-by-a-screen-reader"));
}

// In the viewer, Remove from Event moves on to the next photo of the event; after the last the
// viewer closes on the empty event. The photos stay in the library.
LUMENO_JOURNEY(calendar, ViewerRemovesFromTheEventAndMovesOn)
{
    const QStringList files {QStringLiteral("IMG_0018.jpg"), QStringLiteral("IMG_0019.jpg")};
    openJune2024WithTheParty(app, files);
    app.rightClickItem(kMonths, QStringLiteral("Garden party"));
    app.chooseMenuItem(QStringLiteral("Open"));
    app.waitForItem(kEventFiles, QStringLiteral("IMG_0019.jpg"), isDrawn);
    QStringList order;
    for (const Item& item : app.items(kEventFiles))
        order.append(item.name);
    ASSERT_EQ(order.size(), 2);
    const auto panelNames = [&](const QString& name) {
        for (const Item& row : app.items(QStringLiteral("oInfoTableView"))) {
            if (row.name.contains(name))
                return true;
        }
        return false;
    };
    app.doubleClickItem(kEventFiles, order.first());
    const Widget picture = app.waitForWidget(QStringLiteral("oPlaceViewerView"));
    app.waitUntil(QStringLiteral("the viewer tells of the first photo"), [&] { return panelNames(order.first()); });
    app.rightClick(picture.visibleRect.center());
    app.chooseMenuItem(QStringLiteral("Remove from Event"));
    app.waitUntil(QStringLiteral("the viewer moves on to the next photo"), [&] { return panelNames(order.last()); });
    app.screenshot(QStringLiteral("next"));
    app.rightClick(picture.visibleRect.center());
    app.chooseMenuItem(QStringLiteral("Remove from Event"));
    app.waitUntil(QStringLiteral("the viewer closes on the empty event"), [&] {
        const std::optional<Widget> grid = app.widget(kEventFiles);
        return grid && grid->visible && app.items(kEventFiles).isEmpty();
    });
    app.screenshot(QStringLiteral("empty"));
    app.stop();
    for (const QString& path : photosOf(app, files)) {
        int status = -1;
        app.catalogctl({QStringLiteral("show"), path}, &status);
        EXPECT_EQ(status, 0) << path.toStdString() << " left the library";
    }
    EXPECT_TRUE(app.catalogctl({QStringLiteral("events")}).contains(QStringLiteral("; 0 files;")));
}

// Each question before something is deleted says what goes where: an event's node deletes the
// event and keeps its photos; a day's photo goes to the Trash. Cancel keeps everything.
LUMENO_JOURNEY(calendar, DeleteQuestionsSayWhatGoesWhere)
{
    openJune2024WithTheParty(app, {QStringLiteral("IMG_0018.jpg")});
    app.clickItem(kTree, QStringLiteral("Events"));
    app.key(QStringLiteral("Right"));
    app.rightClickItem(kTree, QStringLiteral("Garden party"));
    app.chooseMenuItem(QStringLiteral("Delete"));
    const journey::Alert event = app.waitForAlert(QStringLiteral("delete the event “Garden party”"));
    EXPECT_TRUE(event.text.contains(QStringLiteral("photos stay"))) << event.text.toStdString();
    app.screenshot(QStringLiteral("event-node"));
    app.answerAlert(QStringLiteral("Cancel"));

    openJune2024(app);
    app.doubleClickItem(kMonths, QStringLiteral("2024-06-15"));
    app.rightClickItem(kThumbnails, QStringLiteral("IMG_0019.jpg"));
    app.chooseMenuItem(QStringLiteral("Move to Trash"));
    app.waitForAlert(QStringLiteral("move “IMG_0019.jpg” to the Trash"));
    app.screenshot(QStringLiteral("day-photo"));
    app.answerAlert(QStringLiteral("Cancel"));
    EXPECT_TRUE(QFileInfo::exists(photosOf(app, {QStringLiteral("IMG_0019.jpg")}).first()));
    EXPECT_EQ(theStoredEvent(app).name, QStringLiteral("Garden party"));
}

// Left from the first of a month selects the last day of the month before, in sight.
LUMENO_JOURNEY(calendar, LeftFromTheFirstShowsTheDayBefore)
{
    openJune2024With(app);
    app.clickItem(kMonths, QStringLiteral("2024-06-01"));
    app.waitForItem(kMonths, QStringLiteral("2024-06-01"), [](const Item& i) { return i.selected; });
    app.key(QStringLiteral("Left"));
    const Item may = app.waitForItem(kMonths, QStringLiteral("2024-05-31"), [](const Item& i) { return i.selected; },
                                     QStringLiteral("31 May is selected"));
    app.screenshot(QStringLiteral("may-31"));
    app.waitUntil(QStringLiteral("31 May is wholly in sight"), [&] {
        const std::optional<Item> day = app.item(kMonths, QStringLiteral("2024-05-31"));
        return day && day->selected && day->visibleHitRect == day->hitRect && !day->hitRect.isEmpty();
    });
    (void)may;
}

// Show in Folder from the day's menus leaves the calendar for the photo's folder: the menu
// chosen from belongs to the screen that goes, and is not taken apart while it still handles
// the click (freed memory is overwritten here, so that a use of it ends the program).
LUMENO_JOURNEY(calendar, ShowInFolderFromTheDaysMenusLeavesForTheFolder)
{
    app.setProgramEnvironment(QStringLiteral("MALLOC_PERTURB_"), QStringLiteral("165"));
    app.setProgramEnvironment(QStringLiteral("GLIBC_TUNABLES"), QStringLiteral("glibc.malloc.tcache_count=0"));
    openJune2024With(app);
    const QList<std::function<void()>> choices {
        [&] {
            app.rightClickItem(kThumbnails, QStringLiteral("IMG_0019.jpg"));
            app.chooseMenuItem(QStringLiteral("Show in Folder"));
        },
        [&] { app.chooseMainMenu({QStringLiteral("View"), QStringLiteral("Show in Folder")}); },
    };
    for (int round = 0; round < int(choices.size()); ++round) {
        // The calendar comes back on the day it showed.
        if (round == 0)
            app.doubleClickItem(kMonths, QStringLiteral("2024-06-15"));
        else
            app.clickItem(kTree, QStringLiteral("Calendar"));
        app.waitForItem(kThumbnails, QStringLiteral("IMG_0019.jpg"), onScreen);
        app.clickItem(kThumbnails, QStringLiteral("IMG_0019.jpg"));
        choices[round]();
        app.waitUntil(QStringLiteral("the party's folder is selected"), [&] {
            const std::optional<Item> folder = app.item(kTree, kParty);
            return folder && folder->selected;
        });
        app.waitForItem(QStringLiteral("oCollectionView"), QStringLiteral("IMG_0019.jpg"));
        app.screenshot(QStringLiteral("folder-%1").arg(round));
    }
    app.stop();
    EXPECT_TRUE(app.exitedNormally()) << app.exitDescription().toStdString();
}

namespace {

// What the information panel says under its title, or nothing when it has no such row.
std::optional<QString> panelValue(journey::Session& app, const QString& title)
{
    const QList<Item> rows = app.items(QStringLiteral("oInfoTableView"));
    for (qsizetype i = 0; i + 1 < rows.size(); ++i) {
        if (rows[i].name == title)
            return rows[i + 1].name.trimmed();
    }
    return std::nullopt;
}

void waitForPanelCount(journey::Session& app, const QString& count, const QString& what)
{
    app.waitUntil(QStringLiteral("the panel counts %1 files of %2").arg(count, what),
                  [&] { return panelValue(app, QStringLiteral("Number of Files")) == count; });
}

// October 2023 in the month stack, through the jump control.
void openOctober2023(journey::Session& app)
{
    app.clickItem(kTree, QStringLiteral("Calendar"));
    for (const auto& [field, value] : {std::pair {QStringLiteral("jumpYear"), QStringLiteral("2023")},
                                       std::pair {QStringLiteral("jumpMonth"), QStringLiteral("10")}}) {
        app.clickWidget(field);
        app.waitForWidget(field, [](const Widget& w) { return w.focus; }, QStringLiteral("the field has the keyboard"));
        app.key(QStringLiteral("ctrl+a"));
        app.type(value);
        app.key(QStringLiteral("Return"));
    }
    app.waitForItem(kMonths, QStringLiteral("2023-10-14"), onScreen, QStringLiteral("October 2023 is shown"));
}

} // namespace

// 14 October 2023 holds three photos, all of the event "Leaves". One of them dragged from the
// event onto a folder of the navigation tree moves there and leaves the event; it keeps its
// record, so the day still counts it. Every count follows at once: the event's view, the event
// list and its panel, and the month's panel for the day and for the event's bar.
LUMENO_JOURNEY(calendar, AnEventsPhotoDraggedOntoAFolderMovesThereAndLeavesTheEvent)
{
    app.useSampleLibrary();
    const QString autumn = app.sampleFolder(QStringLiteral("2023-10 Autumn colours"));
    const QStringList files {autumn + QStringLiteral("/IMG_0010.jpg"), autumn + QStringLiteral("/IMG_0011.jpg"),
                             autumn + QStringLiteral("/IMG_0012.jpg")};
    app.catalogctl(QStringList {QStringLiteral("add-event"), QStringLiteral("Leaves"), QStringLiteral("2023-10-14"),
                                QStringLiteral("2023-10-14")}
                   + files);
    const QString walk = QStringLiteral("2023-03 Spring walk");
    // The tree open on the sample folders.
    app.openMainWindow({app.sampleFolder(walk)});
    openOctober2023(app);
    app.clickItem(kMonths, QStringLiteral("2023-10-14"));
    waitForPanelCount(app, QStringLiteral("3"), QStringLiteral("the day"));
    app.clickItem(kMonths, QStringLiteral("Leaves"));
    waitForPanelCount(app, QStringLiteral("3"), QStringLiteral("the event's bar"));

    const auto listed = [&](const QString& count) {
        app.clickItem(kTree, QStringLiteral("Events"));
        app.waitForItem(kThumbnails, QStringLiteral("Leaves"),
                        [&](const Item& i) { return isDrawn(i) && i.description == count + QStringLiteral(" files"); },
                        QStringLiteral("the event list counts %1 files of the event").arg(count));
        app.clickItem(kThumbnails, QStringLiteral("Leaves"));
        waitForPanelCount(app, count, QStringLiteral("the listed event"));
        EXPECT_EQ(panelValue(app, QStringLiteral("Event")), QStringLiteral("Leaves"));
    };
    listed(QStringLiteral("3"));
    app.screenshot(QStringLiteral("listed"));

    app.doubleClickItem(kThumbnails, QStringLiteral("Leaves"));
    const Item photo = app.waitForItem(kEventFiles, QStringLiteral("IMG_0010.jpg"), isDrawn);
    app.clickItem(kEventFiles, QStringLiteral("IMG_0010.jpg"));
    const Item folder = app.revealItem(kTree, walk);
    app.drag(photo.visibleHitRect.center(), folder.visibleHitRect.center());
    app.waitForItemGone(kEventFiles, QStringLiteral("IMG_0010.jpg"));
    app.screenshot(QStringLiteral("dropped"));
    const QString moved = app.sampleFolder(walk) + QStringLiteral("/IMG_0010.jpg");
    app.waitUntil(QStringLiteral("the photo lies in the folder it was dropped on"), [&] { return QFileInfo::exists(moved); });
    EXPECT_FALSE(QFileInfo::exists(files[0]));
    app.waitForItem(kEventFiles, QStringLiteral("IMG_0011.jpg"));
    EXPECT_EQ(app.items(kEventFiles).size(), 2);

    listed(QStringLiteral("2"));
    app.screenshot(QStringLiteral("listed-after"));
    openOctober2023(app);
    app.clickItem(kMonths, QStringLiteral("2023-10-14"));
    waitForPanelCount(app, QStringLiteral("3"), QStringLiteral("the day, whose photo moved within the library"));
    app.clickItem(kMonths, QStringLiteral("Leaves"));
    waitForPanelCount(app, QStringLiteral("2"), QStringLiteral("the event's bar"));
    app.screenshot(QStringLiteral("month-after"));
    app.stop();
    int status = -1;
    app.catalogctl({QStringLiteral("show"), moved}, &status);
    EXPECT_EQ(status, 0) << "the moved photo has no record at its new place";
    EXPECT_TRUE(app.catalogctl({QStringLiteral("events")}).contains(QStringLiteral("; 2 files;")));
}

// The event dialog's pager reads "< 1 / N >" on one line under the photo, steps by keyboard,
// and each of its controls is read by name; Escape leaves without an event.
LUMENO_JOURNEY(calendar, RegisterEventPagerReadsOnOneLine)
{
    const journey::ScreenReader reader(app);
    openJune2024With(app);
    app.clickItem(kMonths, QStringLiteral("2024-06-15"));
    app.clickWith(QStringLiteral("shift"), app.waitForItem(kMonths, QStringLiteral("2024-06-16"), onScreen).visibleHitRect.center());
    app.rightClickItem(kMonths, QStringLiteral("2024-06-16"));
    app.chooseMenuItem(QStringLiteral("Register Event..."));
    app.waitForActiveWindow(QStringLiteral("Register Event"));
    const Widget count = app.waitForWidget(QStringLiteral("oCount"));
    const Widget total = app.waitForWidget(QStringLiteral("oTotalCount"));
    const Widget previous = app.waitForWidget(QStringLiteral("oPrevBtn"));
    const Widget next = app.waitForWidget(QStringLiteral("oNextBtn"));
    const Widget photo = app.waitForWidget(QStringLiteral("oPrimaryImage"));
    app.screenshot(QStringLiteral("dialog"));
    EXPECT_EQ(count.text, QStringLiteral("1"));
    ASSERT_GT(total.text.toInt(), 2) << "15 and 16 June hold more than two photos";
    // One line, in reading order, under the photo.
    for (const Widget& w : {count, total, next})
        EXPECT_TRUE(w.rect.center().y() >= previous.rect.top() && w.rect.center().y() <= previous.rect.bottom())
            << w.objectName.toStdString() << " is not on the pager's line";
    EXPECT_LT(previous.rect.right(), count.rect.left());
    EXPECT_LT(count.rect.right(), total.rect.left());
    EXPECT_LT(total.rect.right(), next.rect.left());
    EXPECT_GT(previous.rect.top(), photo.rect.bottom());
    // Tab reaches Next; Space steps on, and back again from Previous.
    app.waitUntil(QStringLiteral("Tab reaches the next photo's button"), [&] {
        const std::optional<Widget> focus = app.focusWidget();
        if (focus && focus->objectName == QLatin1String("oNextBtn"))
            return true;
        app.key(QStringLiteral("Tab"));
        return false;
    });
    app.key(QStringLiteral("space"));
    app.waitForWidget(QStringLiteral("oCount"), [](const Widget& w) { return w.text == QLatin1String("2"); },
                      QStringLiteral("the pager shows the second photo"));
    app.waitForWidget(QStringLiteral("oPrevBtn"), [](const Widget& w) { return w.enabled; });
    app.key(QStringLiteral("shift+Tab"));
    app.waitForWidget(QStringLiteral("oPrevBtn"), [](const Widget& w) { return w.focus; },
                      QStringLiteral("Shift+Tab reaches the previous photo's button"));
    app.key(QStringLiteral("space"));
    app.waitForWidget(QStringLiteral("oCount"), [](const Widget& w) { return w.text == QLatin1String("1"); },
                      QStringLiteral("the pager is back on the first photo"));
    app.screenshot(QStringLiteral("stepped"));
    QJsonObject dialog;
    app.waitUntil(QStringLiteral("a screen reader finds the dialog"), [&] {
        dialog = reader.find(QStringLiteral("dialog"), QStringLiteral("Register Event"));
        return !dialog.isEmpty() && !dialog.value(QStringLiteral("children")).toArray().isEmpty();
    });
    EXPECT_EQ(unnamedControls(dialog), QStringList {}) << "controls read by role alone";
    app.key(QStringLiteral("Escape"));
    app.waitForWindowGone(QStringLiteral("Register Event"));
    app.stop();
    EXPECT_TRUE(events(app).isEmpty()) << "Escape registered an event";
}

namespace {

// Every item of the open menus, innermost last, and the menus closed again with Escape.
QStringList openMenuItems(journey::Session& app)
{
    QStringList names;
    app.waitUntil(QStringLiteral("a menu opens"), [&] { return !app.openMenus().isEmpty(); });
    for (const QList<Item>& menu : app.openMenus()) {
        for (const Item& item : menu)
            names.append(item.name);
    }
    for (int i = 0; i < 3 && !app.openMenus().isEmpty(); ++i)
        app.key(QStringLiteral("Escape"));
    app.waitUntil(QStringLiteral("the menus close"), [&] { return app.openMenus().isEmpty(); });
    return names;
}

// The items of a menu of the bar and of its submenu, opened by the pointer.
QStringList barMenuItems(journey::Session& app, const QString& menu, const QString& submenu = QString())
{
    app.click(app.revealItem(QStringLiteral("oMainMenu"), menu).visibleHitRect.center());
    if (!submenu.isEmpty()) {
        app.waitUntil(QStringLiteral("the submenu \"%1\" opens").arg(submenu), [&] {
            const QList<QList<Item>> menus = app.openMenus();
            if (menus.size() >= 2)
                return true;
            for (const Item& item : menus.value(0)) {
                if (item.name == submenu)
                    app.moveTo(item.visibleHitRect.center());
            }
            return false;
        });
    }
    return openMenuItems(app);
}

QString textRecognitionIn(const QStringList& items)
{
    for (const QString& item : items) {
        if (item.contains(QLatin1String("Text"), Qt::CaseInsensitive))
            return item;
    }
    return QString();
}

} // namespace

// Text recognition is one command with one name wherever the program offers it: the folder
// view's menu, the calendar's menu bar and a day's photo menu.
LUMENO_JOURNEY(calendar, TextRecognitionHasOneName)
{
    app.useSampleLibrary();
    addEvent(app, QStringLiteral("Garden party"), QStringLiteral("2024-06-15"), QStringLiteral("2024-06-16"),
             {QStringLiteral("IMG_0018.jpg"), QStringLiteral("IMG_0019.jpg")});
    app.openMainWindow({app.sampleFolder(kParty)});
    app.waitForItem(QStringLiteral("oCollectionView"), QStringLiteral("IMG_0019.jpg"));
    const QString folderView = textRecognitionIn(barMenuItems(app, QStringLiteral("Photo")));
    ASSERT_FALSE(folderView.isEmpty()) << "the folder view's Photo menu has no text recognition";
    openJune2024(app);
    app.rightClickItem(kMonths, QStringLiteral("Garden party"));
    app.chooseMenuItem(QStringLiteral("Open"));
    app.waitForItem(kEventFiles, QStringLiteral("IMG_0019.jpg"), isDrawn);
    app.clickItem(kEventFiles, QStringLiteral("IMG_0019.jpg"));
    EXPECT_EQ(textRecognitionIn(barMenuItems(app, QStringLiteral("Function"))), folderView);
    app.rightClickItem(kEventFiles, QStringLiteral("IMG_0019.jpg"));
    app.screenshot(QStringLiteral("photo-menu"));
    EXPECT_EQ(textRecognitionIn(openMenuItems(app)), folderView);
}

namespace {

// The roles of what a person acts on in the calendar's and the people's screens.
const QStringList kControlRoles {QStringLiteral("push button"), QStringLiteral("check box"), QStringLiteral("combo box"),
                                 QStringLiteral("text"), QStringLiteral("spin button"), QStringLiteral("toggle button")};

// Tab, pressed again and again, gives the keyboard to each of these in turn (in any order).
void expectTabReaches(journey::Session& app, const QStringList& names)
{
    QStringList missing = names;
    for (int i = 0; i < 40 && !missing.isEmpty(); ++i) {
        app.key(QStringLiteral("Tab"));
        if (const std::optional<Widget> focus = app.focusWidget())
            missing.removeAll(focus->objectName);
    }
    EXPECT_EQ(missing, QStringList {}) << "Tab never reaches these";
}

} // namespace

// A screen reader reads every control of the month and of the unnamed faces by a name, and
// Tab reaches every pane of both.
LUMENO_JOURNEY(calendar, EveryControlOfTheCalendarAndTheFacesHasAName)
{
    const journey::ScreenReader reader(app);
    openJune2024With(app);
    const auto window = [&] {
        QJsonObject found;
        app.waitUntil(QStringLiteral("a screen reader finds the window"), [&] {
            found = reader.find(QStringLiteral("frame"), QStringLiteral("Lumeno"));
            return !found.isEmpty();
        });
        return found;
    };
    EXPECT_EQ(unnamedControls(window(), kControlRoles), QStringList {}) << "the month: controls read by role alone";
    expectTabReaches(app, {kTree, kMonths, QStringLiteral("jumpYear"), QStringLiteral("jumpMonth"),
                           QStringLiteral("oInfoButton")});
    app.clickItem(kTree, QStringLiteral("Unnamed Faces"));
    app.waitForWidget(QStringLiteral("oStackNameField"));
    app.screenshot(QStringLiteral("faces"));
    EXPECT_EQ(unnamedControls(window(), kControlRoles), QStringList {}) << "the faces: controls read by role alone";
    expectTabReaches(app, {kTree, QStringLiteral("oUnregisteredStack"), QStringLiteral("oStackNameField"),
                           QStringLiteral("oPrintButton")});
}
