// The card add-on: the launch options of the full form (scan return and show-case request),
// and a card project made with the work-manager plug-in, reopened and printed.
#include "addons/cardprint/CardPrintDataManager.h"
#include "addons/cardprint/CardPrintEditView.h"
#include "addons/cardprint/CardPrintMain.h"
#include "addons/cardprint/CardProposalData.h"
#include "addons/cardprint/CardPrintPageManager.h"

#include "common/counters/SurveyWrapper.h"
#include "editor/main/WorkManagerPlugIn.h"
#include "editor/model/EditDataKeys.h"
#include "editor/page/PrintPreview.h"
#include "editor/project/ProjectFileManager.h"
#include "editor/tests/EditorPhotos.h"
#include "editor/tests/PrintAddOnRoundTrip.h"
#include "editor/view/EditViewStatus.h"
#include "workdocs/manager/WorkManager.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QMenu>

#include <cstdlib>

#include <gtest/gtest.h>

namespace {

using StagedCardView = edittest::StagedPlugInView<CardPrintEditView, CardPrintDataManager>;

// The preview exec over the staged work-manager plug-in.
class StagedCardProposal : public CardProposalData {
protected:
    std::unique_ptr<EditDataManagerBase> newPreviewDataManager() const override
    {
        // Takes the plug-in from the path the build gives, where the ordinary data manager would
        // look it up by name.
        return std::make_unique<edittest::StagedPlugInData<CardPrintDataManager>>(CARD_WORK_MANAGER_PLUGIN);
    }
};

// Looks for the counter's name in the survey's XML. A survey that cannot start or makes no XML
// also gives false, so only a true result proves anything about the counter.
bool counted(const char* counter)
{
    SurveyWrapper survey;
    if (!survey.initialize())
        return false;
    survey.initializeCounterInfo("CardPrint.srv", nullptr, 0);
    char* xml = nullptr;
    const bool made = survey.createXML(&xml);
    const bool found = made && xml && std::strstr(xml, counter);
    // The buffer is the caller's to free, so the search is finished before this; free accepts the
    // null left by a failed call.
    std::free(xml);
    survey.terminate();
    return found;
}

// ASSERT_TRUE needs a void function and returns from this one only: the calling test runs on after
// a file that could not be opened.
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
    // Nothing was written at this path, so this is the case of a missing plug-in.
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
    // The state is judged before the arguments: this option string also lacks its -d part, yet the
    // answer is about initialization.
    EXPECT_EQ(view.setExecParameters("-f=\"QDK_DispWorkWSCard\""), kStatusNotInitialized);
    view.initialize();
    EXPECT_TRUE(view.isDisplayCast());

    const QString work = view.projectFileManager()->pathAddOnXPrintWork();
    const QString shown = work + "/Proposed.lmq";
    // The work is a folder, and its existence alone is enough for the show-case cases below.
    QDir().mkpath(shown);
    // Only the first line names the work; the second must not disturb the request.
    writeText(home.file("ok.txt"), (shown + "\nignored\n").toUtf8());
    writeText(home.file("gone.txt"), (work + "/Removed.lmq\n").toUtf8());
    writeText(home.file("outside.txt"), (home.file("Elsewhere.lmq") + "\n").toUtf8());
    // This path begins with the work folder's own path but leads out of it, so comparing the
    // beginning of the text would not be enough to refuse it.
    writeText(home.file("climbs.txt"), (work + "/../../Elsewhere.lmq\n").toUtf8());
    // Made to exist, so that the case listing it directly is refused for its place and not for
    // being absent.
    QDir().mkpath(home.file("Elsewhere.lmq"));
    // A proposed card in the Showcase folder opens; a proposed calendar is not a card.
    const QString proposed = edittest::writeProposal(4, "QDK_DispWorkWSCard");
    writeText(home.file("proposed.txt"), (proposed + "\n").toUtf8());
    writeText(home.file("calendar.txt"), (edittest::writeProposal(5, "QDK_DispWorkWSCalendar") + "\n").toUtf8());

    // Taken before any complete request, so that the true result after the loop must come from the
    // cases in between.
    EXPECT_FALSE(counted("FromWS01RW01"));
    struct Case {
        QString options;
        StatusCode status;
    };
    // All cases run on one view, so a refused request must not spoil the next one. The case with
    // ok.txt stands last because the path checked after the loop is the one left by the latest
    // accepted request.
    for (const Case& c : {
             Case { "", kStatusInvalidArgument },
             Case { "-f=\"QDK_DispWorkWSCard:extra\" -d=\"" + home.file("ok.txt") + "\"", kStatusInvalidArgument },
             Case { "-f=\"QDK_DispWorkWSCollage\" -d=\"" + home.file("ok.txt") + "\"", kStatusInvalidArgument },
             Case { "-f=\"QDK_DispWorkWSCard\"", kStatusInvalidArgument },
             Case { "-f=\"QDK_DispWorkWSCard\" -d=\"" + home.file("none.txt") + "\"", kStatusInvalidArgument },
             Case { "-f=\"QDK_DispWorkWSCard\" -d=\"" + home.file("outside.txt") + "\"", kStatusInvalidArgument },
             Case { "-f=\"QDK_DispWorkWSCard\" -d=\"" + home.file("climbs.txt") + "\"", kStatusInvalidArgument },
             Case { "-f=\"ZUL_WorkShop_CardPrint:nosuchproject\"", kStatusInvalidArgument },
             Case { "-f=\"QDK_DispWorkWSCard\" -d=\"" + home.file("calendar.txt") + "\"", kStatusInvalidArgument },
             Case { "-f=\"QDK_DispWorkWSCard\" -d=\"" + home.file("proposed.txt") + "\"", kStatusOK },
             Case { "-f=\"QDK_DispWorkWSCard\" -d=\"" + home.file("ok.txt") + "\"", kStatusOK },
         }) {
        // Names the options in a failure message, since every case fails on the same line.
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
    // The view is passed as a factory, so the helper can make a new one for each opening and
    // nothing held in an earlier view can hide data that were not saved.
    edittest::runRoundTrip(home, main, [] { return std::make_unique<StagedCardView>(CARD_WORK_MANAGER_PLUGIN); }, 3, &trip);
    // A fatal failure inside the helper returns from the helper only. Without this check the test
    // would go on to read a trip that may be half filled.
    if (HasFatalFailure())
        return;
    // One card of one slot: the flow puts one of the photos in it.
    EXPECT_EQ(trip.sheets, 1u);
    ASSERT_EQ(trip.slotPhotos.size(), 1);
    // Three photos compete for one slot, and the test does not fix which of them the flow picks.
    EXPECT_TRUE(QStringList({ "photo000.jpg", "photo001.jpg", "photo002.jpg" }).contains(trip.slotPhotos.front()));
    EXPECT_TRUE(trip.printAllowed) << "the test printer has the project's paper";
    edittest::expectKeptAndPrinted(trip);
}

TEST(CardPrint, FoldedSheetHalves)
{
    // The two sizes are the same sheet turned, so each half has an area of 200 x 150 either way
    // and only the direction of the cut differs.
    const auto portrait = CardPrintPageManager::halves(QSizeF(200, 300), false);
    EXPECT_EQ(portrait.first, QRectF(0, 0, 200, 150));
    EXPECT_EQ(portrait.second, QRectF(0, 150, 200, 150));
    const auto landscape = CardPrintPageManager::halves(QSizeF(300, 200), true);
    EXPECT_EQ(landscape.first, QRectF(0, 0, 150, 200));
    EXPECT_EQ(landscape.second, QRectF(150, 0, 150, 200));
}

TEST(CardPrint, AFoldedCardShowsTwoPagesOnEachSheet)
{
    edittest::NamedMain<CardPrintMain> main("CardPrint");
    edittest::PrintAddOnHome home(main, "CardPrint");
    const QStringList photos = edittest::writePhotos(home.file("P"), 1);
    QString projectId, project;
    {
        // This view lives in a block of its own, so it is closed and destroyed before the theme is
        // changed and the project opened again.
        StagedCardView view(CARD_WORK_MANAGER_PLUGIN);
        view.setPrintMain(&main);
        view.initialize();
        ASSERT_EQ(view.setLiaisonParameters("CardPrint", nullptr,
                                            { QVariantMap { { "theme", home.themeId() }, { "images", photos } } }),
                  kStatusOK);
        QVariantMap info;
        ASSERT_EQ(view.createProject(&info), kStatusOK);
        projectId = info.value("identifier").toString();
        project = view.projectFileManager()->lmqPathFromProjectId(projectId);
        QWidget window;
        EditDataManagerBase* data = home.open(view, window);
        ASSERT_TRUE(data);
        data->addPagesToEnd(5);
        // The unfolded theme shows each page as its own preview; the same five pages count as two
        // after the change below.
        ASSERT_EQ(data->previewCount(), 5u);
        ASSERT_TRUE(view.canDestroyView());
        view.destroyView();
        view.unInitialize();
    }
    // The same work on a folded theme.
    ASSERT_TRUE(edittest::setThemeSubCategory(project, "GC_Fold2_Type2"));

    StagedCardView view(CARD_WORK_MANAGER_PLUGIN);
    view.setPrintMain(&main);
    view.initialize();
    ASSERT_EQ(view.setProject(projectId), kStatusOK);
    QWidget window;
    auto* data = dynamic_cast<CardPrintDataManager*>(home.open(view, window));
    ASSERT_TRUE(data);
    // The first session had an ordinary card, so this value can only come from the changed theme,
    // taken up when the project was opened again.
    EXPECT_EQ(data->pageType(), 1);
    EXPECT_EQ(data->previewCount(), 2u) << "five pages: two sheets, the last page without a partner";
    // Sheet 2 would take page indexes 4 and 5, and the list ends at 4.
    EXPECT_FALSE(data->makePageManagerAtPageNumber(2, EditPageManagerBase::kStateThumbnail));

    // Sheet 1 holds pages 2 and 3: a photo on page 2 shows on the first half only.
    const QString page2 = data->pageDataList().at(2).toMap().value(editkeys::kPageObjID).toString();
    // toMap and value give copies, so the change has to be written back level by level: slot into
    // objects, objects into the page's set, the set into templates. Leaving out one step would
    // lose the photo without an error.
    EditDataManagerBase::ObjectSets templates = data->templateObjectsInfo();
    QVariantMap set = templates.value(page2).toMap();
    QVariantMap objects = set.value(editkeys::kEditObjects).toMap();
    for (auto it = objects.begin(); it != objects.end(); ++it)
        if (it.value().toMap().value(editkeys::kObjectType).toInt() == 16) {
            QVariantMap slot = it.value().toMap();
            slot.insert(editkeys::kSlotImagePath, photos.front());
            *it = slot;
        }
    set.insert(editkeys::kEditObjects, objects);
    templates.insert(page2, set);
    // Has to come before the sheet is made, so that the halves arrange their objects from the
    // changed set.
    data->refleshTemplateData(templates);

    // The thumbnail state keeps this sheet from touching the half remembered for editing.
    const auto sheet = data->makePageManagerAtPageNumber(1, EditPageManagerBase::kStateThumbnail);
    ASSERT_TRUE(sheet);
    auto* folded = dynamic_cast<CardPrintPageManager*>(sheet.get());
    ASSERT_TRUE(folded);
    // The order matters as well as the content: page 2 must come first, because the first ID
    // belongs to the upper half.
    EXPECT_EQ(folded->pageList(), (QStringList { page2, data->pageDataList().at(3).toMap().value(editkeys::kPageObjID).toString() }));
    sheet->arrangeObjects();
    // The requested size has the proportions of a portrait sheet, which puts the fold at y = 150.
    const QImage image = sheet->printPreview()->imageWithSize(QSizeF(200, 300));
    sheet->releasePageObject();
    ASSERT_FALSE(image.isNull());
    // The slot's middle in each half of the portrait sheet.
    const QColor first = image.pixelColor(100, int(150 * 0.37));
    const QColor second = image.pixelColor(100, int(150 + 150 * 0.37));
    EXPECT_NE(first, second) << "the photo is on the first half, the second half's slot is empty";
    view.destroyView();
    view.unInitialize();
}

TEST(CardPrint, AProposedWorkGetsItsFirstPageAsPreview)
{
    edittest::NamedMain<CardPrintMain> main("CardPrint");
    edittest::PrintAddOnHome home(main, "CardPrint");
    edittest::RoundTrip trip;
    // The round trip serves here to leave a saved work on disk, which the preview service then
    // reads by its project ID.
    edittest::runRoundTrip(home, main, [] { return std::make_unique<StagedCardView>(CARD_WORK_MANAGER_PLUGIN); }, 3, &trip);
    if (HasFatalFailure())
        return;
    StagedCardProposal exec;
    edittest::expectProposalPreviews(exec, home.host.dataRoot + "/CardPrint/work/" + trip.projectId + ".lmq", home.file("previews"));

    // The class the entry data name is made by the main object, which it reaches the host by.
    auto* made = dynamic_cast<CardProposalData*>(main.createInterface("CardProposalData"));
    ASSERT_TRUE(made);
    EXPECT_EQ(made->printMain(), &main);
    EXPECT_EQ(made->previewAction(), "Card_PreviewImage");
    // The right action with no parameters is still refused.
    EXPECT_EQ(made->setLiaisonParameters(made->previewAction(), nullptr, {}), kStatusInvalidArgument);
    // The object goes back to the main object that made it; the test does not delete it and must
    // not use the pointer afterwards.
    EXPECT_EQ(main.releaseInterface(made), kStatusOK);
}

} // namespace
