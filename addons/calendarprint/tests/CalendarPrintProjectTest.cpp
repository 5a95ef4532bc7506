// A calendar project made by the add-on's liaison from the sample theme with photos: its
// twelve monthly pages, the settings applied and undone in one step, holidays, saved and
// reopened, printed to an IPP Everywhere printer; and the proposal add-on's requests on a
// copy of that work.
#include "addons/calendarprint/tests/CalendarPrintFixture.h"

#include "editor/model/EditDataKeys.h"
#include "editor/page/EditPrintData.h"
#include "editor/project/ProjectFileManager.h"
#include "editor/screen/EditViewBaseController.h"
#include "editor/tests/EditorPhotos.h"
#include "editor/view/EditViewStatus.h"
#include "platform/core/ClassRegistry.h"
#include "platform/core/MainThread.h"
#include "platform/core/PropertyList.h"
#include "platform/testsupport/TestSupport.h"
#include "workdocs/layout/APPEntryElement.h"
#include "workdocs/manager/WorkManager.h"

#include "printplugin/base/PrintOrderManager.h"
#include "printplugin/tests/CupsTestSupport.h"
#include "printplugin/tests/DialogTestSupport.h"
#include "printengine/tests/TestPrintView.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

// Registered so that the main object can create it by name, as the host does.
class TestProposalData : public caltest::TestProposal {
};
// The proposal test passes this class name as a string to createInterface. If the two names
// differ, the lookup finds nothing and that test stops at its null check.
LUMENO_REGISTER_CLASS(TestProposalData, CalendarProposalData)

namespace {

using testsupport::IppTestPrinter;

// The helpers here work on main, host, home and answers, which come from the add-on fixture. Tests
// in this file build a fresh project instead of sharing one, so they can run in any order.
class CalendarProject : public caltest::AddOnTest {
protected:
    // The base set-up comes first because the theme is installed under host.dataRoot. A fatal
    // failure here makes GoogleTest skip the test body, so the tests can take the theme as
    // present.
    void SetUp() override
    {
        AddOnTest::SetUp();
        theme = caltest::installSampleTheme(host.dataRoot);
        ASSERT_FALSE(theme.isEmpty());
    }

    // A new project from the theme with photos, shown once (which builds and saves it).
    QString makeProject()
    {
        // The view is local and is closed before the return. A test that opens the returned
        // identifier therefore reads the project from disk through a new view, not from objects
        // still in memory.
        caltest::TestEditView view;
        QVariantMap info;
        caltest::createProject(view, main, theme, edittest::writePhotos(home.file("Pictures"), 6), &info);
        QWidget window;
        // EXPECT is used because ASSERT returns without a value and does not compile in a function
        // that returns a QString. Callers notice a failure through the recorded expectation or an
        // empty identifier.
        EXPECT_TRUE(open(view, window));
        view.destroyView();
        view.unInitialize();
        return info.value("identifier").toString();
    }
    // Gives null both when no screen came up and when the screen's data manager is of another
    // class, so callers assert on the result first. The tests stop using the pointer before they
    // call destroyView.
    CalendarPrintDataManager* open(caltest::TestEditView& view, QWidget& window, QMenu** shownMenu = nullptr)
    {
        EditViewBaseController* screen = caltest::openScreen(view, window, shownMenu);
        return screen ? dynamic_cast<CalendarPrintDataManager*>(screen->dataManager()) : nullptr;
    }
    static QString entryText(CalendarPrintDataManager& data, int page, const char* entry)
    {
        const auto record = data.workManager()->pageInfos().value(data.pageIDList().at(page));
        APPEntryElement* element = record ? record->entryElementInfo().value(QLatin1String(entry)) : nullptr;
        return element ? element->stringValue() : QStringLiteral("<none>");
    }
    // Reads the file again at each call, so a check made with it proves what was written and not
    // what the data manager holds in memory. A missing or unreadable file gives an empty map, in
    // which a number reads as 0.
    QVariantMap storedSettings(const QString& projectFolder) const
    {
        return platform::PropertyList::readDictionaryFile(projectFolder + "/work/" + CalendarPrintDataManager::kDetailSettingsFile)
            .value_or(QVariantMap());
    }

    QString theme;
};

// The parts build on each other in one view: apply, undo, redo, then holidays and formats. The
// redo leaves the calendar at six months from January 2030, and the later checks count on that.
TEST_F(CalendarProject, SettingsFollowThePagesAndUndoInOneStep)
{
    caltest::TestEditView view;
    QVariantMap info;
    // An ASSERT that fails inside the helper returns from the helper alone. The wrapper stops this
    // test as well, before it works with a half-made project.
    ASSERT_NO_FATAL_FAILURE(
        caltest::createProject(view, main, theme, edittest::writePhotos(home.file("Pictures"), 6), &info));
    QWidget window;
    CalendarPrintDataManager* data = open(view, window);
    ASSERT_TRUE(data) << answers.texts.join(" / ").toStdString();
    ASSERT_TRUE(data->calWorkManager()) << "the work manager comes from its plug-in";
    EXPECT_EQ(data->subCategoly(), "Cal_1M");
    ASSERT_EQ(data->previewCount(), 12u);
    // A new calendar starts at the current month, so the expected month and year are taken from
    // the clock and not written as constants.
    const QDate today = QDate::currentDate();
    EXPECT_EQ(entryText(*data, 0, "cal_month"), QString::number(today.month()));
    EXPECT_EQ(entryText(*data, 0, "cal_year"), QString::number(today.year()));
    EXPECT_EQ(entryText(*data, 0, "cal_wcell1"), "Sun");
    const QString folder = view.projectFileManager()->pathAddOnXPrintWorkXPrintLmq();
    const QVariantMap stored = storedSettings(folder);
    EXPECT_EQ(stored.value("baseYear").toInt(), today.year());
    EXPECT_EQ(stored.value("calendarType").toInt(), 1);
    // The page order in the file must match the identifiers in memory, in the same sequence and
    // not just in number.
    EXPECT_EQ(stored.value("pageOrder").toStringList(), data->pageIDList());
    EXPECT_EQ(stored.value("calTextColor").toList().size(), 6);
    EXPECT_EQ(stored.value("calTextColor").toList().front().typeId(), QMetaType::QByteArray) << "colours stored as archives";
    // The holiday list is left out of the project's own settings, because it is kept in a separate
    // file that the holiday part below checks.
    EXPECT_FALSE(stored.contains("holidayList"));

    // Six months from January 2030, Monday first: the last six pages go.
    QVariantMap loaded = data->loadSettings();
    // The edited copy and the untouched original both go to applyDetailSettings, which needs the
    // earlier values to tell what changed. Editing the loaded map itself would leave no difference
    // to find.
    QVariantMap result = loaded;
    result.insert("span", 6);
    result.insert("baseYear", 2030);
    result.insert("baseMonth", 1);
    result.insert("basisWeek", 1);
    ASSERT_TRUE(data->applyDetailSettings(result, loaded));
    ASSERT_EQ(data->previewCount(), 6u);
    EXPECT_EQ(data->pageIDList().size(), 6);
    // Page index 5 is the sixth month counted from January, so it shows 6.
    EXPECT_EQ(entryText(*data, 5, "cal_month"), "6");
    EXPECT_EQ(entryText(*data, 0, "cal_wcell1"), "Mon");
    // 1 January 2030 is a Tuesday: Monday first puts it in column 2.
    EXPECT_EQ(entryText(*data, 0, "cal_cell12"), "1");
    EXPECT_EQ(storedSettings(folder).value("span").toInt(), 6);

    // A single undo has to bring back the page count, the page texts and the settings file
    // together. Had the change been recorded as several steps, one of the checks below would still
    // see the six-month state.
    data->executeUndo();
    ASSERT_EQ(data->previewCount(), 12u);
    EXPECT_EQ(entryText(*data, 0, "cal_month"), QString::number(today.month()));
    EXPECT_EQ(entryText(*data, 0, "cal_wcell1"), "Sun");
    EXPECT_EQ(storedSettings(folder).value("span").toInt(), 12);
    EXPECT_EQ(storedSettings(folder).value("baseYear").toInt(), today.year());
    // Redo must rewrite the file as well as the pages, so the stored year goes from the current
    // one back to 2030.
    data->executeRedo();
    EXPECT_EQ(data->previewCount(), 6u);
    EXPECT_EQ(storedSettings(folder).value("baseYear").toInt(), 2030);

    // Holidays alone: no page changes, the settings file stays, the shared file is written.
    loaded = data->loadSettings();
    const QByteArray before = testsupport::readFile(folder + "/work/" + CalendarPrintDataManager::kDetailSettingsFile);
    result = loaded;
    // Year 0 and month 0 mean that the holiday recurs, here on day 1 of every month. Weekday and
    // ordinal stay 0 because the date is given by its day.
    result.insert("holidayList", QVariantList { QVariantMap {
                                     { "holidayName", "New Year" },
                                     { "holidayDateComp", QVariantMap { { "year", 0 }, { "month", 0 }, { "day", 1 },
                                                                         { "weekday", 0 }, { "weekdayOrdinal", 0 } } } } });
    // False means that no page was changed, not that the call failed: the new holiday list is in
    // force right after it.
    EXPECT_FALSE(data->applyDetailSettings(result, loaded));
    EXPECT_EQ(data->previewCount(), 6u);
    EXPECT_EQ(testsupport::readFile(folder + "/work/" + CalendarPrintDataManager::kDetailSettingsFile), before);
    ASSERT_EQ(data->currentHolidayList().size(), 1);
    EXPECT_EQ(data->currentHolidayList().front().toMap().value("holidayName").toString(), "New Year");
    EXPECT_TRUE(QFileInfo::exists(data->settingsFilePathForHolidaySettings()));

    // Formats of the Japanese interface load as the first ones in another interface; a key
    // the file holds beyond the calendar's own is kept.
    ASSERT_NE(data->xibLanguage(), "Japanese");
    QVariantMap japanese = data->loadSettings();
    japanese.insert({ { "yearDisplayMode", 2 }, { "monthDisplayMode", 2 }, { "weekdayDisplayMode", 1 }, { "extra", "x" } });
    ASSERT_TRUE(data->saveDetailSettings(japanese));
    // The map was saved with formats 2, 2 and 1, yet it loads with 0 for all three under this
    // interface language.
    const QVariantMap normal = data->loadSettings();
    EXPECT_EQ(normal.value("yearDisplayMode").toInt(), 0);
    EXPECT_EQ(normal.value("monthDisplayMode").toInt(), 0);
    EXPECT_EQ(normal.value("weekdayDisplayMode").toInt(), 0);
    EXPECT_EQ(normal.value("extra").toString(), "x");
    // The settings file holds no holiday list, so loadSettings has to add the current one to what
    // it reads.
    EXPECT_EQ(normal.value("holidayList").toList().size(), 1);
    // The Japanese interface, as Linux names it, keeps them.
    ASSERT_TRUE(data->saveDetailSettings(japanese));
    // The language changes after the save, and the load still gives 2, 2 and 1. So the file keeps
    // the formats as they were given, and the reset to 0 belongs to loading under another
    // language.
    data->setXibLanguage("ja_JP");
    const QVariantMap domestic = data->loadSettings();
    EXPECT_EQ(domestic.value("yearDisplayMode").toInt(), 2);
    EXPECT_EQ(domestic.value("monthDisplayMode").toInt(), 2);
    EXPECT_EQ(domestic.value("weekdayDisplayMode").toInt(), 1);
    ASSERT_TRUE(view.canDestroyView());
    view.destroyView();
    view.unInitialize();
}

TEST_F(CalendarProject, TheMenusCalendarSettingsOpenTheDialog)
{
    const QString projectId = makeProject();
    caltest::TestEditView view;
    view.setPrintMain(&main);
    view.initialize();
    ASSERT_EQ(view.setProject(projectId), kStatusOK);
    QWidget window;
    QMenu* menu = nullptr;
    CalendarPrintDataManager* data = open(view, window, &menu);
    ASSERT_TRUE(data && menu);
    QAction* settings = nullptr;
    for (QAction* action : menu->actions())
        if (action->text() == "Calendar Settings…")
            settings = action;
    ASSERT_TRUE(settings);
    // The dialog comes up modal; its Cancel leaves the calendar as it was.
    QString title;
    // The timer is set before the trigger because trigger() does not return while the modal dialog
    // is open. The lambda then runs inside the dialog's own event loop. If no modal window is up,
    // the title stays empty and the check below fails.
    QTimer::singleShot(300, [&] {
        if (QWidget* dialog = QApplication::activeModalWidget()) {
            title = dialog->windowTitle();
            for (auto* button : dialog->findChildren<QPushButton*>())
                if (button->text() == "Cancel")
                    button->click();
        }
    });
    settings->trigger();
    EXPECT_EQ(title, "Calendar Settings");
    EXPECT_EQ(data->previewCount(), 12u);
    view.destroyView();
    view.unInitialize();
}

TEST_F(CalendarProject, AReopenedCalendarPrintsEveryMonth)
{
    QString missing;
    // The check for the printer tools comes before the project is made, so a machine without them
    // skips at once.
    if (!IppTestPrinter::isAvailable(&missing))
        GTEST_SKIP() << missing.toStdString() << " is not installed";
    const QString projectId = makeProject();
    ASSERT_FALSE(projectId.isEmpty());

    // Locals are destroyed in reverse order, so the printer goes before the environment object
    // that was set up for it.
    testsupport::ScopedEnv env;
    IppTestPrinter printer { QStringLiteral("Calendar"), IppTestPrinter::photoPrinterAttributes() };
    QString error;
    ASSERT_TRUE(useIppPrinter(printer, env, &error)) << error.toStdString();
    caltest::TestEditView view;
    view.setPrintMain(&main);
    view.initialize();
    ASSERT_EQ(view.setProject(projectId), kStatusOK);
    QWidget window;
    CalendarPrintDataManager* data = open(view, window);
    ASSERT_TRUE(data);
    ASSERT_EQ(data->previewCount(), 12u);
    EXPECT_EQ(data->loadSettings().value("span").toInt(), 12);
    // The twelfth page is the month before the current one. For March, (3 + 10) % 12 + 1 gives 2;
    // for January, (1 + 10) % 12 + 1 gives 12, so the result stays within 1 to 12.
    EXPECT_EQ(entryText(*data, 11, "cal_month"), QString::number((QDate::currentDate().month() + 10) % 12 + 1));
    auto* screen = dynamic_cast<EditViewBaseController*>(view.editViewBaseController());
    auto print = EditPrintData::create(data->paperSize(), data->paperOrientation(), screen);
    ASSERT_TRUE(print);
    const QString folder = home.file("PrintSettings");
    QDir().mkpath(folder);
    // The driver has to exist before the dialog opens, because the call below waits until someone
    // presses Print.
    DialogDriver driver([](PrintDialogControllerBase* dialog) { dialog->printButton(); });
    ASSERT_TRUE(PrintOrderManager().workshopPrintDialog(nullptr, folder, print.get())) << answers.texts.join(" / ").toStdString();
    const QStringList documents = printer.documents(1);
    ASSERT_EQ(documents.size(), 1);
    // The year goes out as one document of twelve pages, not as twelve documents.
    EXPECT_EQ(pdfFacts(documents.first()).pages, 12);
    view.destroyView();
    view.unInitialize();
}

TEST_F(CalendarProject, ProposalRequestsFinishAWorkAndDrawItsPreview)
{
    const QString projectId = makeProject();
    const QString source = host.dataRoot + "/CalendarPrint/work/" + projectId + ".lmq";
    // The requests change the pages of the work they are given, so they run on a copy and the
    // project itself stays as it was made.
    const QString proposed = home.file("proposal/work1.lmq");
    QDir().mkpath(proposed);
    ASSERT_TRUE(testsupport::copyTree(source, proposed));
    // With the copied settings file gone, finding one later proves that a request wrote it.
    QFile::remove(proposed + "/work/" + CalendarPrintDataManager::kDetailSettingsFile);

    TestProposalData direct;
    // Six months from April 2014 at two a page run to September 2014 and need 6 / 2 = 3 pages.
    const QVariantMap work { { "year", 2014 }, { "month", 4 }, { "period", 6 }, { "monthPerPage", 2 }, { "vapPath", proposed } };
    struct Case {
        const char* drop;
        QVariant value;
    };
    // A missing or broken parameter, or a folder that is none, is a failure and writes nothing.
    for (const Case& c : { Case { "year", {} }, Case { "month", 13 }, Case { "monthPerPage", "2" },
                           Case { "vapPath", home.file("nowhere") } }) {
        // Each round starts from the good parameters again, so exactly one of them is wrong when
        // the request is refused.
        QVariantMap broken = work;
        // A case with an invalid QVariant stands for a missing key; the others replace the value.
        // Month 13 is out of range, and "2" is a text where a number is needed.
        if (c.value.isValid())
            broken.insert(c.drop, c.value);
        else
            broken.remove(c.drop);
        EXPECT_FALSE(direct.run(CalendarProposalData::kWorkAction, broken)) << c.drop;
    }
    EXPECT_FALSE(QFileInfo::exists(proposed + "/work/" + CalendarPrintDataManager::kDetailSettingsFile));
    EXPECT_FALSE(direct.run("Calendar_Other", work));

    // Through the host's path: created by the main object, run on its worker, ended and destroyed.
    auto* exec = dynamic_cast<CalendarProposalData*>(main.createInterface("TestProposalData"));
    ASSERT_TRUE(exec);
    EXPECT_EQ(exec->printMain(), &main);
    // Without a host there is nobody to report the end to, so a null one is refused even though
    // the parameters are good.
    EXPECT_EQ(exec->setLiaisonParameters(CalendarProposalData::kWorkAction, nullptr, { work }), kStatusInvalidArgument);
    ASSERT_EQ(exec->setLiaisonParameters(CalendarProposalData::kWorkAction, &host, { work, QVariantMap { { "year", 1999 } } }),
              kStatusOK);
    exec->initialize();
    ASSERT_EQ(exec->execAddOn(nullptr), kStatusOK);
    // qWaitFor keeps the event loop running, which lets the worker's reports reach the host. The
    // destroy request is the one waited for, since the end result must be in by then.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !host.destroyRequests.isEmpty(); }, 20000));
    ASSERT_EQ(host.endResults.size(), 1);
    EXPECT_TRUE(host.endResults.front().toBool());
    // From here the pointer serves as an address to look up and must not be followed.
    EXPECT_FALSE(main.isContainsInstance(exec)) << "released on its own request";
    const QVariantMap settings = storedSettings(proposed);
    EXPECT_EQ(settings.value("baseYear").toInt(), 2014) << "the first parameter set only";
    EXPECT_EQ(settings.value("baseMonth").toInt(), 4);
    EXPECT_EQ(settings.value("span").toInt(), 6);
    EXPECT_EQ(settings.value("calendarType").toInt(), 2);
    // The default of -1 tells a missing key from a stored 0, which toInt() alone would not.
    for (const char* mode : { "yearDisplayMode", "monthDisplayMode", "weekdayDisplayMode" })
        EXPECT_EQ(settings.value(mode, -1).toInt(), 0) << mode;
    EXPECT_EQ(settings.value("calFont").toStringList().size(), 4);
    EXPECT_EQ(settings.value("calTextColor").toList().size(), 6);
    EXPECT_EQ(settings.value("pageOrder").toStringList().size(), 3);
    // The page list is read from the folder on disk. The copy began with twelve single-month
    // pages, so the run also had to remove what three pages do not need.
    const auto pages = WorkManager::docseqInfoList(proposed);
    ASSERT_TRUE(pages);
    EXPECT_EQ(pages->size(), 3) << "six months at two a page";

    // The preview: the first page with its longer side 210 pixels; portrait A4 or Letter.
    const QString png = home.file("preview.png");
    EXPECT_TRUE(direct.run(CalendarProposalData::kPreviewAction,
                           { { "vapPath", proposed }, { "imageSize", 210 }, { "previewImagePath", png } }));
    const QImage preview(png);
    ASSERT_FALSE(preview.isNull());
    EXPECT_EQ(preview.height(), 210);
    // The limits come from the two paper shapes at a height of 210: A4 gives 210 × 210 / 297,
    // about 148.5, and Letter gives 210 × 8.5 / 11, about 162.3.
    EXPECT_GE(preview.width(), 148);
    EXPECT_LE(preview.width(), 163);
    // The photo fills the upper slot: the preview is not a blank sheet.
    const QColor photo = preview.pixelColor(preview.width() / 2, 50);
    EXPECT_NE(photo, QColor(Qt::white));
    const QString nothing = home.file("nothing.png");
    EXPECT_FALSE(direct.run(CalendarProposalData::kPreviewAction, { { "vapPath", proposed }, { "imageSize", 210 } }));
    EXPECT_FALSE(direct.run(CalendarProposalData::kPreviewAction,
                            { { "vapPath", proposed }, { "imageSize", 0 }, { "previewImagePath", nothing } }));
    EXPECT_FALSE(QFileInfo::exists(nothing));

    // Released while it runs: the release waits for the worker; the end is still reported and
    // the object does not ask to be destroyed a second time.
    host.endResults.clear();
    // Both lists are emptied so that the checks below see the reports of the second run alone.
    host.destroyRequests.clear();
    auto* running = dynamic_cast<CalendarProposalData*>(main.createInterface("TestProposalData"));
    ASSERT_TRUE(running);
    ASSERT_EQ(running->setLiaisonParameters(CalendarProposalData::kPreviewAction, &host,
                                            { QVariantMap { { "vapPath", proposed }, { "imageSize", 210 },
                                                            { "previewImagePath", home.file("second.png") } } }),
              kStatusOK);
    running->initialize();
    ASSERT_EQ(running->execAddOn(nullptr), kStatusOK);
    // The file is looked for right after this call, with no wait between, so the release must not
    // return before the worker has written it.
    EXPECT_EQ(main.releaseInterface(running), kStatusOK);
    EXPECT_TRUE(QFileInfo::exists(home.file("second.png"))) << "the worker had finished";
    // The end result may still be queued when the release returns, so the event loop has to run
    // before it can be checked.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !host.endResults.isEmpty(); }, 5000));
    EXPECT_TRUE(host.endResults.front().toBool());
    EXPECT_TRUE(host.destroyRequests.isEmpty());
    EXPECT_EQ(main.releaseInterface(running), kStatusInvalidArgument) << "not the main's any more";
}

} // namespace
