// The editing commands of the page: align and distribute, stacking order, where pasted
// objects go, the palette's steps, and on a real project the clipboard keys, delete, undo,
// the context menu's groups and drops.
#include "EditorFixtures.h"
#include "EditorPhotos.h"
#include "EditorScreen.h"
#include "MaterialScreen.h"

#include "controls/collection/GXDragPayload.h"
#include "controls/hud/GXActionButtonView.h"
#include "common/ui/AccessibleItems.h"
#include "controls/hud/GXHUDButton.h"
#include "editor/model/EditDataKeys.h"
#include "editor/model/EditDataManagerBase.h"
#include "editor/model/PageObjectControllerBase.h"
#include "editor/model/PageObjectPlacement.h"
#include "editor/page/EditAlignment.h"
#include "editor/page/EditPageManagerBase.h"
#include "editor/page/PrintPreview.h"
#include "editor/page/SlotViewController.h"
#include "editor/project/ProjectFileManager.h"
#include "editor/screen/ControlViewController.h"
#include "editor/screen/EditContextMenuController.h"
#include "editor/objects/TextBoxViewController.h"
#include "editor/screen/EditFuncViewController.h"
#include "editor/screen/EditTrackerOverlay.h"
#include "editor/screen/EditViewBaseController.h"
#include "editor/screen/PageObjectOuterOperatorController.h"
#include "editor/screen/PageScrollView.h"
#include "editor/screen/PageViewController.h"
#include "editor/view/EditViewBase.h"
#include "editor/view/EditViewStatus.h"
#include "editor/widgets/ActionPopUpButton.h"
#include "editor/widgets/EditOperatorPanelView.h"
#include "editor/widgets/EditOperatorSlider.h"
#include "editor/widgets/FontPopUpButton.h"
#include "editor/widgets/HitTestThroughView.h"

#include "platform/core/GeometryStrings.h"
#include "platform/graphics/FontLookup.h"
#include "templates/theme/ThemeUtility.h"

#include <QAccessible>
#include <QLocale>
#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QScreen>
#include <QMenu>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace editkeys;
using Item = EditAlignment::Item;

// ---- Align and distribute ------------------------------------------------------------------------

struct AlignCase {
    const char* name;
    int tag;
    bool toPage;
    QList<QRectF> frames;
    QList<QPointF> expectedOrigins;
};

TEST(Alignment, MovesObjectsAsTheCommandSays)
{
    const QSizeF page(600, 700);
    const QList<AlignCase> cases {
        { "left to page", 301, true, { { 50, 10, 100, 100 }, { 200, 300, 50, 50 } }, { { 0, 10 }, { 0, 300 } } },
        { "right to page", 303, true, { { 50, 10, 100, 100 } }, { { 500, 10 } } },
        { "centre to page", 302, true, { { 50, 10, 100, 100 } }, { { 250, 10 } } },
        { "middle among objects", 305, false, { { 0, 0, 100, 100 }, { 200, 300, 100, 100 } }, { { 0, 150 }, { 200, 150 } } },
        // The one already on the smallest top stays; the other goes up to it.
        { "top among objects", 304, false, { { 10, 40, 50, 50 }, { 100, 200, 50, 50 } }, { { 10, 40 }, { 100, 40 } } },
        // Moving the small one's left edge to -80 would put its centre off the page: the
        // centre goes to x = 0 instead.
        { "left among objects, centre limit", 301, false, { { -80, 0, 300, 100 }, { 300, 0, 100, 100 } },
          { { -80, 0 }, { -50, 0 } } },
        { "bottom to page", 306, true, { { 0, 0, 100, 100 } }, { { 0, 600 } } },
        { "distribute vertically to page, room to spare", 308, true,
          { { 0, 300, 50, 100 }, { 0, 0, 50, 100 }, { 0, 600, 50, 100 } }, { { 0, 300 }, { 0, 100 }, { 0, 500 } } },
        { "distribute vertically to page, no room", 308, true,
          { { 0, 0, 50, 300 }, { 0, 10, 50, 300 }, { 0, 20, 50, 300 } }, { { 0, 0 }, { 0, 200 }, { 0, 400 } } },
        { "distribute vertically among objects", 308, false,
          { { 0, 0, 50, 100 }, { 0, 50, 50, 100 }, { 0, 400, 50, 100 } }, { { 0, 0 }, { 0, 200 }, { 0, 400 } } },
        { "distribute horizontally to page", 307, true, { { 0, 0, 100, 10 }, { 50, 0, 100, 10 } },
          { { 133.33333f, 0 }, { 366.66666f, 0 } } },
        // One object as high as the page: no gap to share and no NaN.
        { "one full-height object", 308, true, { { 20, 30, 100, 700 } }, { { 20, 0 } } },
        { "one object taller than the page", 308, true, { { 20, 30, 100, 900 } }, { { 20, 0 } } },
        { "unknown tag", 399, true, { { 20, 30, 100, 100 } }, { { 20, 30 } } },
    };
    for (const AlignCase& c : cases) {
        QList<Item> items;
        for (const QRectF& f : c.frames)
            items.append({ f, 0 });
        const QList<QPointF> moves = EditAlignment::offsets(c.tag, items, c.toPage, page);
        ASSERT_EQ(moves.size(), c.frames.size()) << c.name;
        for (qsizetype i = 0; i < moves.size(); ++i) {
            const QPointF origin = c.frames[i].topLeft() + moves[i];
            EXPECT_FALSE(std::isnan(origin.x()) || std::isnan(origin.y())) << c.name;
            EXPECT_NEAR(origin.x(), c.expectedOrigins[i].x(), 1e-3) << c.name << " #" << i;
            EXPECT_NEAR(origin.y(), c.expectedOrigins[i].y(), 1e-3) << c.name << " #" << i;
        }
    }
}

TEST(Alignment, UsesTheTurnedFrameAndPullsCentresBackOnThePage)
{
    // Turned by 90 degrees about its origin, a 100 x 40 frame at (200, 0) covers x 160..200.
    const Item turned { { 200, 0, 100, 40 }, 90 };
    EXPECT_NEAR(EditAlignment::mostLeftPoint(turned).x(), 160, 1e-4);
    const auto moves = EditAlignment::offsets(EditAlignment::kAlignLeft, { turned }, true, QSizeF(500, 500));
    EXPECT_NEAR(moves[0].x(), -160, 1e-4);
    // Spread among objects, the last one would end with its centre below the page: it is
    // pulled up until the centre sits on the bottom edge.
    const QList<Item> items { { { 0, 0, 50, 100 }, 0 }, { { 0, 100, 50, 100 }, 0 }, { { 0, 350, 50, 300 }, 0 } };
    const auto spread = EditAlignment::offsets(EditAlignment::kDistributeVertical, items, false, QSizeF(500, 400));
    EXPECT_NEAR(EditAlignment::center({ items[2].frame.translated(spread[2]), 0 }).y(), 400, 1e-3);
}

// ---- Stacking order --------------------------------------------------------------------------------

TEST(StackingOrder, RestacksTheSelectionAsOneBlock)
{
    const QStringList four { "A", "B", "C", "D" };
    const QStringList five { "A", "B", "C", "D", "E" };
    struct Case {
        QStringList order, moving;
        int tag;
        QStringList expected;
    };
    const QList<Case> cases {
        { four, { "B", "D" }, 201, { "A", "C", "B", "D" } },
        { four, { "B", "D" }, 202, { "B", "D", "A", "C" } },
        { four, { "B", "D" }, 203, { "A", "C", "B", "D" } },
        { four, { "B", "D" }, 204, { "B", "D", "A", "C" } },
        { five, { "C", "D" }, 203, { "A", "B", "E", "C", "D" } },
        { five, { "C", "D" }, 204, { "A", "C", "D", "B", "E" } },
        { five, { "A" }, 204, five },
        { five, { "E" }, 203, five },
    };
    for (const Case& c : cases)
        EXPECT_EQ(EditDataManagerBase::restackedZOrder(c.order, c.moving, c.tag), c.expected)
            << c.tag << " " << c.moving.join(',').toStdString();
}

// ---- Placement of pasted objects ----------------------------------------------------------------

QVariantMap objectAt(const QRectF& frame, int type, float rotation = 0)
{
    return { { kObjectOrigin, platform::stringFromPoint(frame.topLeft()) },
             { kObjectSize, platform::stringFromSize(frame.size()) },
             { kObjectRotate, QString::asprintf("%f", double(rotation)) },
             { kObjectType, QString::number(type) } };
}

QRectF frameIn(const QVariantMap& info)
{
    return { platform::pointFromString(info.value(kObjectOrigin).toString()),
             platform::sizeFromString(info.value(kObjectSize).toString()) };
}

double points(double mm)
{
    return mm * 72 / 25.4;
}

TEST(Placement, ShiftGrowsWithThePage)
{
    EXPECT_NEAR(PageObjectPlacement::shiftLength(QSizeF(points(329), points(500))), points(7), 1e-9);
    EXPECT_NEAR(PageObjectPlacement::shiftLength(QSizeF(points(55), points(55))), points(2), 1e-9);
    EXPECT_NEAR(PageObjectPlacement::shiftLength(QSizeF(points(300), points(192))), points(4.5), 1e-9);
}

TEST(Placement, PastesStepPastCopiesOfTheSameKindOnly)
{
    const QSizeF page(595, 842);
    const double L = PageObjectPlacement::shiftLength(page);
    const QVariantMap copied = objectAt({ 100, 100, 200, 150 }, kTypeImageSlot);
    QList<QVariantMap> onPage { copied, objectAt({ 100 + L, 100 + L, 200, 150 }, kTypeTextBox) };
    for (int n = 1; n <= 3; ++n) {
        const QVariantMap pasted = PageObjectPlacement::shiftedControlInfo(copied, onPage, page);
        EXPECT_EQ(frameIn(pasted), QRectF(100 + n * L, 100 + n * L, 200, 150)) << n;
        EXPECT_EQ(pasted.value(kObjectType), copied.value(kObjectType));
        onPage.append(pasted);
    }
    // Nothing like it on the page: it stays where it was copied.
    EXPECT_EQ(frameIn(PageObjectPlacement::shiftedControlInfo(copied, {}, page)), QRectF(100, 100, 200, 150));
}

TEST(Placement, AnObjectLargerThanThePageIsScaledAndPutAtTheShift)
{
    const QSizeF page(400, 600);
    const double L = PageObjectPlacement::shiftLength(page);
    const QVariantMap pasted = PageObjectPlacement::shiftedControlInfo(objectAt({ 0, 0, 1000, 500 }, 16), {}, page);
    // Longer side half the shorter page side, aspect kept.
    EXPECT_EQ(frameIn(pasted), QRectF(L, L, 200, 100));
    // A degenerate size gives a small square, not a division by zero.
    const QRectF tiny = frameIn(PageObjectPlacement::resizedControlInfo(objectAt({ 0, 0, 0, 0 }, 16), page));
    EXPECT_EQ(tiny.size(), QSizeF(20, 20));
}

// ---- Palette steps and menu placement ------------------------------------------------------------------

TEST(Palette, TransparencyStepsToTheNextMultipleOfTen)
{
    struct Case {
        double value, down, up;
    };
    for (const Case& c : { Case { 37, 30, 40 }, Case { 30, 20, 40 }, Case { 0, 0, 10 }, Case { 100, 90, 100 },
                           Case { 99.6, 90, 100 } }) {
        EXPECT_DOUBLE_EQ(PageObjectOuterOperatorController::transparencyDecreaseValue(c.value, 0), c.down) << c.value;
        EXPECT_DOUBLE_EQ(PageObjectOuterOperatorController::transparencyIncreaseValue(c.value, 100), c.up) << c.value;
    }
}

TEST(Palette, MenuOpensBelowOrAboveAndStaysOnScreen)
{
    const QRect screen(0, 0, 1400, 900);
    const QSize menu(180, 240);
    // Room below and to the right: 4 points under the button, from its left edge.
    EXPECT_EQ(ActionPopUpButton::popupLocation(1, QRect(100, 100, 30, 22), menu, screen), QPoint(-1, 26));
    // Near the bottom: upward.
    EXPECT_EQ(ActionPopUpButton::popupLocation(1, QRect(100, 800, 30, 22), menu, screen).y(), 6 - 240);
    // Near the right edge: right edges meet.
    EXPECT_EQ(ActionPopUpButton::popupLocation(1, QRect(1300, 100, 30, 22), menu, screen).x(), 30 - 180 - 1);
    // Above the right end.
    EXPECT_EQ(ActionPopUpButton::popupLocation(0, QRect(100, 500, 30, 22), menu, screen), QPoint(10, 20 - 240));
}

// ---- On a real project -------------------------------------------------------------------------------

class Commands : public edittest::Materials {
protected:
    void SetUp() override
    {
        edittest::Materials::SetUp();
        if (HasFatalFailure())
            return;
        // Before any widget is asked about: the page and the lists speak of their painted items.
        installAccessibleItems();
        open();
        if (HasFatalFailure())
            return;
        canvas = screen->pageViewController()->pageScrollView();
        tracker = screen->pageViewController()->tracker();
        // The sample theme does not allow free editing; these tests need it.
        data->setSlotEditEnabled(true);
    }
    EditPageManagerBase* page() const { return data->currentEditPageManager().get(); }
    SlotViewController* firstSlot() const
    {
        for (const auto& c : page()->objectControllers())
            if (auto* slot = dynamic_cast<SlotViewController*>(c.get()); slot && slot->kObjType() == kTypeImageSlot)
                return slot;
        return nullptr;
    }
    QStringList editableIds() const
    {
        return data->editableObjectsInfo().value(page()->pageID()).toMap().value(kZOrder).toStringList();
    }
    QRectF editableFrame(const QString& id) const
    {
        return frameIn(*data->dictionaryEditableObjectInfo(id, page()->pageID()));
    }
    QPoint onScreen(const PageObjectControllerBase* object) const
    {
        const QRectF r = canvas->pageRectInViewport();
        return (r.topLeft() + object->controlFrame().center() * canvas->scale()).toPoint();
    }
    void shot(const QString& name) { edittest::saveShot(&window, name); }
    // A drag on the page with the button held throughout, as insert mode draws an object.
    void dragOnCanvas(const QPoint& from, const QPoint& to) const
    {
        QTest::mousePress(canvas->viewport(), Qt::LeftButton, {}, from);
        QMouseEvent move(QEvent::MouseMove, QPointF(to), canvas->viewport()->mapToGlobal(QPointF(to)), Qt::NoButton,
                         Qt::LeftButton, {});
        QApplication::sendEvent(canvas->viewport(), &move);
        QTest::mouseRelease(canvas->viewport(), Qt::LeftButton, {}, to);
    }

    PageScrollView* canvas = nullptr;
    EditTrackerOverlay* tracker = nullptr;
};

TEST_F(Commands, CopyPasteDeleteAndUndoByKeys)
{
    SlotViewController* slot = firstSlot();
    ASSERT_TRUE(slot);
    const QRectF original = slot->controlFrame();
    const QString pageId = page()->pageID();
    QTest::mouseClick(canvas->viewport(), Qt::LeftButton, {}, onScreen(slot));
    ASSERT_EQ(page()->primaryObject(), slot);
    canvas->setFocus();
    QTest::keyClick(canvas, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(data->pasteCount(), 1);
    QTest::keyClick(canvas, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(canvas, Qt::Key_V, Qt::ControlModifier);
    const double L = PageObjectPlacement::shiftLength(page()->printPreview()->size());
    ASSERT_EQ(editableIds(), QStringList({ pageId + "_addObject_0", pageId + "_addObject_1" }));
    EXPECT_EQ(editableFrame(editableIds()[0]).topLeft(), original.topLeft() + QPointF(L, L));
    EXPECT_EQ(editableFrame(editableIds()[1]).topLeft(), original.topLeft() + QPointF(2 * L, 2 * L));
    // The last paste is selected and has a controller on the rebuilt page.
    ASSERT_TRUE(page()->primaryObject());
    EXPECT_EQ(page()->primaryObject()->controlID(), pageId + "_addObject_1");
    shot("edit-pasted.png");

    // Delete takes the selected copy away; undo brings it back, one step each.
    QTest::keyClick(canvas, Qt::Key_Delete);
    EXPECT_EQ(editableIds(), QStringList({ pageId + "_addObject_0" }));
    QTest::keyClick(canvas, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(editableIds().size(), 2);
    // Undo of a paste removes that paste; the number it used is free again.
    QTest::keyClick(canvas, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(editableIds(), QStringList({ pageId + "_addObject_0" }));
    QTest::mouseClick(canvas->viewport(), Qt::LeftButton, {}, onScreen(firstSlot()));
    QTest::keyClick(canvas, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(editableIds(), QStringList({ pageId + "_addObject_0", pageId + "_addObject_1" }));

    // Cutting a layout slot removes it from the layout's records; undo restores it.
    const QString slotId = firstSlot()->controlID();
    page()->selectObject(firstSlot(), false);
    ASSERT_EQ(page()->primaryObject()->controlID(), slotId);
    QTest::keyClick(canvas, Qt::Key_X, Qt::ControlModifier);
    EXPECT_FALSE(data->dictionaryTemplateObjectInfo(slotId, pageId));
    data->executeUndo();
    EXPECT_TRUE(data->dictionaryTemplateObjectInfo(slotId, pageId));

    // Without free editing the keys do nothing.
    data->setSlotEditEnabled(false);
    data->setTextEditEnabled(false);
    page()->selectObject(firstSlot(), false);
    QTest::keyClick(canvas, Qt::Key_Delete);
    EXPECT_TRUE(data->dictionaryTemplateObjectInfo(slotId, pageId));
}

TEST_F(Commands, TheLayoutsOwnFrameGoesWithAMovedSlot)
{
    const auto imageSlots = [&] {
        QList<SlotViewController*> out;
        for (const auto& c : page()->objectControllers())
            if (auto* slot = dynamic_cast<SlotViewController*>(c.get()); slot && slot->kObjType() == kTypeImageSlot)
                out.append(slot);
        return out;
    };
    ASSERT_GE(imageSlots().size(), 2);
    SlotViewController* moved = imageSlots().front();
    const QRectF old = moved->controlFrame();
    const QRectF kept = imageSlots().back()->controlFrame();
    // Moved down and to the right by half its size, as a drag leaves it.
    moved->updateControlWithOperationResult(old.translated(old.width() / 2, old.height() / 2), moved->controlRotation());
    data->updatePageObjectsInfo({ moved });
    // The page as the thumbnails and the printed pages draw it (the canvas draws it alike).
    const auto drawn = data->makePageManagerAtPageNumber(0, EditPageManagerBase::kStateThumbnail);
    ASSERT_TRUE(drawn);
    drawn->arrangeObjects();
    constexpr double k = 6;
    const QImage picture = drawn->printPreview()->imageWithSize(drawn->printPreview()->size() * k);
    drawn->releasePageObject();
    // The lightest pixel of a small area (page points): paper between the pattern's dots is
    // white, a shadow darkens all of it.
    const auto lightest = [&](const QRectF& area) {
        int most = 0;
        const QRect pixels = QRectF(area.topLeft() * k, area.size() * k).toRect();
        for (int y = pixels.top(); y <= pixels.bottom(); ++y)
            for (int x = pixels.left(); x <= pixels.right(); ++x)
                most = std::max(most, qGray(picture.pixel(x, y)));
        return most;
    };
    // Where the slot was, the paper: its shadow and frame went with it.
    EXPECT_GT(lightest(QRectF(old.topLeft() + QPointF(old.width() / 8, old.height() / 8), QSizeF(old.width() / 4, old.height() / 4))),
              245);
    // A slot left in its place keeps the layout's shadow beside it.
    EXPECT_LT(lightest(QRectF(kept.right() + 1.25, kept.center().y() - 5, 0.1, 10)), 230);
}

TEST_F(Commands, StackingAlignAndRotateAreSingleUndoSteps)
{
    SlotViewController* slot = firstSlot();
    ASSERT_TRUE(slot);
    const QString id = slot->controlID();
    const QString pageId = page()->pageID();
    page()->selectObject(slot, false);
    // Brought to the front, a layout slot becomes one of the user's objects, still selected.
    page()->changeZOrder(EditDataManagerBase::kZOrderFront);
    EXPECT_EQ(editableIds(), QStringList({ id }));
    EXPECT_FALSE(data->dictionaryTemplateObjectInfo(id, pageId));
    ASSERT_TRUE(page()->primaryObject());
    EXPECT_EQ(page()->primaryObject()->controlID(), id);
    data->executeUndo();
    EXPECT_TRUE(editableIds().isEmpty());
    EXPECT_TRUE(data->dictionaryTemplateObjectInfo(id, pageId));
    // Sent back, a layout object stays in the layout.
    page()->selectObject(firstSlot(), false);
    page()->changeZOrder(EditDataManagerBase::kZOrderBack);
    EXPECT_TRUE(data->dictionaryTemplateObjectInfo(id, pageId));

    page()->selectObject(firstSlot(), false);
    page()->alignOrDistributeSelectedObject(EditAlignment::kAlignLeft, true);
    EXPECT_EQ(frameIn(*data->dictionaryTemplateObjectInfo(id, pageId)).left(), 0);
    data->executeUndo();
    EXPECT_NE(frameIn(*data->dictionaryTemplateObjectInfo(id, pageId)).left(), 0);

    // A quarter turn keeps the centre.
    SlotViewController* turned = firstSlot();
    page()->selectObject(turned, false);
    const QPointF centre = EditAlignment::center({ turned->controlFrame(), turned->controlRotation() });
    page()->rotateSelectedObjects90();
    EXPECT_FLOAT_EQ(turned->controlRotation(), 90);
    const QPointF after = EditAlignment::center({ turned->controlFrame(), turned->controlRotation() });
    EXPECT_NEAR(after.x(), centre.x(), 1e-3);
    EXPECT_NEAR(after.y(), centre.y(), 1e-3);
    EXPECT_EQ(data->dictionaryTemplateObjectInfo(id, pageId)->value(kObjectRotate).toFloat(), 90);
}

TEST_F(Commands, ContextMenuShowsTheGroupsOfWhatLiesUnderThePointer)
{
    EditContextMenuController* menus = tracker->contextMenuController();
    const auto visible = [&](int tag) { return menus->item(tag)->isVisible(); };
    // The bare page: only cut, copy and paste, paste enabled only with something copied.
    QMenu* pageMenu = menus->contextMenuWithObject(nullptr);
    ASSERT_TRUE(pageMenu);
    EXPECT_TRUE(visible(100) && visible(101) && visible(102));
    EXPECT_FALSE(visible(103) || visible(400) || visible(200) || visible(300));
    EXPECT_FALSE(menus->separator(0)->isVisible() || menus->separator(1)->isVisible() || menus->separator(2)->isVisible());
    EXPECT_FALSE(menus->item(102)->isEnabled());
    EXPECT_FALSE(menus->item(100)->isEnabled());

    // An image slot: every group, its own photo commands last.
    SlotViewController* slot = firstSlot();
    QMenu* slotMenu = tracker->menuForPoint(onScreen(slot));
    ASSERT_EQ(slotMenu, menus->menu());
    EXPECT_EQ(page()->primaryObject(), slot);
    for (int tag : { 100, 101, 102, 103, 400, 200, 300, 401, 402, 403 })
        EXPECT_TRUE(visible(tag)) << tag;
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(menus->separator(i)->isVisible()) << i;
    EXPECT_EQ(menus->item(400)->isEnabled(), !slot->isEmpty());
    EXPECT_TRUE(menus->item(403)->isEnabled());
    // With one object selected, aligning goes to the page; distributing is allowed then.
    EXPECT_TRUE(menus->item(309)->isChecked());
    EXPECT_FALSE(menus->item(310)->isChecked());
    EXPECT_FALSE(menus->item(310)->isEnabled());
    EXPECT_TRUE(menus->item(308)->isEnabled());
    menus->menu()->popup(canvas->viewport()->mapToGlobal(onScreen(slot)));
    QApplication::processEvents();
    if (const QString dir = qEnvironmentVariable("LUMENO_EDITOR_SHOT_DIR"); !dir.isEmpty()) {
        window.grab().save(dir + "/edit-palette.png");
        menus->menu()->grab().save(dir + "/edit-context-menu.png");
    }
    menus->menu()->hide();
    // The palette sits under the selected slot.
    PageObjectOuterOperatorController* palette = tracker->outerOperatorController();
    EXPECT_EQ(palette->pageObjectController(), slot);
    EXPECT_TRUE(palette->outerOperatorView()->isVisible());
    if (const QString dir = qEnvironmentVariable("LUMENO_EDITOR_SHOT_DIR"); !dir.isEmpty()) {
        // The palette's align menu, as the screen shows it.
        QTest::mouseClick(palette->alignButton(), Qt::LeftButton);
        QApplication::processEvents();
        QTest::qWait(100);
        if (QScreen* s = QGuiApplication::primaryScreen())
            s->grabWindow(0).save(dir + "/edit-align-menu.png");
        palette->alignButton()->menu()->hide();
    }
    // A click on its buttons leaves the keyboard with the page; Tab reaches them.
    EXPECT_EQ(palette->rotateButton()->focusPolicy(), Qt::TabFocus);
    // Zooming (or printing) puts the palette away.
    screen->controlViewController()->sliderZoomInAction();
    EXPECT_FALSE(palette->outerOperatorView()->isVisible());
    EXPECT_EQ(palette->pageObjectController(), nullptr);

    // The slot's own command: its photo goes, and comes back with undo.
    ASSERT_FALSE(slot->isEmpty());
    const QString photo = slot->controlInfo().value(kSlotImagePath).toString();
    menus->contextMenuWithObject(slot);
    menus->menuAction(400);
    EXPECT_TRUE(data->dictionaryTemplateObjectInfo(slot->controlID(), page()->pageID())->value(kSlotImagePath).toString().isEmpty());
    data->executeUndo();
    EXPECT_EQ(data->dictionaryTemplateObjectInfo(slot->controlID(), page()->pageID())->value(kSlotImagePath).toString(), photo);
    page()->selectObject(slot, false);
    tracker->selectionChanged();
    // Copy from the menu, then paste is enabled.
    menus->menuAction(101);
    EXPECT_EQ(data->pasteCount(), 1);
    menus->contextMenuWithObject(nullptr);
    EXPECT_TRUE(menus->item(102)->isEnabled());

    // A screen that allows no free editing opens no menu on the bare page, and a selected
    // layout slot gets no palette.
    data->setSlotEditEnabled(false);
    data->setTextEditEnabled(false);
    EXPECT_EQ(menus->contextMenuWithObject(nullptr), nullptr);
    page()->selectObject(slot, false);
    tracker->selectionChanged();
    EXPECT_FALSE(palette->outerOperatorView()->isVisible());
}


} // namespace

namespace {

TEST_F(Commands, ActionBarFollowsThePagesAndTheMasks)
{
    EditFuncViewController* bar = screen->editFuncViewController();
    ASSERT_TRUE(bar);
    ASSERT_EQ(data->previewCount(), 1u);
    QApplication::processEvents();
    shot("edit-action-bar.png");
    GXHUDButton* addPage = bar->button(EditFuncViewController::kAddPage);
    GXHUDButton* deletePage = bar->button(EditFuncViewController::kDeletePage);
    GXHUDButton* undo = bar->button(EditFuncViewController::kUndo);
    // One page: previous, next and delete page off, add page on; nothing to undo yet.
    EXPECT_FALSE(bar->prevPageButton()->isEnabled() || bar->nextPageButton()->isEnabled() || deletePage->isEnabled());
    EXPECT_TRUE(addPage->isEnabled());
    EXPECT_FALSE(undo->isEnabled());

    QTest::mouseClick(addPage, Qt::LeftButton);
    QTest::mouseClick(addPage, Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_EQ(data->previewCount(), 3u);
    EXPECT_TRUE(undo->isEnabled());
    EXPECT_TRUE(deletePage->isEnabled());
    // Previous and next step through the pages and stop at the ends.
    screen->showPreview(0);
    QApplication::processEvents();
    EXPECT_FALSE(bar->prevPageButton()->isEnabled());
    EXPECT_TRUE(bar->nextPageButton()->isEnabled());
    QTest::mouseClick(bar->nextPageButton(), Qt::LeftButton);
    EXPECT_EQ(page()->pageNumber(), 1u);
    EXPECT_TRUE(bar->prevPageButton()->isEnabled() && bar->nextPageButton()->isEnabled());
    QTest::mouseClick(bar->nextPageButton(), Qt::LeftButton);
    EXPECT_EQ(page()->pageNumber(), 2u);
    EXPECT_FALSE(bar->nextPageButton()->isEnabled());
    bar->nextPageAction();
    EXPECT_EQ(page()->pageNumber(), 2u);
    QTest::mouseClick(bar->prevPageButton(), Qt::LeftButton);
    EXPECT_EQ(page()->pageNumber(), 1u);

    // Undo from the bar takes the last added page away; delete page removes one more.
    QTest::mouseClick(undo, Qt::LeftButton);
    EXPECT_EQ(data->previewCount(), 2u);
    QTest::mouseClick(deletePage, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(data->previewCount(), 1u);
    EXPECT_FALSE(deletePage->isEnabled());

    // A mask switches exactly its buttons.
    bar->setEnabledActionButtons({ true, qint32(EditFuncViewController::kCorrection | EditFuncViewController::kFilters) });
    bar->setEnabledActionButtons({ false, qint32(EditFuncViewController::kCorrection | EditFuncViewController::kFilters) });
    EXPECT_FALSE(bar->button(EditFuncViewController::kCorrection)->isEnabled());
    EXPECT_FALSE(bar->button(EditFuncViewController::kFilters)->isEnabled());
    EXPECT_TRUE(bar->button(EditFuncViewController::kTheme)->isEnabled());
    EXPECT_TRUE(addPage->isEnabled());

    // Hiding add and delete page keeps the others in order; without free editing there is no
    // insert button.
    const QList<QWidget*> before = bar->shownButtons();
    bar->setHiddenActionButtons(EditFuncViewController::kAddPage | EditFuncViewController::kDeletePage);
    QList<QWidget*> expected = before;
    expected.removeAll(addPage);
    expected.removeAll(deletePage);
    EXPECT_EQ(bar->shownButtons(), expected);
    EXPECT_TRUE(bar->shownButtons().contains(bar->insertButton()));
    for (quint32 kind : { EditFuncViewController::kTheme, EditFuncViewController::kBackground,
                          EditFuncViewController::kLayout, EditFuncViewController::kAutoFlow })
        EXPECT_TRUE(bar->shownButtons().contains(bar->button(kind))) << kind;
    // The add-photo button leads the bar.
    EXPECT_EQ(bar->shownButtons().value(0), bar->button(EditFuncViewController::kAddPhoto));
    data->setSlotEditEnabled(false);
    data->setTextEditEnabled(false);
    bar->setHiddenActionButtons(0);
    EXPECT_FALSE(bar->shownButtons().contains(bar->insertButton()));

    // A premium theme never gets add or delete page, whatever the masks say.
    bar->addPageAction();
    ASSERT_EQ(data->previewCount(), 2u);
    QFile themeFile(view.projectFileManager()->pathAddOnXPrintWorkXPrintLmq() + "/template/theme.xml");
    ASSERT_TRUE(themeFile.open(QIODevice::ReadOnly));
    QByteArray xml = themeFile.readAll();
    themeFile.close();
    ASSERT_TRUE(xml.contains("<type "));
    xml.replace("<type ", "<type contents=\"dxr\" ");
    ASSERT_TRUE(themeFile.open(QIODevice::WriteOnly | QIODevice::Truncate));
    themeFile.write(xml);
    themeFile.close();
    EXPECT_TRUE(bar->isDXRContents());
    bar->setCanPagedownButton(0);
    bar->setEnabledActionButtons({ true, qint32(EditFuncViewController::kAddPage | EditFuncViewController::kDeletePage) });
    EXPECT_FALSE(addPage->isEnabled());
    EXPECT_FALSE(deletePage->isEnabled());
    EXPECT_TRUE(bar->nextPageButton()->isEnabled());
}

// The bar by keyboard alone in a window too narrow for it: Tab goes through every button the row
// holds, scrolled out or not, in the row's order and on to the page buttons, Shift+Tab comes
// back the same way; the button with the keyboard shows it, and Space presses it.
TEST_F(Commands, TheBarIsWalkedByTabEvenWhereItIsScrolled)
{
    EditFuncViewController* bar = screen->editFuncViewController();
    window.resize(900, 700);
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    bar->addPageAction();
    screen->showPreview(0);
    bar->setEnabledActionButtons({ true, 0xFFE });
    QApplication::processEvents();
    auto* row = bar->view()->findChild<GXActionButtonView*>();
    ASSERT_TRUE(row);
    const QList<QWidget*> buttons = bar->shownButtons();
    ASSERT_LT(row->displayButtonCount(), buttons.size()) << "the row must scroll for this test";
    QList<QWidget*> expected;
    for (QWidget* b : buttons)
        if (b->isEnabled())
            expected.append(b);
    for (QWidget* b : { static_cast<QWidget*>(bar->prevPageButton()), static_cast<QWidget*>(bar->nextPageButton()),
                        static_cast<QWidget*>(bar->printButton()) })
        if (b->isEnabled())
            expected.append(b);
    ASSERT_GT(expected.size(), row->displayButtonCount() + 1);

    expected.front()->setFocus(Qt::TabFocusReason);
    const QImage ringed = expected.front()->grab().toImage();
    QList<QWidget*> reached { QApplication::focusWidget() };
    for (int i = 1; i < expected.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* focused = QApplication::focusWidget();
        reached.append(focused);
        ASSERT_TRUE(focused && focused->isVisible()) << "step " << i;
    }
    EXPECT_EQ(reached, expected);
    EXPECT_GT(row->baseButtonIndex(), 0) << "the row scrolled to the buttons it hid";
    EXPECT_NE(expected.front()->grab().toImage(), ringed) << "the button with the keyboard looks like the others";
    for (int i = int(expected.size()) - 2; i >= 0; --i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_EQ(QApplication::focusWidget(), expected.at(i))
            << "back to " << expected.at(i)->accessibleName().toStdString() << ", at "
            << (QApplication::focusWidget() ? QApplication::focusWidget()->accessibleName().toStdString() : std::string("nothing"));
    }
    EXPECT_EQ(row->baseButtonIndex(), 0);

    // Every control of the bar is named for a screen reader.
    for (QAbstractButton* b : bar->view()->findChildren<QAbstractButton*>())
        EXPECT_FALSE(b->accessibleName().isEmpty()) << b->metaObject()->className() << " " << b->text().toStdString();

    // Space on the focused Add Page adds a page.
    const quint32 pages = data->previewCount();
    GXHUDButton* addPage = bar->button(EditFuncViewController::kAddPage);
    while (QApplication::focusWidget() != addPage) {
        QWidget* before = QApplication::focusWidget();
        QTest::keyClick(before, Qt::Key_Tab);
        ASSERT_NE(QApplication::focusWidget(), before);
    }
    QTest::keyClick(addPage, Qt::Key_Space);
    QApplication::processEvents();
    EXPECT_EQ(data->previewCount(), pages + 1);
}

TEST_F(Commands, CutThenPasteOnAnotherPageKeepsTheObjectWithIdsOfThatPage)
{
    screen->editFuncViewController()->addPageAction();
    screen->showPreview(0);
    QApplication::processEvents();
    SlotViewController* slot = firstSlot();
    ASSERT_TRUE(slot);
    const QVariantMap copied = slot->controlInfoForCopy();
    page()->selectObject(slot, false);
    page()->cutSelectedObjects();
    EXPECT_EQ(data->pasteCount(), 1);
    screen->showPreview(1);
    QApplication::processEvents();
    const QString second = page()->pageID();
    page()->pasteObjects();
    ASSERT_EQ(editableIds(), QStringList({ second + "_addObject_0" }));
    const QVariantMap pasted = *data->dictionaryEditableObjectInfo(second + "_addObject_0", second);
    EXPECT_EQ(pasted.value(kObjectPageID).toString(), second);
    EXPECT_EQ(pasted.value(kObjectEntryName).toString(), second + "_addObject_0");
    EXPECT_EQ(pasted.value(kSlotImagePath), copied.value(kSlotImagePath));
    EXPECT_EQ(pasted.value(kObjectSize), copied.value(kObjectSize));
}

TEST_F(Commands, InsertMenuOffersWhatTheThemeAllows)
{
    EditFuncViewController* bar = screen->editFuncViewController();
    EXPECT_TRUE(bar->validateInsertMenuItem(EditFuncViewController::kInsertImageSlot));
    data->setSlotEditEnabled(false);
    EXPECT_FALSE(bar->validateInsertMenuItem(EditFuncViewController::kInsertImageSlot));
    data->setSlotEditEnabled(true);
    bar->insertMenuDidSelect(EditFuncViewController::kInsertImageSlot);
    EXPECT_TRUE(bar->isInsertMode());
    EXPECT_EQ(bar->selectedTag(), 1);
    // Any other button ends the mode.
    QTest::mouseClick(bar->button(EditFuncViewController::kAddPage), Qt::LeftButton);
    EXPECT_FALSE(bar->isInsertMode());
}

// Vertical and horizontal text boxes are for the Japanese and Simplified Chinese interfaces, the
// plain text box for the others, whichever way the system names the language.
TEST_F(Commands, InsertMenuTextKindsFollowTheInterfaceLanguage)
{
    for (const auto& [language, asian] : { std::pair { "ja_JP", true }, std::pair { "ja-JP", true }, std::pair { "ja", true },
                                           std::pair { "Japanese", true }, std::pair { "zh_CN", true },
                                           std::pair { "en_US", false }, std::pair { "English", false },
                                           std::pair { "zh_TW", false } }) {
        data->setXibLanguage(QString::fromLatin1(language));
        EXPECT_EQ(data->hideInsertMenuItem(2), asian) << language;
        EXPECT_EQ(data->hideInsertMenuItem(4), !asian) << language;
        EXPECT_EQ(data->hideInsertMenuItem(8), !asian) << language;
        EXPECT_FALSE(data->hideInsertMenuItem(1)) << language;
    }
    // A model made under a Japanese locale takes the language as the system gives it.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
    EditDataManagerBase japanese;
    ASSERT_TRUE(japanese.init());
    QLocale::setDefault(before);
    EXPECT_FALSE(japanese.hideInsertMenuItem(8)) << japanese.xibLanguage().toStdString();
}

TEST_F(Commands, InInsertModeADragOrAClickAddsAPhotoFrame)
{
    EditFuncViewController* bar = screen->editFuncViewController();
    const QRectF r = canvas->pageRectInViewport();
    const double scale = canvas->scale();
    const auto toView = [&](const QPointF& p) { return (r.topLeft() + p * scale).toPoint(); };
    const auto toPage = [&](const QPoint& v) { return (QPointF(v) - r.topLeft()) / scale; };
    bar->insertMenuDidSelect(EditFuncViewController::kInsertImageSlot);
    const QPoint from = toView({ 40, 60 });
    const QPoint to = toView({ 160, 140 });
    dragOnCanvas(from, to);
    ASSERT_EQ(editableIds().size(), 1);
    const QRectF drawn = editableFrame(editableIds()[0]);
    const QRectF dragged(toPage(from), toPage(to));
    EXPECT_NEAR(drawn.left(), dragged.left(), 1e-4);
    EXPECT_NEAR(drawn.top(), dragged.top(), 1e-4);
    EXPECT_NEAR(drawn.width(), dragged.width(), 1e-4);
    EXPECT_NEAR(drawn.height(), dragged.height(), 1e-4);
    EXPECT_FALSE(bar->isInsertMode());
    // The new frame is selected, with its own controller.
    ASSERT_TRUE(page()->primaryObject());
    EXPECT_EQ(page()->primaryObject()->controlID(), editableIds()[0]);
    EXPECT_EQ(page()->primaryObject()->kObjType(), kTypeImageSlot);

    // A click makes a frame of the default size (40 mm: the paper's shorter side is over 80 mm).
    bar->insertMenuDidSelect(EditFuncViewController::kInsertImageSlot);
    QTest::mouseClick(canvas->viewport(), Qt::LeftButton, {}, toView({ 30, 30 }));
    ASSERT_EQ(editableIds().size(), 2);
    const QRectF clicked = editableFrame(editableIds()[1]);
    EXPECT_NEAR(clicked.width(), points(40), 1e-4);
    EXPECT_NEAR(clicked.height(), points(40), 1e-4);
    EXPECT_NEAR(clicked.left(), toPage(toView({ 30, 30 })).x(), 1e-4);
    // Undo takes it away again; outside the mode a click only selects.
    data->executeUndo();
    EXPECT_EQ(editableIds().size(), 1);
    QTest::mouseClick(canvas->viewport(), Qt::LeftButton, {}, toView({ 30, 30 }));
    EXPECT_EQ(editableIds().size(), 1);

    // A horizontal text box (tag 2) is offered where the theme allows text editing, and a
    // drag in its mode makes a real text box.
    data->setTextEditEnabled(true);
    ASSERT_TRUE(bar->validateInsertMenuItem(2));
    bar->insertMenuDidSelect(2);
    const QPoint textFrom = toView({ 60, 160 });
    const QPoint textTo = toView({ 200, 200 });
    dragOnCanvas(textFrom, textTo);
    ASSERT_EQ(editableIds().size(), 2);
    ASSERT_TRUE(page()->primaryObject());
    EXPECT_EQ(page()->primaryObject()->kObjType(), kTypeTextBox);
    EXPECT_TRUE(dynamic_cast<TextBoxViewController*>(page()->primaryObject()));
}

} // namespace

namespace {

// The page's objects and the photo list as a screen reader reads them: by what they are and
// what they hold, a work's copy of a photo by the photo's own name, never by an id or a
// made-up file name.
TEST_F(Commands, ThePageAndThePhotoListAreReadByWhatAPersonSees)
{
    QDir(outside.path()).mkpath("trip");
    const QString photo = outside.filePath("trip/Harbour at dawn.jpg");
    ASSERT_TRUE(QFile::rename(edittest::writePhotos(outside.filePath("trip"), 1).front(), photo));
    QStringList added;
    ASSERT_EQ(view.addImagesToWorkshop({ photo }, &added), kStatusOK);
    ASSERT_EQ(added.size(), 1);
    const QString copy = QFileInfo(added.front()).fileName();
    ASSERT_NE(copy, QFileInfo(photo).fileName());
    // A text box drawn in insert mode and typed in.
    data->setTextEditEnabled(true);
    EditFuncViewController* bar = screen->editFuncViewController();
    const QRectF r = canvas->pageRectInViewport();
    const auto toView = [&](const QPointF& p) { return (r.topLeft() + p * canvas->scale()).toPoint(); };
    bar->insertMenuDidSelect(2);
    const QPoint from = toView({ 60, 160 });
    const QPoint to = toView({ 200, 200 });
    dragOnCanvas(from, to);
    auto* text = dynamic_cast<TextBoxViewController*>(page()->primaryObject());
    ASSERT_TRUE(text);
    SlotViewController* slot = firstSlot();
    ASSERT_TRUE(slot);
    ASSERT_TRUE(slot->insertImage(added.front()));
    QApplication::processEvents();

    const auto children = [](QWidget* list) {
        QStringList names;
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(list);
        for (int i = 0; accessible && i < accessible->childCount(); ++i)
            names.append(accessible->child(i)->text(QAccessible::Name));
        return names;
    };
    const auto objectNamed = [&](const QString& name) { return children(canvas).indexOf(name); };
    QStringList frames;
    for (const QString& name : children(canvas))
        if (name.startsWith(QLatin1String("Photo frame ")))
            frames.append(name.section(QLatin1Char(','), 0, 0));
    const struct {
        QString shown;
        bool expected;
    } page[] = {
        { QStringLiteral("Paper"), true },
        { QStringLiteral("Photo frame 1, Harbour at dawn.jpg"), true },
        { QStringLiteral("Text box"), true },
        { QStringLiteral("Photo frame 1, ") + copy, false },
        { QStringLiteral("paper"), false },
    };
    for (const auto& c : page)
        EXPECT_EQ(objectNamed(c.shown) >= 0, c.expected) << c.shown.toStdString() << " among "
                                                         << children(canvas).join(" | ").toStdString();
    EXPECT_EQ(children(canvas).value(0), QStringLiteral("Paper"));
    ASSERT_FALSE(frames.isEmpty());
    for (int i = 0; i < frames.size(); ++i)
        EXPECT_EQ(frames[i], QStringLiteral("Photo frame %1").arg(i + 1)) << "frames are counted in the page's order";
    text->setUserText(QStringLiteral("Hello\nthere"));
    QApplication::processEvents();
    EXPECT_GE(objectNamed(QStringLiteral("Text: Hello there")), 0) << children(canvas).join(" | ").toStdString();

    // The photo list: the four photos the work was made with by their own names, the one
    // added by the name it came with.
    const QStringList listed = children(list->collectionView()).mid(0, list->materialCount());
    EXPECT_EQ(listed.mid(listed.size() - 1), QStringList { QFileInfo(photo).fileName() });
    EXPECT_FALSE(listed.contains(copy));
    for (const QString& own : photos)
        EXPECT_TRUE(listed.contains(QFileInfo(own).fileName())) << own.toStdString();
}

TEST_F(Commands, SelectionRulesAndTheMenuItemsTheyEnable)
{
    QList<SlotViewController*> frames;
    for (const auto& c : page()->objectControllers())
        if (auto* s = dynamic_cast<SlotViewController*>(c.get()); s && s->kObjType() == kTypeImageSlot)
            frames.append(s);
    ASSERT_GE(frames.size(), 3);
    EditPageManagerBase* p = page();
    p->selectObject(frames[0], false);
    p->selectObject(frames[1], true);
    p->selectObject(frames[2], true);
    EXPECT_EQ(p->selectedObjects().size(), 3);
    // A plain click on a selected object keeps the others and makes it the primary one.
    p->selectObject(frames[0], false);
    EXPECT_EQ(p->selectedObjects().size(), 3);
    EXPECT_EQ(p->primaryObject(), frames[0]);
    // Aligning goes to the selection now; distributing needs three objects then.
    EXPECT_TRUE(p->canPutCheckMarkOnMenuItem(310));
    EXPECT_FALSE(p->canPutCheckMarkOnMenuItem(309));
    EXPECT_TRUE(p->validateMenuItem(307) && p->validateMenuItem(310));
    p->selectObject(frames[2], true);
    EXPECT_FALSE(p->validateMenuItem(307));
    EXPECT_TRUE(p->validateMenuItem(310));
    // Relative to the page, distribution works for any selection.
    data->setRelativeToCanvas(true);
    EXPECT_TRUE(p->validateMenuItem(308));
    EXPECT_TRUE(p->canPutCheckMarkOnMenuItem(309));
    data->setRelativeToCanvas(false);
    // Ctrl on the only selected object leaves nothing selected.
    p->unselectAllObjects();
    p->selectObject(frames[1], false);
    p->selectObject(frames[1], true);
    EXPECT_TRUE(p->selectedObjects().isEmpty());
    EXPECT_TRUE(p->validateMenuItem(308));
    EXPECT_FALSE(p->validateMenuItem(310));
    // Without free editing of slots no slot is one the user may edit.
    data->setSlotEditEnabled(false);
    EXPECT_TRUE(p->trackerObjectControllerWithZOrder().isEmpty());
}

TEST_F(Commands, ArrowsChangePageWhenNothingIsSelected)
{
    EditFuncViewController* bar = screen->editFuncViewController();
    bar->addPageAction();
    screen->showPreview(0);
    QApplication::processEvents();
    ASSERT_EQ(page()->pageNumber(), 0u);
    canvas->setFocus();
    QTest::keyClick(canvas, Qt::Key_Left);
    EXPECT_EQ(page()->pageNumber(), 0u);
    QTest::keyClick(canvas, Qt::Key_Right);
    EXPECT_EQ(page()->pageNumber(), 1u);
    QTest::keyClick(canvas, Qt::Key_Right);
    EXPECT_EQ(page()->pageNumber(), 1u);
    // With a selection the arrows move it instead.
    page()->selectObject(firstSlot(), false);
    const QRectF before = firstSlot()->controlFrame();
    QTest::keyClick(canvas, Qt::Key_Left);
    EXPECT_EQ(page()->pageNumber(), 1u);
    EXPECT_EQ(firstSlot()->controlFrame(), before.translated(-1, 0));
}

} // namespace

namespace {

TEST(PaletteWidgets, ReactOnlyWhereNothingCoversThem)
{
    QWidget base;
    base.resize(200, 100);
    auto* button = new EditOperatorButton(&base);
    button->setGeometry(10, 10, 40, 20);
    button->setBaseView(&base);
    auto* slider = new EditOperatorSlider(&base);
    slider->setGeometry(60, 10, 80, 20);
    slider->setBaseView(&base);
    base.show();
    const QPointF onButton = base.mapToGlobal(QPointF(30, 20));
    const QPointF onSlider = base.mapToGlobal(QPointF(100, 20));
    EXPECT_TRUE(button->hitTestWithEvent(onButton));
    EXPECT_TRUE(slider->hitTestWithEvent(onSlider));
    // A view that lets clicks through does not count as covering.
    auto* through = new HitTestThroughView(&base);
    through->setGeometry(0, 0, 200, 100);
    new QWidget(through);
    through->show();
    EXPECT_TRUE(button->hitTestWithEvent(onButton));
    // Another palette over them does.
    auto* cover = new QWidget(&base);
    cover->setGeometry(0, 0, 200, 100);
    cover->show();
    EXPECT_FALSE(button->hitTestWithEvent(onButton));
    EXPECT_FALSE(slider->hitTestWithEvent(onSlider));
    // Without a base view the control always answers.
    button->setBaseView(nullptr);
    EXPECT_TRUE(button->hitTestWithEvent(onButton));
}

TEST(PaletteWidgets, PopUpOpensOnlyWhileOnAndPressesReachThePalette)
{
    ActionPopUpButton button;
    button.addMenuItem("One", 1, nullptr);
    button.show();
    button.setChecked(false);
    button.showPopup();
    EXPECT_FALSE(button.menu()->isVisible());
    button.setChecked(true);
    button.showPopup();
    EXPECT_TRUE(button.menu()->isVisible());
    EXPECT_FALSE(button.isChecked());
    button.menu()->hide();

    int presses = 0;
    EditOperatorPanelView panel;
    panel.setOperatorMouseDown([&] { ++presses; });
    panel.resize(50, 20);
    panel.show();
    QTest::mousePress(&panel, Qt::LeftButton, {}, QPoint(5, 5));
    EditOperatorSlider slider;
    slider.setOperatorMouseDown([&] { ++presses; });
    slider.resize(80, 20);
    slider.show();
    QTest::mousePress(&slider, Qt::LeftButton, {}, QPoint(40, 10));
    EXPECT_EQ(presses, 2);
}

} // namespace

namespace {

TEST(PaletteWidgets, FontMenuListsPlainFacesAndSelectsByName)
{
    FontPopUpButton fonts;
    ASSERT_GT(fonts.count(), 0);
    for (const FontPopUpButton::FontInfo& info : FontPopUpButton::fontInfoList()) {
        EXPECT_FALSE(QFontDatabase::bold(info.font.family(), info.font.styleName())) << info.displayName.toStdString();
        EXPECT_FALSE(QFontDatabase::italic(info.font.family(), info.font.styleName())) << info.displayName.toStdString();
    }
    // Opened on the stand-in of the default text font.
    EXPECT_EQ(fonts.selectedFont().family(), platform::FontLookup::defaultUserFont(12).family());
    // The names documents use find their stand-in's plain face.
    ASSERT_TRUE(fonts.setSelectedFontByFontName("Helvetica"));
    EXPECT_EQ(fonts.selectedFont().family(), QStringLiteral("Liberation Sans"));
    EXPECT_TRUE(FontPopUpButton::canConvertToBold(fonts.selectedFont()));
    EXPECT_TRUE(FontPopUpButton::canConvertToItalic(fonts.selectedFont()));
    const QString last = fonts.itemText(fonts.count() - 1);
    ASSERT_TRUE(fonts.setSelectedFontByDisplayName(last));
    EXPECT_EQ(fonts.currentText(), last);
    // Unknown names leave the selection alone.
    EXPECT_FALSE(fonts.setSelectedFontByFontName("No Such Font 123"));
    EXPECT_FALSE(fonts.setSelectedFontByDisplayName("No Such Font 123"));
    EXPECT_EQ(fonts.currentText(), last);
}

} // namespace

namespace {

TEST_F(Commands, FileMenuDeleteEmptiesASlotTheUserMayNotMove)
{
    SlotViewController* slot = firstSlot();
    ASSERT_TRUE(slot && !slot->isEmpty());
    const QString id = slot->controlID();
    const QString pageId = page()->pageID();
    const QString photo = data->dictionaryTemplateObjectInfo(id, pageId)->value(kSlotImagePath).toString();
    page()->selectObject(slot, false);
    window.activateWindow();
    canvas->setFocus();
    // A slot the user may move is deleted with the Delete key instead.
    EXPECT_FALSE(tracker->validateFileMenuDelete());
    data->setSlotEditEnabled(false);
    ASSERT_TRUE(canvas->hasFocus());
    ASSERT_TRUE(tracker->validateFileMenuDelete());
    tracker->fileMenuDelete();
    EXPECT_TRUE(data->dictionaryTemplateObjectInfo(id, pageId)->value(kSlotImagePath).toString().isEmpty());
    EXPECT_TRUE(data->dictionaryTemplateObjectInfo(id, pageId).has_value());
    data->executeUndo();
    EXPECT_EQ(data->dictionaryTemplateObjectInfo(id, pageId)->value(kSlotImagePath).toString(), photo);
}

} // namespace

namespace {

// A text box as far as the palette sees one: its fill and opacity keys.
class FakeTextBox : public PageObjectControllerBase {
public:
    bool isEditable() const override { return true; }
    QVariantMap controlInfo() const override
    {
        QVariantMap info = PageObjectControllerBase::controlInfo();
        info.insert(text);
        return info;
    }
    void setControlInfoWithProject(const QVariantMap& info) override
    {
        PageObjectControllerBase::setControlInfoWithProject(info);
        for (auto it = info.cbegin(); it != info.cend(); ++it)
            if (it.key().startsWith("textboxData_"))
                text.insert(it.key(), it.value());
    }
    QVariantMap text { { "textboxData_fill", "0" }, { "textboxData_opacity", "0.630000" } };
};

TEST_F(Commands, PaletteStepsTheTransparencyOfEverySelectedTextBox)
{
    data->setTextEditEnabled(true);
    FakeTextBox first, second;
    first.initWithFrame({ 20, 20, 100, 40 }, {}, nullptr, kTypeTextBox);
    second.initWithFrame({ 20, 80, 100, 40 }, {}, nullptr, kTypeTextBox);
    SlotViewController* slot = firstSlot();
    page()->selectObjects({ slot, &second, &first }, true);
    PageObjectOuterOperatorController* palette = tracker->outerOperatorController();
    palette->showForObject(&first);
    EXPECT_EQ(palette->outerOperatorView()->size(), QSize(144, 52));
    QApplication::processEvents();
    shot("edit-text-palette.png");
    EXPECT_FALSE(palette->bgButton()->isHidden());
    // Opacity 0.63 shows as transparency 37.
    EXPECT_EQ(palette->bgTransparencyValue(), 37);
    palette->transparencyDecrease();
    EXPECT_EQ(palette->bgTransparencyValue(), 30);
    EXPECT_EQ(first.text.value("textboxData_opacity").toString(), QStringLiteral("0.700000"));
    EXPECT_EQ(second.text.value("textboxData_opacity").toString(), QStringLiteral("0.700000"));
    // The photo frame leaves the selection at the first text-box setting.
    EXPECT_FALSE(page()->isPageObjectSelected(slot));
    palette->transparencyIncrease();
    EXPECT_EQ(palette->bgTransparencyValue(), 40);
    palette->bgButton()->setChecked(true);
    palette->bgOnOff();
    EXPECT_EQ(second.text.value("textboxData_fill").toString(), QStringLiteral("1"));
    EXPECT_EQ(second.text.value("textboxData_opacity").toString(), QStringLiteral("0.600000"));
    page()->unselectAllObjects();
    // An image slot's palette has no text-box controls.
    palette->showForObject(slot);
    EXPECT_EQ(palette->outerOperatorView()->size(), QSize(92, 28));
    EXPECT_TRUE(palette->bgButton()->isHidden());
}

} // namespace

namespace {

TEST_F(Commands, SelectAllCopyPasteAndDeleteWorkOnTheWholeSelection)
{
    const QString pageId = page()->pageID();
    const qsizetype layoutSlots = page()->trackerObjectControllerWithZOrder().size();
    ASSERT_GE(layoutSlots, 2);
    canvas->setFocus();
    QTest::keyClick(canvas, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(page()->selectedObjects().size(), layoutSlots);
    QTest::keyClick(canvas, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(data->pasteCount(), layoutSlots);
    QTest::keyClick(canvas, Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(editableIds().size(), layoutSlots);
    // All pasted objects, and only they, are selected.
    EXPECT_EQ(page()->selectedObjects().size(), layoutSlots);
    for (const PageObjectControllerBase* o : page()->selectedObjects())
        EXPECT_TRUE(editableIds().contains(o->controlID()));
    PageObjectOuterOperatorController* palette = tracker->outerOperatorController();
    EXPECT_TRUE(palette->outerOperatorView()->isVisible());
    // One undo takes the whole paste away, and the palette goes with the pasted objects.
    QTest::keyClick(canvas, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(editableIds().isEmpty());
    EXPECT_FALSE(palette->outerOperatorView()->isVisible());
    data->executeRedo();
    ASSERT_EQ(editableIds().size(), layoutSlots);

    // Deleting layout and pasted objects together; one undo brings both back.
    QTest::keyClick(canvas, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(canvas, Qt::Key_Delete);
    EXPECT_TRUE(editableIds().isEmpty());
    EXPECT_TRUE(data->arrayObjectInfoInPage(pageId, kTypeImageSlot, true, false)->isEmpty());
    data->executeUndo();
    EXPECT_EQ(editableIds().size(), layoutSlots);
    EXPECT_EQ(page()->trackerObjectControllerWithZOrder().size(), 2 * layoutSlots);
}

} // namespace
