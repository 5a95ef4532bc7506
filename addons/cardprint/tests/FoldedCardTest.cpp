// A folded card in its edit screen: the automatic flow reads both pages of the sheet shown
// anew as one undo step, typed texts of both survive a flow without the reset, both pages of a sheet are shown
// by that sheet's one preview, and the work manager draws on the sheet's second page. On the
// edit screen the objects of both halves of the sheet shown are selected, moved and stored on
// their own page, and the object under edit is raised within its half.
#include "addons/cardprint/CardPrintDataManager.h"
#include "addons/cardprint/CardPrintEditView.h"
#include "addons/cardprint/CardPrintMain.h"
#include "addons/cardprint/CardPrintPageManager.h"

#include "editor/model/EditDataKeys.h"
#include "editor/model/IEditViewBaseController.h"
#include "editor/page/EditPageManagerBase.h"
#include "editor/page/SlotViewController.h"
#include "editor/project/ProjectFileManager.h"
#include "editor/page/PrintPreview.h"
#include "editor/screen/EditTrackerOverlay.h"
#include "editor/screen/EditViewBaseController.h"
#include "editor/screen/PageScrollView.h"
#include "editor/screen/PageViewController.h"
#include "editor/tests/EditorScreen.h"
#include "platform/core/GeometryStrings.h"
#include "editor/tests/EditorPhotos.h"
#include "editor/tests/PrintAddOnRoundTrip.h"
#include "editor/view/EditViewStatus.h"
#include "platform/undo/UndoManager.h"
#include "workdocs/manager/WorkManager.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

using namespace editkeys;
using StagedCardView = edittest::StagedPlugInView<CardPrintEditView, CardPrintDataManager>;

class FoldedCard : public ::testing::Test {
protected:
    void SetUp() override
    {
        photos = edittest::writePhotos(home.file("P"), 6);
        {
            StagedCardView maker(CARD_WORK_MANAGER_PLUGIN);
            maker.setPrintMain(&main);
            maker.initialize();
            ASSERT_EQ(maker.setLiaisonParameters("CardPrint", nullptr,
                                                 { QVariantMap { { "theme", home.themeId() }, { "images", photos } } }),
                      kStatusOK);
            QVariantMap info;
            ASSERT_EQ(maker.createProject(&info), kStatusOK);
            projectId = info.value("identifier").toString();
            project = maker.projectFileManager()->lmqPathFromProjectId(projectId);
            QWidget window;
            EditDataManagerBase* made = home.open(maker, window);
            ASSERT_TRUE(made);
            made->addPagesToEnd(5);
            ASSERT_TRUE(maker.canDestroyView());
            maker.destroyView();
            maker.unInitialize();
        }
        ASSERT_TRUE(edittest::setThemeSubCategory(project, "GC_Fold2_Type2"));
        view.setPrintMain(&main);
        view.initialize();
        ASSERT_EQ(view.setProject(projectId), kStatusOK);
        data = dynamic_cast<CardPrintDataManager*>(home.open(view, window));
        ASSERT_TRUE(data);
        ASSERT_EQ(data->pageType(), 1);
    }
    void TearDown() override
    {
        view.destroyView();
        view.unInitialize();
    }
    QString pageId(int index) const { return data->pageDataList().at(index).toMap().value(kPageObjID).toString(); }
    // The photos of a page's template image slots, by slot id.
    QMap<QString, QString> slotPhotos(int index) const
    {
        QMap<QString, QString> out;
        const QVariantMap objects = data->templateObjectsInfo().value(pageId(index)).toMap().value(kEditObjects).toMap();
        for (auto it = objects.cbegin(); it != objects.cend(); ++it)
            if (it.value().toMap().value(kObjectType).toInt() == kTypeImageSlot)
                out.insert(it.key(), it.value().toMap().value(kSlotImagePath).toString());
        return out;
    }
    static int filled(const QMap<QString, QString>& frames)
    {
        int n = 0;
        for (const QString& path : frames)
            n += path.isEmpty() ? 0 : 1;
        return n;
    }
    void emptyTheSlots(int index)
    {
        EditDataManagerBase::ObjectSets templates = data->templateObjectsInfo();
        QVariantMap set = templates.value(pageId(index)).toMap();
        QVariantMap objects = set.value(kEditObjects).toMap();
        for (auto it = objects.begin(); it != objects.end(); ++it)
            if (it.value().toMap().value(kObjectType).toInt() == kTypeImageSlot) {
                QVariantMap slot = it.value().toMap();
                slot.insert(kSlotImagePath, QString(""));
                *it = slot;
            }
        set.insert(kEditObjects, objects);
        templates.insert(pageId(index), set);
        data->refleshTemplateData(templates);
    }

    edittest::NamedMain<CardPrintMain> main { "CardPrint" };
    edittest::PrintAddOnHome home { main, "CardPrint" };
    QStringList photos;
    QString projectId, project;
    StagedCardView view { CARD_WORK_MANAGER_PLUGIN };
    QWidget window;
    CardPrintDataManager* data = nullptr;
};

TEST_F(FoldedCard, TheFlowFillsBothPagesOfTheShownSheetAsOneStep)
{
    // Sheet 1 (pages 2 and 3) shown with its slots emptied.
    for (int page : { 2, 3 })
        emptyTheSlots(page);
    data->editViewBaseController()->showPreview(1);
    QApplication::processEvents();
    ASSERT_EQ(data->currentEditPageManager()->pageNumber(), 1u);
    ASSERT_GT(slotPhotos(2).size(), 0);
    ASSERT_GT(slotPhotos(3).size(), 0);
    ASSERT_EQ(filled(slotPhotos(2)) + filled(slotPhotos(3)), 0);
    const auto sheet0 = std::pair { slotPhotos(0), slotPhotos(1) };
    QApplication::processEvents();
    const int steps = data->undoManager()->undoCount();

    data->executeAutoflow(data->flowType(), true);
    QApplication::processEvents();
    // The design comes from the work manager; those of the sample themes (plain cards made
    // folded here) spread photos over their first page only.
    EXPECT_GT(filled(slotPhotos(2)), 0) << "the first page of the sheet";
    EXPECT_EQ(std::pair(slotPhotos(0), slotPhotos(1)), sheet0) << "another sheet is left alone";
    EXPECT_EQ(data->undoManager()->undoCount(), steps + 1);
    data->undoManager()->undo();
    EXPECT_EQ(filled(slotPhotos(2)) + filled(slotPhotos(3)), 0);
    EXPECT_EQ(std::pair(slotPhotos(0), slotPhotos(1)), sheet0);
}

TEST_F(FoldedCard, TypedTextsOfBothPagesSurviveAFlowWithoutTheReset)
{
    data->editViewBaseController()->showPreview(1);
    QApplication::processEvents();
    // A text typed into a template text box of each page of the sheet.
    EditDataManagerBase::ObjectSets templates = data->templateObjectsInfo();
    QStringList typed;
    for (int page : { 2, 3 }) {
        QVariantMap set = templates.value(pageId(page)).toMap();
        QVariantMap objects = set.value(kEditObjects).toMap();
        for (auto it = objects.begin(); it != objects.end(); ++it)
            if (it.value().toMap().value(kObjectType).toInt() == kTypeTextBox) {
                QVariantMap text = it.value().toMap();
                text.insert(QStringLiteral("textboxData_inputString"), QStringLiteral("typed on page %1").arg(page));
                *it = text;
                typed.append(pageId(page) + "/" + it.key());
                break;
            }
        set.insert(kEditObjects, objects);
        templates.insert(pageId(page), set);
    }
    ASSERT_EQ(typed.size(), 2) << "the sample card has a template text box on each page";
    data->refleshTemplateData(templates);
    const auto marker = [&](const QString& entry) {
        const QString page = entry.section('/', 0, 0), id = entry.section('/', 1);
        return data->templateObjectsInfo().value(page).toMap().value(kEditObjects).toMap().value(id).toMap().value(
            "textboxData_inputString").toString();
    };
    data->executeAutoflow(data->flowType(), false);
    for (const QString& entry : typed)
        EXPECT_TRUE(marker(entry).startsWith("typed on page")) << entry.toStdString();
    // With the reset the texts are the theme's again.
    data->executeAutoflow(data->flowType(), true);
    for (const QString& entry : typed)
        EXPECT_FALSE(marker(entry).startsWith("typed on page")) << entry.toStdString();
}

TEST_F(FoldedCard, BothPagesOfASheetAreShownByItsPreviewAndTheSecondIsDrawnOn)
{
    // Five pages: sheets 0 and 1; page 4 has no partner and no preview.
    struct Case {
        int page;
        std::optional<quint32> preview;
    };
    for (const Case& c : { Case { 0, 0u }, Case { 1, 0u }, Case { 2, 1u }, Case { 3, 1u }, Case { 4, std::nullopt } })
        EXPECT_EQ(data->previewIndexOfPage(pageId(c.page)), c.preview) << c.page;
    EXPECT_EQ(data->previewIndexOfPage("no such page"), std::nullopt);
    data->editViewBaseController()->showPreview(1);
    QApplication::processEvents();
    data->resetDrawTargetToCurrentPage();
    EXPECT_EQ(data->workManager()->targetPageID(), pageId(3));
}

// The sheet shown on a real screen, in a window that lays it out.
class FoldedCardScreen : public FoldedCard {
protected:
    void SetUp() override
    {
        FoldedCard::SetUp();
        if (HasFatalFailure())
            return;
        auto* screen = dynamic_cast<EditViewBaseController*>(data->editViewBaseController());
        ASSERT_TRUE(screen);
        canvas = screen->pageViewController()->pageScrollView();
        tracker = screen->pageViewController()->tracker();
        QWidget* top = canvas;
        while (top->parentWidget() && top->parentWidget() != &window)
            top = top->parentWidget();
        auto* column = new QVBoxLayout(&window);
        column->setContentsMargins(0, 0, 0, 0);
        // The page view is handed out by the view, not yet put in the window.
        column->addWidget(top, 1);
        window.resize(1200, 800);
        window.show();
        // Moving objects needs free editing, which the sample theme does not allow.
        data->setSlotEditEnabled(true);
        data->editViewBaseController()->showPreview(1);
        QApplication::processEvents();
        sheet = dynamic_cast<CardPrintPageManager*>(data->currentEditPageManager().get());
        ASSERT_TRUE(sheet);
        ASSERT_EQ(sheet->pageNumber(), 1u);
        ASSERT_TRUE(sheet->halfPage(0) && sheet->halfPage(1));
    }
    // The image slots of a half, back to front.
    QList<SlotViewController*> slotsOf(int half) const
    {
        QList<SlotViewController*> out;
        for (const auto& c : sheet->halfPage(half)->objectControllers())
            if (auto* slot = dynamic_cast<SlotViewController*>(c.get()); slot && slot->kObjType() == kTypeImageSlot)
                out.append(slot);
        return out;
    }
    // The canvas point of a point of a half's page.
    QPoint onScreen(int half, const QPointF& pagePoint) const
    {
        const QPointF sheetPoint = sheet->objectPageOrigin(sheet->halfPage(half)) + pagePoint;
        return (canvas->pageRectInViewport().topLeft() + sheetPoint * canvas->scale()).toPoint();
    }
    void drag(const QPoint& from, const QPoint& to)
    {
        QWidget* viewport = canvas->viewport();
        QTest::mousePress(viewport, Qt::LeftButton, {}, from);
        for (int i = 1; i <= 4; ++i) {
            const QPointF p = QPointF(from) + QPointF(to - from) * (i / 4.0);
            QMouseEvent move(QEvent::MouseMove, p, viewport->mapToGlobal(p), Qt::NoButton, Qt::LeftButton, {});
            QApplication::sendEvent(viewport, &move);
        }
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, to);
        QApplication::processEvents();
    }
    QPointF storedOrigin(int page, const QString& id) const
    {
        const auto info = data->dictionaryTemplateObjectInfo(id, pageId(page));
        return info ? platform::pointFromString(info->value(kObjectOrigin).toString()) : QPointF(-1, -1);
    }

    PageScrollView* canvas = nullptr;
    EditTrackerOverlay* tracker = nullptr;
    CardPrintPageManager* sheet = nullptr;
};

TEST_F(FoldedCardScreen, AnObjectOfTheSecondHalfIsSelectedMovedStoredOnItsPageAndUndone)
{
    ASSERT_FALSE(slotsOf(0).isEmpty());
    ASSERT_FALSE(slotsOf(1).isEmpty());
    SlotViewController* first = slotsOf(0).front();
    SlotViewController* slot = slotsOf(1).front();
    const QString id = slot->controlID();
    const QRectF before = slot->controlFrame();
    const QPointF border(before.left() + before.width() / 4, before.top());
    const auto firstPage = data->templateObjectsInfo().value(pageId(2));

    // A slot of the first half selected, then one of the second: the first half lets go.
    QTest::mouseClick(canvas->viewport(), Qt::LeftButton, {}, onScreen(0, first->controlFrame().center()));
    ASSERT_EQ(sheet->halfPage(0)->primaryObject(), first);
    QTest::mouseClick(canvas->viewport(), Qt::LeftButton, {}, onScreen(1, border));
    EXPECT_EQ(sheet->objectPageManager(), sheet->halfPage(1));
    EXPECT_EQ(sheet->halfPage(1)->primaryObject(), slot);
    EXPECT_EQ(tracker->selectedObject(), slot);
    EXPECT_TRUE(sheet->halfPage(0)->selectedObjects().isEmpty());

    // Dragged by its border 40 by 30 pixels: one step, stored on the second page only.
    const int steps = data->undoManager()->undoCount();
    drag(onScreen(1, border), onScreen(1, border) + QPoint(40, 30));
    const double scale = canvas->scale();
    const QPointF moved = storedOrigin(3, id) - before.topLeft();
    EXPECT_NEAR(moved.x(), 40 / scale, 1.5 / scale);
    EXPECT_NEAR(moved.y(), 30 / scale, 1.5 / scale);
    EXPECT_EQ(slot->controlFrame().topLeft(), storedOrigin(3, id));
    EXPECT_EQ(data->templateObjectsInfo().value(pageId(2)), firstPage) << "the first page is left alone";
    EXPECT_EQ(data->undoManager()->undoCount(), steps + 1);
    edittest::saveShot(&window, "folded-card-second-half-moved.png", true);

    // Ctrl+Z puts the slot back, in the records and on the sheet shown.
    canvas->setFocus();
    QTest::keyClick(canvas, Qt::Key_Z, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_EQ(storedOrigin(3, id), before.topLeft());
    ASSERT_EQ(sheet, data->currentEditPageManager().get());
    const QList<SlotViewController*> shown = slotsOf(1);
    const auto back = std::find_if(shown.cbegin(), shown.cend(), [&](auto* s) { return s->controlID() == id; });
    ASSERT_NE(back, shown.cend());
    EXPECT_EQ((*back)->controlFrame(), before);

    // Delete takes the selected slot off the second page; the sheet built again keeps editing
    // that half.
    QTest::mouseClick(canvas->viewport(), Qt::LeftButton, {}, onScreen(1, border));
    ASSERT_EQ(tracker->selectedObject(), *back);
    QTest::keyClick(canvas, Qt::Key_Delete);
    QApplication::processEvents();
    EXPECT_FALSE(data->dictionaryTemplateObjectInfo(id, pageId(3)));
    EXPECT_EQ(data->templateObjectsInfo().value(pageId(2)), firstPage);
    sheet = dynamic_cast<CardPrintPageManager*>(data->currentEditPageManager().get());
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->objectPageManager(), sheet->halfPage(1));
    data->executeUndo();
    EXPECT_EQ(storedOrigin(3, id), before.topLeft());
}

TEST_F(FoldedCardScreen, TheSlotUnderEditIsRaisedInItsHalfAndPutBackForAnotherObject)
{
    ASSERT_GE(slotsOf(1).size(), 1);
    SlotViewController* slot = slotsOf(1).front();
    // The sample card's second page starts without photos; a slot being edited holds one.
    ASSERT_TRUE(slot->insertImageIfAllowed(photos.front()));
    const QPoint inside = onScreen(1, slot->controlFrame().center());
    EXPECT_FALSE(sheet->halfPage(1)->modifyingController());
    // A click inside a slot holding a photo puts it into editing.
    QTest::mouseClick(canvas->viewport(), Qt::LeftButton, {}, inside);
    ASSERT_EQ(sheet->halfPage(1)->primaryObject(), slot);
    ASSERT_TRUE(slot->isPageObjectEditing());
    EXPECT_EQ(sheet->halfPage(1)->modifyingController(), slot);
    EXPECT_FALSE(sheet->halfPage(0)->modifyingController()) << "only within its own half";
    edittest::saveShot(&window, "folded-card-raised.png", true);

    // A slot of the first half pressed: the raised one leaves editing and goes back.
    SlotViewController* other = slotsOf(0).front();
    QTest::mouseClick(canvas->viewport(), Qt::LeftButton, {}, onScreen(0, other->controlFrame().center()));
    EXPECT_FALSE(slot->isPageObjectEditing());
    EXPECT_FALSE(sheet->halfPage(1)->modifyingController());
    EXPECT_EQ(sheet->halfPage(0)->primaryObject(), other);
}

// The slot under edit comes above an empty frame of the user's laid over its right half, and
// goes under it again when its editing ends.
TEST_F(FoldedCardScreen, TheRaisedSlotIsDrawnAboveAnObjectOverIt)
{
    ASSERT_FALSE(slotsOf(1).isEmpty());
    SlotViewController* slot = slotsOf(1).front();
    const QString id = slot->controlID();
    ASSERT_TRUE(slot->insertImageIfAllowed(photos.front()));
    data->updatePageObjectsInfo({ slot });
    const QRectF frame = slot->controlFrame();
    EditDataManagerBase::ObjectInfo over = slot->controlInfo();
    over.insert(kSlotImagePath, QString(""));
    over.insert(kObjectOrigin, platform::stringFromPoint(QPointF(frame.center().x(), frame.top())));
    over.insert(kObjectSize, platform::stringFromSize(QSizeF(frame.width() / 2, frame.height())));
    // Added to the half being edited.
    sheet->setObjectPageManager(sheet->halfPage(1));
    data->pasteOrAddObjects(QList<EditDataManagerBase::ObjectInfo> { over });
    QApplication::processEvents();
    sheet = dynamic_cast<CardPrintPageManager*>(data->currentEditPageManager().get());
    ASSERT_TRUE(sheet);
    ASSERT_EQ(sheet->objectPageManager(), sheet->halfPage(1));
    SlotViewController* under = nullptr;
    for (SlotViewController* s : slotsOf(1))
        if (s->controlID() == id)
            under = s;
    ASSERT_TRUE(under && !under->isEmpty());
    ASSERT_EQ(slotsOf(1).size(), 2) << "the slot and the frame over it";

    const QPointF origin = sheet->objectPageOrigin(sheet->halfPage(1));
    const auto render = [&] {
        QImage image(sheet->printPreview()->size().toSize() * 2, QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.scale(2, 2);
        sheet->drawPage(painter, 2);
        return image;
    };
    const auto at = [&](const QImage& image, const QPointF& pagePoint) { return image.pixel(((origin + pagePoint) * 2).toPoint()); };
    const QPointF covered(frame.left() + frame.width() * 0.75, frame.center().y());
    const QPointF bare(frame.left() + frame.width() * 0.25, frame.center().y());
    const QImage flat = render();

    sheet->halfPage(1)->unselectAllObjects();
    under->setPageObjectEditing(true);
    ASSERT_EQ(sheet->halfPage(1)->modifyingController(), under);
    const QImage raised = render();
    EXPECT_NE(at(raised, covered), at(flat, covered)) << "the photo comes above the frame";
    EXPECT_EQ(at(raised, bare), at(flat, bare));

    under->setPageObjectEditing(false);
    EXPECT_FALSE(sheet->halfPage(1)->modifyingController());
    EXPECT_EQ(render(), flat);
}

} // namespace
