// A collage project made with the work-manager plug-in from the sample theme, reopened and
// printed.
#include "addons/collageprint/CollagePrintDataManager.h"
#include "addons/collageprint/CollagePrintEditView.h"
#include "addons/collageprint/CollagePrintMain.h"
#include "addons/collageprint/CollageProposalData.h"

#include "editor/tests/PrintAddOnRoundTrip.h"

#include <gtest/gtest.h>

namespace {

using StagedCollageView = edittest::StagedPlugInView<CollagePrintEditView, CollagePrintDataManager>;

// The preview exec over the staged work-manager plug-in.
class StagedCollageProposal : public CollageProposalData {
protected:
    std::unique_ptr<EditDataManagerBase> newPreviewDataManager() const override
    {
        return std::make_unique<edittest::StagedPlugInData<CollagePrintDataManager>>(COLLAGE_WORK_MANAGER_PLUGIN);
    }
};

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
    EXPECT_TRUE(trip.printAllowed) << "the test printer has the project's paper";
    edittest::expectKeptAndPrinted(trip);
}

TEST(CollagePrint, AProposedWorkGetsItsFirstPageAsPreview)
{
    edittest::NamedMain<CollagePrintMain> main("CollagePrint");
    edittest::PrintAddOnHome home(main, "CollagePrint");
    edittest::RoundTrip trip;
    edittest::runRoundTrip(home, main, [] { return std::make_unique<StagedCollageView>(COLLAGE_WORK_MANAGER_PLUGIN); }, 4, &trip);
    if (HasFatalFailure())
        return;
    StagedCollageProposal exec;
    edittest::expectProposalPreviews(exec, home.host.dataRoot + "/CollagePrint/work/" + trip.projectId + ".lmq", home.file("previews"));

    // The class the entry data name is made by the main object, which it reaches the host by.
    auto* made = dynamic_cast<CollageProposalData*>(main.createInterface("CollageProposalData"));
    ASSERT_TRUE(made);
    EXPECT_EQ(made->printMain(), &main);
    EXPECT_EQ(made->previewAction(), "Collage_PreviewImage");
    EXPECT_EQ(made->setLiaisonParameters(made->previewAction(), nullptr, {}), kStatusInvalidArgument);
    EXPECT_EQ(main.releaseInterface(made), kStatusOK);
}

} // namespace
