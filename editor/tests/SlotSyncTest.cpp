// Synchronised image slots on the real edit screen: with the project's synchronisation on,
// the layout slots of a page that show one photo follow the slot the user zooms, turns or
// trims, their records are stored in the same step, and an exchange brings the settings of a
// slot that shows the photo already; with it off every slot keeps its own settings.
#include "MaterialScreen.h"

#include "editor/model/EditDataKeys.h"
#include "editor/screen/PageScrollView.h"
#include "editor/screen/PageViewController.h"
#include "editor/screen/SlotCanvasEvents.h"
#include "editor/screen/SlotOperatorController.h"

#include "platform/undo/UndoManager.h"

#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace editkeys;

class SyncData : public edittest::PhotoLayoutData {
public:
    explicit SyncData(bool on) { m_bSynchronizeSlot = on; }
};
template <bool On>
class SyncView : public EditViewBase {
public:
    std::unique_ptr<EditDataManagerBase> newAddOnDataManager() override { return std::make_unique<SyncData>(On); }
};

template <class Base>
class SyncSlotsOf : public Base {
protected:
    void openScreen()
    {
        this->open();
        canvas = this->screen->pageViewController()->pageScrollView();
        palette = this->screen->pageViewController()->slotCanvasEvents()->slotOperatorController();
        frames.clear();
        for (const auto& object : this->data->currentEditPageManager()->objectControllers())
            if (auto* slot = dynamic_cast<SlotViewController*>(object.get()); slot && slot->kObjType() == kTypeImageSlot)
                frames.append(slot);
        ASSERT_GE(frames.size(), 3);
        // The first two slots show one photo; the third another.
        ASSERT_TRUE(frames[1]->insertImage(frames[0]->slotView()->imagePath()));
        this->data->currentEditPageManager()->updateAllObjects();
        ASSERT_NE(frames[2]->slotView()->imagePath(), frames[0]->slotView()->imagePath());
    }
    QPoint at(const QPointF& pagePoint) const { return edittest::viewportPoint(canvas, pagePoint); }
    void edit(SlotViewController* slot) { edittest::editSlot(canvas, slot); }
    void drag(const QPoint& from, const QPoint& to) { edittest::dragOnCanvas(canvas, from, to); }
    // What the project stores for a slot.
    QVariantMap stored(SlotViewController* slot) const
    {
        return this->data->dictionaryObjectInfo(slot->controlID(), slot->pageID()).value_or(QVariantMap());
    }
    static QVariantMap shared(const QVariantMap& info)
    {
        QVariantMap values = SlotViewController::controlInfoToSynchronize(info);
        values.remove(kSlotImagePath);
        return values;
    }

    PageScrollView* canvas = nullptr;
    SlotOperatorController* palette = nullptr;
    QList<SlotViewController*> frames;
};

using SyncedSlots = SyncSlotsOf<edittest::MaterialsWith<SyncView<true>>>;
using OwnSlots = SyncSlotsOf<edittest::MaterialsWith<SyncView<false>>>;

TEST_F(SyncedSlots, SlotsOfOnePhotoFollowTheEditedOneAndAreStoredInTheSameStep)
{
    openScreen();
    ASSERT_FALSE(HasFatalFailure());
    SlotViewController* a = frames[0];
    SlotViewController* twin = frames[1];
    SlotViewController* other = frames[2];
    const QVariantMap otherBefore = shared(other->controlInfo());
    edit(a);
    ASSERT_TRUE(palette->isShown());
    // The palette's zoom and turn: the twin follows, in the records too, as one undo step.
    QApplication::processEvents();
    const int steps = data->undoManager()->undoCount();
    // Each press is an event of its own, so a step of its own.
    palette->actionImgScaleSliderIncreaseButton();
    QApplication::processEvents();
    palette->actionImgRotateButton();
    QApplication::processEvents();
    palette->actionImgScaleSliderIncreaseButton();
    QApplication::processEvents();
    EXPECT_GT(a->dZoomSlider(), 1.0);
    EXPECT_EQ(shared(twin->controlInfo()), shared(a->controlInfo()));
    EXPECT_EQ(shared(stored(twin)), shared(stored(a)));
    EXPECT_EQ(stored(twin).value(kSlotRotateAngle).toString().toInt(), a->slotView()->rotation());
    EXPECT_EQ(shared(other->controlInfo()), otherBefore);
    EXPECT_EQ(data->undoManager()->undoCount(), steps + 3);

    // Trimming by dragging inside the slot: the twin's crop follows and is stored.
    const QString trimBefore = stored(twin).value(kSlotTrimmingValue).toString();
    const QPoint middle = at(a->controlFrame().center());
    drag(middle, middle + QPoint(15, 10));
    EXPECT_NE(stored(a).value(kSlotTrimmingValue).toString(), trimBefore);
    EXPECT_EQ(stored(twin).value(kSlotTrimmingValue), stored(a).value(kSlotTrimmingValue));
    EXPECT_EQ(shared(other->controlInfo()), otherBefore);
    // One undo takes both slots back.
    data->undoManager()->undo();
    EXPECT_EQ(stored(twin).value(kSlotTrimmingValue).toString(), trimBefore);
    EXPECT_EQ(stored(a).value(kSlotTrimmingValue).toString(), trimBefore);
}

TEST_F(SyncedSlots, AnExchangedPhotoTakesTheSettingsOfASlotThatShowsItAlready)
{
    openScreen();
    ASSERT_FALSE(HasFatalFailure());
    SlotViewController* a = frames[0];
    SlotViewController* twin = frames[1];
    SlotViewController* other = frames[2];
    const QString shared_photo = a->slotView()->imagePath();
    const QString otherPhoto = other->slotView()->imagePath();
    a->zoom(2.5);
    ASSERT_DOUBLE_EQ(twin->dZoomSlider(), 2.5);
    // The other slot's photo shows nowhere else: it arrives in the first slot fitted anew.
    other->exchangeImageWith(a);
    EXPECT_EQ(other->slotView()->imagePath(), shared_photo);
    EXPECT_DOUBLE_EQ(other->dZoomSlider(), 2.5);
    EXPECT_EQ(a->slotView()->imagePath(), otherPhoto);
    EXPECT_DOUBLE_EQ(a->dZoomSlider(), 1.0);
    EXPECT_EQ(stored(other).value(kSlotZoomValue).toDouble(), 2.5);
    // Nothing to copy from an empty path or an unknown photo.
    EXPECT_FALSE(a->controlInfoToDragAndDrop(QString()));
    EXPECT_FALSE(a->controlInfoToDragAndDrop(srcimage() + "/none.jpg"));
}

TEST_F(OwnSlots, WithoutSynchronisationEverySlotKeepsItsOwnSettings)
{
    openScreen();
    ASSERT_FALSE(HasFatalFailure());
    SlotViewController* a = frames[0];
    SlotViewController* twin = frames[1];
    SlotViewController* other = frames[2];
    const QVariantMap twinBefore = shared(twin->controlInfo());
    edit(a);
    palette->actionImgScaleSliderIncreaseButton();
    const QPoint middle = at(a->controlFrame().center());
    drag(middle, middle + QPoint(15, 10));
    EXPECT_GT(a->dZoomSlider(), 1.0);
    EXPECT_EQ(shared(twin->controlInfo()), twinBefore);
    EXPECT_EQ(shared(stored(twin)), twinBefore);
    EXPECT_FALSE(a->synchronizesOtherSlots());
    EXPECT_FALSE(a->controlInfoToDragAndDrop(twin->slotView()->imagePath()));
    other->exchangeImageWith(a);
    EXPECT_DOUBLE_EQ(other->dZoomSlider(), 1.0);
}

} // namespace
