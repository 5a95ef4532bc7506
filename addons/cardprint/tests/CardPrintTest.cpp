// The card add-on: the launch options of the full form (scan return and show-case request),
// and a card project made with the work-manager plug-in, reopened and printed.
#include "addons/cardprint/CardPrintDataManager.h"
#include "addons/cardprint/CardPrintEditView.h"
#include "addons/cardprint/CardPrintMain.h"

#include "common/counters/SurveyWrapper.h"
#include "editor/main/WorkManagerPlugIn.h"
#include "editor/project/ProjectFileManager.h"
#include "editor/tests/PrintAddOnRoundTrip.h"
#include "editor/view/EditViewStatus.h"
#include "workdocs/manager/WorkManager.h"

#include <QDir>
#include <QFile>

#include <cstdlib>

#include <gtest/gtest.h>

namespace {

using StagedCardView = edittest::StagedPlugInView<CardPrintEditView, CardPrintDataManager>;

bool counted(const char* counter)
{
    SurveyWrapper survey;
    if (!survey.initialize())
        return false;
    survey.initializeCounterInfo("CardPrint.srv", nullptr, 0);
    char* xml = nullptr;
    const bool made = survey.createXML(&xml);
    const bool found = made && xml && std::strstr(xml, counter);
    std::free(xml);
    survey.terminate();
    return found;
}

void writeText(const QString& path, const QByteArray& text)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}

TEST(CardPrint, WorkManagerPlugInOnlyOfItsOwnKind)
{
    EXPECT_TRUE(dynamic_cast<WorkManager*>(WorkManagerPlugIn::loadFrom(CARD_WORK_MANAGER_PLUGIN).get()));
    testsupport::TempHome home;
    EXPECT_FALSE(WorkManagerPlugIn::loadFrom(home.file("kslmqcardprintworkmanager.plugin")));
    // The bundle of another kind of class is not a work manager.
    const QString other = QFileInfo(CARD_WORK_MANAGER_PLUGIN).path() + "/kslmqcardprintmain.plugin";
    EXPECT_FALSE(WorkManagerPlugIn::loadFrom(other));
    // Without the plug-in the data model has no work manager and cannot start.
    CardPrintDataManager unstaged;
    EXPECT_FALSE(unstaged.init());
}

TEST(CardPrint, FullLaunchFormServesScanReturnsAndShowCasesOfItsOwnWorks)
{
    edittest::NamedMain<CardPrintMain> main("CardPrint");
    edittest::PrintAddOnHome home(main, "CardPrint");
    CardPrintEditView view;
    view.setPrintMain(&main);
    EXPECT_EQ(view.setExecParameters("-f=\"QDK_DispWorkWSCard\""), kStatusNotInitialized);
    view.initialize();
    EXPECT_TRUE(view.isDisplayCast());

    const QString work = view.projectFileManager()->pathAddOnXPrintWork();
    const QString shown = work + "/Proposed.lmq";
    QDir().mkpath(shown);
    writeText(home.file("ok.txt"), (shown + "\nignored\n").toUtf8());
    writeText(home.file("gone.txt"), (work + "/Removed.lmq\n").toUtf8());
    writeText(home.file("outside.txt"), (home.file("Elsewhere.lmq") + "\n").toUtf8());
    writeText(home.file("climbs.txt"), (work + "/../../Elsewhere.lmq\n").toUtf8());
    QDir().mkpath(home.file("Elsewhere.lmq"));

    EXPECT_FALSE(counted("FromWS01RW01"));
    struct Case {
        QString options;
        StatusCode status;
    };
    for (const Case& c : {
             Case { "", kStatusInvalidArgument },
             Case { "-f=\"QDK_DispWorkWSCard:extra\" -d=\"" + home.file("ok.txt") + "\"", kStatusInvalidArgument },
             Case { "-f=\"QDK_DispWorkWSCollage\" -d=\"" + home.file("ok.txt") + "\"", kStatusInvalidArgument },
             Case { "-f=\"QDK_DispWorkWSCard\"", kStatusInvalidArgument },
             Case { "-f=\"QDK_DispWorkWSCard\" -d=\"" + home.file("none.txt") + "\"", kStatusInvalidArgument },
             Case { "-f=\"QDK_DispWorkWSCard\" -d=\"" + home.file("outside.txt") + "\"", kStatusInvalidArgument },
             Case { "-f=\"QDK_DispWorkWSCard\" -d=\"" + home.file("climbs.txt") + "\"", kStatusInvalidArgument },
             Case { "-f=\"ZUL_WorkShop_CardPrint:nosuchproject\"", kStatusInvalidArgument },
             Case { "-f=\"QDK_DispWorkWSCard\" -d=\"" + home.file("ok.txt") + "\"", kStatusOK },
         }) {
        SCOPED_TRACE(c.options.toStdString());
        EXPECT_EQ(view.setExecParameters(c.options), c.status);
    }
    EXPECT_TRUE(counted("FromWS01RW01")) << "the show-case keyword is counted even when the request fails";
    EXPECT_EQ(view.showCaseProjectPath(), shown);

    // A removed proposal inside the work folder is refused.
    EXPECT_EQ(view.setExecParameters("-f=\"QDK_DispWorkWSCard\" -d=\"" + home.file("gone.txt") + "\""),
              kStatusInvalidArgument);
    view.unInitialize();
}

TEST(CardPrint, AProjectIsMadeSavedReopenedAndPrinted)
{
    edittest::NamedMain<CardPrintMain> main("CardPrint");
    edittest::PrintAddOnHome home(main, "CardPrint");
    edittest::RoundTrip trip;
    edittest::runRoundTrip(home, main, [] { return std::make_unique<StagedCardView>(CARD_WORK_MANAGER_PLUGIN); }, 3, &trip);
    if (HasFatalFailure())
        return;
    // One card of one slot: the flow puts one of the photos in it.
    EXPECT_EQ(trip.sheets, 1u);
    ASSERT_EQ(trip.slotPhotos.size(), 1);
    EXPECT_TRUE(QStringList({ "photo000.jpg", "photo001.jpg", "photo002.jpg" }).contains(trip.slotPhotos.front()));
    EXPECT_EQ(trip.reopenedSheets, trip.sheets);
    EXPECT_EQ(trip.reopenedSlotPhotos, trip.slotPhotos);
    if (trip.printedPages < 0)
        GTEST_SKIP() << "ippeveprinter is not installed";
    EXPECT_EQ(trip.printedPages, 1);
}

} // namespace
