// Each kind of print work opens its edit screen with the action buttons its add-on names:
// the hidden ones are not in the bar, the ones without a use there start disabled. And each
// kind's automatic flow takes the photos its add-on names: the kinds that bring in the work's
// unused photos fill an emptied page from them, the others only place the page's own photos
// again.
#include "addons/calendarprint/tests/CalendarPrintFixture.h"
#include "addons/cardprint/CardPrintDataManager.h"
#include "addons/cardprint/CardPrintEditView.h"
#include "addons/cardprint/CardPrintMain.h"
#include "addons/collageprint/CollagePrintDataManager.h"
#include "addons/collageprint/CollagePrintEditView.h"
#include "addons/collageprint/CollagePrintMain.h"
#include "addons/disclabelprint/DiscLabelPrintEditView.h"
#include "addons/disclabelprint/DiscLabelPrintMain.h"
#include "addons/movielayoutprint/MovieLayoutPrintEditView.h"
#include "addons/movielayoutprint/MovieLayoutPrintMain.h"
#include "addons/papercraftprint/PaperCraftPrintEditView.h"
#include "addons/papercraftprint/PaperCraftPrintMain.h"
#include "addons/photolayoutprint/PhotoLayoutPrintEditView.h"
#include "addons/photolayoutprint/PhotoLayoutPrintMain.h"
#include "addons/stickerprint/StickerPrintEditView.h"
#include "addons/stickerprint/StickerPrintMain.h"

#include "controls/hud/GXHUDButton.h"
#include "editor/screen/EditFuncViewController.h"
#include "editor/screen/EditViewBaseController.h"
#include "editor/screen/PictureThumbnailListViewController.h"
#include "editor/tests/EditorPhotos.h"
#include "editor/tests/PrintAddOnRoundTrip.h"
#include "editor/model/EditDataKeys.h"
#include "editor/model/EditDataManagerBase.h"
#include "editor/page/EditPageManagerBase.h"
#include "editor/view/EditViewStatus.h"

#include <QDialog>
#include <QFileInfo>
#include <QListWidget>
#include <QPushButton>
#include <QSet>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using namespace editkeys;
using Fn = EditFuncViewController;

// One row of expectations per add-on. `makeMain` and `makeView` are factories because every test
// builds its own objects. `hidden` and `disabled` are button masks; a hidden button is not listed
// under `disabled`, as the bar test looks at the enabled state of shown buttons only.
struct Kind {
    const char* addOn;
    std::function<std::unique_ptr<PrintMainBase>()> makeMain;
    std::function<std::unique_ptr<EditViewBase>()> makeView;
    quint32 hidden;
    quint32 disabled;
    // The flow brings in photos that no other page shows.
    bool flowsUnusedPhotos;
};

template <class Main>
std::function<std::unique_ptr<PrintMainBase>()> mainNamed(const char* name)
{
    // Captures the pointer, not the text, so `name` has to outlive the factory; the table passes
    // string literals.
    return [name] { return std::make_unique<edittest::NamedMain<Main>>(QString::fromLatin1(name)); };
}

template <class View>
std::function<std::unique_ptr<EditViewBase>()> plainView()
{
    return [] { return std::make_unique<View>(); };
}

template <class View, class Data>
std::function<std::unique_ptr<EditViewBase>()> stagedView(const char* plugIn)
{
    return [plugIn] { return std::make_unique<edittest::StagedPlugInView<View, Data>>(QString::fromUtf8(plugIn)); };
}

// The order matters: the LayoutChange suite below picks its rows by index, 2 for PhotoLayoutPrint
// and 5 for CollagePrint, so a row inserted before them changes what that suite tests.
const Kind kKinds[] = {
    { "CalendarPrint", [] { return std::make_unique<caltest::TestMain>(); }, plainView<caltest::TestEditView>(),
      Fn::kAddPage | Fn::kDeletePage, 0, true },
    { "DiscLabelPrint", mainNamed<DiscLabelPrintMain>("DiscLabelPrint"), plainView<DiscLabelPrintEditView>(), 0, 0,
      false },
    { "PhotoLayoutPrint", mainNamed<PhotoLayoutPrintMain>("PhotoLayoutPrint"), plainView<PhotoLayoutPrintEditView>(), 0,
      0, false },
    { "StickerPrint", mainNamed<StickerPrintMain>("StickerPrint"), plainView<StickerPrintEditView>(), 0, 0, false },
    { "CardPrint", mainNamed<CardPrintMain>("CardPrint"),
      stagedView<CardPrintEditView, CardPrintDataManager>(CARD_WORK_MANAGER_PLUGIN), Fn::kAddPage | Fn::kDeletePage,
      Fn::kDetailSettings, true },
    { "CollagePrint", mainNamed<CollagePrintMain>("CollagePrint"),
      stagedView<CollagePrintEditView, CollagePrintDataManager>(COLLAGE_WORK_MANAGER_PLUGIN), 0, Fn::kDetailSettings,
      true },
    { "MovieLayoutPrint", mainNamed<MovieLayoutPrintMain>("MovieLayoutPrint"), plainView<MovieLayoutPrintEditView>(), 0,
      Fn::kDetailSettings, false },
    { "PaperCraftPrint", mainNamed<PaperCraftPrintMain>("PaperCraftPrint"), plainView<PaperCraftPrintEditView>(),
      Fn::kAddPage | Fn::kDeletePage, Fn::kDetailSettings, true },
};

// The buttons the bar test asks about. One missing here is never looked at, and a row naming it in
// `hidden` or `disabled` would fail.
constexpr quint32 kEveryKind[] = { Fn::kAddPhoto, Fn::kTheme, Fn::kBackground, Fn::kLayout, Fn::kAddPage,
                                   Fn::kDeletePage, Fn::kAutoFlow, Fn::kCorrection, Fn::kFilters,
                                   Fn::kDetailSettings, Fn::kUndo };

// GoogleTest finds this by argument-dependent lookup, which is why it stands in Kind's own
// namespace. Without it a failing parameter is printed as raw bytes.
void PrintTo(const Kind& kind, std::ostream* out)
{
    *out << kind.addOn;
}

// A new work of the kind from `photos` photos, its edit screen built.
class ActionButtons : public ::testing::TestWithParam<Kind> {
protected:
    // `reversed`: the photos handed over last name first.
    void openWork(int photos, bool reversed = false)
    {
        // A failed ASSERT leaves only this function, so tests call it inside
        // ASSERT_NO_FATAL_FAILURE; otherwise they would go on with a null `data` or `screen`.
        const Kind& kind = GetParam();
        const QString addOn = QString::fromLatin1(kind.addOn);
        // `home` takes a reference to the main and the view its bare pointer, so the main is made
        // first and released last.
        main = kind.makeMain();
        home = std::make_unique<edittest::PrintAddOnHome>(*main, addOn);
        ASSERT_FALSE(home->themeId().isEmpty());
        files = edittest::writePhotos(home->file("Pictures"), photos);
        // Makes the order of arrival differ from the order of names, so that a list sorted by name
        // can be told from one that keeps the order handed over.
        if (reversed)
            std::reverse(files.begin(), files.end());
        view = kind.makeView();
        view->setPrintMain(main.get());
        view->initialize();
        ASSERT_EQ(view->setLiaisonParameters(addOn, nullptr, { QVariantMap { { "theme", home->themeId() }, { "images", files } } }),
                  kStatusOK);
        QVariantMap info;
        ASSERT_EQ(view->createProject(&info), kStatusOK);
        data = home->open(*view, window);
        ASSERT_TRUE(data);
        screen = dynamic_cast<EditViewBaseController*>(view->editViewBaseController());
        ASSERT_TRUE(screen);
    }
    void TearDown() override
    {
        // The view is still null when openWork stopped at an early assertion.
        if (view) {
            view->destroyView();
            view->unInitialize();
        }
        view.reset();
        home.reset();
        main.reset();
    }
    // The photos in the image slots of the pages, template and added ones.
    QStringList photosOn(const QStringList& pages) const
    {
        // One entry for each filled slot, page by page: empty slots are skipped and a photo shown
        // twice is listed twice. The layout test relies on this when it compares the count with
        // the number of frames.
        QStringList paths;
        for (const QString& page : pages)
            for (const QVariantMap& slot : data->arrayObjectInfoInPage(page, kTypeImageSlot, true, true).value_or(QList<QVariantMap>()))
                if (const QString path = slot.value(kSlotImagePath).toString(); !path.isEmpty())
                    paths.append(path);
        return paths;
    }

    QStringList files;
    std::unique_ptr<PrintMainBase> main;
    std::unique_ptr<edittest::PrintAddOnHome> home;
    std::unique_ptr<EditViewBase> view;
    QWidget window;
    EditDataManagerBase* data = nullptr;
    EditViewBaseController* screen = nullptr;
};

TEST_P(ActionButtons, TheBarShowsAndEnablesWhatTheKindOfWorkSays)
{
    const Kind& kind = GetParam();
    ASSERT_NO_FATAL_FAILURE(openWork(3));
    EditFuncViewController* bar = screen->editFuncViewController();

    const QList<QWidget*> shown = bar->shownButtons();
    quint32 hidden = 0;
    quint32 disabled = 0;
    // Each button lands in at most one mask. CalendarPrint, for example, has no add-page button in
    // the bar, so that bit goes into `hidden` and its enabled state is not asked for.
    for (quint32 button : kEveryKind) {
        if (!shown.contains(bar->button(button)))
            hidden |= button;
        else if (!bar->button(button)->isEnabled())
            disabled |= button;
    }
    EXPECT_EQ(hidden, kind.hidden) << std::hex << "hidden 0x" << hidden;
    // Correction and filters wait for a selected photo, layout and background for a theme
    // that offers a choice, delete page for a second page, undo for something to undo: the
    // kind decides the rest.
    disabled &= ~(Fn::kCorrection | Fn::kFilters | Fn::kLayout | Fn::kBackground | Fn::kDeletePage | Fn::kUndo);
    EXPECT_EQ(disabled, kind.disabled) << std::hex << "disabled 0x" << disabled;
}

TEST_P(ActionButtons, TheFlowFillsAnEmptiedPageFromThePhotosTheKindNames)
{
    const Kind& kind = GetParam();
    // More photos than the first page holds.
    ASSERT_NO_FATAL_FAILURE(openWork(20));
    const auto page = data->currentEditPageManager();
    ASSERT_TRUE(page);
    // Treated as a list throughout: the pages shown together are emptied together, and the rest
    // count as other pages.
    const QStringList shownPages = page->pageList();
    QStringList otherPages = data->pageIDList();
    for (const QString& shown : shownPages)
        otherPages.removeAll(shown);
    // The page's photos taken out of its frames, as the user clears them.
    for (const auto* sets : { &data->templateObjectsInfo(), &data->editableObjectsInfo() }) {
        // Works on a copy. Nested QVariantMaps are values, so each changed level is put back into
        // the one above: object, objects, set, then `emptied`. Leaving one out would lose the
        // change.
        EditDataManagerBase::ObjectSets emptied = *sets;
        for (const QString& shown : shownPages) {
            QVariantMap set = emptied.value(shown).toMap();
            QVariantMap objects = set.value(kEditObjects).toMap();
            for (auto it = objects.begin(); it != objects.end(); ++it) {
                QVariantMap object = it.value().toMap();
                if (object.value(kObjectType).toInt() == kTypeImageSlot)
                    object.insert(kSlotImagePath, QString(""));
                it.value() = object;
            }
            set.insert(kEditObjects, objects);
            emptied.insert(shown, set);
        }
        // Both getters return references, so the address tells which of the two sets this round is
        // working on and which refresh call takes it.
        if (sets == &data->templateObjectsInfo())
            data->refleshTemplateData(emptied);
        else
            data->refleshEditableData(emptied);
    }
    // photosOn reads template and added objects alike, so this fails if either set kept a photo.
    ASSERT_TRUE(photosOn(shownPages).isEmpty());
    ASSERT_TRUE(data->arrayObjectInfoInPage(page->pageID(), kTypeImageSlot, true, true).value_or(QList<QVariantMap>()).size() > 0)
        << "the page has frames";
    const QStringList elsewhere = photosOn(otherPages);
    // What the flow may draw on: the work's photos less those on other pages. Photos just cleared
    // from the shown pages therefore count as unused again.
    QStringList unused = data->materialOrder();
    for (const QString& used : elsewhere)
        unused.removeAll(used);
    ASSERT_FALSE(unused.isEmpty()) << "some photos are on no page";

    data->executeAutoflow(1, false);
    const QStringList placed = photosOn(shownPages);
    if (!kind.flowsUnusedPhotos) {
        // The page's own photos are all these kinds flow, and it has none left.
        EXPECT_TRUE(placed.isEmpty()) << placed.join(' ').toStdString();
        return;
    }
    EXPECT_FALSE(placed.isEmpty()) << "the emptied frames take unused photos";
    for (const QString& photo : placed) {
        EXPECT_TRUE(unused.contains(photo)) << photo.toStdString() << " is shown on another page";
    }
    // Compares the lists entry by entry, so a photo moved between other pages fails as well as one
    // taken away.
    EXPECT_EQ(photosOn(otherPages), elsewhere) << "the other pages keep their photos";
}

// The work's own copies have random names; the list shows them in the order the photos came.
TEST_P(ActionButtons, TheMaterialListKeepsTheOrderThePhotosCameIn)
{
    ASSERT_NO_FATAL_FAILURE(openWork(8, true));
    auto* list = screen->pictureThumbnailListViewController();
    ASSERT_TRUE(list);
    QStringList shown;
    // Copies are matched to their sources by content, because their names say nothing. This needs
    // photos that differ in their bytes; two equal ones would both be added for one copy.
    for (const QString& copy : list->settingMaterialItemOrder()) {
        const QByteArray bytes = testsupport::readFile(copy);
        for (const QString& source : std::as_const(files))
            if (testsupport::readFile(source) == bytes)
                shown.append(QFileInfo(source).fileName());
    }
    QStringList handed;
    for (const QString& source : std::as_const(files))
        handed.append(QFileInfo(source).fileName());
    EXPECT_EQ(shown, handed);
}

// The lambda's result becomes part of the test name, so each add-on name has to be unique and free
// of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(EveryKind, ActionButtons, ::testing::ValuesIn(kKinds),
                         [](const ::testing::TestParamInfo<Kind>& info) { return std::string(info.param.addOn); });

// The kinds whose sample theme offers layouts of more frames than its first one.
using LayoutChange = ActionButtons;

// The alias shares the fixture but makes a suite of its own, so this test runs only for the rows
// given to LayoutChange and not for every kind.
TEST_P(LayoutChange, ALayoutWithMoreFramesTakesThePhotosTheKindNames)
{
    const Kind& kind = GetParam();
    ASSERT_NO_FATAL_FAILURE(openWork(20));
    const auto page = data->currentEditPageManager();
    const QStringList shown = page->pageList();
    const QStringList before = photosOn(shown);
    ASSERT_FALSE(before.isEmpty());
    int frames = 0;
    // The theme's last layout, the one of the most frames, for the page shown.
    edittest::ModalDialogDriver driver("LayoutSelectDialog", { [](QDialog* d) {
        auto* list = d->findChild<QListWidget*>("layoutList");
        list->setCurrentRow(list->count() - 1);
        QTest::mouseClick(d->findChild<QPushButton*>("ok"), Qt::LeftButton);
    } });
    // The driver has to exist before this call, which opens the modal dialog and comes back only
    // after the steps above have picked the layout and clicked OK.
    ASSERT_TRUE(screen->layoutAction());
    EXPECT_TRUE(driver.done());
    for (const QString& p : shown)
        frames += int(data->arrayObjectInfoInPage(p, kTypeImageSlot, true, true).value_or(QList<QVariantMap>()).size());
    // With no more frames than photos, a kind that adds unused photos could not be told from one
    // that does not.
    ASSERT_GT(frames, before.size()) << "the new layout has more frames than the page had photos";
    const QStringList after = photosOn(shown);
    if (kind.flowsUnusedPhotos) {
        EXPECT_EQ(after.size(), frames) << "every frame takes a photo, unused ones too";
    } else {
        // Sets leave out order and repetition: photos may change frames, but none may be lost and
        // none may be new.
        EXPECT_EQ(QSet<QString>(after.cbegin(), after.cend()), QSet<QString>(before.cbegin(), before.cend()))
            << "the page's own photos, and no others";
    }
}

// One row of each sort: PhotoLayoutPrint keeps to the page's own photos, CollagePrint takes in
// unused ones, so both branches of the test run.
INSTANTIATE_TEST_SUITE_P(KindsWithLayouts, LayoutChange,
                         ::testing::Values(kKinds[2], kKinds[5]),
                         [](const ::testing::TestParamInfo<Kind>& info) { return std::string(info.param.addOn); });

} // namespace
