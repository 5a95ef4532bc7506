// The paper craft add-on takes no launch options; a project made from its sample theme is
// saved, reopened and printed.
#include "addons/papercraftprint/PaperCraftPrintEditView.h"
#include "addons/papercraftprint/PaperCraftPrintMain.h"

#include "editor/tests/PrintAddOnRoundTrip.h"
#include "editor/view/EditViewStatus.h"

#include <gtest/gtest.h>

namespace {

TEST(PaperCraftPrint, EveryLaunchStringIsNotHandled)
{
    edittest::NamedMain<PaperCraftPrintMain> main("PaperCraftPrint");
    edittest::PrintAddOnHome home(main, "PaperCraftPrint");
    PaperCraftPrintEditView view;
    view.setPrintMain(&main);
    view.initialize();
    EXPECT_FALSE(view.isDisplayCast());
    for (const char* options : { "", "-f=\"ZUL_WorkShop_PaperCraftPrint:x\"", "-f=\"QDK_DispWorkWSCard\"" }) {
        SCOPED_TRACE(options);
        EXPECT_EQ(view.setExecParameters(options), kStatusLaunchOptionsNotHandled);
    }
    view.unInitialize();
}

TEST(PaperCraftPrint, AProjectIsMadeSavedReopenedAndPrinted)
{
    edittest::NamedMain<PaperCraftPrintMain> main("PaperCraftPrint");
    edittest::PrintAddOnHome home(main, "PaperCraftPrint");
    edittest::RoundTrip trip;
    edittest::runRoundTrip(home, main, [] { return std::make_unique<PaperCraftPrintEditView>(); }, 6, &trip);
    if (HasFatalFailure())
        return;
    // The cube's six faces on one sheet.
    EXPECT_EQ(trip.sheets, 1u);
    EXPECT_EQ(trip.slotPhotos.size(), 6);
    EXPECT_TRUE(trip.printAllowed) << "the test printer has the project's paper";
    edittest::expectKeptAndPrinted(trip);
}

} // namespace
