// Makes a calendar project from the sample theme with generated photos in a temporary home,
// shows its edit screen, the calendar settings and the holiday dialog, and saves a picture of
// each into the folder given (LUMENO_APP_DIR names the staged application folder).
#include "addons/calendarprint/main/CalendarPrintHolidaySettingDialogController.h"
#include "addons/calendarprint/main/CalendarPrintSettingDialogController.h"
#include "controls/hud/GXTableView.h"
#include "editor/main/WorkPagePreview.h"
#include "addons/calendarprint/tests/CalendarPrintFixture.h"

#include "editor/screen/EditViewBaseController.h"
#include "editor/tests/EditorPhotos.h"

#include <QApplication>
#include <QMouseEvent>
#include <QDialog>
#include <QDir>
#include <QHBoxLayout>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include <cstdio>

namespace {

// Waits 600 ms with the event loop running, so that pending layout and painting can happen before
// the grab. A failure is printed and returned but stops nothing, and the widget stays shown.
bool save(QWidget* widget, const QString& path)
{
    widget->show();
    widget->raise();
    QTest::qWait(600);
    const bool ok = widget->grab().save(path);
    std::printf("%s %s\n", ok ? "wrote" : "could not write", qPrintable(path));
    return ok;
}

// Builds a record in the shape ICalendarHolidaySource describes; note that the ordinal comes
// before the weekday. The calls below put 0 in the parts they leave open: (0, 0, 0, 2, 2) fixes
// just ordinal and weekday, (0, 0, 15, 0, 0) just the day.
QVariantMap holiday(const QString& name, int y, int m, int d, int o, int w)
{
    return { { "holidayName", name },
             { "holidayDateComp", QVariantMap { { "year", y }, { "month", m }, { "day", d }, { "weekdayOrdinal", o },
                                                { "weekday", w } } } };
}

} // namespace

// Returns 2 without a folder argument, 1 when the theme, project or screen cannot be set up or a
// picture is not saved, and 0 otherwise.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: lumeno-calendarprint <folder for the pictures>\n");
        return 2;
    }
    const QString out = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    QDir().mkpath(out);
    // Declared ahead of host, main and view because locals are destroyed in reverse order: the
    // home has to outlive the objects given paths inside it.
    testsupport::TempHome home;
    caltest::Host host;
    host.dataRoot = home.file("addon");
    host.tempRoot = home.file("addontemp");
    QDir().mkpath(host.tempRoot);
    caltest::TestMain main;
    main.initialize(&host);
    host.main = &main;
    const QString theme = caltest::installSampleTheme(host.dataRoot);
    if (theme.isEmpty()) {
        std::fprintf(stderr, "no sample calendar theme below LUMENO_APP_DIR\n");
        return 1;
    }
    caltest::TestEditView view;
    view.setPrintMain(&main);
    view.initialize();
    const QStringList photos = edittest::writePhotos(home.file("Pictures"), 6);
    // The theme and the photo paths have to be handed over before createProject(), which receives
    // neither as an argument.
    view.setLiaisonParameters("CalendarPrint", nullptr, { QVariantMap { { "theme", theme }, { "images", photos } } });
    QVariantMap info;
    if (view.createProject(&info) != kStatusOK)
        return 1;
    QWidget window;
    window.resize(1200, 860);
    auto* layout = new QHBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    QWidget* page = nullptr;
    QWidget* control = nullptr;
    QMenu* menu = nullptr;
    if (view.createView(&window, &page, &control, &menu) != kStatusOK || !page)
        return 1;
    layout->addWidget(page);
    auto* screen = dynamic_cast<EditViewBaseController*>(view.editViewBaseController());
    if (!screen || !screen->startCreateWorkshopView())
        return 1;
    auto* data = dynamic_cast<CalendarPrintDataManager*>(screen->dataManager());
    // A holiday on the second Monday of every month shows in its colour.
    data->saveHolidaySettings(QVariantList { holiday("Second Monday", 0, 0, 0, 2, 2), holiday("Founding day", 0, 0, 15, 0, 0) });
    QVariantMap loaded = data->loadSettings();
    QVariantMap result = loaded;
    // The holidays are already stored, so emptying the list in this copy makes the two arguments
    // below differ in their holidays.
    result.insert("holidayList", QVariantList());
    data->applyDetailSettings(data->loadSettings(), result);
    bool ok = save(&window, out + "/calendar-edit-screen.png");
    // May 2027 begins on a Saturday: its last row doubles up (23/30, 24/31).
    loaded = data->loadSettings();
    result = loaded;
    // In weeks from Sunday the 1st stands alone in the first row, 2-8, 9-15, 16-22 and 23-29 fill
    // the next four, and 30 and 31 would need a sixth; they share the cells of 23 and 24 instead.
    result.insert("baseYear", 2027);
    result.insert("baseMonth", 5);
    data->applyDetailSettings(result, loaded);
    const QString pagePicture = out + "/calendar-page.png";
    // The save stands left of `&& ok`, so an earlier failure does not short-circuit it and the
    // remaining pictures are still attempted.
    ok = WorkPagePreview::imageOfTopPage(*data->workManager(), 900).save(pagePicture) && ok;
    std::printf("wrote %s\n", qPrintable(pagePicture));

    CalendarPrintSettingDialogController settings;
    settings.initLocale("English");
    settings.setPreSettingValue(data->loadSettings());
    settings.initSettingDialog();
    ok = save(settings.window(), out + "/calendar-settings-dialog.png") && ok;
    settings.sectionExpander(CalendarPrintSettingDialogController::DayOfTheWeekStyle)->setExpand(true);
    ok = save(settings.window(), out + "/calendar-settings-dialog-weekday.png") && ok;
    // Hidden but not destroyed: its base year and month are read again below for the holiday
    // dialog.
    settings.window()->hide();

    CalendarPrintHolidaySettingDialogController holidays;
    holidays.setHolidayBaseInfo({ { "holidayYear", settings.numBaseYear() },
                                  { "holidayMonth", settings.numBaseMonth() },
                                  { "holidaySpan", 12 },
                                  { "holidayList", data->currentHolidayList() + QVariantList { holiday("Spring", settings.numBaseYear(), settings.numBaseMonth(), 20, 0, 0) } } });
    // Queued before showPanel(), which keeps control until the dialog is stopped; the timer fires
    // once that modal loop runs. Capturing by reference works because the locals stay in scope
    // throughout.
    QTimer::singleShot(0, [&] {
        ok = save(holidays.window(), out + "/calendar-holiday-dialog.png") && ok;
        // The pointer over the last row lights it.
        QWidget* rows = holidays.table()->viewport();
        const int last = holidays.table()->rowCount() - 1;
        // The row's middle in viewport coordinates: a top of 120 and a height of 24 give y = 132.
        const QPoint over(40, holidays.table()->rowViewportPosition(last) + holidays.table()->rowHeight(last) / 2);
        // The event is made by hand and sent straight to the viewport, so the hover picture does
        // not depend on where the real pointer is.
        QMouseEvent move(QEvent::MouseMove, over, rows->mapToGlobal(over), Qt::NoButton, Qt::NoButton, {});
        QApplication::sendEvent(rows, &move);
        ok = save(holidays.window(), out + "/calendar-holiday-dialog-hover.png") && ok;
        // Ends the modal loop; without it showPanel() would keep waiting for a user.
        holidays.stopModalWithCode(0);
    });
    QVariantList ignored;
    holidays.showPanel(&ignored, nullptr);
    // Taken down in the reverse order of the setup: the view's widgets, the view, then the main
    // object the view was given.
    view.destroyView();
    view.unInitialize();
    main.unInitialize();
    return ok ? 0 : 1;
}
