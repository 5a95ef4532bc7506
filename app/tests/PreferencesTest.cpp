// The preferences window with its three panes and the language panel: the region and
// country tables, what OK and Cancel do with the live settings, the messages a pane shows
// once, the checks of a chosen temporary folder, and the languages of text recognition.
#include "app/tests/FrameFixture.h"

#include "app/preferences/GeneralSettingsController.h"
#include "app/preferences/LanguageSelectController.h"
#include "app/preferences/PreferenceController.h"
#include "app/preferences/RegionTable.h"
#include "app/preferences/ScanSettingsController.h"
#include "app/preferences/ViewSettingsController.h"

#include "app/common/HostBundle.h"
#include "app/common/HostMessages.h"

#include "catalog/db/CORVEXHelper.h"
#include "catalog/db/DBManager.h"
#include "common/settings/GeneralSettings.h"
#include "common/settings/ScanSettings.h"
#include "common/settings/ViewSettings.h"
#include "common/ui/AlertPanel.h"
#include "common/ui/MessageUtility.h"
#include "common/ui/tests/ModalHelper.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <sys/stat.h>

namespace {

// Answers every alert that comes up with its default button, and counts them by text.
class Alerts {
public:
    // Each modal window under test runs its own event loop, and the timer keeps firing inside it,
    // so alerts are answered while the test body is blocked in a click or an open call.
    Alerts()
    {
        m_timer.setInterval(10);
        // The window under test is modal too. The cast to AlertPanel leaves it alone, so only
        // alerts are clicked. An alert that opens over the window becomes the active modal widget
        // and is picked up on the next tick.
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            if (auto* panel = dynamic_cast<AlertPanel*>(QApplication::activeModalWidget()); panel && panel->isVisible()) {
                // The text is taken before the click, because the click ends the alert.
                texts.append(panel->messageLabel()->text());
                QTest::mouseClick(panel->defaultButton(), Qt::LeftButton);
            }
        });
        m_timer.start();
    }
    // One entry per answered alert, repeats included, so the size says how often the user was told
    // something. It is declared before the timer and thus destroyed after it, which means the
    // callback cannot reach a dead list.
    QStringList texts;

private:
    QTimer m_timer;
};

TEST(RegionTable, FourRegionsAndFiftySevenCountriesOrAreasWithTheirLookUps)
{
    // The row counts checked below add up to the total: 8 + 32 + 14 + 3 = 57. A country added to
    // the table changes both that total and the count of its region.
    ASSERT_EQ(RegionTable::regions().size(), 4);
    ASSERT_EQ(RegionTable::areas().size(), 57);
    struct Region {
        int tag;
        int rows;
        const char* first;
        const char* firstKey;
    };
    for (const Region& r : { Region { 1, 8, "AR", "DiraVude_00022" }, Region { 2, 32, "AT", "DiraVude_00030" },
                             Region { 3, 14, "CN", "DiraVude_00062" }, Region { 4, 3, "AU", "DiraVude_00076" } }) {
        // Rows come back in table order. The first is the country a newly chosen region starts at,
        // and the last is the catch-all "Others", which has area tag 1 and the same title key in
        // all four regions.
        const QList<RegionTable::Area> rows = RegionTable::areasOfRegion(r.tag);
        ASSERT_EQ(rows.size(), r.rows) << r.tag;
        EXPECT_EQ(rows.first().code, QLatin1String(r.first));
        EXPECT_EQ(rows.first().titleKey, QLatin1String(r.firstKey));
        EXPECT_EQ(rows.last().code, QStringLiteral("Others"));
        EXPECT_EQ(rows.last().areaTag, 1);
        EXPECT_EQ(rows.last().titleKey, QStringLiteral("DiraVude_00029"));
    }
    // Europe has 32 rows, so index 30 is the last real country, just ahead of "Others" at index
    // 31.
    EXPECT_EQ(RegionTable::areasOfRegion(2).at(30).code, QStringLiteral("GB"));
    EXPECT_EQ(RegionTable::areasOfRegion(2).at(30).titleKey, QStringLiteral("DiraVude_00060"));
    EXPECT_EQ(RegionTable::tagToRegion(2), QStringLiteral("europe"));
    // Look-ups do not fail on unknown input, they fall back: tag 9 gives the region of tag 1, and
    // the name "mars" gives tag 1.
    EXPECT_EQ(RegionTable::tagToRegion(9), QStringLiteral("america"));
    EXPECT_EQ(RegionTable::regionToTag("oceania"), 4);
    EXPECT_EQ(RegionTable::regionToTag("mars"), 1);
    EXPECT_EQ(RegionTable::tagToArea(2, 18), QStringLiteral("DE"));
    // An area tag has meaning only together with its region. 18 is DE in region 2, but region 1
    // has no such tag and answers "Others". The reverse look-up does the same: DE asked for in
    // asia gives 1, the tag of "Others".
    EXPECT_EQ(RegionTable::tagToArea(1, 18), QStringLiteral("Others"));
    EXPECT_EQ(RegionTable::areaToTag("europe", "DE"), 18);
    EXPECT_EQ(RegionTable::areaToTag("asia", "DE"), 1);
}

// Tests start from a known state: europe (tag 2), DE (tag 18) and one managed folder, Pictures,
// under the host's home. Several expectations below rest on these values.
class Preferences : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_host.show();
        current()->generalSettings()->setRegion("europe");
        current()->generalSettings()->setCountryOrArea("DE");
        // A failed ASSERT in SetUp keeps the test body from running, so no test works with a
        // managed folder that does not exist.
        ASSERT_TRUE(QDir().mkpath(m_host.home("Pictures")));
        current()->viewSettings()->setManagedFolderArray({ m_host.home("Pictures") });
    }
    // Asks the controller anew at each call, so a check made after the window has closed sees what
    // the controller holds then and not an earlier object.
    std::shared_ptr<PreferenceSettings> current() { return m_host.controller.preferenceSettings(); }
    // Runs the window; `action` acts on it while it is open.
    int open(const std::function<void(PreferenceController&)>& action)
    {
        // Returns the window's code: 0 after OK, 1 after the close button. The call blocks until
        // the window is closed, so the action has to be registered before it and must itself end
        // by clicking OK or closing the window.
        PreferenceController preferences(m_host.controller);
        preferences.setCurrentSettings(current());
        preferences.setDefaultSettings(m_host.controller.defaultPreferenceSettings());
        const auto watch1 = modalhelper::whenModal([&](QWidget*) { action(preferences); });
        const int code = preferences.openPreferenceWindow();
        // Read while the controller still exists, as it goes out of scope on return. The member
        // holds the result of the latest call only.
        m_edited = preferences.isEdited();
        return code;
    }
    // Searches below one pane and not the whole window, because more than one pane has a button
    // named "defaultsButton".
    static QPushButton* button(QWidget* pane, const char* name) { return pane->findChild<QPushButton*>(QLatin1String(name)); }

    frame::Host m_host;
    bool m_edited = false;
};

TEST_F(Preferences, OKWithoutAChangeTouchesNothingAndCancelDropsChanges)
{
    // Kept to compare identity, not contents: the checks below ask whether the controller still
    // holds the very same object.
    const auto views = current()->viewSettings();
    EXPECT_EQ(open([](PreferenceController& p) {
                  frame::screenshot(p.prefWindow(), "preferences-view");
                  p.tabView()->setCurrentIndex(1);
                  frame::screenshot(p.prefWindow(), "preferences-scan");
                  p.tabView()->setCurrentIndex(2);
                  frame::screenshot(p.prefWindow(), "preferences-general");
                  QTest::mouseClick(p.prefWindow()->findChild<QPushButton*>("okButton"), Qt::LeftButton);
              }),
              0);
    EXPECT_FALSE(m_edited);
    EXPECT_EQ(current()->viewSettings(), views) << "the settings object is not touched";

    EXPECT_EQ(open([](PreferenceController& p) {
                  // Makes a real unsaved change first, so that closing the window has something to
                  // drop.
                  p.generalSettingsController()->fileNameDisplayBox()->click();
                  p.prefWindow()->close();
              }),
              1);
    EXPECT_EQ(current()->viewSettings(), views) << "the close button is Cancel";
}

TEST_F(Preferences, ANewRegionStartsAtItsFirstCountryAndTheChangeIsToldOnce)
{
    Alerts alerts;
    // Remembered so that the box can be set to the opposite of its present value, which makes it a
    // change whatever the setting was.
    const bool names = current()->generalSettings()->fileNameDisplay();
    QString countryAfterRegion;
    open([&](PreferenceController& p) {
        GeneralSettingsController* general = p.generalSettingsController();
        EXPECT_EQ(general->regionPopup()->currentData().toInt(), 2);
        EXPECT_EQ(general->countryOrAreaPopup()->currentData().toInt(), 18);
        // Found by region tag, so the test does not depend on the order of the rows in the popup.
        general->regionPopup()->setCurrentIndex(general->regionPopup()->findData(3));
        // Qt emits activated only for a choice made by the user, not for setCurrentIndex. Without
        // this line the pane would not hear of the new region and would not refill the country
        // popup.
        emit general->regionPopup()->activated(general->regionPopup()->currentIndex());
        countryAfterRegion = RegionTable::tagToArea(3, general->countryOrAreaPopup()->currentData().toInt());
        // Row 4 of the refilled asia list, which is stored as JP after OK. The same row in the
        // europe list would be another country, so the region has to be changed first.
        general->countryOrAreaPopup()->setCurrentIndex(4);
        emit general->countryOrAreaPopup()->activated(4);
        // Defaults change only the file-name display.
        general->fileNameDisplayBox()->setChecked(!names);
        // Pressed after region and country were changed: the checks below show that both survive
        // it, while the file-name display returns to its default.
        button(general, "defaultsButton")->click();
        QTest::mouseClick(p.prefWindow()->findChild<QPushButton*>("okButton"), Qt::LeftButton);
    });
    EXPECT_EQ(countryAfterRegion, QStringLiteral("CN"));
    // Region, country, display box and defaults were all touched in one opening of the window, yet
    // a single alert came up.
    EXPECT_EQ(alerts.texts.size(), 1) << alerts.texts.join(" | ").toStdString();
    EXPECT_TRUE(m_edited);
    EXPECT_EQ(current()->generalSettings()->region(), QStringLiteral("asia"));
    EXPECT_EQ(current()->generalSettings()->countryOrArea(), QStringLiteral("JP"));
    EXPECT_EQ(current()->generalSettings()->fileNameDisplay(),
              m_host.controller.defaultPreferenceSettings()->generalSettings()->fileNameDisplay());
}

TEST_F(Preferences, TheViewPaneTellsAFolderChangeOnceAndItsDefaultsKeepTheOlderPrecision)
{
    Alerts alerts;
    // Set to a value of its own before the window opens, so the checks can tell whether the
    // defaults button overwrote it.
    current()->viewSettings()->setPersonGroupingPrecisionV1(3.5);
    ASSERT_TRUE(QDir().mkpath(m_host.home("More")));
    open([&](PreferenceController& p) {
        ViewSettingsController* view = p.viewSettingsController();
        // Pictures is already listed from SetUp. The duplicate leaves one row and does not count
        // as a change, so the message is still to come.
        view->addFolder(m_host.home("Pictures"));
        EXPECT_EQ(view->rowFolders().size(), 1) << "a listed folder is not added again";
        EXPECT_FALSE(view->isDisplayChangeMessage());
        EXPECT_FALSE(view->deleteButton()->isEnabled()) << "nothing selected";
        view->addFolder(m_host.home("More"));
        // The new folder is appended after Pictures, which makes it row 1. Delete is enabled only
        // by a selection.
        view->folderListTableView()->setCurrentRow(1);
        EXPECT_TRUE(view->deleteButton()->isEnabled());
        QTest::mouseClick(view->deleteButton(), Qt::LeftButton);
        EXPECT_EQ(view->rowFolders(), QStringList { m_host.home("Pictures") });
        // Analysis off takes face detection and the slider with it.
        view->registerAnalysisBox()->setChecked(true);
        // Both boxes are first forced on, so the click that follows surely switches analysis off,
        // whatever the stored settings were.
        view->useFaceDetectionBox()->setChecked(true);
        view->registerAnalysisBox()->click();
        EXPECT_FALSE(view->useFaceDetectionBox()->isChecked());
        EXPECT_FALSE(view->useFaceDetectionBox()->isEnabled());
        EXPECT_FALSE(view->groupingPrecisionSlider()->isEnabled());
        button(view, "defaultsButton")->click();
        EXPECT_EQ(view->personGroupingPrecisionV1(), 3.5);
        QTest::mouseClick(p.prefWindow()->findChild<QPushButton*>("okButton"), Qt::LeftButton);
    });
    EXPECT_EQ(alerts.texts.size(), 1) << "add and delete, then defaults: told once";
    const auto defaults = m_host.controller.defaultPreferenceSettings()->viewSettings();
    EXPECT_EQ(current()->viewSettings()->registerAnalysisInformationToDB(), defaults->registerAnalysisInformationToDB());
    // The defaults button also resets the folder list: what OK stores is the default list and not
    // the one edited above.
    EXPECT_EQ(current()->viewSettings()->managedFolderArray(), defaults->managedFolderArray());
    EXPECT_EQ(current()->viewSettings()->personGroupingPrecisionV1(), 3.5);
}

TEST_F(Preferences, AChosenTemporaryFolderMustHaveAShortPathAndTakeAFile)
{
    // A folder whose path is exactly 512 bytes, and one of 513.
    QString path = m_host.home("t");
    // Grows the path by 101 bytes at a time, a slash and 100 letters, because common file systems
    // limit a single name to 255 bytes. The last name fills the rest: from 420 bytes it gets 512 -
    // 420 - 1 = 91 letters, and 420 + 1 + 91 = 512.
    while (path.toUtf8().size() < 512 - 101)
        path += "/" + QString(100, QLatin1Char('a'));
    path += "/" + QString(512 - path.toUtf8().size() - 1, QLatin1Char('b'));
    ASSERT_EQ(path.toUtf8().size(), 512);
    // Drops one letter and adds two: 511 + 2 = 513. The result is a sibling of the first folder.
    // Both exist, so length is all that separates them.
    const QString longer = path.left(path.size() - 1) + "cc";
    ASSERT_TRUE(QDir().mkpath(path));
    ASSERT_TRUE(QDir().mkpath(longer));
    const QString readOnly = m_host.home("readonly");
    ASSERT_TRUE(QDir().mkpath(readOnly));
    // Mode 0500 lets the owner list and enter the folder but create nothing in it. This needs an
    // ordinary user, since root is not held back by mode bits.
    ASSERT_EQ(::chmod(QFile::encodeName(readOnly).constData(), 0500), 0);

    EXPECT_EQ(ScanSettingsController::checkTemporaryFolder(path), MessageUtility::kNoMessage);
    EXPECT_EQ(ScanSettingsController::checkTemporaryFolder(longer), ScanSettingsController::kPathTooLong);
    EXPECT_EQ(ScanSettingsController::checkTemporaryFolder(readOnly), ScanSettingsController::kCannotWrite);
    EXPECT_FALSE(QFileInfo::exists(path + "/.lmqwrtck")) << "the test file is removed";

    Alerts alerts;
    // Path and history are read before the window opens, because OK changes both.
    const QString before = current()->scanSettings()->appTemporaryPath();
    const QStringList history = current()->tempFolderHistory();
    open([&](PreferenceController& p) {
        ScanSettingsController* scan = p.scanSettingsController();
        // The two refusals come first and leave the field free for the good folder. Each raises an
        // alert, the accepted folder none, which gives the count of 2 below.
        EXPECT_FALSE(scan->takeChosenFolder(scan->appTemporaryPathField(), longer));
        EXPECT_FALSE(scan->takeChosenFolder(scan->appTemporaryPathField(), readOnly));
        EXPECT_TRUE(scan->takeChosenFolder(scan->appTemporaryPathField(), path));
        QTest::mouseClick(p.prefWindow()->findChild<QPushButton*>("okButton"), Qt::LeftButton);
    });
    ::chmod(QFile::encodeName(readOnly).constData(), 0700);
    EXPECT_EQ(alerts.texts.size(), 2) << "each refusal says why";
    // A new location: a new temporary folder in it, made at once and kept in the history.
    const QString moved = current()->scanSettings()->appTemporaryPath();
    EXPECT_NE(moved, before);
    EXPECT_TRUE(moved.startsWith(path + "/LMQ.tmp")) << moved.toStdString();
    EXPECT_TRUE(QFileInfo(moved).isDir());
    // Exactly one entry is appended, and it is the folder made inside the chosen one, not the
    // chosen one itself.
    EXPECT_EQ(current()->tempFolderHistory(), history + QStringList { moved });
}

// The scan folder is made by the first scan saved there, not by a look at the preferences.
TEST_F(Preferences, OpeningThemMakesNoScanFolder)
{
    const QString folder = m_host.home("Pictures") + "/Lumeno";
    ASSERT_FALSE(QFileInfo::exists(folder));
    current()->scanSettings()->setScanTemporaryPath(folder);
    open([](PreferenceController& p) {
        // Brings the scan pane to the front, so the test covers showing the pane as well as
        // storing it with OK.
        p.tabView()->setCurrentIndex(1);
        QTest::mouseClick(p.prefWindow()->findChild<QPushButton*>("okButton"), Qt::LeftButton);
    });
    EXPECT_FALSE(QFileInfo::exists(folder));
    EXPECT_EQ(current()->scanSettings()->scanTemporaryPath(), folder);
}

TEST_F(Preferences, WithoutATextApplicationItsRowIsHiddenAndTheHeldLanguageIsKept)
{
    // An empty path stands for no text application being set.
    current()->scanSettings()->setOcrAppPath(QString());
    open([&](PreferenceController& p) {
        ScanSettingsController* scan = p.scanSettingsController();
        EXPECT_FALSE(scan->textApplicationNameButton()->isVisible());
        EXPECT_FALSE(scan->textApplicationNameItemString()->isVisible());
        // The settings the pane would hand over, collected while its application row is hidden.
        // The call returns a more general type, hence the cast.
        const auto collected = std::dynamic_pointer_cast<ScanSettings>(scan->viewItemElements());
        EXPECT_EQ(collected->ocrLanguage(), 0);
        EXPECT_FALSE(collected->ocrCombineText());
        p.prefWindow()->close();
    });
    // For a desktop entry that does not exist, the name shown is the file name without folder and
    // extension.
    EXPECT_EQ(ScanSettingsController::applicationDisplayName("/usr/share/applications/none-such.desktop"),
              QStringLiteral("none-such"));
}

// Return at the question before the analysis is deleted keeps it; at the optimisation's
// question it goes on.
TEST(PreferenceQuestions, ReturnKeepsTheAnalysisAndOptimises)
{
    const struct {
        qint32 id;
        qint32 answer;
    } cases[] = {
        { ViewSettingsController::kDeleteAnalysisQuestion, 0 },
        { ViewSettingsController::kOptimizeQuestion, 1 },
    };
    // The key goes to the focused widget only if that lies inside the question. Focus may still be
    // in another window, where Return would answer nothing, so the question itself gets the key
    // then.
    for (const auto& c : cases) {
        auto watch = modalhelper::whenModal([](QWidget* modal) {
            QWidget* focus = QApplication::focusWidget();
            QTest::keyClick(focus && modal->isAncestorOf(focus) ? focus : modal, Qt::Key_Return);
        });
        EXPECT_EQ(HostMessages::showMessageWithID(c.id, nullptr), c.answer) << std::hex << c.id;
        // Proves that a question really came up, so the answer stems from the key press and not
        // from a call that returned without asking.
        EXPECT_TRUE(watch.fired());
    }
}

TEST_F(Preferences, OKHandsTheCatalogTheFoldersAndTheMaintenanceCommandsRunOnlyWhenConfirmed)
{
    // Declared first and so destroyed last: the catalog files in it are closed at the end of the
    // test before the folder goes.
    QTemporaryDir data;
    CORVEXHelper* catalog = CORVEXHelper::instance();
    catalog->initializeMNLWithPath(data.filePath("MNL"));
    catalog->initializeDBWithPath(data.filePath("imgdata"));
    ASSERT_TRUE(catalog->isCatalogOpen());
    DBManager::instance()->setCorvexHelper(catalog);
    ASSERT_TRUE(QDir().mkpath(m_host.home("More")));

    // Answers the questions as told.
    int questions = 0;
    // Switched to true in the middle of the run, so one timer can decline the first question and
    // confirm the later ones. The Alerts class would not do here, as it gives the default answer
    // every time.
    bool answerYes = false;
    QTimer answers;
    answers.setInterval(10);
    QObject::connect(&answers, &QTimer::timeout, [&] {
        auto* question = dynamic_cast<AlertPanel*>(QApplication::activeModalWidget());
        if (!question || !question->isVisible())
            return;
        // A panel without a second button only informs. It is closed without being counted, so the
        // counter covers real questions alone.
        if (!question->alternateButton()) {
            QTest::mouseClick(question->defaultButton(), Qt::LeftButton); // the change message
            return;
        }
        ++questions;
        QTest::mouseClick(answerYes ? question->defaultButton() : question->alternateButton(), Qt::LeftButton);
    });
    answers.start();
    // Deleting what analysis found starts the analysis over: the catalog is no longer done.
    catalog->setBackgroundProcessComplete(true);
    bool completeAfterNo = false;
    open([&](PreferenceController& p) {
        ViewSettingsController* view = p.viewSettingsController();
        view->addFolder(m_host.home("More"));
        EXPECT_GE(catalog->stopNestCount(), 1) << "the registration is paused while the window is open";
        QPushButton* deleteAnalysis = view->findChild<QPushButton*>("deleteAnalysisButton");
        QTest::mouseClick(deleteAnalysis, Qt::LeftButton);
        // Has to be read here, between the declined and the confirmed deletion, because the
        // confirmed one clears the flag.
        completeAfterNo = catalog->backgroundProcessComplete();
        answerYes = true;
        QTest::mouseClick(view->findChild<QPushButton*>("optimizeButton"), Qt::LeftButton);
        QTest::mouseClick(deleteAnalysis, Qt::LeftButton);
        QTest::mouseClick(p.prefWindow()->findChild<QPushButton*>("okButton"), Qt::LeftButton);
    });
    // Deletion declined, optimisation confirmed, deletion confirmed: three questions.
    EXPECT_EQ(questions, 3);
    EXPECT_TRUE(completeAfterNo) << "declined: nothing ran";
    EXPECT_FALSE(catalog->backgroundProcessComplete()) << "confirmed: the worker deleted the analysis";
    // OK passes the list to the catalog in the order of the rows, with the added folder last.
    EXPECT_EQ(catalog->managedFolders(), (QStringList { m_host.home("Pictures"), m_host.home("More") }));
    EXPECT_EQ(catalog->stopNestCount(), 0) << "and resumes after it closes";
    // Taken down in reverse order of the set-up: the manager lets go of the helper first, then the
    // DB and the MNL are closed, and the shared instance ends last. Later tests thus do not meet a
    // catalog whose folder is gone.
    DBManager::instance()->setCorvexHelper(nullptr);
    catalog->terminateDB();
    catalog->terminateMNL();
    CORVEXHelper::terminate();
}

TEST(LanguageSelect, TheElevenLanguagesAndTheirCodesThroughTheDialog)
{
    frame::Host host;
    LanguageSelectController dialog(host.controller);
    struct Run {
        qint32 given;
        int pick; // row to choose, -1: keep
        bool ok;
        qint32 answer;
        qint32 selectedAtOpen;
    };
    // Traced: 14 is kept as it is; row 8 stores 88; 42 is shown and stored as 88; the unknown 77
    // falls back to 0. The last run opens on 1, picks row 5 and cancels, so its answer field is
    // not used.
    const Run runs[] = {
        { 14, -1, true, 14, 14 },
        { 14, 8, true, 88, 14 },
        // Settings written with the earlier code of Polish open on Polish.
        { 42, -1, true, 88, 88 },
        { 77, -1, true, 0, 0 },
        { 1, 5, false, 0, 1 },
    };
    for (const Run& r : runs) {
        // Stays at -1, which no run expects, if the dialog never opened.
        qint32 atOpen = -1;
        const auto watch2 = modalhelper::whenModal([&](QWidget* panel) {
            atOpen = dialog.languagePopup()->currentData().toInt();
            if (r.given == 14 && r.pick < 0)
                frame::screenshot(panel, "language-dialog");
            if (r.pick >= 0)
                dialog.languagePopup()->setCurrentIndex(r.pick);
            QTest::mouseClick(panel->findChild<QPushButton*>(r.ok ? "okButton" : "cancelButton"), Qt::LeftButton);
        });
        // One dialog serves all runs, so its language carries over. At the cancelled run it is
        // still 0 from the run before, and neither the 1 passed in nor the picked row may replace
        // it.
        const qint32 before = dialog.ocrLanguage();
        // OK gives 1 and Cancel 0 here, the reverse of the codes of the preferences window.
        EXPECT_EQ(dialog.runModalDialog(nullptr, r.given, false), r.ok ? 1 : 0) << r.given;
        EXPECT_EQ(atOpen, r.selectedAtOpen) << r.given;
        EXPECT_EQ(dialog.ocrLanguage(), r.ok ? r.answer : before) << r.given;
    }
    ASSERT_EQ(LanguageSelectController::languages().size(), 11);
    // The same row 8 that the second run picks by position, so a reordered table shows up here as
    // well.
    EXPECT_EQ(LanguageSelectController::languages().at(8).code, 88);
    // Polish users get Polish by default, in the code the dialog stores.
    EXPECT_EQ(ScanSettings::ocrLanguageForLanguageCode("pl"), LanguageSelectController::kPolish);
}

TEST(LanguageSelect, TurningCombineOffWarnsOncePerRun)
{
    frame::Host host;
    LanguageSelectController dialog(host.controller);
    Alerts alerts;
    // The same dialog is run twice, to show that the memory of having warned is cleared at each
    // run and does not last as long as the object.
    for (int run = 0; run < 2; ++run) {
        const auto watch3 = modalhelper::whenModal([&](QWidget* panel) {
            QCheckBox* combine = dialog.combineCheckButton();
            combine->click(); // off
            combine->click(); // on
            combine->click(); // off again
            QTest::mouseClick(panel->findChild<QPushButton*>("okButton"), Qt::LeftButton);
        });
        // The last argument sets the combine box on at the start, again in the second run although
        // the first ended with it off. The first click is therefore always a switch-off.
        EXPECT_EQ(dialog.runModalDialog(nullptr, 0, true), 1);
        EXPECT_FALSE(dialog.ocrCombine());
    }
    // Four switch-offs in all, two per run, but only the first of each run warns.
    EXPECT_EQ(alerts.texts.size(), 2) << "once in each run";
}

} // namespace
