// Image frames on an open project: the palette's steps and what its controls store, the date
// stamp, trimming, exchanging and removing a photo by dragging it, drops into frames, the
// slot's menu commands and requests to the scan and correction add-ons, and a correction
// undone and redone with its files (including an undo whose file moves fail).
#include "MaterialScreen.h"

#include "common/contract/ActionControl.h"
#include "common/contract/IDiraVudeLiaisonAction.h"
#include "editor/helper/CommonEditHelper.h"
#include "editor/model/EditDataKeys.h"
#include "editor/page/EditPrintData.h"
#include "editor/page/ProjectBackuperForMendra.h"
#include "editor/page/SlotDateView.h"
#include "editor/screen/EditContextMenuController.h"
#include "editor/screen/PageScrollView.h"
#include "editor/screen/PageViewController.h"
#include "editor/screen/EditTrackerOverlay.h"
#include "editor/screen/SlotCanvasEvents.h"
#include "editor/screen/SlotOperatorController.h"

#include "platform/undo/UndoManager.h"

#include <QAction>
#include <QFile>
#include <QFontMetricsF>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QSlider>
#include <QRegularExpression>
#include <QTest>
#include <QToolButton>
#include <QUrl>

namespace {

using namespace editkeys;
using edittest::Materials;

// Takes the place of the host's liaison. Each request is recorded and answered with 0 at once, and
// no add-on runs, so a test plays the add-on's part itself: it writes the file and then calls
// `scanDidDone` or `responseLiaisonResult`.
class FakeLiaison : public platform::Object, public IDiraVudeLiaisonAction {
public:
    struct Request {
        QString action;
        QString flow;
        QVariantMap params;
    };
    StatusCode requestLiaison(const QString& action, const QString& flow, platform::Object*, const QVariantList& params,
                              QVariant*, QWidget*) override
    {
        // Keeps the first parameter map only. `value(0)` on an empty list gives an invalid
        // variant, which becomes an empty map, so a request without parameters is recorded too.
        requests.append({ action, flow, params.value(0).toMap() });
        return 0;
    }
    StatusCode notifyLiaisonEnd(platform::Object*, const QVariant&, platform::Object*) override { return 0; }
    StatusCode enumLiaisonAction(QVariantList*) override { return 0; }
    StatusCode enumActionControl(QList<std::shared_ptr<ActionControl>>* out) override
    {
        *out = controls;
        return 0;
    }
    QList<Request> requests;
    QList<std::shared_ptr<ActionControl>> controls;
};

// A menu action another add-on declares, with its caption already localised.
class MenuControl : public ActionControl {
public:
    // `type` is the action that is later requested through the liaison, and `caption` is the text
    // the menu shows. The add-on identifier is "Scan" for each control made here.
    MenuControl(const QString& type, const QString& caption)
        : m_attributes { { kControlType, "Menu" }, { kLiaisonActionType, type }, { kCaption, caption }, { kAddOnId, "Scan" } }
    {
    }
    StatusCode attributes(QVariantMap* out) const override
    {
        *out = m_attributes;
        return 0;
    }

private:
    QVariantMap m_attributes;
};

// The photo layout model with the slot dates shown.
class DatedData : public edittest::PhotoLayoutData {
public:
    // Set in the constructor, so the flag already holds before the view does anything with the
    // model.
    DatedData() { m_bDateDisplay = true; }
};
class DatedView : public EditViewBase {
public:
    std::unique_ptr<EditDataManagerBase> newAddOnDataManager() override { return std::make_unique<DatedData>(); }
};

// Adds the slot helpers to whichever fixture is given, so the same helpers serve the plain model
// and the one with dates. The base depends on the template parameter, which is why its members are
// reached through `this->`.
template <class Base>
class SlotsOf : public Base {
protected:
    void SetUp() override
    {
        Base::SetUp();
        // The host gets the liaison before any screen is opened, so whatever the screen asks of it
        // while opening already reaches the fake.
        this->addOn.host.liaison = &liaison;
    }
    // Opening is left to each test and is not part of `SetUp`, because some tests must first add
    // photos to the project or controls to the liaison. Until this has run, `canvas`, `events` and
    // `palette` are null.
    void openScreen()
    {
        this->open();
        canvas = this->screen->pageViewController()->pageScrollView();
        events = this->screen->pageViewController()->slotCanvasEvents();
        palette = events->slotOperatorController();
    }
    // The cast alone is not enough: a page background is a `SlotViewController` as well, with the
    // type `kTypeUserImage`. The type check keeps image frames only.
    QList<SlotViewController*> imageSlots() const
    {
        QList<SlotViewController*> out;
        for (const auto& object : this->data->currentEditPageManager()->objectControllers())
            if (auto* slot = dynamic_cast<SlotViewController*>(object.get()); slot && slot->kObjType() == kTypeImageSlot)
                out.append(slot);
        return out;
    }
    // Looks the slot up on the current page each time. Tests keep the identifier and ask again
    // after an edit, an undo or a redo, so they do not rely on a pointer taken before it. Gives
    // null when no frame has the identifier.
    SlotViewController* slotById(const QString& id) const
    {
        for (SlotViewController* slot : imageSlots())
            if (slot->controlID() == id)
                return slot;
        return nullptr;
    }
    // Slot frames are in page coordinates while mouse events need viewport pixels, so each point
    // taken from a frame goes through here first.
    QPoint at(const QPointF& pagePoint) const { return edittest::viewportPoint(canvas, pagePoint); }
    void edit(SlotViewController* slot) { edittest::editSlot(canvas, slot); }
    void drag(const QPoint& from, const QPoint& to) { edittest::dragOnCanvas(canvas, from, to); }
    // Closed steps: the step of an event closes when the event loop runs again.
    int undoSteps() const
    {
        QApplication::processEvents();
        return this->data->undoManager()->undoCount();
    }

    FakeLiaison liaison;
    PageScrollView* canvas = nullptr;
    SlotCanvasEvents* events = nullptr;
    SlotOperatorController* palette = nullptr;
};

using Slots = SlotsOf<Materials>;
using DatedSlots = SlotsOf<edittest::MaterialsWith<DatedView>>;

TEST(SlotPalette, ButtonsStepToTheNextMultipleWithinTheRange)
{
    struct Case {
        double value, down, up;
    };
    // Zoom steps lie on multiples of 0.2. From 1.1 the next ones are 1.0 and 1.2; from 1.2, which
    // is a multiple itself, they are 1.0 and 1.4. At 8.0 the upper end holds and a step up changes
    // nothing.
    const Case zoom[] = { { 1.0, 0.8, 1.2 }, { 1.1, 1.0, 1.2 }, { 1.2, 1.0, 1.4 }, { 7.9, 7.8, 8.0 }, { 8.0, 7.8, 8.0 } };
    for (const Case& c : zoom) {
        // The second argument is the lower limit, and 0.1 leaves room for the step from 1.0 to
        // 0.8. The tolerance is there because multiples of 0.2 are not exact in binary.
        EXPECT_NEAR(SlotOperatorController::zoomDown(c.value, 0.1), c.down, 1e-9) << c.value;
        EXPECT_NEAR(SlotOperatorController::zoomUp(c.value), c.up, 1e-9) << c.value;
    }
    // Without a limit given, 1.0 is the floor, so the same start value that went to 0.8 above
    // stays where it is.
    EXPECT_DOUBLE_EQ(SlotOperatorController::zoomDown(1.0), 1.0) << "the slider's minimum";
    // Transparency moves in tens: 35 goes to 30 or 40, and 40 goes to 30 or 50. The ends 0 and 100
    // hold.
    const Case transparency[] = { { 35, 30, 40 }, { 40, 30, 50 }, { 0, 0, 10 }, { 100, 90, 100 } };
    for (const Case& c : transparency) {
        EXPECT_DOUBLE_EQ(SlotOperatorController::transparencyDown(c.value), c.down) << c.value;
        EXPECT_DOUBLE_EQ(SlotOperatorController::transparencyUp(c.value), c.up) << c.value;
    }
}

TEST(SlotDate, CornersMarginAndSizeFollowTheSlotWidth)
{
    // A slot 300 wide: a 12-point font at size index 1 and a margin of 16 on every side.
    EXPECT_DOUBLE_EQ(SlotDateView::dateFont(300, 1).pointSizeF(), 12);
    // At one slot width, index 0 gives 1.2 times the size of index 1 and index 2 gives 0.7 times:
    // 14.4, 12 and 8.4 points.
    EXPECT_DOUBLE_EQ(SlotDateView::dateFont(300, 0).pointSizeF(), 14.4);
    EXPECT_NEAR(SlotDateView::dateFont(300, 2).pointSizeF(), 8.4, 1e-9);
    const QSizeF slot(300, 200);
    // `descent` is negative, as a distance below the baseline. At the bottom the baseline is
    // therefore raised by 3, which keeps the letters' lower parts inside the margin: 200 - 16 - 3
    // = 181.
    const double width = 80, ascent = 10, descent = -3;
    struct Case {
        bool side;
        int position;
        QPointF origin;
    };
    // Positions 0 to 3 are lower right, lower left, upper left and upper right. Along the side,
    // the slot's height of 200 takes the place of its width, so x is 200 - 16 - 80 = 104. A
    // position outside the four, such as 7, gives the origin (0, 0).
    const Case cases[] = {
        { false, 0, { 300 - 16 - 80, 200 - 16 - 3 } },
        { false, 1, { 16, 200 - 16 - 3 } },
        { false, 2, { 16, 16 + 10 } },
        { false, 3, { 300 - 16 - 80, 16 + 10 } },
        { true, 2, { 200 - 16 - 80, 16 + 10 } },
        { false, 7, { 0, 0 } },
    };
    for (const Case& c : cases) {
        SlotDateView::Settings s;
        s.alongSide = c.side;
        s.position = c.position;
        const QPointF origin = SlotDateView::textOrigin(slot, s, width, ascent, descent);
        EXPECT_NEAR(origin.x(), c.origin.x(), 1e-4) << c.side << c.position;
        EXPECT_NEAR(origin.y(), c.origin.y(), 1e-4) << c.side << c.position;
    }
    // Along the side at the upper left, the text runs upwards and ends 16 below the top edge:
    // its last point (X = origin + width) lands at y = fh - X = 16.
    SlotDateView::Settings side;
    side.alongSide = true;
    side.position = 2;
    // In numbers: the origin's x is 104, the text ends at 104 + 80 = 184, and 200 - 184 leaves the
    // margin of 16.
    EXPECT_NEAR(slot.height() - (SlotDateView::textOrigin(slot, side, width, ascent, descent).x() + width), 16, 1e-4);
}

TEST_F(DatedSlots, ThePaletteZoomsTurnsAndStampsTheDateStoringWhatItChanged)
{
    openScreen();
    SlotViewController* slot = imageSlots().value(0);
    ASSERT_TRUE(slot && !slot->isEmpty());
    // The identifier is kept because the slot is looked up again after each change below.
    const QString id = slot->controlID();
    edit(slot);
    ASSERT_EQ(events->editingSlot(), slot);
    ASSERT_TRUE(palette->isShown());
    EXPECT_EQ(palette->imageOperatorView()->height(), SlotOperatorController::kHeightWithDate);
    EXPECT_TRUE(palette->imageDateButton()->isVisible());
    EXPECT_EQ(palette->imageRotateButton()->toolTip(), "Turn the photo a quarter to the right");

    // A slider drag changes the slot as it goes and stores once, at the release.
    const int before = undoSteps();
    QSlider* slider = palette->imageScaleSlider();
    // `setSliderDown` stands for pressing and releasing the handle. Without it, each `setValue`
    // would count as a finished change and not as part of a drag.
    slider->setSliderDown(true);
    slider->setValue(150);
    slider->setValue(200);
    // The slider counts in hundredths, so 200 is a zoom of 2.0.
    EXPECT_DOUBLE_EQ(slotById(id)->dZoomSlider(), 2.0);
    // `undoSteps` runs the event loop before it counts, so a step opened by one of the two moves
    // would have been closed and seen here.
    EXPECT_EQ(undoSteps(), before);
    slider->setSliderDown(false);
    QApplication::processEvents();
    EXPECT_EQ(undoSteps(), before + 1);
    EXPECT_EQ(data->dictionaryObjectInfo(id, slot->pageID())->value(kSlotZoomValue).toDouble(), 2.0);
    // A button stores at once.
    QTest::mouseClick(palette->imageScaleIncreaseButton(), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(undoSteps(), before + 2);
    // One button press takes the stored 2.0 to the next multiple of 0.2, which is 2.2.
    EXPECT_NEAR(data->dictionaryObjectInfo(id, slot->pageID())->value(kSlotZoomValue).toDouble(), 2.2, 1e-6);
    // A quarter turn goes back to zoom 1.
    QTest::mouseClick(palette->imageRotateButton(), Qt::LeftButton);
    QApplication::processEvents();
    // The angle counts against the clock, so one quarter turn to the right from 0 is 270.
    EXPECT_EQ(slotById(id)->slotView()->rotation(), 270);
    EXPECT_DOUBLE_EQ(palette->imgScaleVal(), 1.0);
    EXPECT_EQ(data->dictionaryObjectInfo(id, slot->pageID())->value(kSlotRotateAngle).toInt(), 270);

    // The date stamp is drawn into the slot's lower right corner once it is on.
    const auto render = [&] {
        // Draws the slot alone, at scale 1 on a white ground, so that two pictures can be compared
        // pixel by pixel. The slot is looked up on each call, as the button press between the two
        // calls changes it.
        SlotViewController* s = slotById(id);
        QImage image(s->controlFrame().size().toSize(), QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter p(&image);
        s->slotView()->draw(p, 1);
        return image;
    };
    const QImage without = render();
    QTest::mouseClick(palette->imageDateButton(), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_TRUE(slotById(id)->bDateDisplay());
    // The flag is read as text and then turned into a number, so the check works whether the
    // record holds "1" or 1.
    EXPECT_EQ(data->dictionaryObjectInfo(id, slot->pageID())->value(kSlotDateDisplay).toString().toInt(), 1);
    const QImage with = render();
    // The right third of the bottom quarter, where the stamp goes. The upper left third is
    // compared as well and must be identical, which shows that switching the date on did not move
    // or rescale the photo.
    const QRect corner(with.width() * 2 / 3, with.height() * 3 / 4, with.width() / 3, with.height() / 4);
    EXPECT_NE(with.copy(corner), without.copy(corner));
    EXPECT_EQ(with.copy(0, 0, with.width() / 3, with.height() / 3), without.copy(0, 0, with.width() / 3, with.height() / 3));
    edittest::saveShot(&window, "slot-palette.png");
    // One undo takes the stamp back off.
    data->undoManager()->undo();
    EXPECT_FALSE(slotById(id)->bDateDisplay());
}

TEST_F(Slots, WithoutSlotDatesThePaletteHasNoDateButton)
{
    openScreen();
    SlotViewController* slot = imageSlots().value(0);
    ASSERT_TRUE(slot && !slot->isEmpty());
    edit(slot);
    ASSERT_TRUE(palette->isShown());
    // The palette is lower when the model shows no slot dates, so that the missing date button
    // leaves no gap. The dated fixture checks the other height.
    EXPECT_EQ(palette->imageOperatorView()->height(), SlotOperatorController::kHeightWithoutDate);
    EXPECT_FALSE(palette->imageDateButton()->isVisible());
    // A click elsewhere ends editing.
    QTest::mouseClick(canvas->viewport(), Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_FALSE(palette->isShown());
    EXPECT_FALSE(events->editingSlot());
}

TEST_F(Slots, DraggingThePhotoTrimsItExchangesItOrTakesItOut)
{
    openScreen();
    const QList<SlotViewController*> frames = imageSlots();
    ASSERT_GE(frames.size(), 2);
    const QString a = frames[0]->controlID(), b = frames[1]->controlID();
    const QString photoA = frames[0]->slotView()->imagePath(), photoB = frames[1]->slotView()->imagePath();
    ASSERT_FALSE(photoA.isEmpty());
    // The two frames must hold different photos, or an exchange between them could not be told
    // from a drag that did nothing.
    ASSERT_NE(photoA, photoB);

    // Inside its own slot the photo follows the pointer; the release stores one step.
    edit(slotById(a));
    const QPointF centre = slotById(a)->slotView()->selectionCenterPoint();
    const int before = undoSteps();
    // Taken once and used for each drag below. Trimming moves the photo inside its frame and not
    // the frame, so this point stays inside slot `a`.
    const QPoint middle = at(slotById(a)->controlFrame().center());
    drag(middle, middle + QPoint(12, 12));
    EXPECT_NE(slotById(a)->slotView()->selectionCenterPoint(), centre);
    EXPECT_EQ(undoSteps(), before + 1);
    EXPECT_EQ(slotById(a)->slotView()->imagePath(), photoA);

    // Released over the other slot: the two photos change places, as one step.
    drag(middle, at(slotById(b)->controlFrame().center()));
    EXPECT_EQ(slotById(a)->slotView()->imagePath(), photoB);
    EXPECT_EQ(slotById(b)->slotView()->imagePath(), photoA);
    // Both slots change within one step, so the single undo that follows has to give each frame
    // its own photo back.
    EXPECT_EQ(undoSteps(), before + 2);
    data->undoManager()->undo();
    EXPECT_EQ(slotById(a)->slotView()->imagePath(), photoA);
    EXPECT_EQ(slotById(b)->slotView()->imagePath(), photoB);

    // Released outside the canvas (over the material list): the slot is emptied.
    edit(slotById(a));
    // A drag moves the photo only while its slot is being edited, so this is confirmed again after
    // the undo before the photo is dragged out.
    ASSERT_EQ(events->editingSlot(), slotById(a));
    // The negative x lies to the left of the canvas viewport. Leaving the canvas is what empties
    // the slot; releasing over another slot would have exchanged the photos.
    drag(middle, QPoint(-40, middle.y()));
    EXPECT_TRUE(slotById(a)->isEmpty());
    // The stored record must lose the path too. If only the view were emptied, the photo would
    // return when the page is next built from its records.
    EXPECT_TRUE(data->dictionaryObjectInfo(a, data->currentEditPageManager()->pageID())->value(kSlotImagePath).toString().isEmpty());
}

TEST_F(Slots, PhotosDropIntoSlotsFromTheListAndTheFileManager)
{
    openScreen();
    SlotViewController* slot = imageSlots().value(0);
    ASSERT_TRUE(slot);
    const QString id = slot->controlID();
    // The slot is emptied first, so a photo found in it later can only have come from the drop.
    slot->removeImageFromSlot();
    ASSERT_TRUE(slotById(id)->isEmpty());
    // A file from the file manager is copied into the project first.
    const QString outsidePhoto = edittest::writePhotos(outside.path(), 1).front();
    QMimeData files;
    files.setUrls({ QUrl::fromLocalFile(outsidePhoto) });
    // A drop takes two calls. `photoOfDrop` turns the dragged data into a photo path inside the
    // project, copying the file if needed, and `dropPhoto` then puts that path into a slot. The
    // second argument is the list the drag began in, which is null for the file manager.
    const QString copy = events->photoOfDrop(&files, nullptr, true);
    ASSERT_FALSE(copy.isEmpty());
    EXPECT_EQ(QFileInfo(copy).absolutePath(), QFileInfo(srcimage()).absoluteFilePath());
    EXPECT_TRUE(events->dropPhoto(slotById(id), copy));
    EXPECT_EQ(slotById(id)->slotView()->imagePath(), copy);
    EXPECT_GE(list->indexOfThumbnail(copy), 0);
    // A material dragged from the list: the list names its selected photo.
    list->collectionView()->layoutManager()->selectAtIndex(1, false, false);
    QMimeData material;
    // The dragged data only marks the drag as one from the material list and carries no path. The
    // photo is the one selected there, index 1 here, which is why the same data without a list
    // gives nothing.
    material.setData(PictureThumbnailListViewController::kSlotImagePasteboardType, "collectionViewDidDragAndDrop:");
    EXPECT_EQ(events->photoOfDrop(&material, list->collectionView(), true), list->settingMaterialItemOrder().at(1));
    EXPECT_TRUE(events->photoOfDrop(&material, nullptr, true).isEmpty()) << "no list, no photo";
    // Files of other kinds are not photos.
    testsupport::writeFile(outside.filePath("notes.pdf"), "%PDF");
    QMimeData pdf;
    pdf.setUrls({ QUrl::fromLocalFile(outside.filePath("notes.pdf")) });
    // The file exists and its address is local, so its kind is the reason for the refusal.
    EXPECT_TRUE(events->photoOfDrop(&pdf, nullptr, true).isEmpty());
}

TEST_F(Slots, MenuCommandsFollowTheSlotAndRequestScansForThisProject)
{
    openScreen();
    SlotViewController* slot = imageSlots().value(0);
    ASSERT_TRUE(slot);
    const QString id = slot->controlID();
    slot->menuAction(SlotViewController::kTagClearImage);
    ASSERT_TRUE(slotById(id)->isEmpty());
    // On an empty slot only inserting and scanning are enabled.
    for (int tag : { 100, 101, 102, 103, 200, 300, 400, 401, 402, 403, 404, 411, 412, 413 }) {
        // 403 inserts a photo, while 411, 412 and 413 are the scan commands, requested as
        // "DriverScan", "AutoScan" and "ScannerPreferences". The other tags need a photo in the
        // slot.
        const bool expected = tag == 403 || tag == 411 || tag == 412 || tag == 413;
        EXPECT_EQ(slotById(id)->validateMenuItem(tag), expected) << tag;
    }
    // After a click that only ended a text box's editing, the menu shows nothing.
    QAction cut, insert;
    // `setupMenuItems` recognises an action by the tag in its data, so two bare actions are enough
    // here and no real menu has to be built.
    cut.setData(100);
    insert.setData(403);
    slotById(id)->setDidEditedText(true);
    slotById(id)->setupMenuItems({ &cut, &insert });
    EXPECT_FALSE(cut.isVisible());
    EXPECT_FALSE(insert.isVisible());
    slotById(id)->setDidEditedText(false);
    slotById(id)->setupMenuItems({ &cut, &insert });
    EXPECT_TRUE(insert.isVisible());

    // The refusal has to come before the liaison is asked. The single recorded request two lines
    // below is the scan's, which confirms it.
    EXPECT_EQ(slotById(id)->callMendra(0), kStatusInvalidArgument) << "nothing to correct";
    ASSERT_EQ(slotById(id)->callScan(411), 0);
    ASSERT_EQ(liaison.requests.size(), 1);
    EXPECT_EQ(liaison.requests[0].action, "DriverScan");
    EXPECT_EQ(liaison.requests[0].flow, "Modal");
    // The scans are to be written straight into the project's photo folder, so no copy is needed
    // afterwards. The project's identifier goes along so that the answer can be matched to it.
    EXPECT_EQ(liaison.requests[0].params.value("savePath").toString(), srcimage());
    EXPECT_EQ(liaison.requests[0].params.value("projectId").toString(), files->currentIdentifier());
    // The view remembers which slot asked, so that the scanned photos can be handed to it. The
    // cast turns the slot into the same base pointer that the view returns.
    EXPECT_EQ(view.scanRequester(), static_cast<IScanRequester*>(slotById(id)));
    // Photos handed back for another project are not taken; for this one they fill the slot.
    const QString scanned = srcimage() + "/scan0001.jpg";
    // Plays the scanner: the file is already in the project's photo folder when the answer
    // arrives, as it would be after a real scan.
    QFile::copy(photos.front(), scanned);
    const int count = list->materialCount();
    slotById(id)->scanDidDone({ scanned }, "another");
    // The file is there and readable, so the wrong identifier alone is what keeps it out of the
    // list and the slot.
    EXPECT_EQ(list->materialCount(), count);
    EXPECT_TRUE(slotById(id)->isEmpty());
    // The canvas is captured with the slot still empty, for the last check, which shows that the
    // scan changed the picture and that the comparison before it was not between two blank frames.
    const QImage empty = canvas->viewport()->grab().toImage();
    slotById(id)->scanDidDone({ scanned }, files->currentIdentifier());
    EXPECT_EQ(list->materialCount(), count + 1);
    EXPECT_EQ(slotById(id)->slotView()->imagePath(), scanned);
    // The canvas shows the scanned photo at once: what it shows is the page as it now is.
    QApplication::processEvents();
    // `shown` is captured before the forced redraw and `drawn` after it. If they are equal inside
    // the frame, the canvas was already up to date without the redraw.
    const QImage shown = canvas->viewport()->grab().toImage();
    canvas->redrawPage();
    const QImage drawn = canvas->viewport()->grab().toImage();
    // Cut to the captured picture, because a slot may reach beyond the visible part of the page.
    // The check that follows makes sure something is left to compare.
    const QRect frame = QRect(at(slotById(id)->controlFrame().topLeft()), at(slotById(id)->controlFrame().bottomRight()))
                            .intersected(drawn.rect());
    ASSERT_FALSE(frame.isEmpty());
    EXPECT_EQ(shown.copy(frame), drawn.copy(frame));
    EXPECT_NE(empty.copy(frame), drawn.copy(frame)) << "the scan shows in the frame";
}

// The slot's context menu offers the scan add-on's three actions in a Scan submenu when the
// host has them, and choosing one asks the scan add-on to scan for this project.
TEST_F(Slots, TheContextMenuScansIntoTheProjectThroughTheScanAddOn)
{
    // The controls are registered before the screen opens, and with all three types. The next test
    // registers one of them and gets no submenu.
    for (const auto& [type, caption] : { std::pair { "DriverScan", "Scan with the Scanner's Dialog" },
                                         std::pair { "AutoScan", "Automatic Scan" },
                                         std::pair { "ScannerPreferences", "Scanner Preferences…" } })
        liaison.controls.append(std::make_shared<MenuControl>(type, caption));
    openScreen();
    SlotViewController* slot = imageSlots().value(0);
    ASSERT_TRUE(slot);
    slot->menuAction(SlotViewController::kTagClearImage);
    const QString id = slot->controlID();
    EditTrackerOverlay* tracker = screen->pageViewController()->tracker();
    EditContextMenuController* menus = tracker->contextMenuController();
    // The menu is asked for at the slot's centre, which makes that slot the one its commands act
    // on. Its items are looked up after this call.
    QMenu* menu = tracker->menuForPoint(at(slotById(id)->controlFrame().center()));
    ASSERT_EQ(menu, menus->menu());
    QAction* scan = menus->item(EditContextMenuController::kScanMenu);
    ASSERT_NE(scan, nullptr);
    EXPECT_TRUE(scan->isVisible());
    ASSERT_TRUE(scan->menu());
    QStringList titles;
    for (QAction* item : scan->menu()->actions())
        titles.append(item->text());
    // The captions are shown as the scan add-on gives them, already localised, and in a fixed
    // order.
    EXPECT_EQ(titles, (QStringList { "Scan with the Scanner's Dialog", "Automatic Scan", "Scanner Preferences…" }));
    // Scanning fills an empty slot, so its items are enabled there.
    QAction* automatic = menus->item(EditContextMenuController::kScanAuto);
    // `popup` returns at once, where `exec` would block the test. The menu is actually shown so
    // that its items are enabled or disabled for this slot before one of them is checked.
    menu->popup(canvas->viewport()->mapToGlobal(at(slotById(id)->controlFrame().center())));
    QApplication::processEvents();
    EXPECT_TRUE(automatic->isEnabled());
    menu->hide();
    automatic->trigger();
    ASSERT_EQ(liaison.requests.size(), 1);
    EXPECT_EQ(liaison.requests[0].action, "AutoScan");
    EXPECT_EQ(liaison.requests[0].flow, "Modal");
    EXPECT_EQ(liaison.requests[0].params.value("savePath").toString(), srcimage());
    // Starting from the menu must lead to the same state as calling `callScan` directly: the slot
    // under the pointer is the one that waits for the photos.
    EXPECT_EQ(view.scanRequester(), static_cast<IScanRequester*>(slotById(id)));
}

// Without the scan add-on's actions there is no Scan submenu.
TEST_F(Slots, WithoutTheScanAddOnTheMenuHasNoScanItems)
{
    liaison.controls.append(std::make_shared<MenuControl>("AutoScan", "Automatic Scan"));
    openScreen();
    SlotViewController* slot = imageSlots().value(0);
    ASSERT_TRUE(slot);
    EditTrackerOverlay* tracker = screen->pageViewController()->tracker();
    ASSERT_TRUE(tracker->menuForPoint(at(slot->controlFrame().center())));
    // One of the three scan actions is registered and the submenu is still missing, so a partly
    // present add-on counts the same as an absent one.
    EXPECT_EQ(tracker->contextMenuController()->item(EditContextMenuController::kScanMenu), nullptr);
}

TEST_F(Slots, ScansAndCorrectionsAreRefusedFromAThousandMaterials)
{
    // 996 tiny photos beside the fixture's four.
    QImage tiny(2, 2, QImage::Format_RGB32);
    tiny.fill(Qt::gray);
    // One picture is encoded and the loop copies it 995 times, which is quicker than encoding
    // each. The names run from t0000 to t0995, padded to four digits.
    ASSERT_TRUE(tiny.save(srcimage() + "/t0000.png"));
    for (int i = 1; i < 996; ++i)
        QFile::copy(srcimage() + "/t0000.png", srcimage() + QStringLiteral("/t%1.png").arg(i, 4, 10, QLatin1Char('0')));
    // The photos must be in the folder before this, because the material list is filled from it
    // when the screen opens.
    openScreen();
    ASSERT_EQ(list->materialCount(), 1000);
    // The new work placed 400 of them and said so.
    ASSERT_EQ(answerer.texts.size(), 1);
    EXPECT_TRUE(answerer.texts.front().contains("400")) << answerer.texts.front().toStdString();
    // Cleared so that the count further down covers only the two refusals and not the message
    // about the placed photos.
    answerer.texts.clear();
    SlotViewController* slot = imageSlots().value(0);
    ASSERT_TRUE(slot && !slot->isEmpty());
    // The two refusals differ in their status: a scan reports an invalid argument, a correction a
    // failure. Each also shows an alert.
    EXPECT_EQ(slot->callScan(412), kStatusInvalidArgument);
    EXPECT_EQ(slot->callMendra(0), kStatusFailure);
    EXPECT_EQ(slot->callScan(413), 0) << "the scanner's preferences are always allowed";
    // A single request, the preferences: both refused commands stopped before reaching the
    // liaison.
    ASSERT_EQ(liaison.requests.size(), 1);
    EXPECT_EQ(liaison.requests[0].action, "ScannerPreferences");
    EXPECT_EQ(answerer.texts.size(), 2);
    // One photo fewer makes 999, and the scan is allowed again. The limit is thus checked at each
    // request and not once when the project opens.
    list->removeThumbnails({ srcimage() + "/t0000.png" });
    EXPECT_EQ(slot->callScan(412), 0);
    EXPECT_EQ(liaison.requests.back().action, "AutoScan");
}

// ---- Image correction ------------------------------------------------------------------------------

QByteArray bytes(const QString& path)
{
    return testsupport::readFile(path);
}

// The corrected picture the correction add-on would write: the same photo, brighter.
void writeCorrected(const QString& from, const QString& to)
{
    // The picture keeps the photo's size but becomes one flat yellow, so the printing test below
    // can recognise it by its colour.
    QImage image(from);
    image.fill(QColor(250, 240, 30));
    // The lock is taken off and the old file removed before the new one is written, so a protected
    // photo does not stop it. Results are not checked, because `to` may not exist yet when the
    // correction goes into a new file.
    CommonEditHelper::setLockToFile(to, false);
    QFile::remove(to);
    ASSERT_TRUE(edittest::writeJpeg(to, image));
}

TEST_F(Slots, ACorrectionOverwritingThePhotoReachesEverySlotShowingItAndIsUndoneWithItsFile)
{
    openScreen();
    const QList<SlotViewController*> frames = imageSlots();
    ASSERT_GE(frames.size(), 3);
    const QString page = data->currentEditPageManager()->pageID();
    // Three frames show one photo; one of them zoomed.
    const QString photo = frames[0]->slotView()->imagePath();
    const QString other = frames[1]->slotView()->imagePath();
    // The fixture promises three frames. With no fourth this stays empty, and the check on an
    // untouched slot is skipped further down.
    const QString otherShown = frames.size() > 3 ? frames[3]->slotView()->imagePath() : QString();
    for (int i : { 1, 2 }) {
        frames[i]->insertImage(photo);
    }
    frames[2]->zoom(1.6);
    // The photos and the zoom were set directly on the controllers. This call carries them into
    // the page's records, which the later checks read.
    data->updatePageObjectsInfo({ frames[1], frames[2] });
    const QString target = frames[0]->controlID();
    // Read before the file is overwritten, since the undo is later compared with these bytes.
    const QByteArray original = bytes(photo);
    const QStringList ids { frames[0]->controlID(), frames[1]->controlID(), frames[2]->controlID() };

    ASSERT_EQ(slotById(target)->callMendra(0), 0);
    ASSERT_EQ(liaison.requests.size(), 1);
    EXPECT_EQ(liaison.requests[0].action, "MendraWS");
    // The add-on is given a list of paths, here with the one photo of the slot that asked,
    // although three slots show it.
    EXPECT_EQ(liaison.requests[0].params.value("TargetPath").toStringList(), QStringList { photo });
    ProjectBackuperForMendra* backup = slotById(target)->backuper();
    ASSERT_TRUE(backup);
    // The backup is made before the add-on is let loose on the file, so the original can be
    // recovered after an overwrite. Its path is noted now because the folder is gone once the
    // answer has been handled.
    const QString backupFolder = backup->prefPath();
    EXPECT_TRUE(QFileInfo::exists(backupFolder + "/work/srcimage/" + QFileInfo(photo).fileName()));
    writeCorrected(photo, photo);
    const int steps = undoSteps();
    // The answer is a list of maps, each with a "path". The path equals the old one here, which
    // means the photo was overwritten in place and each slot showing it has to be refreshed.
    ASSERT_EQ(slotById(target)->responseLiaisonResult(QVariantList { QVariantMap { { "path", photo } } }), 0);
    EXPECT_FALSE(QFileInfo::exists(backupFolder));
    EXPECT_EQ(undoSteps(), steps + 1);
    for (const QString& id : ids)
        EXPECT_EQ(data->dictionaryObjectInfo(id, page)->value(kSlotImagePath).toString(), photo);
    EXPECT_NEAR(data->dictionaryObjectInfo(ids[2], page)->value(kSlotZoomValue).toDouble(), 1.6, 1e-6)
        << "the same photo keeps its settings";
    const QByteArray corrected = bytes(photo);
    // Were the bytes equal, the checks after undo and redo would pass without any file having been
    // moved.
    ASSERT_NE(corrected, original);
    // A slot showing another photo is left as it was.
    if (frames.size() > 3 && QFileInfo(otherShown).fileName() != QFileInfo(photo).fileName()) {
        EXPECT_EQ(slotById(frames[3]->controlID())->slotView()->imagePath(), otherShown);
    }

    // The pages handed to printing show the corrected photo, and the original after the undo.
    const QSizeF paper = data->pageSizeInPoints();
    // Turns the slot's centre from page points into preview pixels. The preview's longer side is
    // 300, so on a page 600 points long the factor is 0.5 and a centre at (200, 100) is read at
    // (100, 50).
    const QPointF middle = slotById(target)->controlFrame().center() * (300 / std::max(paper.width(), paper.height()));
    const auto printedColour = [&] {
        // A new print data object is made for each call, so the colour comes from the page as it
        // is now and not from a picture kept from the call before.
        EditPrintData print(QStringLiteral("L"), paper.transposed(), QStringLiteral("Landscape"), screen);
        QImage preview;
        EXPECT_EQ(print.initialize(), IPrintData::kOK);
        EXPECT_EQ(print.makePrintpreview(1, 300, &preview), IPrintData::kOK);
        return preview.pixelColor(middle.toPoint());
    };
    const QColor correctedColour = printedColour();
    // The corrected picture was filled with (250, 240, 30). The limits of 200 and 90 leave room
    // for what JPEG compression and scaling do to it.
    EXPECT_GT(correctedColour.red(), 200);
    EXPECT_GT(correctedColour.green(), 200);
    EXPECT_LT(correctedColour.blue(), 90);

    data->undoManager()->undo();
    // The undo brings back the file's content and not just the records. The path is the same
    // before and after, so the records alone would not show a difference.
    EXPECT_EQ(bytes(photo), original);
    EXPECT_NE(printedColour(), correctedColour);
    EXPECT_NEAR(data->dictionaryObjectInfo(ids[2], page)->value(kSlotZoomValue).toDouble(), 1.6, 1e-6);
    data->undoManager()->redo();
    // For this the undo must have kept the corrected file while it put the original in its place.
    EXPECT_EQ(bytes(photo), corrected);
    EXPECT_EQ(slotById(target)->slotView()->imagePath(), photo);
}

TEST_F(Slots, ACorrectionIntoANewFileChangesOnlyTheTargetAndItsUndoTakesTheFileBack)
{
    openScreen();
    SlotViewController* slot = imageSlots().value(0);
    ASSERT_TRUE(slot && !slot->isEmpty());
    const QString target = slot->controlID();
    const QString page = slot->pageID();
    const QString before = slot->slotView()->imagePath();
    // A copy of the records from before the correction, taken to prove later that no other slot
    // was changed.
    const QVariantMap othersBefore = data->templateObjectsInfo();
    ASSERT_EQ(slot->callMendra(0), 0);
    // The correction saved its result outside the project.
    const QString result = outside.filePath("corrected.jpg");
    // The result lies outside the project under a new path, so it must be brought in as a further
    // photo and the original must be left alone.
    writeCorrected(before, result);
    const int count = list->materialCount();
    ASSERT_EQ(slotById(target)->responseLiaisonResult(QVariantList { QVariantMap { { "path", result } } }), 0);
    const QString shown = slotById(target)->slotView()->imagePath();
    EXPECT_NE(shown, before);
    EXPECT_EQ(QFileInfo(shown).absolutePath(), QFileInfo(srcimage()).absoluteFilePath());
    // A new name of eight letters and digits with the result's own extension.
    EXPECT_TRUE(QRegularExpression("^[A-Za-z0-9]{8}\\.jpg$").match(QFileInfo(shown).fileName()).hasMatch())
        << shown.toStdString();
    // The file is taken over byte for byte and not encoded again, so the correction loses no
    // quality.
    EXPECT_EQ(bytes(shown), bytes(result));
    EXPECT_EQ(list->materialCount(), count + 1);
    EXPECT_GE(list->indexOfThumbnail(shown), 0);
    // Only the target slot changed.
    QVariantMap changed = data->templateObjectsInfo();
    // Nested variant maps are handed out as copies, so each level is taken out, changed and put
    // back. The target's old record is placed into the new set, and if the whole then equals the
    // old set, nothing else has changed.
    QVariantMap set = changed.value(page).toMap();
    QVariantMap objects = set.value(kEditObjects).toMap();
    objects.insert(target, othersBefore.value(page).toMap().value(kEditObjects).toMap().value(target));
    set.insert(kEditObjects, objects);
    changed.insert(page, set);
    EXPECT_EQ(changed, othersBefore);

    data->undoManager()->undo();
    EXPECT_EQ(slotById(target)->slotView()->imagePath(), before);
    EXPECT_EQ(list->materialCount(), count);
    // The undo also takes away the file that the correction brought in, so no photo is left behind
    // that the list does not know.
    EXPECT_FALSE(QFileInfo::exists(shown));
    data->undoManager()->redo();
    EXPECT_TRUE(QFileInfo::exists(shown));
    EXPECT_EQ(list->materialCount(), count + 1);
    // The redo brings the photo back under the same name, as the record refers to it by that path.
    EXPECT_EQ(slotById(target)->slotView()->imagePath(), shown);
}

TEST_F(Slots, AnEmptyCorrectionAnswerOnlyCleansTheBackup)
{
    openScreen();
    SlotViewController* slot = imageSlots().value(0);
    ASSERT_TRUE(slot && !slot->isEmpty());
    const QVariantMap records = data->templateObjectsInfo();
    const int steps = undoSteps();
    ASSERT_EQ(slot->callMendra(1), 0);
    EXPECT_EQ(liaison.requests.back().action, "EffectWS");
    // The path is read before the answer is handled, because the slot lets go of its backup object
    // then and could no longer be asked.
    const QString backupFolder = slot->backuper()->prefPath();
    ASSERT_TRUE(QFileInfo(backupFolder).isDir());
    // An empty list means that the user corrected nothing. It is answered with success, the backup
    // is removed, and no undo step appears, so the user does not meet an undo that does nothing.
    EXPECT_EQ(slot->responseLiaisonResult(QVariantList()), 0);
    EXPECT_FALSE(slot->backuper());
    EXPECT_FALSE(QFileInfo::exists(backupFolder));
    EXPECT_EQ(data->templateObjectsInfo(), records);
    EXPECT_EQ(undoSteps(), steps);
}

TEST_F(Slots, AnUndoWhoseFileMovesFailKeepsEverythingAndOnlyThenDropsTheHistory)
{
    openScreen();
    SlotViewController* slot = imageSlots().value(0);
    ASSERT_TRUE(slot && !slot->isEmpty());
    const QString target = slot->controlID();
    const QString photo = slot->slotView()->imagePath();
    const QByteArray original = bytes(photo);
    ASSERT_EQ(slot->callMendra(0), 0);
    writeCorrected(photo, photo);
    ASSERT_EQ(slotById(target)->responseLiaisonResult(QVariantList { QVariantMap { { "path", photo } } }), 0);
    const QByteArray corrected = bytes(photo);
    const QVariantMap records = data->templateObjectsInfo();
    const QString undoRoot = files->pathAddOnXPrintWorkXPrintLmqUndo();
    // The folder's name has a part that cannot be known beforehand, so it is found by its prefix.
    // Exactly one must exist, since one correction was made.
    const QStringList folders = QDir(undoRoot).entryList({ "mndraUndo_*" }, QDir::Dirs | QDir::NoDotAndDotDot);
    ASSERT_EQ(folders.size(), 1);
    const QString undoFolder = undoRoot + "/" + folders.front();
    // A file where the swap folder must go makes the first move fail.
    ASSERT_TRUE(testsupport::writeFile(undoFolder + "_temp", "in the way"));

    data->undoManager()->undo();
    // The photo and the records must stay at the corrected state together. Records turned back
    // over a file that was not would show settings that belong to another picture.
    EXPECT_EQ(bytes(photo), corrected);
    EXPECT_EQ(data->templateObjectsInfo(), records);
    // The step that ran is still whole: its undo folder keeps the photo from before.
    EXPECT_EQ(bytes(undoFolder + "/work/srcimage/" + QFileInfo(photo).fileName()), original);
    EXPECT_FALSE(answerer.texts.isEmpty()) << "the failed move is told";
    // The history is dropped from the event loop, after the undo call has returned. Clearing it
    // during the call would destroy the step that is still running, so the test lets the loop run
    // before it looks.
    QTest::qWait(30);
    EXPECT_FALSE(data->undoManager()->canUndo());
    EXPECT_FALSE(data->undoManager()->canRedo());
    // With the history gone the step let go of its undo folder.
    EXPECT_FALSE(QFileInfo::exists(undoFolder));
    // Dropping the history removes the undo folder with the older photo, but the photo the project
    // shows must not be touched by that.
    EXPECT_EQ(bytes(photo), corrected);
}

} // namespace

namespace {

TEST_F(Slots, APhotoBackgroundGetsTheZoomAndTransparencyPalette)
{
    openScreen();
    const QString page = data->currentEditPageManager()->pageID();
    QVariantList backgrounds = data->backgroundDataList();
    // Stays at -1 when no background belongs to the page, which ends the test with a message and
    // not with an access outside the list.
    qsizetype index = -1;
    for (qsizetype i = 0; i < backgrounds.size(); ++i)
        if (backgrounds[i].toMap().value(kObjectPageID).toString() == page)
            index = i;
    ASSERT_GE(index, 0) << "the sample page has a background";
    // The record is a copy, so it has to be put back into the list, and the list has to be handed
    // back to the model, before the change counts.
    QVariantMap record = backgrounds[index].toMap();
    record.insert(kObjectType, QString::number(kTypeUserImage));
    record.insert(kSlotImagePath, photos[1]);
    backgrounds[index] = record;
    data->refleshBackgroundData(backgrounds);
    // The page is built again from the changed data here. The background controllers fetched next
    // are therefore the ones with the photo.
    screen->showPageOnCanvas(0);
    const auto list = data->currentEditPageManager()->backgroundList();
    ASSERT_FALSE(list.isEmpty());
    SlotViewController* background = list.front();
    ASSERT_EQ(background->kObjType(), kTypeUserImage);
    ASSERT_FALSE(background->isEmpty());
    // A corner of the page that no slot covers.
    const QPointF corner(2, 2);
    // Checks first that the point reaches the background. If a slot covered the corner, the click
    // would open the other palette and the failure would be hard to explain.
    ASSERT_EQ(events->slotAt(at(corner)), background);
    QTest::mouseClick(canvas->viewport(), Qt::LeftButton, {}, at(corner));
    ASSERT_EQ(events->editingSlot(), background);
    // The two palettes exclude each other: a background offers zoom and transparency, and the
    // image frames' controls must be hidden.
    EXPECT_TRUE(palette->backgroundOperatorView()->isVisible());
    EXPECT_FALSE(palette->imageOperatorView()->isVisible());
    // Opaque at first; a step up makes it 10 percent transparent and is stored.
    EXPECT_DOUBLE_EQ(palette->transVal(), 0);
    palette->actionBgTransparencySliderIncreaseButton();
    EXPECT_DOUBLE_EQ(palette->transVal(), 10);
    // The palette speaks of transparency in percent while the record stores how opaque the photo
    // is: 10 percent becomes 1 - 0.10 = 0.9.
    EXPECT_NEAR(data->dictionaryBackgroundInfoFromPageID(page)->value(kSlotTransparency).toDouble(), 0.9, 1e-6);
}

} // namespace
