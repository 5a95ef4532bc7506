// A photo layout project made by the add-on's liaison from the sample theme with five photos,
// saved, opened again and printed through the project print dialog to an IPP Everywhere
// printer: the printer receives one page per sheet of the project.
#include "addons/photolayoutprint/PhotoLayoutPrintEditView.h"
#include "addons/photolayoutprint/PhotoLayoutPrintMain.h"

#include "editor/tests/PrintAddOnRoundTrip.h"

#include <gtest/gtest.h>

namespace {

TEST(PhotoLayoutPrint, AReopenedProjectPrintsEverySheet)
{
    edittest::NamedMain<PhotoLayoutPrintMain> main("PhotoLayoutPrint");
    edittest::PrintAddOnHome home(main, "PhotoLayoutPrint");
    edittest::RoundTrip trip;
    edittest::runRoundTrip(home, main, [] { return std::make_unique<PhotoLayoutPrintEditView>(); }, 5, &trip);
    if (HasFatalFailure())
        return;
    // Four slots a sheet: five photos make two sheets, every photo in one slot.
    EXPECT_EQ(trip.sheets, 2u);
    EXPECT_EQ(trip.slotPhotos.size(), 5);
    EXPECT_TRUE(trip.printAllowed) << "the test printer has the project's paper";
    edittest::expectKeptAndPrinted(trip);
}

} // namespace
