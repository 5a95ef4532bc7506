// A collage project made with the work-manager plug-in from the sample theme, reopened and
// printed.
#include "addons/collageprint/CollagePrintDataManager.h"
#include "addons/collageprint/CollagePrintEditView.h"
#include "addons/collageprint/CollagePrintMain.h"
#include "addons/collageprint/CollageProposalData.h"

#include "editor/project/ProjectFileManager.h"
#include "editor/tests/EditorPhotos.h"
#include "editor/tests/PrintAddOnRoundTrip.h"
#include "editor/view/EditViewStatus.h"

#include "controls/collection/GXDragPayload.h"

#include <QDir>
#include <QMimeData>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

using StagedCollageView = edittest::StagedPlugInView<CollagePrintEditView, CollagePrintDataManager>;

// The preview exec over the staged work-manager plug-in.
class StagedCollageProposal : public CollageProposalData {
protected:
    // Replaces just the data manager, so the exec's other behaviour is tested as
    // CollageProposalData has it; the staged wrapper is given the work-manager plug-in by its
    // macro.
    std::unique_ptr<EditDataManagerBase> newPreviewDataManager() const override
    {
        return std::make_unique<edittest::StagedPlugInData<CollagePrintDataManager>>(COLLAGE_WORK_MANAGER_PLUGIN);
    }
};

// One full round trip with four photos; the helper fills `trip` and the checks below read it.
TEST(CollagePrint, AProjectIsMadeSavedReopenedAndPrinted)
{
    edittest::NamedMain<CollagePrintMain> main("CollagePrint");
    edittest::PrintAddOnHome home(main, "CollagePrint");
    edittest::RoundTrip trip;
    // The lambda hands the helper a factory instead of one view, so each view it asks for starts
    // fresh. The 4 is the number of photos, photo000 to photo003.
    edittest::runRoundTrip(home, main, [] { return std::make_unique<StagedCollageView>(COLLAGE_WORK_MANAGER_PLUGIN); }, 4,
                           &trip);
    // A fatal failure inside a helper returns from that helper alone, so it has to be asked for
    // here before `trip` is read.
    if (HasFatalFailure())
        return;
    // Five slots on one page: the four photos all find a slot.
    EXPECT_EQ(trip.sheets, 1u);
    // Compares whole lists, so the order of the photos over the slots counts as well as their
    // presence.
    EXPECT_EQ(trip.slotPhotos, (QStringList { "photo000.jpg", "photo001.jpg", "photo002.jpg", "photo003.jpg" }));
    EXPECT_TRUE(trip.printAllowed) << "the test printer has the project's paper";
    edittest::expectKeptAndPrinted(trip);
}

// The photos of the host's selection and of the navigation tree's drops come in as every photo
// does: under random names, within the project's limit of 1000, and said so when refused.
TEST(CollagePrint, PhotosFromTheHostComeInThroughTheOneIntake)
{
    edittest::NamedMain<CollagePrintMain> main("CollagePrint");
    edittest::PrintAddOnHome home(main, "CollagePrint");
    const QString work = home.host.dataRoot + "/CollagePrint/work";
    // Enough for every case below: all 1,011 go over the limit at once, the first three start a
    // project, and the slices from index 3 feed the drops.
    const QStringList many = edittest::writePhotos(home.file("Pictures"), 1011, QSize(24, 16));
    ASSERT_EQ(many.size(), 1011);
    {
        // Print Works with 1,011 photos: no project, and the user is told the limit.
        StagedCollageView view(COLLAGE_WORK_MANAGER_PLUGIN);
        view.setPrintMain(&main);
        view.initialize();
        // The theme and the photos arrive as one parameter map, and must be set before
        // createProject, which takes no photos itself.
        ASSERT_EQ(view.setLiaisonParameters("CollagePrint", nullptr,
                                            { QVariantMap { { "theme", home.themeId() }, { "images", many } } }),
                  kStatusOK);
        QVariantMap info;
        EXPECT_NE(view.createProject(&info), kStatusOK);
        // The refusal must leave no project folder behind, not even an empty one.
        EXPECT_TRUE(QDir(work).entryList({ "*.lmq" }, QDir::Dirs).isEmpty());
        // Exactly one message for the whole selection, not one per photo; size is asserted first
        // because front() needs an entry.
        ASSERT_EQ(home.answers.texts.size(), 1);
        EXPECT_TRUE(home.answers.texts.front().contains("1000")) << home.answers.texts.front().toStdString();
        view.unInitialize();
    }
    // Forgets the first refusal's message, so that the count of 1 further down stands for the
    // refused drop alone.
    home.answers.texts.clear();
    StagedCollageView view(COLLAGE_WORK_MANAGER_PLUGIN);
    view.setPrintMain(&main);
    view.initialize();
    ASSERT_EQ(view.setLiaisonParameters("CollagePrint", nullptr,
                                        { QVariantMap { { "theme", home.themeId() }, { "images", many.mid(0, 3) } } }),
              kStatusOK);
    QVariantMap info;
    ASSERT_EQ(view.createProject(&info), kStatusOK);
    // Read while the view is still initialized; the drops below name their target project by this
    // id.
    const QString project = view.getProjectID().toString();
    // QDir holds just the path, so the folder can still be listed after the view is uninitialized.
    const QDir srcimage(view.projectFileManager()->pathAddOnXPrintWorkXPrintLmqWorkSrcimage());
    const QRegularExpression random("^[A-Za-z0-9]{8}\\.jpg$");
    for (const QString& copy : srcimage.entryList(QDir::Files))
        EXPECT_TRUE(random.match(copy).hasMatch()) << copy.toStdString();
    EXPECT_EQ(srcimage.entryList(QDir::Files).size(), 3);
    view.unInitialize();

    // Drops from the navigation tree onto the project, on a view made for the drop alone.
    const auto drop = [&](const QStringList& photos) {
        // Every call makes and takes down its own view, so two drops share the main object and the
        // project on disk but no view state.
        StagedCollageView target(COLLAGE_WORK_MANAGER_PLUGIN);
        target.setPrintMain(&main);
        target.initialize();
        QMimeData data;
        // The payload has the shape of a tree drag: a source and a list of type infos, here a
        // single one that carries the paths and asks for a copy.
        GXDragPayload::write(&data, QVariantMap { { "Source", "FOLDER" },
                                                  { "TypeInfoList", QVariantList { QVariantMap { { "Type", "PathList" },
                                                                                                 { "Content", photos },
                                                                                                 { "Operation", "Copy" } } } } });
        const QVariantMap node { { "AddOnId", "CollagePrint" }, { "NodeId", project } };
        quint32 operation = 0;
        // `operation` starts at 0, so the 1 expected next has to come from this call, as the
        // answer to the payload's "Copy".
        EXPECT_EQ(target.canExecuteDrop(&data, 0, node, &operation), kStatusOK);
        EXPECT_EQ(operation, 1u);
        // The status is held in a variable so that the view can be uninitialized before the lambda
        // returns.
        const StatusCode status = target.executeDrop(&data, node, nullptr);
        target.unInitialize();
        return status;
    };
    // 3 + 998 = 1001, one over the limit. The drop still answers kStatusOK: the refusal shows in
    // the unchanged folder and in the message, not in the status.
    EXPECT_EQ(drop(many.mid(3, 998)), kStatusOK);
    EXPECT_EQ(srcimage.entryList(QDir::Files).size(), 3) << "998 more would make 1001: none is copied";
    EXPECT_EQ(home.answers.texts.size(), 1);
    // 3 + 997 = 1000 meets the limit exactly and is accepted. It takes from the same photos as the
    // refused drop, which therefore must not have left any trace of them.
    EXPECT_EQ(drop(many.mid(3, 997)), kStatusOK);
    EXPECT_EQ(srcimage.entryList(QDir::Files).size(), 1000);
    for (const QString& copy : srcimage.entryList(QDir::Files))
        EXPECT_TRUE(random.match(copy).hasMatch()) << copy.toStdString();
}

// Covers the preview twice: with the staged exec on a real project, then with the class as the
// main object makes it.
TEST(CollagePrint, AProposedWorkGetsItsFirstPageAsPreview)
{
    edittest::NamedMain<CollagePrintMain> main("CollagePrint");
    edittest::PrintAddOnHome home(main, "CollagePrint");
    edittest::RoundTrip trip;
    edittest::runRoundTrip(home, main, [] { return std::make_unique<StagedCollageView>(COLLAGE_WORK_MANAGER_PLUGIN); }, 4, &trip);
    if (HasFatalFailure())
        return;
    StagedCollageProposal exec;
    // The project is named by its folder, the id with ".lmq" added, under the add-on's work
    // folder.
    edittest::expectProposalPreviews(exec, home.host.dataRoot + "/CollagePrint/work/" + trip.projectId + ".lmq", home.file("previews"));

    // The class the entry data name is made by the main object, which it reaches the host by.
    auto* made = dynamic_cast<CollageProposalData*>(main.createInterface("CollageProposalData"));
    // The cast gives null when the main object makes nothing or another class, so the test stops
    // here before using the pointer.
    ASSERT_TRUE(made);
    EXPECT_EQ(made->printMain(), &main);
    EXPECT_EQ(made->previewAction(), "Collage_PreviewImage");
    // The right action with an empty parameter list is refused as an invalid argument.
    EXPECT_EQ(made->setLiaisonParameters(made->previewAction(), nullptr, {}), kStatusInvalidArgument);
    // What the main object made goes back to it rather than being deleted here.
    EXPECT_EQ(main.releaseInterface(made), kStatusOK);
}

} // namespace
