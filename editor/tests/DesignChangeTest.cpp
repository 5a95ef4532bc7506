// Automatic image flow, the layout change and the background change over a real project made
// from the photo layout sample theme (given a second layout), each undone and redone; the
// layout and background dialogs driven by QTest while they run modally.
#include "EditorFixtures.h"
#include "EditorPhotos.h"
#include "EditorScreen.h"

#include "common/util/SafeFileOperations.h"
#include "controls/hud/GXColorMatrix.h"
#include "controls/hud/GXColorWell.h"
#include "controls/hud/GXColorWellCell.h"
#include "controls/hud/GXHUDButton.h"
#include "editor/helper/CommonEditHelper.h"
#include "editor/model/EditDataKeys.h"
#include "editor/model/EditDataManagerBase.h"
#include "editor/model/SolidColorArchive.h"
#include "editor/page/EditPageManagerBase.h"
#include "editor/page/SlotViewController.h"
#include "editor/project/ProjectFileManager.h"
#include "editor/screen/EditFuncViewController.h"
#include "editor/screen/EditViewBaseController.h"
#include "editor/screen/PageScrollView.h"
#include "editor/screen/PageThumbnailListViewController.h"
#include "editor/screen/PageViewController.h"
#include "editor/screen/PictureThumbnailListViewController.h"
#include "editor/view/AutoFlowMenu.h"
#include "editor/view/BackgroundSelectDialogController.h"
#include "editor/view/BackgroundToolTipController.h"
#include "editor/view/EditViewBase.h"
#include "editor/view/EditViewStatus.h"
#include "editor/view/LayoutSelectDialogController.h"

#include "platform/testsupport/TestSupport.h"
#include "platform/undo/UndoManager.h"
#include "templates/theme/ThemeUtility.h"
#include "templates/utility/TemplateUtility.h"
#include "workdocs/manager/WorkManager.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QCursor>
#include <QScreen>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

using namespace editkeys;
using edittest::AlertAnswerer;
using edittest::clickIndicator;
using edittest::ModalDialogDriver;

// A data model whose category and flow images a test can set, while the rest behaves as the base
// class does. It always reports that images are to be used up.
class FlowData : public EditDataManagerBase {
public:
    int category() const override { return categoryValue; }
    bool isUseUpImages() const override { return true; }
    // Gives the test's list when there is one and otherwise the base class's own, so a test can
    // check the real list first and then replace it.
    QStringList imageListForAutoflow() const override
    {
        return flowImages ? *flowImages : EditDataManagerBase::imageListForAutoflow();
    }
    // Under 3 the flow and the layout change go through; the tests set 8 to have the work manager
    // refuse them.
    int categoryValue = 3;
    // Unset means that the base class decides. A list that is set but empty is something else: a
    // flow without images.
    std::optional<QStringList> flowImages;
};

// Hands out FlowData wherever the view makes its data model, which is what lets open() cast the
// screen's model to FlowData.
class FlowView : public EditViewBase {
public:
    std::unique_ptr<EditDataManagerBase> newAddOnDataManager() override { return std::make_unique<FlowData>(); }
};

// Goes between a layout's name and its extension, so "a.wkx" has the twin "a-alt.wkx".
const QString kAltSuffix = QStringLiteral("-alt");

// A project from the sample theme with photos in its image folder. SetUp does not open the screen,
// so a test can still change theme.xml and call open() afterwards. The answerer lives as long as
// the test, so alerts are answered and their texts collected instead of waiting for a user.
class Design : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(edittest::createThemedProject(view, addOn.main, "PhotoLayoutPrint", &project));
        // The twins have to be in the theme before a screen is opened on it, since the layout list
        // is offered from there.
        addAlternativeLayouts();
        photos = edittest::writePhotos(view.projectFileManager()->pathAddOnXPrintWorkXPrintLmqWorkSrcimage(), 9);
        ASSERT_EQ(photos.size(), 9);
    }
    void TearDown() override
    {
        // The view is taken down while its window still exists, and before the view itself is
        // uninitialized.
        view.destroyView();
        view.unInitialize();
    }

    // Every layout of the theme gets a twin with one slot less under another name, listed
    // after it.
    void addAlternativeLayouts()
    {
        const QString xml = project + "/template/theme.xml";
        QString text = QString::fromUtf8(testsupport::readFile(xml));
        // Captures the file name without its extension from each self-closing layout element, in
        // whatever place the data attribute stands.
        static const QRegularExpression layout(R"x(<layout\b[^>]*\bdata="([^"]+)\.wkx"[^>]*/>)x");
        QString out;
        qsizetype last = 0;
        // The matches run over the unchanged text while the result grows in a second string, so
        // the positions of later matches stay right although twins are being added.
        for (auto it = layout.globalMatch(text); it.hasNext();) {
            const auto m = it.next();
            const QString name = m.captured(1);
            QString wkx = QString::fromUtf8(testsupport::readFile(project + "/template/wkx/" + name + ".wkx"));
            int lastSlot = 0;
            static const QRegularExpression slotName(R"x(name="slot(\d+)")x");
            // Finds the highest slot number by comparing numbers and not text, so slot 10 counts
            // as later than slot 9.
            for (auto s = slotName.globalMatch(wkx); s.hasNext();)
                lastSlot = std::max(lastSlot, s.next().captured(1).toInt());
            // Removes the slot's entry. The match is the shortest possible and may run over line
            // ends, so it stops at the entry's own closing tag and leaves the entries of other
            // slots alone.
            wkx.remove(QRegularExpression(QStringLiteral(R"x(<tqv:entry name="slot%1">.*?</tqv:entry>)x").arg(lastSlot),
                                          QRegularExpression::DotMatchesEverythingOption));
            // Removes the drawing layer of the same slot. Nested svg elements are consumed in
            // pairs, so the match ends at the closing tag of the layer and not at that of the
            // first element inside it. Entry and layer have to go together to leave a layout with
            // one slot less.
            wkx.remove(QRegularExpression(QStringLiteral(R"x(<svg id="layerSlot%1">(?:\s*<svg>.*?</svg>)*\s*</svg>)x").arg(lastSlot),
                                          QRegularExpression::DotMatchesEverythingOption));
            ASSERT_TRUE(testsupport::writeFile(project + "/template/wkx/" + name + kAltSuffix + ".wkx", wkx.toUtf8()));
            QString twin = m.captured(0);
            // The twin is a copy of the original element with the other file name and without the
            // default mark, so the original stays the default of its paper.
            twin.replace(name + ".wkx", name + kAltSuffix + ".wkx").replace(QStringLiteral(" default=\"yes\""), QString());
            // Appends the text since the previous match, the original element included, and then
            // the twin. That puts each twin directly after its original, an order the layout
            // dialog tests rely on when they pick a row.
            out += text.mid(last, m.capturedEnd() - last) + twin;
            last = m.capturedEnd();
        }
        // Still 0 if no layout element matched; without this check the theme would go on without
        // twins and the failure would show up much later.
        ASSERT_GT(last, 0);
        // The text behind the last layout element; without it the file would end in the middle.
        out += text.mid(last);
        ASSERT_TRUE(testsupport::writeFile(xml, out.toUtf8()));
    }

    void open()
    {
        ASSERT_NO_FATAL_FAILURE(edittest::openScreen(view, window, QSize(1100, 760), &screen));
        // The cast holds because FlowView made the model. Both pointers are borrowed from the view
        // and are of no use once destroyView has run.
        data = dynamic_cast<FlowData*>(screen->dataManager());
        ASSERT_TRUE(data);
        // Several tests compare the shown page with another one, so a single page would not do.
        ASSERT_GE(data->previewCount(), 2u);
    }
    // One user action: one undo group.
    template <class Fn>
    auto step(Fn&& action)
    {
        // The group is closed after the action whether or not the action returns a value; a result
        // is held until then and passed on. An action that records nothing leaves the undo count
        // as it was, which the refusal tests check.
        data->undoManager()->beginUndoGrouping();
        if constexpr (std::is_void_v<decltype(action())>) {
            action();
            data->undoManager()->endUndoGrouping();
        } else {
            auto result = action();
            data->undoManager()->endUndoGrouping();
            return result;
        }
    }
    // Needs a page on screen, because the id is taken from the current page manager.
    QString shownPage() const { return data->currentEditPageManager()->pageID(); }
    // The image paths of a page's slots according to the records. Empty slots stay in the list as
    // empty texts, so its length is the number of slots and a position means the same slot before
    // and after a change. A page without records gives an empty list.
    QStringList slotPaths(const QString& page) const
    {
        QStringList paths;
        const QList<QVariantMap> objects = data->arrayObjectInfoInPage(page, kTypeImageSlot, true, true).value_or(QList<QVariantMap>());
        for (const QVariantMap& o : objects)
            paths.append(o.value(kSlotImagePath).toString());
        return paths;
    }
    // What the canvas shows: the images of the page objects on screen.
    QStringList shownSlotPaths() const
    {
        // Asks the controllers on the canvas and not the records. Comparing the result with
        // slotPaths shows whether a change also reached the screen; controllers that are not slots
        // are passed over.
        QStringList paths;
        for (const auto& object : data->currentEditPageManager()->objectControllers())
            if (auto* slot = dynamic_cast<SlotViewController*>(object.get()))
                paths.append(slot->controlInfo().value(kSlotImagePath).toString());
        return paths;
    }
    void addUserObject(const QString& page)
    {
        // The mark in the id is the one for added objects. The tests use the object as a witness:
        // when a page is laid out anew its entry disappears from the editable records, and undo
        // has to bring it back.
        const QString id = page + kAddedObjectMark + "0";
        QVariantMap records = data->editableObjectsInfo();
        // Starts from a copy of all records, so other pages keep theirs, while this page's
        // editable set is replaced by the one object.
        records.insert(page, QVariantMap { { kZOrder, QVariantList { id } },
                                           { kEditObjects, QVariantMap { { id, QVariantMap { { kObjectID, id },
                                                                                           { kObjectPageID, page },
                                                                                           { kObjectEntryName, id },
                                                                                           { kObjectType, "16" },
                                                                                           { kObjectOrigin, "{10, 10}" },
                                                                                           { kObjectSize, "{50, 50}" },
                                                                                           { kSlotImagePath, photos.last() } } } } } });
        // A step of its own, so that the undo after a later change takes back that change and
        // leaves the object in place.
        step([&] { data->refleshEditableData(records); });
    }
    // Searches the page list by id, and gives an empty text for a page that is not in it.
    QString layoutOf(const QString& page) const
    {
        for (const QVariant& p : data->pageDataList())
            if (p.toMap().value(kPageObjID).toString() == page)
                return p.toMap().value(kPageLayoutID).toString();
        return {};
    }
    // The background as the page list has it. The background record of the same page is kept
    // separately and read with dictionaryBackgroundInfoFromPageID; the tests look at both.
    QVariantMap pageBackground(const QString& page) const
    {
        for (const QVariant& p : data->pageDataList())
            if (p.toMap().value(kPageObjID).toString() == page)
                return p.toMap().value(kPageBackgroundID).toMap();
        return {};
    }
    QVariantMap theme() const { return data->projectTheme().value_or(QVariantMap()); }
    void shot(const QString& name) { edittest::saveShot(&window, name, true); }

    edittest::AddOnFixture addOn;
    AlertAnswerer answerer;
    FlowView view;
    QWidget window;
    QString project;
    QStringList photos;
    EditViewBaseController* screen = nullptr;
    FlowData* data = nullptr;
};

QPushButton* okOf(QDialog* d) { return edittest::buttonNamed(d, QStringLiteral("ok")); }

// The mean of each channel over the whole picture, cut to a whole number: a black and a white
// pixel give 127. An empty picture gives an invalid colour, which a caller can tell from black
// with isValid.
QColor averageColour(const QImage& image)
{
    if (image.isNull())
        return {};
    double r = 0, g = 0, b = 0;
    // One known format without alpha, so pictures from a screen grab and from an icon are read
    // alike.
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < rgb.height(); ++y)
        for (int x = 0; x < rgb.width(); ++x) {
            const QRgb p = rgb.pixel(x, y);
            r += qRed(p);
            g += qGreen(p);
            b += qBlue(p);
        }
    const double n = double(rgb.width()) * rgb.height();
    return QColor(int(r / n), int(g / n), int(b / n));
}

// ---- Automatic flow --------------------------------------------------------------------------------

TEST_F(Design, FlowPlacesTheImagesAnewAndIsUndoneAndRedone)
{
    open();
    const QString page = shownPage();
    const QStringList before = slotPaths(page);
    // With fewer slots the comparisons below would say little about the order in which images are
    // placed.
    ASSERT_GE(before.size(), 3);
    ASSERT_TRUE(data->isAutoFlowEnabled());
    // The base image list is the shown page's own images in material order, once per use.
    QStringList used = before;
    // Empty slots use no image and must not be expected in the flow list.
    used.removeAll(QString());
    QStringList inOrder = data->imageListForAutoflow();
    // The sets show that the same images are meant, and the equal sizes below show that an image
    // used twice is also listed twice. The order is left open here.
    EXPECT_EQ(QSet<QString>(inOrder.cbegin(), inOrder.cend()), QSet<QString>(used.cbegin(), used.cend()));
    EXPECT_EQ(inOrder.size(), used.size());

    // Photos from the end of the material list go in instead.
    QStringList reversed = photos;
    std::reverse(reversed.begin(), reversed.end());
    data->flowImages = reversed;
    // Has to be there before the flow starts, because the wait window comes and goes within the
    // call.
    edittest::ShownWatcher wait(QStringLiteral("AutoFlowWaitWindow"));
    // A photo found unreadable meanwhile is told once the flow is over.
    CommonEditHelper::setNeedsShowInvalidImageMessage(true);
    // Drops earlier alerts, so that the single text counted below comes from this flow.
    answerer.texts.clear();
    step([&] { screen->autoFlowAction(AutoFlowMenu::kTagMaterialOrder); });
    EXPECT_EQ(answerer.texts.size(), 1) << "the pending invalid-image message";
    EXPECT_FALSE(CommonEditHelper::needsShowInvalidImageMessage());
    EXPECT_EQ(wait.shown, 1) << "the flow runs behind the wait window";
    EXPECT_TRUE(wait.modal);
    QWidget* strip = screen->pageViewController()->pageThumbnailListViewController();
    // Asks the window for its focus widget and not the application, so the check does not depend
    // on the window being the active one.
    QWidget* focus = strip->window()->focusWidget();
    EXPECT_TRUE(focus && (focus == strip || strip->isAncestorOf(focus))) << "the page strip has the keyboard";
    // Lets pending events run before the state of the undo button is read.
    QApplication::processEvents();
    EXPECT_TRUE(screen->editFuncViewController()->button(EditFuncViewController::kUndo)->isEnabled());
    const QStringList after = slotPaths(page);
    EXPECT_NE(after, before);
    // The first slot gets the first image of the replaced list, which is the last of the nine
    // photos.
    EXPECT_EQ(after.value(0), reversed.front());
    EXPECT_EQ(shownSlotPaths(), after) << "the canvas shows the flowed page";
    shot("flow-after.png");

    // One undo has to restore the records and the canvas alike; the two lines below compare each
    // with the paths from before the flow.
    data->executeUndo();
    EXPECT_EQ(slotPaths(page), before);
    EXPECT_EQ(shownSlotPaths(), before);
    data->executeRedo();
    EXPECT_EQ(slotPaths(page), after);
}

TEST_F(Design, FlowWithoutCategoryOrBeyondTheLimitChangesWhatItMay)
{
    open();
    const QString page = shownPage();
    const QStringList before = slotPaths(page);
    // Taken before the refused flow. The group that step opens and closes around it stays empty
    // and must not add to this number.
    const int steps = data->undoManager()->undoCount();
    data->flowImages = photos;

    // The base category: the work manager refuses and nothing changes, not even the undo list.
    data->categoryValue = 8;
    // The first argument is the kind of flow, 1 being the material order, and the second says
    // whether the user's objects are dropped.
    step([&] { data->executeAutoflow(1, false); });
    EXPECT_EQ(slotPaths(page), before);
    EXPECT_EQ(data->undoManager()->undoCount(), steps);
    data->categoryValue = 3;

    // Another page claims all but two of the project's 400 images: the first two slots get
    // photos, the rest are emptied, and the user is told once.
    const QString other = data->pageIDList().at(data->pageIDList().indexOf(page) == 0 ? 1 : 0);
    // Counts the images on the remaining pages, since they use up the project's limit too. The
    // shown page is left out because the flow fills it anew, and the other page because its
    // records are replaced below.
    int otherUsed = 0;
    for (const QString& p : data->pageIDList())
        if (p != page && p != other)
            for (const QString& path : slotPaths(p))
                otherUsed += path.isEmpty() ? 0 : 1;
    QVariantMap objects;
    QVariantList order;
    // Fills the gap up to two below the limit. With 6 images on the remaining pages this makes 400
    // - 2 - 6 = 392 records, and 392 + 6 = 398 leaves two for the shown page. The same photo in
    // each record is enough, as uses are counted and not files.
    for (int i = 0; i < EditDataManagerBase::kMaxUsedImageCount - 2 - otherUsed; ++i) {
        const QString id = QStringLiteral("%1_imageSlot_x%2").arg(other).arg(i);
        objects.insert(id, QVariantMap { { kObjectID, id }, { kObjectPageID, other }, { kObjectType, "16" },
                                         { kSlotImagePath, photos.front() } });
        order.append(id);
    }
    // Starts from the current records, so that just the other page's entry changes.
    QVariantMap records = data->templateObjectsInfo();
    records.insert(other, QVariantMap { { kEditObjects, objects }, { kZOrder, order } });
    step([&] { data->refleshTemplateData(records); });
    answerer.texts.clear();
    step([&] { data->executeAutoflow(1, false); });
    const QStringList limited = slotPaths(page);
    ASSERT_GE(limited.size(), 3);
    EXPECT_FALSE(limited.at(0).isEmpty());
    EXPECT_FALSE(limited.at(1).isEmpty());
    // From the third slot on there is nothing left to give, so those slots are emptied and do not
    // keep their earlier photos.
    EXPECT_EQ(limited.mid(2), QStringList(limited.size() - 2, QString()));
    // One message for the whole flow, however many slots were emptied.
    ASSERT_EQ(answerer.texts.size(), 1);
    EXPECT_TRUE(answerer.texts.front().contains("400"));

    // With 400 images used elsewhere the flow does not start.
    objects.insert(other + "_imageSlot_y", QVariantMap { { kObjectID, other + "_imageSlot_y" }, { kObjectPageID, other },
                                                         { kObjectType, "16" }, { kSlotImagePath, photos.front() } });
    objects.insert(other + "_imageSlot_z", QVariantMap { { kObjectID, other + "_imageSlot_z" }, { kObjectPageID, other },
                                                         { kObjectType, "16" }, { kSlotImagePath, photos.front() } });
    // Both ids also go into the stacking order, so the two parts of the page's set still match.
    // The count outside the shown page is now 398 + 2 = 400.
    order << other + "_imageSlot_y" << other + "_imageSlot_z";
    records = data->templateObjectsInfo();
    records.insert(other, QVariantMap { { kEditObjects, objects }, { kZOrder, order } });
    step([&] { data->refleshTemplateData(records); });
    answerer.texts.clear();
    // Read after the records were changed, because that change is a step of its own and would
    // otherwise be taken for one made by the flow.
    const int stepsBefore = data->undoManager()->undoCount();
    step([&] { data->executeAutoflow(1, false); });
    // The two photos already on the shown page stay: a flow that does not start must not empty the
    // slots either.
    EXPECT_EQ(slotPaths(page), limited);
    EXPECT_EQ(answerer.texts.size(), 1);
    EXPECT_EQ(data->undoManager()->undoCount(), stepsBefore);
}

TEST_F(Design, FlowWithResetDropsTheUsersObjectsUntilUndone)
{
    open();
    const QString page = shownPage();
    addUserObject(page);
    // Kept after the object was added, so the undo below has to give back exactly this state, the
    // object included.
    const QVariantMap editableBefore = data->editableObjectsInfo();
    ASSERT_TRUE(editableBefore.contains(page));
    data->flowImages = photos;
    // The second argument asks for the reset, which the flows in the other tests leave off.
    step([&] { data->executeAutoflow(0, true); });
    EXPECT_FALSE(data->editableObjectsInfo().contains(page));
    // The reset concerns the user's own objects; the slots of the layout are still there for the
    // flow to fill.
    EXPECT_FALSE(slotPaths(page).isEmpty());
    data->executeUndo();
    // Compares the whole map, so a record changed on another page would be noticed as well.
    EXPECT_EQ(data->editableObjectsInfo(), editableBefore);
}

TEST_F(Design, FlowButtonNeedsMaterialsAndASlot)
{
    open();
    EXPECT_TRUE(data->isAutoFlowEnabled());
    // An empty material list: no materials.
    auto* list = dynamic_cast<PictureThumbnailListViewController*>(screen->materialList());
    ASSERT_TRUE(list);
    const QStringList materials = list->settingMaterialItemOrder();
    // The list must have materials to begin with, or taking them away would prove nothing.
    ASSERT_FALSE(materials.isEmpty());
    // Keeps the items while they are out of the list, so the same ones can be put back and the
    // last check fails for lack of a slot and not for lack of materials.
    const std::vector<PictureThumbnailPtr> items = list->items();
    list->takeItems(items);
    EXPECT_FALSE(data->isAutoFlowEnabled()) << "no materials";
    list->putItems(items, false, -1);
    EXPECT_TRUE(data->isAutoFlowEnabled());
    QVariantMap records = data->templateObjectsInfo();
    // Takes all template objects from the shown page, and with them its slots.
    records.remove(shownPage());
    step([&] { data->refleshTemplateData(records); });
    EXPECT_FALSE(data->isAutoFlowEnabled()) << "no slot on the page";
    // The menu's tags and their flow kinds.
    EXPECT_EQ(AutoFlowMenu::flowTypeForTag(AutoFlowMenu::kTagRecommend), 0);
    EXPECT_EQ(AutoFlowMenu::flowTypeForTag(AutoFlowMenu::kTagMaterialOrder), 1);
    EXPECT_EQ(AutoFlowMenu::flowTypeForTag(AutoFlowMenu::kTagTimeSequential), 2);
    // One entry for each of the three tags checked above.
    EXPECT_EQ(screen->autoFlowMenu()->menu()->actions().size(), 3);
}

TEST_F(Design, ThemeDialogWithOnlyTheCastChangedLaysThePageOutAgain)
{
    open();
    const QString page = shownPage();
    const QString work = project + "/work";
    // Two people for the cast rows of the dialog: the person with id 5 is on the first photo and
    // the one with id 6 on the second, both with state 0. The originals are given by file name and
    // have to match photos already in the project.
    ASSERT_TRUE(testsupport::writeFile(work + "/srcinfo.xml", QStringLiteral(R"x(<src><formRevision>1.0.0</formRevision><WSinfo workType="1"/>
<info><originalPath>%1</originalPath><face id="1"><person id="5" state="0"><name>Ann</name></person></face></info>
<info><originalPath>%2</originalPath><face id="2"><person id="6" state="0"><name>Bob</name></person></face></info>
</src>)x").arg(QFileInfo(photos.at(0)).fileName(), QFileInfo(photos.at(1)).fileName()).toUtf8()));
    // The theme is installed for the add-on, so that the dialog lists it.
    ProjectFileManager& files = *view.projectFileManager();
    const QString installed = edittest::sampleTheme("PhotoLayoutPrint");
    ASSERT_TRUE(QDir().mkpath(files.pathAddOnXPrintTemplate()));
    ASSERT_TRUE(SafeFileOperations::copyItem(installed, files.pathAddOnXPrintTemplate() + "/" + QFileInfo(installed).fileName(), true));
    addUserObject(page);
    const QString layout = layoutOf(page);
    // Counted after the object was added, so that the dialog's own step is the difference checked
    // below.
    const int steps = data->undoManager()->undoCount();
    // The driver is set up before the dialog opens, because the call that opens it does not return
    // until the dialog is closed. Its step then runs against the open dialog and has to close it
    // itself, here with OK.
    ModalDialogDriver driver("ThemeListDialog", { [&](QDialog* d) {
        auto* priority = d->findChild<QComboBox*>("castPriority1");
        ASSERT_TRUE(priority);
        priority->setFocus();
        // Bob from none to sub.
        QTest::keyClick(priority, Qt::Key_Up);
        edittest::saveShot(d, "theme-dialog-cast-change.png");
        QTest::mouseClick(edittest::buttonWithText(d, "OK"), Qt::LeftButton);
    } });
    step([&] { data->showSelectThemeDialog(); });
    // Shows that the step did run; had no dialog opened, nothing inside the step would have been
    // checked.
    EXPECT_TRUE(driver.done());
    TemplateUtility::PersonGroupMap groups;
    TemplateUtility::getPersonGroupAtLayoutInfo(work + "/layoutinfo.xml", &groups);
    // The choice must have been written to the work's layoutinfo.xml, from which the groups are
    // read back by person id.
    EXPECT_EQ(groups.value("6"), "group2");
    // The page was laid out again in place: same theme and layout, the user's object gone.
    EXPECT_EQ(layoutOf(page), layout);
    EXPECT_FALSE(data->editableObjectsInfo().contains(page));
    // The new cast and the new page content make a single step, so one undo is enough to bring the
    // user's object back.
    EXPECT_EQ(data->undoManager()->undoCount(), steps + 1);
    data->executeUndo();
    EXPECT_TRUE(data->editableObjectsInfo().contains(page));
}

// ---- Layouts ------------------------------------------------------------------------------------------

TEST(LayoutList, EveryEntryOfThePaperAndOrientationInOrder)
{
    // Makes one paper entry in the form the theme has. The thumbnail's name is built from the
    // layout's name, and neither file exists.
    const auto entry = [](const QString& size, const QString& orientation, const QStringList& layouts) {
        QVariantList list;
        for (const QString& l : layouts)
            list.append(QVariantMap { { "LayoutFile", l }, { "LayoutThumbnailFile", l + ".png" } });
        return QVariantMap { { "paperSize", size }, { "paperOrientation", orientation }, { "layoutList", list } };
    };
    // The portrait A4 entry comes twice with others in between. Both have to be collected, in the
    // order of the theme: a and b from the first, c from the last. The x differs in orientation
    // and the y in paper size.
    const QVariantMap theme { { "paperInfoList", QVariantList { entry("A4", "Portrait", { "a", "b" }),
                                                                entry("A4", "Landscape", { "x" }),
                                                                entry("L", "Portrait", { "y" }),
                                                                entry("A4", "Portrait", { "c" }) } } };
    QStringList names;
    // The folder does not exist, so listing must not depend on finding the files there.
    for (const auto& item : LayoutSelectDialogController::getLayoutList(theme, "A4", "Portrait", "/nowhere"))
        names.append(item.fileName);
    EXPECT_EQ(names, QStringList({ "a", "b", "c" }));
    EXPECT_TRUE(LayoutSelectDialogController::getLayoutList(theme, "A3", "Portrait", "/nowhere").isEmpty());
}

TEST_F(Design, LayoutDialogChangesTheShownPageAndIsUndone)
{
    open();
    // Six layouts for the paper, patterns and a solid background: both buttons are on.
    EXPECT_TRUE(screen->editFuncViewController()->button(EditFuncViewController::kLayout)->isEnabled());
    EXPECT_TRUE(screen->editFuncViewController()->button(EditFuncViewController::kBackground)->isEnabled());
    const QString page = shownPage();
    const QString current = layoutOf(page);
    ASSERT_FALSE(current.isEmpty());
    addUserObject(page);
    // Both snapshots are taken after the user's object was added, so undoing the layout change has
    // to restore the page with that object on it.
    const QVariantMap templateBefore = data->templateObjectsInfo();
    const QVariantMap editableBefore = data->editableObjectsInfo();

    // The same layout again for the shown page: no change.
    QStringList listed;
    int preselected = -1;
    {
        // The values are stored in outer variables and checked after the dialog has closed, next
        // to the return value of the action.
        ModalDialogDriver driver("LayoutSelectDialog", { [&](QDialog* d) {
            auto* list = d->findChild<QListWidget*>("layoutList");
            listed.append(QString::number(list->count()));
            preselected = list->currentRow();
            QTest::mouseClick(okOf(d), Qt::LeftButton);
        } });
        // The action tells whether it changed anything. OK on the preselected row means the layout
        // the page already has, so the answer is no and the user's object stays.
        EXPECT_FALSE(step([&] { return screen->layoutAction(); }));
        EXPECT_TRUE(driver.done());
    }
    // The paper's three layouts and a twin of each.
    EXPECT_EQ(listed, QStringList({ "6" }));
    // The shown page has the first layout of the list, so that row must be selected when the
    // dialog opens.
    EXPECT_EQ(preselected, 0);
    EXPECT_EQ(layoutOf(page), current);
    EXPECT_EQ(data->editableObjectsInfo(), editableBefore);

    // The twin: the page takes it, the user's object goes, the other pages keep theirs.
    const QString other = data->pageIDList().at(1);
    const QString otherLayout = layoutOf(other);
    {
        ModalDialogDriver driver("LayoutSelectDialog", { [&](QDialog* d) {
            auto* list = d->findChild<QListWidget*>("layoutList");
            // Row 1 is the twin of the layout in row 0, because each twin was written directly
            // after its original.
            list->setCurrentRow(1);
            edittest::saveShot(d, "layout-dialog.png");
            QTest::mouseClick(okOf(d), Qt::LeftButton);
        } });
        EXPECT_TRUE(step([&] { return screen->layoutAction(); }));
    }
    // Works on a copy, since replace changes the text it is called on: "a.wkx" becomes
    // "a-alt.wkx".
    const QString twin = QString(current).replace(".wkx", kAltSuffix + ".wkx");
    EXPECT_EQ(layoutOf(page), twin);
    // The page list and the work manager are asked separately for the layout. A change, and its
    // undo further down, has to reach both.
    EXPECT_EQ(data->workManager()->layoutWKXFileName(page).value_or(QString()), twin);
    EXPECT_FALSE(data->editableObjectsInfo().contains(page));
    EXPECT_EQ(layoutOf(other), otherLayout);
    // The twin was made by removing one slot, so the page must have one object less than the
    // layout had before. Equal numbers would mean that the old slots were kept.
    EXPECT_EQ(slotPaths(page).size(), templateBefore.value(page).toMap().value(kZOrder).toList().size() - 1)
        << "the page's slots are the new layout's";
    EXPECT_EQ(shownSlotPaths(), slotPaths(page));
    shot("layout-after.png");

    // A single undo has to bring back the layout name in both places, the template objects and the
    // user's object.
    data->executeUndo();
    EXPECT_EQ(layoutOf(page), current);
    EXPECT_EQ(data->workManager()->layoutWKXFileName(page).value_or(QString()), current);
    EXPECT_EQ(data->editableObjectsInfo(), editableBefore);
    EXPECT_EQ(data->templateObjectsInfo(), templateBefore);
    data->executeRedo();
    EXPECT_EQ(layoutOf(page), twin);
}

TEST_F(Design, LayoutForEveryPageIsAppliedEvenWhenUnchanged)
{
    open();
    const QString page = shownPage();
    const QString current = layoutOf(page);
    const QString last = data->pageIDList().last();
    // Put on a page that is not shown. The layout names do not change in this test, so the
    // disappearance of this object is what proves that the page was laid out again.
    addUserObject(last);
    ModalDialogDriver driver("LayoutSelectDialog", { [&](QDialog* d) {
        // Ticks the box for all pages and leaves the preselected layout. For the shown page alone
        // the same choice counts as no change; for all pages it is carried out and reported as
        // one.
        clickIndicator(d, "changeAllPages");
        QTest::mouseClick(okOf(d), Qt::LeftButton);
    } });
    EXPECT_TRUE(step([&] { return screen->layoutAction(); }));
    for (const QString& p : data->pageIDList())
        EXPECT_EQ(layoutOf(p), current) << p.toStdString();
    EXPECT_FALSE(data->editableObjectsInfo().contains(last)) << "the layout was applied again";
    // One undo covers all pages, the last one among them.
    data->executeUndo();
    EXPECT_TRUE(data->editableObjectsInfo().contains(last));
}

TEST_F(Design, LayoutChangeWithoutCategoryLeavesThePagesAsTheyAre)
{
    open();
    const QString page = shownPage();
    const QString current = layoutOf(page);
    addUserObject(page);
    const int steps = data->undoManager()->undoCount();
    // Set after the screen was opened and the object added, so the refusal concerns the layout
    // change alone.
    data->categoryValue = 8;
    // Calls the model directly with the twin's name, a layout that does exist, so the category is
    // the reason why nothing happens.
    step([&] { data->changeLayout(QString(current).replace(".wkx", kAltSuffix + ".wkx"), photos, { page }); });
    EXPECT_EQ(layoutOf(page), current);
    // A refusal must come before the page is cleared; the user's object would be lost otherwise.
    EXPECT_TRUE(data->editableObjectsInfo().contains(page));
    EXPECT_EQ(data->undoManager()->undoCount(), steps);
}

// The layout and background buttons are on only where the theme offers the paper a choice.
TEST_F(Design, LayoutAndBackgroundButtonsNeedAChoice)
{
    // One layout per paper, one pattern and no solid, photo or empty background.
    const QString xml = project + "/template/theme.xml";
    QString text = QString::fromUtf8(testsupport::readFile(xml));
    // Removes each layout element that has no default mark. That takes the twins along, since they
    // were written without the mark, and leaves the default layouts.
    text.remove(QRegularExpression(R"x(<layout\b(?![^>]*default="yes")[^>]*/>)x"));
    text.remove(QRegularExpression(R"x(<background data="[^"]*pattern2[^"]*"[^>]*/>)x"));
    // The closing tag has to repeat the name captured from the opening one, so a solid element
    // ends at its own end and not at that of a user or none element. The match may run over
    // several lines.
    text.remove(QRegularExpression(R"x(<(solid|user|none)>.*?</\1>)x", QRegularExpression::DotMatchesEverythingOption));
    ASSERT_TRUE(testsupport::writeFile(xml, text.toUtf8()));
    // Opened after the file was rewritten, so that the buttons are judged by the reduced theme.
    open();
    EditFuncViewController* bar = screen->editFuncViewController();
    EXPECT_FALSE(bar->button(EditFuncViewController::kLayout)->isEnabled());
    EXPECT_FALSE(bar->button(EditFuncViewController::kBackground)->isEnabled());
    // The theme button does not depend on these choices and shows that the whole bar has not been
    // switched off.
    EXPECT_TRUE(bar->button(EditFuncViewController::kTheme)->isEnabled());
}

// ---- Backgrounds -------------------------------------------------------------------------------------

TEST_F(Design, EveryKindOfBackgroundIsAppliedAndUndoneInTurn)
{
    open();
    const QString page = shownPage();
    const QVariantMap t = theme();
    // The three kinds without a pattern are also chosen by a file name taken from the theme, so
    // changeBackground tells all kinds apart by its first argument.
    const QString solid = t.value("SolidFileName").toString();
    const QString user = t.value("UserFileName").toString();
    const QString none = t.value("NoneBgFileName").toString();
    QStringList patterns;
    // Collects the patterns of each entry that fits both the paper and the orientation of the
    // project; patterns for another paper must not be offered.
    for (const QVariant& e : t.value("paperInfoList").toList())
        if (e.toMap().value("paperSize") == data->paperName() && e.toMap().value("paperOrientation") == data->paperOrientation())
            for (const QVariant& p : e.toMap().value("PatternList").toList())
                patterns.append(p.toMap().value("BackgroundFile").toString());
    ASSERT_GE(patterns.size(), 2);
    // Reads the record anew at each call, so the same expression serves after each change, undo
    // and redo.
    const auto record = [&] { return data->dictionaryBackgroundInfoFromPageID(page).value_or(QVariantMap()); };
    const QVariantMap originalRecord = record();
    const QVariantMap originalPage = pageBackground(page);
    const QColor free(10, 120, 200);

    // The two numbers are the kind as the page list has it and as the background record has it.
    // They go in parallel, the second doubling each time: 0 and 1 for a pattern, 1 and 2 for a
    // colour, 2 and 4 for a photo, 3 and 8 for none.
    struct Case {
        QString file;
        std::optional<QColor> color;
        QString image;
        qint32 tag;
        int bgType, objType;
    };
    // The order matters. The pattern comes before a free colour was ever chosen and so expects
    // white; the free colour follows, and the preset, the photo and the empty background after it
    // must all still carry that colour.
    const Case cases[] = {
        { patterns.at(1), std::nullopt, QString(), EditDataManagerBase::kNoPresetColorTag, 0, 1 },
        { solid, free, QString(), EditDataManagerBase::kNoPresetColorTag, 1, 2 },
        { solid, QColor(229, 0, 18), QString(), 7, 1, 2 },
        { user, std::nullopt, photos.at(2), EditDataManagerBase::kNoPresetColorTag, 2, 4 },
        { none, std::nullopt, QString(), EditDataManagerBase::kNoPresetColorTag, 3, 8 },
    };
    // Begins with the state before the first change, so entry i is the record after i changes and
    // serves as the expected value for undo and redo.
    QList<QVariantMap> records { originalRecord };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        step([&] { data->changeBackground(c.file, c.color, c.image, c.tag, { page }); });
        const QVariantMap r = record();
        EXPECT_EQ(pageBackground(page).value(kBackgroundType).toInt(), c.bgType);
        EXPECT_EQ(r.value(kObjectType).toInt(), c.objType);
        // The last free colour stays with the page whatever it shows.
        EXPECT_EQ(SolidColorArchive::colorFromArchive(r.value(kSlotSolidColor).toByteArray()).value_or(QColor()),
                  c.bgType == 0 ? QColor(Qt::white) : free);
        if (c.bgType == 0) {
            EXPECT_EQ(r.value(kSlotBackgroundFilePath).toString(), c.file);
        }
        // The tag belongs to a preset alone. The photo follows directly after the preset, so it
        // also shows that the tag is removed again and not carried along like the free colour.
        if (c.bgType == 1 && c.tag != EditDataManagerBase::kNoPresetColorTag) {
            EXPECT_EQ(r.value(kDefaultColorTag).toString(), "7");
        } else {
            EXPECT_FALSE(r.contains(kDefaultColorTag));
        }
        if (c.bgType == 1) {
            // The work manager must give the colour that is in use, which for the preset differs
            // from the free colour still kept in the record.
            EXPECT_EQ(data->workManager()->getBackgroundColor(page).value_or(QColor()).rgb(), c.color->rgb());
        }
        if (c.bgType == 2) {
            EXPECT_EQ(r.value(kSlotImagePath).toString(), c.image);
            const auto bg = data->currentEditPageManager()->backgroundList();
            ASSERT_EQ(bg.size(), 1);
            EXPECT_EQ(bg.front()->kObjType(), kTypeUserImage);
            shot("background-user-image.png");
        }
        if (c.bgType == 1 && c.tag == EditDataManagerBase::kNoPresetColorTag) {
            // The shown page is painted in the colour.
            const QImage page = data->currentEditPageManager() ? screen->pageViewController()->makePageThumbnail(
                                                                      data->currentEditPageManager()->pageNumber())
                                                                : QImage();
            ASSERT_FALSE(page.isNull());
            // A point near the top edge in the middle of the page picture. Each channel may be off
            // by up to 3, because the picture is a scaled rendering.
            const QColor painted = page.pixelColor(page.width() / 2, 2);
            EXPECT_NEAR(painted.red(), free.red(), 3);
            EXPECT_NEAR(painted.green(), free.green(), 3);
            EXPECT_NEAR(painted.blue(), free.blue(), 3);
            shot("background-solid.png");
        }
        records.append(r);
    }
    // Undo walks back through every kind to the theme's own background; redo forward again.
    for (qsizetype i = records.size() - 2; i >= 0; --i) {
        data->executeUndo();
        EXPECT_EQ(record(), records.at(i)) << i;
    }
    // The records were compared one by one; the page list has to be back at its first state as
    // well.
    EXPECT_EQ(pageBackground(page), originalPage);
    // Starts at 1, because record 0 is where the undos ended.
    for (qsizetype i = 1; i < records.size(); ++i) {
        data->executeRedo();
        EXPECT_EQ(record(), records.at(i)) << i;
    }
}

TEST_F(Design, BackgroundDialogPreselectsAndDecidesWhatChanged)
{
    open();
    const QString page = shownPage();
    const QString solid = theme().value("SolidFileName").toString();
    // Runs the dialog once with the given steps inside one undo group and returns whether the
    // action reported a change. The driver is created before the dialog opens, and must have used
    // up its steps by the time the dialog is closed.
    const auto runDialog = [&](std::deque<ModalDialogDriver::Step> steps) {
        ModalDialogDriver driver("BackgroundSelectDialog", std::move(steps));
        const bool changed = step([&] { return screen->backgroundAction(); });
        EXPECT_TRUE(driver.done());
        return changed;
    };
    const auto ok = [](QDialog* d) { QTest::mouseClick(okOf(d), Qt::LeftButton); };

    // The theme's pattern is preselected, shown in its own colours (not tinted by the highlight
    // that marks it); choosing it again changes nothing.
    int kind = -1;
    // Both stay invalid if no pattern is selected in the dialog, and the check after it then stops
    // the test.
    QColor drawn, own;
    EXPECT_FALSE(runDialog({ [&](QDialog* d) {
        kind = d->findChild<QRadioButton*>("kind0")->isChecked() ? 0 : -1;
        edittest::saveShot(d, "background-dialog-pattern.png");
        auto* list = d->findChild<QListWidget*>("patternList");
        if (list && list->currentItem() && list->currentItem()->isSelected()) {
            // The rectangle is in coordinates of the viewport, which is also the widget grabbed
            // below, so it can be cut from that picture directly.
            const QRect tile = list->visualItemRect(list->currentItem());
            // The middle of the tile lies on the picture, inside the highlight around it.
            const QRect middle(tile.center() - QPoint(tile.width() / 5, tile.height() / 5), tile.size() * 2 / 5);
            drawn = averageColour(list->viewport()->grab().toImage().copy(middle));
            own = averageColour(list->currentItem()->icon().pixmap(list->iconSize()).toImage());
        }
        ok(d);
    } }));
    EXPECT_EQ(kind, 0);
    ASSERT_TRUE(drawn.isValid() && own.isValid()) << "no pattern is chosen";
    // The differences of the three channels are added up, so 24 allows 8 in each on average.
    // Averages are compared because the picture in the list may be scaled differently from the
    // icon.
    EXPECT_LE(std::abs(drawn.red() - own.red()) + std::abs(drawn.green() - own.green()) + std::abs(drawn.blue() - own.blue()), 24)
        << "the chosen pattern is drawn " << drawn.name().toStdString() << ", its picture is " << own.name().toStdString();

    // A preset colour, then the same preset again: no change.
    const auto choosePreset = [&](int tag) {
        // Captures by value, because the step runs after choosePreset has returned and its
        // argument is gone by then.
        return [=](QDialog* d) {
            clickIndicator(d, "kind1");
            auto* matrix = d->findChild<GXColorMatrix*>();
            clickIndicator(d, "presetColors");
            // The colours lie in rows of six, so tag 9 is in row 1 and column 3.
            QTest::mouseClick(matrix, Qt::LeftButton, {}, matrix->cellFrameAtRow(tag / 6, tag % 6).center().toPoint());
            edittest::saveShot(d, "background-dialog-solid.png");
            QTest::mouseClick(okOf(d), Qt::LeftButton);
        };
    };
    // The preset row with no colour chosen yet: OK waits for one, rather than taking nothing.
    bool okWithoutColour = true;
    // Both start with the value that fails, so a dialog that never opened cannot pass for a good
    // result.
    bool okWithColour = false;
    EXPECT_TRUE(runDialog({ [&](QDialog* d) {
        clickIndicator(d, "kind1");
        clickIndicator(d, "presetColors");
        auto* matrix = d->findChild<GXColorMatrix*>();
        // Read before a colour is clicked. It is true just when no cell is selected and OK can be
        // pressed all the same.
        okWithoutColour = !matrix->selectedCell() && okOf(d)->isEnabled();
        edittest::saveShot(d, "background-dialog-no-colour.png");
        // The first cell has the tag 0, which is a preset like the others: the record must hold
        // "0" and not leave the tag out.
        QTest::mouseClick(matrix, Qt::LeftButton, {}, matrix->cellFrameAtRow(0, 0).center().toPoint());
        okWithColour = okOf(d)->isEnabled();
        QTest::mouseClick(okOf(d), Qt::LeftButton);
    } }));
    EXPECT_FALSE(okWithoutColour) << "OK is offered while no colour is chosen";
    EXPECT_TRUE(okWithColour);
    EXPECT_EQ(data->dictionaryBackgroundInfoFromPageID(page)->value(kDefaultColorTag).toString(), "0");
    EXPECT_TRUE(runDialog({ choosePreset(9) }));
    EXPECT_EQ(data->dictionaryBackgroundInfoFromPageID(page)->value(kDefaultColorTag).toString(), "9");
    bool presetShown = false;
    // Opens the dialog again and presses OK without touching anything. The row, the colour and its
    // tag have to be preselected from the record, since that is what makes the answer "no change".
    EXPECT_FALSE(runDialog({ [&](QDialog* d) {
        auto* matrix = d->findChild<GXColorMatrix*>();
        presetShown = d->findChild<QRadioButton*>("kind1")->isChecked()
            && d->findChild<QRadioButton*>("presetColors")->isChecked() && matrix->selectedCell()
            && matrix->selectedCell()->tag() == 9;
        ok(d);
    } }));
    EXPECT_TRUE(presetShown);

    // The same colour as a free colour is a change; then the same free colour again is not.
    const QColor presetColor = data->workManager()->getBackgroundColor(page).value_or(QColor());
    const auto chooseFree = [&](const QColor& color) {
        return [=](QDialog* d) {
            clickIndicator(d, "kind1");
            clickIndicator(d, "freeColor");
            d->findChild<GXColorWell*>()->setColor(color);
            QTest::mouseClick(okOf(d), Qt::LeftButton);
        };
    };
    EXPECT_TRUE(runDialog({ chooseFree(presetColor) }));
    // The colour is the same, yet the page now has a free colour, so the tag has to go. This is
    // why the step before it counts as a change.
    EXPECT_FALSE(data->dictionaryBackgroundInfoFromPageID(page)->contains(kDefaultColorTag));
    QColor wellShows;
    EXPECT_FALSE(runDialog({ [&](QDialog* d) {
        // The well is read before the step sets it, so the value shown comes from the page and not
        // from this test.
        wellShows = d->findChild<GXColorWell*>()->color();
        chooseFree(presetColor)(d);
    } }));
    // Compares the plain RGB values, since two QColor objects may differ in their inner form and
    // still mean the same colour.
    EXPECT_EQ(wellShows.rgb(), presetColor.rgb());
    EXPECT_EQ(pageBackground(page).value(kBackgroundOriginalName).toString(), solid);
}

TEST_F(Design, AColourWithoutAnRgbFormChangesNoPage)
{
    open();
    // All pages are noted, because the box for all pages is ticked and a partly applied change
    // would leave some of them altered.
    QList<QVariantMap> before;
    for (const QString& p : data->pageIDList())
        before.append(pageBackground(p));
    const int steps = data->undoManager()->undoCount();
    ModalDialogDriver driver("BackgroundSelectDialog", { [&](QDialog* d) {
        clickIndicator(d, "kind1");
        clickIndicator(d, "freeColor");
        // An invalid QColor stands for a choice that cannot be turned into RGB.
        d->findChild<GXColorWell*>()->setColor(QColor());
        clickIndicator(d, "changeAllPages");
        QTest::mouseClick(okOf(d), Qt::LeftButton);
    } });
    EXPECT_FALSE(step([&] { return screen->backgroundAction(); }));
    EXPECT_TRUE(driver.done());
    QList<QVariantMap> after;
    for (const QString& p : data->pageIDList())
        after.append(pageBackground(p));
    // OK closes the dialog as usual, but the pages, the return value and the undo list must look
    // as if nothing had been chosen.
    EXPECT_EQ(after, before);
    EXPECT_EQ(data->undoManager()->undoCount(), steps);
}

TEST_F(Design, TipOverAPhotoBackgroundComesAndGoesWithThePointer)
{
    open();
    const QString page = shownPage();
    const QString user = theme().value("UserFileName").toString();
    // The tip belongs to a photo in the background, so the page gets one first.
    step([&] { data->changeBackground(user, std::nullopt, photos.at(4), EditDataManagerBase::kNoPresetColorTag, { page }); });
    const auto manager = data->currentEditPageManager();
    ASSERT_EQ(manager->backgroundList().size(), 1);
    // A point of the background that no slot covers: between the first two slots.
    const QRectF first = manager->objectControllers().at(0)->controlFrame();
    const QRectF second = manager->objectControllers().at(1)->controlFrame();
    const QPointF gap((first.right() + second.left()) / 2, first.center().y());
    // Stops the test if the theme's slots leave no gap there, since the pointer would be over a
    // slot in all the steps that follow.
    for (const auto& object : manager->objectControllers())
        ASSERT_FALSE(object->controlFrame().contains(gap));
    PageScrollView* canvas = screen->pageViewController()->pageScrollView();
    const auto toViewport = [&](const QPointF& p) {
        // Page coordinates are scaled first and then moved by the corner of the page in the
        // viewport: with the corner at (20, 30) and a scale of 0.5, the point (110, 60) lands on
        // (75, 60).
        return (canvas->pageRectInViewport().topLeft() + p * canvas->scale()).toPoint();
    };
    BackgroundToolTipController* tip = screen->backgroundToolTip();
    QTest::mouseMove(canvas->viewport(), toViewport(gap));
    // Checks that the tip is asked for and with which delay instead of waiting for it, which keeps
    // the test quick and independent of timing.
    ASSERT_TRUE(tip->isShowPending());
    EXPECT_EQ(tip->pendingShowInterval(), BackgroundToolTipController::kShowDelayMs);
    // Over a slot it is called off; back over the background it is asked for again.
    QTest::mouseMove(canvas->viewport(), toViewport(first.center()));
    EXPECT_FALSE(tip->isShowPending());
    QTest::mouseMove(canvas->viewport(), toViewport(gap));
    EXPECT_TRUE(tip->isShowPending());
    // A click ends it at once.
    QTest::mousePress(canvas->viewport(), Qt::LeftButton, {}, toViewport(gap));
    QTest::mouseRelease(canvas->viewport(), Qt::LeftButton, {}, toViewport(gap));
    EXPECT_FALSE(tip->isShowPending());
    EXPECT_FALSE(tip->isVisible());
    // Runs just when a folder for pictures is given. It saves two pictures for looking at and
    // checks nothing, so the result of the test is the same without it.
    if (const QString dir = qEnvironmentVariable("LUMENO_EDITOR_SHOT_DIR"); !dir.isEmpty()) {
        // Moves the real pointer, since the events sent above do not, and the tip is placed beside
        // the pointer.
        QCursor::setPos(canvas->viewport()->mapToGlobal(toViewport(gap)));
        tip->showToolTipAfterDelayed(&gap);
        // Shows the tip directly instead of letting the delay run out; the short wait after it
        // gives the window time to be painted.
        tip->showToolTip();
        QTest::qWait(200);
        if (tip->isVisible()) {
            tip->window()->grab().save(dir + "/background-tip.png");
            // The whole screen, the tip beside the pointer.
            QGuiApplication::primaryScreen()->grabWindow(0).save(dir + "/background-tip-screen.png");
        }
    }
}

TEST_F(Design, PhotoBackgroundForEveryPage)
{
    open();
    ModalDialogDriver driver("BackgroundSelectDialog", { [&](QDialog* d) {
        clickIndicator(d, "kind2");
        // The list of pictures follows the material order, so row 3 is the photo expected at place
        // 3 of that order below.
        d->findChild<QListWidget*>("pictureList")->setCurrentRow(3);
        edittest::saveShot(d, "background-dialog-photo.png");
        clickIndicator(d, "changeAllPages");
        QTest::mouseClick(okOf(d), Qt::LeftButton);
    } });
    EXPECT_TRUE(step([&] { return screen->backgroundAction(); }));
    const QString photo = data->materialOrder().at(3);
    for (const QString& p : data->pageIDList()) {
        // A page without a record gives an empty map and fails the type check, so a page left out
        // is noticed.
        const QVariantMap r = data->dictionaryBackgroundInfoFromPageID(p).value_or(QVariantMap());
        EXPECT_EQ(r.value(kObjectType).toInt(), kTypeUserImage) << p.toStdString();
        EXPECT_EQ(r.value(kSlotImagePath).toString(), photo);
    }
    shot("background-photo-all.png");
    // Ctrl+Z on the canvas takes it back from every page, Ctrl+Shift+Z brings it again.
    PageScrollView* canvas = screen->pageViewController()->pageScrollView();
    // The background type of each page in page order, read afresh at each call.
    const auto kinds = [&] {
        QList<int> out;
        for (const QString& p : data->pageIDList())
            out.append(data->dictionaryBackgroundInfoFromPageID(p).value_or(QVariantMap()).value(kObjectType).toInt());
        return out;
    };
    // Sent to the canvas as a key press, so the shortcut is tested together with the undo. The
    // change to all pages was made as one step, and one press has to take it back from each of
    // them.
    QTest::keyClick(canvas, Qt::Key_Z, Qt::ControlModifier);
    for (int kind : kinds())
        EXPECT_NE(kind, kTypeUserImage);
    QTest::keyClick(canvas, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    // The expected list has one entry per page, all of the photo type, so it also fails if the
    // redo reaches some pages and not the others.
    EXPECT_EQ(kinds(), QList<int>(data->pageIDList().size(), kTypeUserImage));
}

} // namespace
