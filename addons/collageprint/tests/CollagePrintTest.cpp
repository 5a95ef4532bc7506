// A collage project made with the work-manager plug-in from the sample theme, reopened and
// printed.
#include "addons/collageprint/CollagePrintDataManager.h"
#include "addons/collageprint/CollagePrintEditView.h"
#include "addons/collageprint/CollagePrintMain.h"

#include "editor/tests/PrintAddOnRoundTrip.h"

#include <gtest/gtest.h>

namespace {

using StagedCollageView = edittest::StagedPlugInView<CollagePrintEditView, CollagePrintDataManager>;

TEST(CollagePrint, AProjectIsMadeSavedReopenedAndPrinted)
{
    edittest::NamedMain<CollagePrintMain> main("CollagePrint");
    edittest::PrintAddOnHome home(main, "CollagePrint");
    edittest::RoundTrip trip;
    edittest::runRoundTrip(home, main, [] { return std::make_unique<StagedCollageView>(COLLAGE_WORK_MANAGER_PLUGIN); }, 4,
                           &trip);
    if (HasFatalFailure())
        return;
    // Five slots on one page: the four photos all find a slot.
    EXPECT_EQ(trip.sheets, 1u);
    EXPECT_EQ(trip.slotPhotos, (QStringList { "photo000.jpg", "photo001.jpg", "photo002.jpg", "photo003.jpg" }));
    edittest::expectKeptAndPrinted(trip);
}

} // namespace
