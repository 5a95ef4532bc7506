// The movie layout add-on: the flow type of its themes, the short launch form (the scanning
// program's return only), and a project made from frames handed over by the "Move" liaison
// as the movie capture add-on does, reopened and printed.
#include "addons/movielayoutprint/MovieLayoutPrintDataManager.h"
#include "addons/movielayoutprint/MovieLayoutPrintEditView.h"
#include "addons/movielayoutprint/MovieLayoutPrintMain.h"

#include "editor/project/ProjectFileManager.h"
#include "editor/tests/EditorPhotos.h"
#include "editor/tests/PrintAddOnRoundTrip.h"
#include "editor/view/EditViewStatus.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

// The match is exact: "mv_index" differs only in case and still gets 0, as does a theme without a
// subcategory.
TEST(MovieLayoutPrint, IndexSheetsFlowInDateOrder)
{
    for (const auto& [subCategory, flow] : { std::pair { "MV_Index", 2 }, std::pair { "MV_Basic", 0 },
                                             std::pair { "mv_index", 0 }, std::pair { "", 0 } }) {
        SCOPED_TRACE(subCategory);
        EXPECT_EQ(MovieLayoutPrintDataManager::flowTypeFor(subCategory), flow);
    }
    EXPECT_EQ(MovieLayoutPrintDataManager().category(), 4);
}

TEST(MovieLayoutPrint, ShortLaunchFormTakesOnlyTheScanReturnToOneOfItsProjects)
{
    edittest::NamedMain<MovieLayoutPrintMain> main("MovieLayoutPrint");
    edittest::PrintAddOnHome home(main, "MovieLayoutPrint");
    MovieLayoutPrintEditView view;
    view.setPrintMain(&main);
    // Options are refused before initialize(), whatever they say.
    EXPECT_EQ(view.setExecParameters("-f=\"ZUL_WorkShop_MovieLayoutPrint:x\""), kStatusNotInitialized);
    view.initialize();
    EXPECT_TRUE(view.isDisplayCast());
    QVariantMap info;
    ASSERT_EQ(view.createProject(&info), kStatusOK);
    const QString id = info.value("identifier").toString();
    // The project just made supplies the id and folder that the options below are built from.
    const QString folder = view.projectFileManager()->lmqPathFromProjectId(id);
    // The scanned pictures' list, in the project's own folder, and one elsewhere.
    const QStringList scans = edittest::writePhotos(home.file("Scans"), 2);
    // Both lists have the same content, so only the place of the file can decide whether it is
    // accepted.
    for (const QString& list : { folder + "/list.txt", home.file("Scans/list.txt") }) {
        QFile file(list);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write((scans.join('\n') + '\n').toUtf8());
    }
    struct Case {
        QString options;
        StatusCode status;
    };
    // The order matters: the accepted forms come last, since the final one takes in list.txt and
    // decides what the next createProject() opens. Refused are a missing or foreign launch form,
    // another add-on's prefix, an id that climbs out with "../", a list outside the project's
    // folder and a file there with another name.
    for (const Case& c : {
             Case { "", kStatusInvalidArgument },
             Case { "-f=\"QDK_DispWorkWSCard\"", kStatusInvalidArgument },
             Case { "-f=\"ZUL_WorkShop_PhotoLayoutPrint:" + id + "\"", kStatusInvalidArgument },
             Case { "-f=\"ZUL_WorkShop_MovieLayoutPrint:../" + id + "\"", kStatusInvalidArgument },
             Case { "-f=\"ZUL_WorkShop_MovieLayoutPrint:" + id + "\" -d=\"" + home.file("Scans/list.txt") + "\"",
                    kStatusInvalidArgument },
             Case { "-f=\"ZUL_WorkShop_MovieLayoutPrint:" + id + "\" -d=\"" + folder + "/notes.txt\"",
                    kStatusInvalidArgument },
             Case { "-f=\"ZUL_WorkShop_MovieLayoutPrint:" + id + "\"", kStatusOK },
             Case { "-f=\"ZUL_WorkShop_MovieLayoutPrint:" + id + "\" -d=\"" + folder + "/list.txt\"", kStatusOK },
         }) {
        SCOPED_TRACE(c.options.toStdString());
        EXPECT_EQ(view.setExecParameters(c.options), c.status);
    }
    EXPECT_FALSE(QFile::exists(folder + "/list.txt")) << "the list is read once";
    EXPECT_TRUE(QFile::exists(home.file("Scans/list.txt"))) << "a list elsewhere is left alone";
    // The return opens the project with the scanned pictures added.
    QVariantMap reopened;
    // After an accepted return the same call opens the existing project instead of making a new
    // one, hence the same id.
    ASSERT_EQ(view.createProject(&reopened), kStatusOK);
    EXPECT_EQ(reopened.value("identifier").toString(), id);
    // Two pictures were written and two are expected: the earlier accepted return without a list
    // added none.
    EXPECT_EQ(QDir(view.projectFileManager()->pathAddOnXPrintWorkXPrintLmqWorkSrcimage()).entryList(QDir::Files).size(), 2);
    view.unInitialize();
}

TEST(MovieLayoutPrint, FramesHandedOverMakeAProjectThatReopensAndPrints)
{
    edittest::NamedMain<MovieLayoutPrintMain> main("MovieLayoutPrint");
    edittest::PrintAddOnHome home(main, "MovieLayoutPrint");
    edittest::RoundTrip trip;
    // The helper gets a factory, not a view, so it can make a fresh one whenever it needs to
    // reopen the project. The 6 is the number of frames handed over.
    edittest::runRoundTrip(home, main, [] { return std::make_unique<MovieLayoutPrintEditView>(); }, 6, &trip);
    // A failed ASSERT inside the helper only returns from the helper; without this check the test
    // would go on with a half-filled `trip`.
    if (HasFatalFailure())
        return;
    // Nine slots on one sheet: the six frames all find a slot.
    EXPECT_EQ(trip.sheets, 1u);
    EXPECT_EQ(trip.slotPhotos.size(), 6);
    EXPECT_TRUE(trip.printAllowed) << "the test printer has the project's paper";
    edittest::expectKeptAndPrinted(trip);
}

} // namespace
