// Each kind of print work opens its edit screen with the action buttons its add-on names:
// the hidden ones are not in the bar, the ones without a use there start disabled.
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
#include "editor/tests/EditorPhotos.h"
#include "editor/tests/PrintAddOnRoundTrip.h"
#include "editor/view/EditViewStatus.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using Fn = EditFuncViewController;

struct Kind {
    const char* addOn;
    std::function<std::unique_ptr<PrintMainBase>()> makeMain;
    std::function<std::unique_ptr<EditViewBase>()> makeView;
    quint32 hidden;
    quint32 disabled;
};

template <class Main>
std::function<std::unique_ptr<PrintMainBase>()> mainNamed(const char* name)
{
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

const Kind kKinds[] = {
    { "CalendarPrint", [] { return std::make_unique<caltest::TestMain>(); }, plainView<caltest::TestEditView>(),
      Fn::kAddPage | Fn::kDeletePage, 0 },
    { "DiscLabelPrint", mainNamed<DiscLabelPrintMain>("DiscLabelPrint"), plainView<DiscLabelPrintEditView>(), 0, 0 },
    { "PhotoLayoutPrint", mainNamed<PhotoLayoutPrintMain>("PhotoLayoutPrint"), plainView<PhotoLayoutPrintEditView>(), 0,
      0 },
    { "StickerPrint", mainNamed<StickerPrintMain>("StickerPrint"), plainView<StickerPrintEditView>(), 0, 0 },
    { "CardPrint", mainNamed<CardPrintMain>("CardPrint"),
      stagedView<CardPrintEditView, CardPrintDataManager>(CARD_WORK_MANAGER_PLUGIN), Fn::kAddPage | Fn::kDeletePage,
      Fn::kDetailSettings },
    { "CollagePrint", mainNamed<CollagePrintMain>("CollagePrint"),
      stagedView<CollagePrintEditView, CollagePrintDataManager>(COLLAGE_WORK_MANAGER_PLUGIN), 0, Fn::kDetailSettings },
    { "MovieLayoutPrint", mainNamed<MovieLayoutPrintMain>("MovieLayoutPrint"), plainView<MovieLayoutPrintEditView>(), 0,
      Fn::kDetailSettings },
    { "PaperCraftPrint", mainNamed<PaperCraftPrintMain>("PaperCraftPrint"), plainView<PaperCraftPrintEditView>(),
      Fn::kAddPage | Fn::kDeletePage, Fn::kDetailSettings },
};

constexpr quint32 kEveryKind[] = { Fn::kAddPhoto, Fn::kTheme, Fn::kBackground, Fn::kLayout, Fn::kAddPage,
                                   Fn::kDeletePage, Fn::kAutoFlow, Fn::kCorrection, Fn::kFilters,
                                   Fn::kDetailSettings, Fn::kUndo };

void PrintTo(const Kind& kind, std::ostream* out)
{
    *out << kind.addOn;
}

class ActionButtons : public ::testing::TestWithParam<Kind> {};

TEST_P(ActionButtons, TheBarShowsAndEnablesWhatTheKindOfWorkSays)
{
    const Kind& kind = GetParam();
    const QString addOn = QString::fromLatin1(kind.addOn);
    const std::unique_ptr<PrintMainBase> main = kind.makeMain();
    edittest::PrintAddOnHome home(*main, addOn);
    ASSERT_FALSE(home.themeId().isEmpty());
    const QStringList photos = edittest::writePhotos(home.file("Pictures"), 3);
    const auto view = kind.makeView();
    view->setPrintMain(main.get());
    view->initialize();
    ASSERT_EQ(view->setLiaisonParameters(addOn, nullptr, { QVariantMap { { "theme", home.themeId() }, { "images", photos } } }),
              kStatusOK);
    QVariantMap info;
    ASSERT_EQ(view->createProject(&info), kStatusOK);
    QWidget window;
    ASSERT_TRUE(home.open(*view, window));
    auto* screen = dynamic_cast<EditViewBaseController*>(view->editViewBaseController());
    ASSERT_TRUE(screen);
    EditFuncViewController* bar = screen->editFuncViewController();

    const QList<QWidget*> shown = bar->shownButtons();
    quint32 hidden = 0;
    quint32 disabled = 0;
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
    view->destroyView();
    view->unInitialize();
}

INSTANTIATE_TEST_SUITE_P(EveryKind, ActionButtons, ::testing::ValuesIn(kKinds),
                         [](const ::testing::TestParamInfo<Kind>& info) { return std::string(info.param.addOn); });

} // namespace
