// Text boxes on the edit screen of a real project: what their context menu offers, the outer
// palette's background colour well, and the action bar's correction and filter buttons that
// hand the selected photo to the correction add-on.
#include "MaterialScreen.h"

#include "common/contract/ActionControl.h"
#include "common/contract/IDiraVudeLiaisonAction.h"
#include "common/contract/IDiraVudePrint.h"
#include "controls/appearance/GXPartsImage.h"
#include "controls/hud/GXHUDButton.h"
#include "editor/model/EditDataKeys.h"
#include "editor/model/SolidColorArchive.h"
#include "editor/objects/TextBoxViewController.h"
#include "editor/page/PrintPreview.h"
#include "editor/screen/EditContextMenuController.h"
#include "editor/screen/EditFuncViewController.h"
#include "editor/screen/EditTrackerOverlay.h"
#include "editor/screen/PageObjectOuterOperatorController.h"
#include "editor/screen/PageScrollView.h"
#include "editor/screen/PageViewController.h"
#include "editor/widgets/EditOperatorButton.h"
#include "editor/widgets/EditOperatorColorWell.h"
#include "editor/objects/TextBoxOperatorController.h"
#include "editor/view/BackgroundToolTipController.h"
#include "editor/widgets/EditOperatorPanelView.h"

#include "platform/undo/UndoManager.h"

#include <QColorDialog>
#include <QScreen>
#include <QTest>

namespace {

using namespace editkeys;
using namespace textkeys;

// An action control of the correction add-on as the host lists it.
class CorrectionControl : public ActionControl {
public:
    // Both values are taken by value and moved into the members. attributes() later hands them out
    // unchanged as the action type and the caption.
    CorrectionControl(QString liaisonType, QString caption)
        : m_liaisonType(std::move(liaisonType))
        , m_caption(std::move(caption))
    {
    }
    // Replaces the whole map behind out, so whatever a caller had in it is gone. out must not be
    // null. The 0 returned is the status for success, as in the other methods of these test
    // classes.
    StatusCode attributes(QVariantMap* out) const override
    {
        // One flat colour over the whole 24 by 24 image, so a test can recognise the icon from a
        // single pixel, such as the one at 12, 12.
        QImage icon(24, 24, QImage::Format_ARGB32);
        icon.fill(QColor(30, 140, 60));
        *out = { { ActionControl::kControlType, "Button" },
                 { ActionControl::kLiaisonActionType, m_liaisonType },
                 { ActionControl::kCaption, m_caption },
                 { ActionControl::kToolTip, m_caption + " the photo" },
                 { "IconImage", QVariant::fromValue(icon) } };
        return 0;
    }

private:
    QString m_liaisonType;
    QString m_caption;
};

// Plays the host's liaison in these tests. Through enumActionControl it supplies the controls that
// give the bar its captions and icons, and through requestLiaison it keeps what the bar sends
// instead of opening anything.
class RecordingLiaison : public platform::Object, public IDiraVudeLiaisonAction {
public:
    StatusCode requestLiaison(const QString& action, const QString&, platform::Object*, const QVariantList& params,
                              QVariant*, QWidget*) override
    {
        // Keeps the action and the photo paths found under TargetPath in the first parameter. With
        // no parameters value(0) is an invalid variant, which turns into an empty map and then an
        // empty list, so such a request is still recorded, just without paths.
        requests.append({ action, params.value(0).toMap().value(QStringLiteral("TargetPath")).toStringList() });
        return 0;
    }
    StatusCode notifyLiaisonEnd(platform::Object*, const QVariant&, platform::Object*) override { return 0; }
    StatusCode enumLiaisonAction(QVariantList*) override { return 0; }
    // The list handed out holds shared pointers, so the caller and this object own the same two
    // controls together.
    StatusCode enumActionControl(QList<std::shared_ptr<ActionControl>>* out) override
    {
        *out = controls;
        return 0;
    }
    QList<QPair<QString, QStringList>> requests;
    // The order is correction first, then effects. The captions differ on purpose from the action
    // types: a test that reads "Enhance" on a button knows the text came from here.
    QList<std::shared_ptr<ActionControl>> controls { std::make_shared<CorrectionControl>("Mendra", "Enhance"),
                                                     std::make_shared<CorrectionControl>("Effect", "Stylise") };
};

// The project print as the bar's print button reaches it: what the project held at that moment.
class PrintRecorder : public platform::Object, public IDiraVudePrint {
public:
    bool filePrintDialog(const QStringList&, quint32) override { return false; }
    bool workshopPrintDialog(platform::Object*) override
    {
        // Counted before the callback runs, so a print is on record even when no onPrint is set.
        ++prints;
        // The callback runs inside the print call itself. What it reads is therefore the state at
        // the moment of printing, before the click handler has returned.
        if (onPrint)
            onPrint();
        return true;
    }
    int prints = 0;
    std::function<void()> onPrint;
};

// The photo layout project with free editing, a straight text box and a ring drawn on its
// first page.
class TextBoxScreen : public edittest::Materials {
protected:
    // A failed ASSERT leaves just the function it stands in, so the base set-up and open() are
    // each followed by a check. Without it the code below would go on with a screen that was never
    // built.
    void SetUp() override
    {
        edittest::Materials::SetUp();
        if (HasFatalFailure())
            return;
        // The host gets its liaison and printer before open(), so the screen finds them from the
        // moment it is built. Set later, the bar could already have been made without the add-on's
        // controls.
        addOn.host.liaison = &liaison;
        addOn.host.print = &printer;
        open();
        if (HasFatalFailure())
            return;
        canvas = screen->pageViewController()->pageScrollView();
        tracker = screen->pageViewController()->tracker();
        // Both kinds of editing are switched on for every test of this fixture; a test that needs
        // one off switches it off itself.
        data->setSlotEditEnabled(true);
        data->setTextEditEnabled(true);
        data->addObjectWithDragFromStart({ 40, 40 }, { 220, 90 }, TextBoxViewController::kMenuHorizontal);
        // A ring over the top of a circle about the page centre.
        const QSizeF size = page()->printPreview()->size();
        const QPointF c(size.width() / 2, size.height() / 2);
        // The radius is 80 percent of the shorter half side. On a page of 400 by 300 the centre is
        // 200, 150 and r is 120, so the drag below runs from 116, 66 to 284, 66. Each end lies 0.7
        // r across and 0.7 r up from the centre, about 0.99 r away, so both sit almost on the
        // circle.
        const double r = 0.8 * std::min(c.x(), c.y());
        const auto ringInfo = TextBoxViewController::createInfoToAdd(
            TextBoxViewController::kMenuCircular, c + QPointF(-r * 0.7, -r * 0.7), c + QPointF(r * 0.7, -r * 0.7), size);
        // The result may be empty, so it is checked before the next line dereferences it.
        ASSERT_TRUE(ringInfo);
        data->pasteOrAddObjects(QList<QVariantMap> { *ringInfo });
        ASSERT_TRUE(box());
        ASSERT_TRUE(ring());
        // The ID is kept rather than the pointer, because deleting the box and undoing that may
        // leave another controller object under the same ID.
        boxId = box()->controlID();
        // The tests start with nothing selected. The tracker is told separately, so that it does
        // not go on showing the object added last.
        page()->unselectAllObjects();
        tracker->selectionChanged();
    }
    void TearDown() override
    {
        // The colour dialog is shared by all colour wells and outlives a single test, so it is
        // hidden here or it would still be up when the next test starts.
        GXColorWell::sharedColorDialog()->hide();
        edittest::Materials::TearDown();
    }
    EditPageManagerBase* page() const { return data->currentEditPageManager().get(); }
    // Returns the first text box of the wanted kind in the page's order, or null. After SetUp
    // there is one of each kind, so the answer is unambiguous until a test draws more. The page is
    // searched on every call, which keeps the result valid after a delete or an undo.
    TextBoxViewController* findBox(bool circular) const
    {
        for (const auto& c : page()->objectControllers())
            if (auto* b = dynamic_cast<TextBoxViewController*>(c.get()); b && b->isCircular() == circular)
                return b;
        return nullptr;
    }
    TextBoxViewController* box() const { return findBox(false); }
    TextBoxViewController* ring() const { return findBox(true); }
    // The first image slot that holds a photo, or null; callers that go on to use its photo assert
    // it first.
    SlotViewController* filledSlot() const
    {
        for (const auto& c : page()->objectControllers())
            if (auto* s = dynamic_cast<SlotViewController*>(c.get()); s && s->kObjType() == kTypeImageSlot && !s->isEmpty())
                return s;
        return nullptr;
    }
    QPoint onScreen(const PageObjectControllerBase* object) const
    {
        const QRectF r = canvas->pageRectInViewport();
        // Turns page units into viewport pixels: scale the centre, then add the corner where the
        // page is shown. With the page at 10, 20, a scale of 0.5 and a centre of 130, 65 the point
        // is 75, 52.5, rounded to 75, 53.
        return (r.topLeft() + object->controlFrame().center() * canvas->scale()).toPoint();
    }
    int undoSteps() const
    {
        // An undo step may close only when the event that made it ends, so pending events are run
        // before counting. Read without this, the count could miss the latest change.
        QApplication::processEvents();
        return data->undoManager()->undoCount();
    }
    QColor storedBackground(const QString& id) const
    {
        // Reads the project's record, not the controller on the page, so a colour that was shown
        // but never stored is noticed. A missing record or an archive that cannot be read gives an
        // invalid colour, which equals none of the expected ones.
        const auto record = data->dictionaryEditableObjectInfo(id, page()->pageID());
        return record ? SolidColorArchive::colorFromArchive(record->value(kBackgroundColor).toByteArray()).value_or(QColor())
                      : QColor();
    }

    RecordingLiaison liaison;
    PrintRecorder printer;
    PageScrollView* canvas = nullptr;
    EditTrackerOverlay* tracker = nullptr;
    QString boxId;
};

TEST_F(TextBoxScreen, RightClickOnABoxOffersOnlyItsEditingItems)
{
    EditContextMenuController* menus = tracker->contextMenuController();
    const auto visible = [&](int tag) { return menus->item(tag)->isVisible(); };
    // A photo frame was selected; the right-click makes the box the selection.
    SlotViewController* slot = filledSlot();
    ASSERT_TRUE(slot);
    page()->selectObject(slot, false);
    QMenu* menu = tracker->menuForPoint(onScreen(box()));
    ASSERT_EQ(menu, menus->menu());
    EXPECT_EQ(menus->targetObject(), box());
    // The whole list is compared, so the photo frame selected above must have left the selection
    // and not merely been joined by the box.
    EXPECT_EQ(page()->selectedObjects(), QList<PageObjectControllerBase*> { box() });
    EXPECT_EQ(page()->hoverFrameTarget(), box()->controlView());
    for (int tag : { 100, 101, 102, 103, 200, 300 })
        EXPECT_TRUE(visible(tag)) << tag;
    for (int tag : { 400, 401, 402, 403 })
        EXPECT_FALSE(visible(tag)) << tag;
    // Groups 1, 2 and 4: the separators before the photo groups go.
    EXPECT_TRUE(menus->separator(0)->isVisible());
    EXPECT_FALSE(menus->separator(1)->isVisible());
    EXPECT_TRUE(menus->separator(2)->isVisible());
    EXPECT_FALSE(menus->separator(3)->isVisible());
    EXPECT_TRUE(menus->item(300)->isEnabled());
    EXPECT_TRUE(menus->item(100)->isEnabled());
    // popup() returns at once, unlike exec(), so the test can take its picture and hide the menu
    // again.
    menu->popup(canvas->viewport()->mapToGlobal(onScreen(box())));
    QApplication::processEvents();
    edittest::saveShot(menu, "text-box-context-menu");
    menu->hide();

    // A ring cannot be aligned; the next straight box can again.
    ASSERT_TRUE(menus->contextMenuWithObject(ring()));
    // For a ring the item is disabled rather than hidden. The straight box that follows checks
    // that the disabled state does not stick to the shared menu.
    EXPECT_FALSE(menus->item(300)->isEnabled());
    EXPECT_TRUE(visible(200));
    ASSERT_TRUE(menus->contextMenuWithObject(box()));
    EXPECT_TRUE(menus->item(300)->isEnabled());

    // The menu's copy and delete act on the box, and undo brings it back.
    page()->selectObject(box(), false);
    menus->menuAction(101);
    EXPECT_EQ(data->pasteCount(), 1);
    // The menu is asked for again so that the box is its target once more before the delete.
    ASSERT_TRUE(tracker->menuForPoint(onScreen(box())));
    menus->menuAction(103);
    EXPECT_FALSE(box());
    data->executeUndo();
    ASSERT_TRUE(box());
    // box() looks the object up afresh; the equal ID shows that undo restored the same box and did
    // not create a new one.
    EXPECT_EQ(box()->controlID(), boxId);
}

TEST_F(TextBoxScreen, WithoutTextEditingABoxHasNoMenuOfItsOwn)
{
    data->setTextEditEnabled(false);
    EditContextMenuController* menus = tracker->contextMenuController();
    // Slot editing is still allowed: the click gives the page's menu and clears the selection.
    page()->selectObject(filledSlot(), false);
    QMenu* menu = tracker->menuForPoint(onScreen(box()));
    ASSERT_EQ(menu, menus->menu());
    EXPECT_EQ(menus->targetObject(), nullptr);
    EXPECT_TRUE(page()->selectedObjects().isEmpty());
    EXPECT_TRUE(menus->item(100)->isVisible() && menus->item(102)->isVisible());
    EXPECT_FALSE(menus->item(103)->isVisible() || menus->item(200)->isVisible());
    // Offered directly, the box's own items all stay hidden: no menu.
    EXPECT_EQ(menus->contextMenuWithObject(box()), nullptr);
    // With slot editing off as well there is nothing left to offer, so the page's menu is not
    // given either.
    data->setSlotEditEnabled(false);
    EXPECT_EQ(tracker->menuForPoint(onScreen(box())), nullptr);
}

TEST_F(TextBoxScreen, ColourWellColoursEverySelectedBoxAsOneStep)
{
    SlotViewController* slot = filledSlot();
    ASSERT_TRUE(slot);
    TextBoxViewController* second = ring();
    const QString secondId = second->controlID();
    // The box comes last in the list, and the palette is expected to work on it while the ring and
    // the photo frame are selected too.
    page()->selectObjects({ slot, second, box() }, true);
    tracker->selectionChanged();
    PageObjectOuterOperatorController* palette = tracker->outerOperatorController();
    ASSERT_EQ(palette->pageObjectController(), box());
    EditOperatorColorWell* well = palette->bgColorWell();
    ASSERT_FALSE(well->isHidden());
    EXPECT_EQ(well->color(), QColor(Qt::white));
    // The fill goes on first, then the well links the colour dialog.
    palette->bgButton()->setChecked(true);
    palette->bgOnOff();
    QTest::mouseClick(well, Qt::LeftButton);
    ASSERT_TRUE(well->isActive());
    QColorDialog* dialog = GXColorWell::sharedColorDialog();
    ASSERT_TRUE(dialog->isVisible());
    edittest::saveShot(&window, "text-box-colour-well", true);

    // The baseline is taken after the fill was switched on, so the difference below counts just
    // the colour change.
    const int before = undoSteps();
    const QColor teal(20, 160, 150);
    // Setting the colour makes the dialog announce it just as a pick by the user would, which
    // carries it through the linked well to the selected boxes.
    dialog->setCurrentColor(teal);
    EXPECT_EQ(box()->bgColor(), teal);
    ASSERT_TRUE(ring());
    EXPECT_EQ(ring()->bgColor(), teal);
    EXPECT_EQ(ring()->isFillObj().value_or(QString()), QStringLiteral("1"));
    // Stored for both as one step; the photo frame left the selection; the next box takes it.
    EXPECT_EQ(undoSteps(), before + 1);
    EXPECT_EQ(storedBackground(boxId), teal);
    EXPECT_EQ(storedBackground(secondId), teal);
    EXPECT_FALSE(page()->isPageObjectSelected(slot));
    ASSERT_TRUE(data->defTextInfo());
    EXPECT_EQ(SolidColorArchive::colorFromArchive(data->defTextInfo()->value(kBackgroundColor).toByteArray()), teal);
    // The palette stays with the box and the dialog linked.
    EXPECT_EQ(palette->pageObjectController(), box());
    EXPECT_TRUE(well->isActive());
    edittest::saveShot(&window, "text-box-coloured", true);
    // A picture of the whole desktop, since the dialog is a window of its own; taken only when the
    // variable names a directory.
    if (const QString dir = qEnvironmentVariable("LUMENO_EDITOR_SHOT_DIR"); !dir.isEmpty())
        if (QScreen* s = QGuiApplication::primaryScreen())
            s->grabWindow(0).save(dir + "/text-box-colour-dialog.png");

    // The same colour again changes nothing.
    palette->changeTextBoxBGColor(teal);
    // The call above goes straight to the palette, past the dialog, so it is the palette that has
    // to notice that the colour is already set.
    EXPECT_EQ(undoSteps(), before + 1);
    // With the fill off a colour is not taken.
    palette->bgButton()->setChecked(false);
    palette->bgOnOff();
    // A new baseline, because switching the fill off may add a step of its own.
    const int unfilled = undoSteps();
    dialog->setCurrentColor(QColor(200, 40, 40));
    EXPECT_EQ(box()->bgColor(), teal);
    EXPECT_EQ(undoSteps(), unfilled);

    // Undo brings the white background back; another object closes the dialog.
    data->executeUndo();
    // The refused colour left no step, so two undos are enough to get past the fill switch and
    // take back the teal.
    data->executeUndo();
    EXPECT_EQ(storedBackground(boxId), QColor(Qt::white));
    page()->unselectAllObjects();
    page()->selectObject(filledSlot(), false);
    tracker->selectionChanged();
    EXPECT_FALSE(well->isActive());
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_TRUE(well->isHidden());
}

TEST_F(TextBoxScreen, ActionBarSendsTheSelectedPhotoToCorrectionAndEffects)
{
    EditFuncViewController* bar = screen->editFuncViewController();
    GXHUDButton* correct = bar->button(EditFuncViewController::kCorrection);
    GXHUDButton* filters = bar->button(EditFuncViewController::kFilters);
    EXPECT_TRUE(bar->shownButtons().contains(correct));
    EXPECT_TRUE(bar->shownButtons().contains(filters));
    // Nothing selected: both off.
    EXPECT_FALSE(correct->isEnabled());
    EXPECT_FALSE(filters->isEnabled());

    SlotViewController* slot = filledSlot();
    ASSERT_TRUE(slot);
    const QString photo = slot->slotView()->imagePath();
    page()->selectObject(slot, false);
    EXPECT_TRUE(correct->isEnabled());
    EXPECT_TRUE(filters->isEnabled());
    edittest::saveShot(bar->view(), "action-bar-correction", true);
    QTest::mouseClick(correct, Qt::LeftButton);
    // Asserted, not just expected: the lines below index the list and would read past its end if
    // no request had come.
    ASSERT_EQ(liaison.requests.size(), 1);
    // The action sent is the control's type with WS added: "Mendra" becomes "MendraWS", and below
    // "Effect" becomes "EffectWS".
    EXPECT_EQ(liaison.requests[0].first, "MendraWS");
    EXPECT_EQ(liaison.requests[0].second, QStringList { photo });
    QTest::mouseClick(filters, Qt::LeftButton);
    ASSERT_EQ(liaison.requests.size(), 2);
    EXPECT_EQ(liaison.requests[1].first, "EffectWS");

    // A text box as the primary object: the buttons go off and a call sends nothing.
    page()->selectObject(box(), true);
    EXPECT_EQ(page()->primaryObject(), box());
    EXPECT_FALSE(correct->isEnabled());
    // A disabled button swallows clicks, so the handler is called directly to show that it checks
    // the primary object itself. The count stays at the two requests made above.
    bar->callMendra(0);
    EXPECT_EQ(liaison.requests.size(), 2);
    page()->unselectAllObjects();
    EXPECT_FALSE(filters->isEnabled());
}

TEST_F(TextBoxScreen, TheCorrectionButtonsShowTheCorrectionAddOnsControls)
{
    EditFuncViewController* bar = screen->editFuncViewController();
    for (const auto& [kind, caption] : { std::pair { EditFuncViewController::kCorrection, "Enhance" },
                                         std::pair { EditFuncViewController::kFilters, "Stylise" } }) {
        // The button's text, tip and picture must all come from the add-on's control: for the
        // first pair "Enhance", "Enhance the photo" and the green icon.
        GXHUDButton* button = bar->button(kind);
        EXPECT_EQ(button->text(), caption);
        EXPECT_EQ(button->toolTip(), QStringLiteral("%1 the photo").arg(caption));
        ASSERT_TRUE(button->partsImage());
        // The middle of the flat icon, well away from any edge that scaling could blend.
        EXPECT_EQ(button->partsImage()->normal().pixelColor(12, 12), QColor(30, 140, 60));
    }
    edittest::saveShot(bar->view(), "action-bar-host-controls", true);
}

// The bar's buttons take no focus: a click first ends what runs on the page, so that a text
// being typed is in the project before the button acts on it.
TEST_F(TextBoxScreen, ABarClickHandsInTheTypedTextAndPutsAwayTheColourPanelAndTheTip)
{
    // The window has to be active for the typed keys to reach the text input.
    window.activateWindow();
    QTest::mouseDClick(canvas->viewport(), Qt::LeftButton, {}, onScreen(box()));
    ASSERT_TRUE(box()->isEditing());
    QTest::keyClicks(TextBoxOperatorController::shared()->inputView(), "Printed at once");
    QColorDialog* colours = GXColorWell::sharedColorDialog();
    colours->show();
    BackgroundToolTipController* tip = screen->backgroundToolTip();
    tip->showToolTipAfterDelayed(this);
    // Shown directly instead of waiting for the delay to run out.
    tip->showToolTip();
    ASSERT_TRUE(tip->isVisible());

    QString printedText;
    // Both flags start as true, the value the test does not want, so they pass only if the print
    // callback really ran and found the panel and the tip gone.
    bool colourPanelUp = true;
    bool tipUp = true;
    // The lambda refers to locals of this test, which works because the click below calls it
    // before they go out of scope.
    printer.onPrint = [&] {
        printedText = data->dictionaryObjectInfo(boxId, page()->pageID()).value_or(QVariantMap()).value(kInputString).toString();
        colourPanelUp = colours->isVisible();
        tipUp = tip->isVisible();
    };
    QTest::mouseClick(screen->editFuncViewController()->printButton(), Qt::LeftButton);
    // Without a print the captured values would mean nothing, so the test stops here in that case.
    ASSERT_EQ(printer.prints, 1);
    EXPECT_EQ(printedText, "Printed at once") << "the print starts from the project with the typed text";
    EXPECT_FALSE(colourPanelUp);
    EXPECT_FALSE(tipUp);
    EXPECT_FALSE(box()->isEditing());
}

} // namespace

// Each text tool of the insert menu draws its own kind of box: straight, vertical, or a ring
// about the page centre.
TEST_F(TextBoxScreen, EachTextToolDrawsItsOwnKindOfBox)
{
    const QSizeF size = page()->printPreview()->size();
    const QPointF c(size.width() / 2, size.height() / 2);
    // The same construction as in SetUp with a smaller radius, but the drag runs below the centre.
    // On a page of 400 by 300 r is 90 and the drag goes from 137, 213 to 263, 213.
    const double r = 0.6 * std::min(c.x(), c.y());
    // Positions as fractions of the page, so the cases do not depend on its size: on that page
    // 0.1, 0.55 is the point 40, 165.
    const auto at = [&](double x, double y) { return QPointF(x * size.width(), y * size.height()); };
    struct Case {
        int tool;
        QPointF start, end;
        bool vertical, circular;
    };
    const Case cases[] = {
        { TextBoxViewController::kMenuHorizontal, at(0.1, 0.55), at(0.5, 0.65), false, false },
        { TextBoxViewController::kMenuHorizontal2, at(0.1, 0.7), at(0.5, 0.8), false, false },
        { TextBoxViewController::kMenuVertical, at(0.6, 0.1), at(0.7, 0.5), true, false },
        { TextBoxViewController::kMenuCircular, c + QPointF(-r * 0.7, r * 0.7), c + QPointF(r * 0.7, r * 0.7), false, true },
    };
    for (const Case& k : cases) {
        // The page already holds the two boxes of SetUp and those of earlier cases, so the new one
        // is found by comparing IDs; findBox() would return an older box.
        QSet<QString> before;
        for (const auto& o : page()->objectControllers())
            before.insert(o->controlID());
        data->addObjectWithDragFromStart(k.start, k.end, k.tool);
        TextBoxViewController* drawn = nullptr;
        for (const auto& o : page()->objectControllers())
            if (!before.contains(o->controlID()))
                drawn = dynamic_cast<TextBoxViewController*>(o.get());
        // Null when nothing was added, and also when the new object is not a text box, since the
        // cast then fails. Either ends the test, because the lines below use the pointer.
        ASSERT_TRUE(drawn) << "tool " << k.tool;
        EXPECT_EQ(drawn->isWritingModeTbRl(), k.vertical) << "tool " << k.tool;
        EXPECT_EQ(drawn->isCircular(), k.circular) << "tool " << k.tool;
        const QVariantMap stored = data->dictionaryObjectInfo(drawn->controlID(), drawn->pageID()).value_or(QVariantMap());
        // An absent key would read as an empty string and fail, so the record must hold an
        // explicit "0" for the kinds that are not vertical; the ring flag below is held to the
        // same rule.
        EXPECT_EQ(stored.value(kWritingMode).toString(), k.vertical ? QStringLiteral("1") : QStringLiteral("0"));
        EXPECT_EQ(stored.value(kIsCircular).toString(), k.circular ? QStringLiteral("1") : QStringLiteral("0"));
    }
}
