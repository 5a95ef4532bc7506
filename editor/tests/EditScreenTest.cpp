// The edit screen over a real project made from the photo layout sample theme: opening it
// (page fitted, strip, tab, zoom steps, page switching), page insertion, deletion and moving
// with undo, and the pages rendered headless through the print data provider.
#include "EditorFixtures.h"
#include "EditorPhotos.h"
#include "EditorScreen.h"

#include "controls/appearance/GXBasicColors.h"
#include "editor/helper/CommonEditHelper.h"
#include "editor/helper/EditGeometry.h"
#include "editor/model/EditDataKeys.h"
#include "editor/model/EditDataManagerBase.h"
#include "editor/page/EditPageManagerBase.h"
#include "editor/page/EditPrintData.h"
#include "editor/page/PrintPreview.h"
#include "editor/page/SlotViewController.h"
#include "editor/project/ProjectFileManager.h"
#include "editor/model/PageObjectControllerBase.h"
#include "editor/screen/ControlViewController.h"
#include "editor/screen/EditTrackerOverlay.h"
#include "editor/screen/EditViewBaseController.h"
#include "editor/screen/PageScrollView.h"
#include "editor/screen/PageThumbnailListViewController.h"
#include "editor/screen/PageThumbnailListViewUpdownButton.h"
#include "editor/screen/PageViewController.h"
#include "editor/objects/TextBoxViewController.h"
#include "editor/view/EditViewBase.h"
#include "editor/view/EditViewStatus.h"

#include "platform/core/GeometryStrings.h"
#include "platform/core/PropertyList.h"
#include "platform/undo/UndoManager.h"
#include "common/contract/PaperInfo.h"
#include "templates/theme/ThemeUtility.h"
#include "workdocs/manager/WorkManager.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QScrollBar>
#include <QDialog>
#include <QTimer>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <span>

namespace {

using namespace editkeys;
using edittest::AddOnFixture;
using edittest::AlertAnswerer;


class Screen : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(edittest::createThemedProject(view, addOn.main, "PhotoLayoutPrint"));
        photos = edittest::writePhotos(view.projectFileManager()->pathAddOnXPrintWorkXPrintLmqWorkSrcimage(), photoCount());
        ASSERT_EQ(photos.size(), photoCount());
    }
    void TearDown() override
    {
        view.destroyView();
        view.unInitialize();
    }
    virtual int photoCount() const { return 9; }

    // The project opened in a window, as the host shows an add-on's view.
    void open()
    {
        ASSERT_NO_FATAL_FAILURE(edittest::openScreen(view, window, QSize(1100, 760), &screen));
        data = screen->dataManager();
        pages = screen->pageViewController();
        strip = pages->pageThumbnailListViewController();
        ASSERT_TRUE(view.bCreateWorkshopCompleted());
    }
    // Page ids as each of the three page-indexed lists holds them.
    void expectAligned()
    {
        QStringList fromData;
        for (const QVariant& page : data->pageDataList())
            fromData.append(page.toMap().value(kPageObjID).toString());
        EXPECT_EQ(fromData, data->pageIDList());
        EXPECT_EQ(data->previewLocationList().size(), data->pageDataList().size());
        EXPECT_EQ(strip->count(), int(data->previewCount()));
    }
    quint32 shown() const { return data->currentEditPageManager() ? data->currentEditPageManager()->pageNumber() : 99; }
    // The project as its saved files hold it, read back after a save: page by page in the
    // saved page order, the page's document, the background files it draws and its records
    // in the settings file; and, as "stray", what the files hold for no page of the work.
    QVariantList savedProject()
    {
        EXPECT_TRUE(data->saveProjectData(false));
        const QDir work(data->workManager()->projectFolderPath() + QStringLiteral("/work"));
        QFile docseq(work.filePath(QStringLiteral("docseq.wkx")));
        EXPECT_TRUE(docseq.open(QIODevice::ReadOnly));
        QStringList ids;
        static const QRegularExpression pageEntry(QStringLiteral("<page id=\"([^\"]+)\""));
        for (auto it = pageEntry.globalMatch(QString::fromUtf8(docseq.readAll())); it.hasNext();)
            ids.append(it.next().captured(1));
        const auto settings = platform::PropertyList::readDictionaryFile(
            view.projectFileManager()->pathAddOnXPrintWorkXPrintLmqWorkProjectSetting());
        EXPECT_TRUE(settings);
        const QVariantMap templates = settings->value(kSettingsTemplateObjects).toMap();
        const QVariantMap editables = settings->value(kSettingsEditableObjects).toMap();
        const QVariantList backgrounds = settings->value(kSettingsBackgroundObjects).toList();
        const QVariantList locations = settings->value(kSettingsPreviewLocation).toList();
        auto backgroundsOf = [&](const QString& id) {
            QVariantList own;
            for (const QVariant& b : backgrounds)
                if (b.toMap().value(kObjectPageID).toString() == id)
                    own.append(b);
            return own;
        };
        // A page's view: fitted or its scale. The visible centre is the window's scroll state,
        // written anew whenever the page is shown.
        auto location = [](const QVariant& stored) {
            QVariantMap view = stored.toMap();
            view.remove(kLocationVisibleRect);
            return view;
        };
        static const QRegularExpression reference(QStringLiteral("xlink:href=\"([^\"]*bg/[^\"]*)\""));
        QVariantList whole;
        for (qsizetype i = 0; i < ids.size(); ++i) {
            const QString& id = ids.at(i);
            QFile page(work.filePath(QStringLiteral("wkx/%1.wkx").arg(id)));
            EXPECT_TRUE(page.open(QIODevice::ReadOnly)) << id.toStdString();
            const QString document = QString::fromUtf8(page.readAll());
            QVariantMap files;
            for (auto it = reference.globalMatch(document); it.hasNext();) {
                const QString href = it.next().captured(1);
                QFile file(QDir(work.filePath(QStringLiteral("wkx"))).filePath(href));
                files.insert(href, file.open(QIODevice::ReadOnly)
                                       ? QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha1).toHex()
                                       : QByteArray("missing"));
            }
            whole.append(QVariantMap { { "id", id },
                                       { "document", document },
                                       { "backgroundFiles", files },
                                       { "templates", templates.value(id) },
                                       { "editables", editables.value(id) },
                                       { "backgrounds", backgroundsOf(id) },
                                       { "location", location(locations.value(i)) } });
        }
        QVariantMap stray;
        for (const QString& id : templates.keys() + editables.keys())
            if (!ids.contains(id))
                stray.insert(QStringLiteral("objects of ") + id, templates.value(id, editables.value(id)));
        for (const QVariant& b : backgrounds)
            if (!ids.contains(b.toMap().value(kObjectPageID).toString()))
                stray.insert(QStringLiteral("background of ") + b.toMap().value(kObjectPageID).toString(), b);
        if (locations.size() != ids.size())
            stray.insert(QStringLiteral("locations"), locations.size());
        for (const QString& name : QDir(work.filePath(QStringLiteral("wkx"))).entryList(QDir::Files))
            if (!ids.contains(QFileInfo(name).completeBaseName()))
                stray.insert(QStringLiteral("document ") + name, true);
        if (!stray.isEmpty())
            whole.append(QVariantMap { { "stray", stray } });
        return whole;
    }

    AddOnFixture addOn;
    AlertAnswerer answerer;
    edittest::PhotoLayoutView view;
    QWidget window;
    QStringList photos;
    EditViewBaseController* screen = nullptr;
    EditDataManagerBase* data = nullptr;
    PageViewController* pages = nullptr;
    PageThumbnailListViewController* strip = nullptr;
};

TEST_F(Screen, OpensFittedWithPhotosStripTabAndZoomSteps)
{
    open();
    ASSERT_GE(data->previewCount(), 2u);
    EXPECT_EQ(strip->count(), int(data->previewCount()));
    EXPECT_EQ(shown(), 0u);
    PageScrollView* canvas = pages->pageScrollView();
    EXPECT_TRUE(canvas->isFitting());
    EXPECT_DOUBLE_EQ(canvas->scale(), canvas->fitScale());
    const auto* tab = strip->pageThumbnailListViewUpDownButton();
    EXPECT_EQ(tab->pageText(), QStringLiteral("— page 1 of %1").arg(data->previewCount()));
    EXPECT_TRUE(strip->autoClosePending());

    // Every filled slot of the page shows its photo: strongly coloured pixels at its middle.
    const QImage shot = window.grab().toImage();
    if (const QString dir = qEnvironmentVariable("LUMENO_EDITOR_SHOT_DIR"); !dir.isEmpty())
        shot.save(dir + "/edit-screen.png");
    const auto manager = data->currentEditPageManager();
    ASSERT_TRUE(manager);
    const QRectF page = canvas->pageRectInViewport();
    const QPoint origin = canvas->viewport()->mapTo(&window, QPoint(0, 0));
    int filled = 0;
    for (const auto& object : manager->objectControllers()) {
        auto* slot = dynamic_cast<SlotViewController*>(object.get());
        if (!slot || slot->isEmpty())
            continue;
        ++filled;
        const QPointF mid = page.topLeft() + slot->controlFrame().center() * canvas->scale();
        const QColor c = shot.pixelColor((mid + origin).toPoint() * shot.devicePixelRatio());
        EXPECT_GT(c.hsvSaturation(), 80) << slot->controlID().toStdString();
    }
    EXPECT_GT(filled, 0);
    // Paper white left and right of the page, the canvas colour beyond it.
    EXPECT_EQ(shot.pixelColor((origin + QPoint(int(page.left()) - 6, int(page.center().y()))) * shot.devicePixelRatio()),
              QColor(72, 72, 76));

    // A zoom step goes to the next tenth and stops fitting; fit comes back.
    ControlViewController* bar = screen->controlViewController();
    const double fit = canvas->scale();
    bar->sliderZoomInAction();
    EXPECT_NEAR(canvas->scale(), std::ceil(fit * 10 + 1e-9) / 10, 1e-9);
    EXPECT_FALSE(canvas->isFitting());
    for (int i = 0; i < 6; ++i)
        bar->sliderZoomInAction();
    EXPECT_GT(canvas->verticalScrollBar()->maximum(), 0);
    QApplication::processEvents();
    EXPECT_TRUE(canvas->verticalScrollBar()->isVisible());
    edittest::saveShot(&window, "edit-screen-zoomed.png");
    bar->showFitAction();
    QApplication::processEvents();
    EXPECT_TRUE(canvas->isFitting());
    EXPECT_FALSE(canvas->verticalScrollBar()->isVisible());
    EXPECT_DOUBLE_EQ(canvas->scale(), fit);

    // A click on the second thumbnail shows page 2 and the tab says so.
    strip->selectPageAtIndex(1);
    EXPECT_EQ(shown(), 1u);
    QApplication::processEvents();
    EXPECT_EQ(tab->pageText(), QStringLiteral("— page 2 of %1").arg(data->previewCount()));
    // A press in the strip keeps it open.
    QTest::mousePress(strip->pageThumbnailListViewUpDownButton(), Qt::LeftButton, {},
                      strip->pageThumbnailListViewUpDownButton()->barRect().center());
    EXPECT_FALSE(strip->autoClosePending());

    // Closed, the strip leaves only its tab over the page area's bottom edge.
    strip->setPageThumbnailViewAutoClose();
    strip->pageThumbnailViewClose();
    EXPECT_FALSE(strip->isOpen());
    const int closedTop = pages->height() - PageThumbnailListViewUpdownButton::kHeight;
    // The slide takes its 0.7 seconds (longer on a loaded machine).
    EXPECT_TRUE(QTest::qWaitFor([&] { return strip->geometry().top() == closedTop; }, 5000));
    edittest::saveShot(&window, "edit-screen-closed.png");
}

TEST_F(Screen, ADialogOverTheEditorKeepsTheStripOpen)
{
    open();
    ASSERT_TRUE(strip->isOpen());
    ASSERT_TRUE(strip->autoClosePending());
    // Add Photos or Print opened before the automatic close: the strip is still there after.
    QDialog dialog(&window);
    bool pendingUnderTheDialog = true;
    QTimer::singleShot(0, &dialog, [&] {
        pendingUnderTheDialog = strip->autoClosePending();
        dialog.accept();
    });
    dialog.exec();
    EXPECT_FALSE(pendingUnderTheDialog);
    EXPECT_FALSE(strip->autoClosePending());
    EXPECT_TRUE(strip->isOpen());
}

TEST_F(Screen, ThumbnailFilesAndTheProjectPicture)
{
    open();
    const QString folder = pages->thumbnailFolder();
    for (const QString& id : data->pageIDList())
        EXPECT_TRUE(QFileInfo::exists(folder + "/" + id + ".png")) << id.toStdString();
    // Long side 64 for the strip; the project's picture is page 1 with its long side 288.
    EXPECT_EQ(std::max(strip->thumbnailAt(0).width(), strip->thumbnailAt(0).height()), 64);
    view.destroyView();
    const QImage top(folder + "/ArtletTopThumbnail.png");
    ASSERT_FALSE(top.isNull());
    EXPECT_EQ(std::max(top.width(), top.height()), 288);
}

TEST_F(Screen, ImagesPastTheProjectLimitAreLeftOutOfANewPage)
{
    open();
    ASSERT_GE(data->previewCount(), 2u);
    const QString first = data->pageIDList().at(0);
    const QString second = data->pageIDList().at(1);
    const QVariantMap firstSet = data->templateObjectsInfo().value(first).toMap();
    const int slotsHere = int(firstSet.value(kZOrder).toList().size());
    ASSERT_GE(slotsHere, 3);
    // The second page's records claim all but two of the project's 400 images.
    int elsewhere = 0;
    for (const QString& page : data->pageIDList().mid(2)) {
        const QList<QVariantMap> slotsThere = data->arrayObjectInfoInPage(page, kTypeImageSlot, true, true).value();
        for (const QVariantMap& o : slotsThere)
            elsewhere += o.value(kSlotImagePath).toString().isEmpty() ? 0 : 1;
    }
    QVariantMap objects;
    QVariantList order;
    const QString photo = photos.front();
    for (int i = 0; i < EditDataManagerBase::kMaxUsedImageCount - 2 - elsewhere; ++i) {
        const QString id = QStringLiteral("%1_imageSlot_x%2").arg(second).arg(i);
        objects.insert(id, QVariantMap { { kObjectID, id }, { kObjectPageID, second }, { kObjectType, "16" },
                                         { kSlotImagePath, photo } });
        order.append(id);
    }
    QVariantMap records = data->templateObjectsInfo();
    records.insert(second, QVariantMap { { kEditObjects, objects }, { kZOrder, order } });
    data->refleshTemplateData(records);
    // The first page made again: only its first two slots keep their photos, and its own
    // photos do not count against it.
    const QVariantMap control = data->makeControlDataOfPage(first, false);
    const QVariantMap set = control.value(kControlTemplateObject).toMap().value(first).toMap();
    const QVariantMap made = set.value(kEditObjects).toMap();
    QList<bool> filled;
    for (const QVariant& id : set.value(kZOrder).toList())
        filled.append(!made.value(id.toString()).toMap().value(kSlotImagePath).toString().isEmpty());
    ASSERT_EQ(filled.size(), slotsHere);
    EXPECT_EQ(filled.mid(0, 2), QList<bool>({ true, true }));
    EXPECT_EQ(filled.count(true), 2);
}

TEST_F(Screen, ZoomStepsByTenths)
{
    struct Case {
        double value, in, out;
    };
    const Case cases[] = { { 0.55, 0.6, 0.5 }, { 0.5, 0.6, 0.4 }, { 0.1, 0.2, 0.1 }, { 4.0, 4.0, 3.9 } };
    for (const Case& c : cases) {
        EXPECT_NEAR(ControlViewController::zoomInValue(c.value, c.value), c.in, 1e-9) << c.value;
        EXPECT_NEAR(ControlViewController::zoomOutValue(c.value, c.value), c.out, 1e-9) << c.value;
    }
    // Fitted above the slider's maximum, zooming out goes to the maximum first.
    EXPECT_EQ(ControlViewController::zoomOutValue(4.0, 5.0), 4.0);
    EXPECT_DOUBLE_EQ(PageScrollView::fitScaleFor({ 510, 410 }, { 1000, 800 }), 0.5);
}

TEST_F(Screen, StoredLocationsAndAPageNumberPastTheEndAreClamped)
{
    open();
    const quint32 count = data->previewCount();
    pages->changeScale(1.5);
    data->saveProjectData();
    // A settings file from elsewhere: a page number past the pages, a short location list.
    QVariantMap settings = platform::PropertyList::readDictionaryFile(view.projectFileManager()->pathAddOnXPrintWorkXPrintLmqWorkProjectSetting()).value();
    settings.insert(kSettingsPageNumber, qint64(count + 5));
    settings.insert(kSettingsPreviewLocation, QVariantList { QVariantMap { { kLocationScale, 2.0 }, { kLocationVisibleRect, "{100, 100}" } } });
    ASSERT_TRUE(platform::PropertyList::writeFile(view.projectFileManager()->pathAddOnXPrintWorkXPrintLmqWorkProjectSetting(), settings));
    view.destroyView();
    open();
    EXPECT_EQ(data->previewCount(), count);
    EXPECT_EQ(shown(), count - 1);
    expectAligned();
    // The first page keeps its stored scale.
    strip->selectPageAtIndex(0);
    EXPECT_FALSE(pages->pageScrollView()->isFitting());
    EXPECT_DOUBLE_EQ(pages->pageScrollView()->scale(), 2.0);
}

TEST_F(Screen, PageInsertDeleteAndMoveWithUndo)
{
    open();
    data->undoManager()->setGroupsByEvent(false);
    const QStringList before = data->pageIDList();
    const quint32 n = data->previewCount();
    ASSERT_GE(n, 3u);
    auto step = [&](const std::function<void()>& action) {
        data->undoManager()->beginUndoGrouping();
        action();
        data->undoManager()->endUndoGrouping();
    };

    // Added after the page on screen: it takes the place after it and is shown.
    step([&] { data->addPage(); });
    EXPECT_EQ(data->previewCount(), n + 1);
    expectAligned();
    const QString added = data->pageIDList().at(1);
    EXPECT_FALSE(before.contains(added));
    data->executeUndo();
    EXPECT_EQ(data->pageIDList(), before);
    expectAligned();
    EXPECT_EQ(shown(), 0u);
    data->executeRedo();
    EXPECT_EQ(data->pageIDList().at(1), added);
    expectAligned();
    data->executeUndo();

    // Deleting page 2 while page 3 is shown keeps page 3 on screen, now as number 2.
    strip->selectPageAtIndex(2);
    const QString third = data->pageIDList().at(2);
    step([&] { data->deletePage(data->pageIDList().at(1), 1); });
    EXPECT_EQ(data->previewCount(), n - 1);
    expectAligned();
    EXPECT_EQ(data->currentEditPageManager()->pageID(), third);
    EXPECT_EQ(shown(), 1u);
    data->executeUndo();
    EXPECT_EQ(data->pageIDList(), before);
    expectAligned();

    // Deleting the last page shows the new last page.
    strip->selectPageAtIndex(n - 1);
    step([&] { data->deletePage(); });
    EXPECT_EQ(shown(), n - 2);
    expectAligned();
    data->executeUndo();
    EXPECT_EQ(data->pageIDList(), before);

    // Moved by the strip: the page shown stays on screen under its new number; undo moves back.
    strip->selectPageAtIndex(0);
    step([&] { strip->moveItemFromIndex(0, 2); });
    EXPECT_EQ(data->pageIDList().at(2), before.at(0));
    EXPECT_EQ(data->currentEditPageManager()->pageID(), before.at(0));
    EXPECT_EQ(shown(), 2u);
    expectAligned();
    data->executeUndo();
    EXPECT_EQ(data->pageIDList(), before);
    expectAligned();

    // Nothing to add after when no page is shown.
    data->setCurrentPageManager(nullptr);
    data->addPage();
    EXPECT_EQ(data->pageIDList(), before);
}

TEST_F(Screen, PagesAddedAndRemovedAtTheEndWithUndo)
{
    open();
    data->undoManager()->setGroupsByEvent(false);
    const QStringList before = data->pageIDList();
    const quint32 n = data->previewCount();
    auto step = [&](const std::function<void()>& action) {
        data->undoManager()->beginUndoGrouping();
        action();
        data->undoManager()->endUndoGrouping();
    };
    strip->selectPageAtIndex(1);
    step([&] { data->addPagesToEnd(n + 2); });
    EXPECT_EQ(data->previewCount(), n + 2);
    EXPECT_EQ(data->pageIDList().mid(0, n), before);
    EXPECT_EQ(shown(), 1u);
    expectAligned();
    data->executeUndo();
    EXPECT_EQ(data->pageIDList(), before);
    expectAligned();
    // Asking for the count the project has changes nothing.
    step([&] { data->addPagesToEnd(n); });
    EXPECT_EQ(data->pageIDList(), before);

    // Down to one page while the last is shown: the first is shown; undo brings the pages back
    // with their photos and the same page on screen.
    strip->selectPageAtIndex(n - 1);
    const QVariantMap records = data->templateObjectsInfo();
    step([&] { data->deletePagesFromEnd(1); });
    EXPECT_EQ(data->previewCount(), 1u);
    EXPECT_EQ(shown(), 0u);
    expectAligned();
    EXPECT_EQ(data->templateObjectsInfo().size(), 1);
    data->executeUndo();
    EXPECT_EQ(data->pageIDList(), before);
    EXPECT_EQ(data->templateObjectsInfo(), records);
    EXPECT_EQ(shown(), n - 1);
    expectAligned();
}

// The first key and page where two whole projects differ, or nothing when they are alike.
std::string firstDifference(const QVariantList& actual, const QVariantList& expected)
{
    for (qsizetype i = 0; i < std::max(actual.size(), expected.size()); ++i) {
        const QVariantMap a = actual.value(i).toMap(), e = expected.value(i).toMap();
        QStringList keys = a.keys() + e.keys();
        keys.removeDuplicates();
        for (const QString& key : keys)
            if (a.value(key) != e.value(key))
                return QStringLiteral("entry %1 (%2 as saved, %3 expected): %4 differs")
                    .arg(i)
                    .arg(a.value("id", a.contains("stray") ? "stray" : "none").toString(),
                         e.value("id", e.contains("stray") ? "stray" : "none").toString(), key)
                    .toStdString();
    }
    return {};
}

TEST_F(Screen, EachPageOperationAndItsUndoLeaveTheWholeSavedProjectAsExpected)
{
    open();
    data->undoManager()->setGroupsByEvent(false);
    ASSERT_GE(data->previewCount(), 3u);
    auto step = [&](const std::function<void()>& action) {
        data->undoManager()->beginUndoGrouping();
        action();
        data->undoManager()->endUndoGrouping();
    };
    // Every page unlike the others: the second with a photo background and a text of its
    // own, each page but the first (which stays fitted on screen) its own stored view.
    strip->selectPageAtIndex(1);
    const QString second = data->pageIDList().at(1);
    const QString user = data->projectTheme().value_or(QVariantMap()).value("UserFileName").toString();
    ASSERT_FALSE(user.isEmpty());
    step([&] { data->changeBackground(user, std::nullopt, photos.at(4), EditDataManagerBase::kNoPresetColorTag, { second }); });
    step([&] { data->addObjectWithDragFromStart({ 40, 40 }, { 220, 90 }, TextBoxViewController::kMenuHorizontal); });
    for (quint32 i = 1; i < data->previewCount(); ++i) {
        strip->selectPageAtIndex(int(i));
        pages->changeScale(1.0 + 0.25 * i);
    }
    strip->selectPageAtIndex(0);
    const QVariantList start = savedProject();
    ASSERT_EQ(start.size(), qsizetype(data->previewCount())) << firstDifference(start, {});
    const QVariantMap secondPage = start.at(1).toMap();
    ASSERT_FALSE(secondPage.value("backgrounds").toList().isEmpty());
    ASSERT_FALSE(secondPage.value("backgroundFiles").toMap().isEmpty());
    ASSERT_TRUE(secondPage.value("editables").isValid());
    ASSERT_TRUE(secondPage.value("templates").isValid());
    auto without = [](QVariantList pages, qsizetype index) {
        pages.removeAt(index);
        return pages;
    };
    auto moved = [](QVariantList pages, qsizetype from, qsizetype to) {
        // A location stays with its page; the saved list keeps it by the page's place.
        pages.move(from, to);
        return pages;
    };
    auto expectWhole = [&](const QVariantList& expected, const char* after) {
        const QVariantList saved = savedProject();
        EXPECT_EQ(firstDifference(saved, expected), std::string()) << after;
    };

    struct Case {
        const char* what;
        std::function<void()> operation;
        std::function<QVariantList()> expected;
        // For an addition, where the new pages stand and how many: the others are as they
        // were, each new page has its layout's objects and nothing of another page's.
        qsizetype addedAt = 0, added = 0;
    };
    const qsizetype n = start.size();
    const Case cases[] = {
        { "the second page deleted", [&] { data->deletePage(second, 1); }, [&] { return without(start, 1); } },
        { "the second page deleted while it is shown",
          [&] {
              strip->selectPageAtIndex(1);
              data->deletePage();
          },
          [&] { return without(start, 1); } },
        { "the second page moved to the third place", [&] { strip->moveItemFromIndex(1, 2); },
          [&] { return moved(start, 1, 2); } },
        { "the first page moved to the last place", [&] { strip->moveItemFromIndex(0, int(n) - 1); },
          [&] { return moved(start, 0, n - 1); } },
        { "pages down to the first", [&] { data->deletePagesFromEnd(1); }, [&] { return start.mid(0, 1); } },
        { "a page added after the second",
          [&] {
              strip->selectPageAtIndex(1);
              data->addPage();
          },
          nullptr, 2, 1 },
        { "two pages added at the end", [&] { data->addPagesToEnd(quint32(n) + 2); }, nullptr, n, 2 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        step(c.operation);
        if (c.expected) {
            expectWhole(c.expected(), "after the operation");
        } else {
            const QVariantList saved = savedProject();
            ASSERT_EQ(saved.size(), n + c.added) << firstDifference(saved, start);
            QVariantList others = saved;
            others.remove(c.addedAt, c.added);
            EXPECT_EQ(firstDifference(others, start), std::string());
            for (qsizetype i = c.addedAt; i < c.addedAt + c.added; ++i) {
                const QVariantMap page = saved.at(i).toMap();
                EXPECT_TRUE(page.value("templates").isValid()) << i;
                EXPECT_FALSE(page.value("editables").isValid()) << i;
                // The theme's background, as the first page (never changed) has it.
                EXPECT_EQ(page.value("backgroundFiles"), start.at(0).toMap().value("backgroundFiles")) << i;
                const QVariantList own = page.value("backgrounds").toList();
                EXPECT_EQ(own.size(), start.at(0).toMap().value("backgrounds").toList().size()) << i;
                for (const QVariant& b : own)
                    EXPECT_EQ(b.toMap().value(kObjectPageID), page.value("id")) << i;
                EXPECT_EQ(page.value("location"), QVariant(QVariantMap { { kLocationIsFit, true } })) << i;
            }
        }
        data->executeUndo();
        expectWhole(start, "after its undo");
        strip->selectPageAtIndex(0);
    }
}

TEST_F(Screen, TheStripShowsAClickedPageAndMovesADraggedOne)
{
    open();
    const QStringList before = data->pageIDList();
    ASSERT_GE(before.size(), 3);
    QWidget* items = strip->findChild<QWidget*>(QStringLiteral("pageStripItems"));
    ASSERT_TRUE(items);
    // Cells from the left: 5 points of margin, 10 between them, each its picture 64 high.
    auto cellWidth = [&](int index) {
        const QImage t = strip->thumbnailAt(index);
        return t.width() * 64 / t.height();
    };
    auto cellCentre = [&](int index) {
        int x = 5;
        for (int k = 0; k < index; ++k)
            x += cellWidth(k) + 10;
        return QPoint(x + cellWidth(index) / 2, 5 + 32);
    };
    QTest::mouseClick(items, Qt::LeftButton, {}, cellCentre(2));
    EXPECT_EQ(shown(), 2u);
    EXPECT_EQ(strip->selectedIndex(), 2);
    // The first page dragged to just before the third: it becomes the second.
    data->undoManager()->setGroupsByEvent(false);
    data->undoManager()->beginUndoGrouping();
    QTest::mousePress(items, Qt::LeftButton, {}, cellCentre(0));
    QMouseEvent move(QEvent::MouseMove, QPointF(cellCentre(2) - QPoint(cellWidth(2) / 2 + 2, 0)),
                     items->mapToGlobal(QPointF(cellCentre(2))), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(items, &move);
    QTest::mouseRelease(items, Qt::LeftButton, {}, cellCentre(2) - QPoint(cellWidth(2) / 2 + 2, 0));
    data->undoManager()->endUndoGrouping();
    EXPECT_EQ(data->pageIDList(), QStringList({ before.at(1), before.at(0), before.at(2) }) + before.mid(3));
    expectAligned();
    // The page on screen stays, under its number.
    EXPECT_EQ(data->currentEditPageManager()->pageID(), before.at(2));
    // Ctrl+Z in the strip undoes the move; a bare Z does nothing.
    QTest::keyClick(items, Qt::Key_Z);
    EXPECT_NE(data->pageIDList(), before);
    QTest::keyClick(items, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(data->pageIDList(), before);
    expectAligned();
}

class OnePageScreen : public Screen {
protected:
    int photoCount() const override { return 1; }
};

TEST_F(OnePageScreen, TheOnlyPageIsNeverDeleted)
{
    open();
    ASSERT_EQ(data->previewCount(), 1u);
    data->deletePage();
    data->deletePage(data->pageIDList().front(), 0);
    data->deletePagesFromEnd(1);
    data->deletePagesFromEnd(0);
    EXPECT_EQ(data->previewCount(), 1u);
    expectAligned();
    EXPECT_EQ(shown(), 0u);
}

class FakePrintInfo : public IPrintInfo {
public:
    PaperInfo* paperAreaInfo() const override { return paper.get(); }
    bool isEnabledImageCorrect() const override { return correct; }
    bool isEnabledRedEyeCorrect() const override { return redEye; }
    bool isEnabledExifCorrect() const override { return exif; }
    std::unique_ptr<PaperInfo> paper = std::make_unique<PaperInfo>();
    bool correct = false, redEye = false, exif = false;
};

TEST_F(Screen, PrintDataCodesAndHeadlessPages)
{
    // Real photos gone flat and pale, as faded prints scanned, so that correction has work to do.
    QImage faded(QStringLiteral("/usr/share/doc/opencv-doc/examples/data/fruits.jpg"));
    if (!faded.isNull()) {
        faded = faded.convertToFormat(QImage::Format_RGB32);
        for (int y = 0; y < faded.height(); ++y)
            for (QRgb& px : std::span(reinterpret_cast<QRgb*>(faded.scanLine(y)), size_t(faded.width())))
                px = qRgb(90 + qRed(px) * 80 / 255, 90 + qGreen(px) * 80 / 255, 90 + qBlue(px) * 80 / 255);
        for (const QString& photo : photos)
            ASSERT_TRUE(faded.save(photo, "JPEG", 95));
    }
    open();
    // The project's page, upright, printed turned.
    const QSizeF page = data->pageSizeInPoints();
    ASSERT_GT(page.width(), page.height());
    EditPrintData print(QStringLiteral("L"), page.transposed(), QStringLiteral("Landscape"), screen);
    QImage image;
    const quint32 last = data->previewCount();
    EXPECT_EQ(print.makePrintpreview(1, 300, &image), IPrintData::kNotInitialised);
    EXPECT_EQ(print.initialize(), IPrintData::kOK);
    EXPECT_EQ(print.makePrintpreview(1, 300, nullptr), IPrintData::kNullArgument);
    EXPECT_EQ(print.makePrintpreview(0, 300, &image), IPrintData::kPageOutOfRange);
    EXPECT_EQ(print.makePrintpreview(last + 1, 300, &image), IPrintData::kPageOutOfRange);
    EXPECT_EQ(print.makePage(1, &image), IPrintData::kNoPrintInfo);
    EXPECT_EQ(print.setPrintInfo(nullptr), IPrintData::kNullArgument);

    // The preview of the last page: 300 pixels on the long side, photos in its slots.
    ASSERT_EQ(print.makePrintpreview(last, 300, &image), IPrintData::kOK);
    EXPECT_EQ(image.width(), 300);
    EXPECT_NEAR(image.height(), 300 * page.height() / page.width(), 1.0);

    auto info = std::make_shared<FakePrintInfo>();
    info->paper->setImageableArea(QRectF(QPointF(), page));
    info->paper->setResolutionX(300);
    info->paper->setResolutionY(300);
    info->correct = info->redEye = info->exif = true;
    EXPECT_EQ(EditPrintData::printPageState(*info), 120);
    info->correct = info->redEye = info->exif = false;
    ASSERT_EQ(print.setPrintInfo(info), IPrintData::kOK);
    QImage printed;
    ASSERT_EQ(print.makePage(1, &printed), IPrintData::kOK);
    EXPECT_EQ(printed.size(), QSize(qRound(page.width() * 300 / 72), qRound(page.height() * 300 / 72)));
    if (const QString dir = qEnvironmentVariable("LUMENO_EDITOR_SHOT_DIR"); !dir.isEmpty()) {
        image.save(dir + "/preview.png");
        printed.save(dir + "/printed.png");
    }
    // The printed page holds the same picture as the preview, at its own size.
    const QImage small = printed.scaled(image.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    ASSERT_EQ(print.makePrintpreview(1, 300, &image), IPrintData::kOK);
    int differing = 0;
    for (int y = 10; y < image.height() - 10; y += 7)
        for (int x = 10; x < image.width() - 10; x += 7) {
            const QColor a = image.pixelColor(x, y), b = small.pixelColor(x * small.width() / image.width(), y);
            if (std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) > 90)
                ++differing;
        }
    EXPECT_LT(differing, 40);

    // With correction the engine corrects the photos where they lie; the paper around them stays.
    info->correct = true;
    QImage corrected;
    ASSERT_EQ(print.makePage(1, &corrected), IPrintData::kOK);
    ASSERT_EQ(corrected.size(), printed.size());
    int changed = 0, photo = 0;
    for (int y = 0; y < printed.height(); y += 9)
        for (int x = 0; x < printed.width(); x += 9) {
            const QColor a = printed.pixelColor(x, y), b = corrected.pixelColor(x, y);
            const bool paper = a == QColor(Qt::white);
            photo += paper ? 0 : 1;
            if (std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) > 12)
                ++changed;
        }
    if (!faded.isNull()) {
        EXPECT_GT(changed, photo / 4) << "the photos are corrected";
    }
    EXPECT_EQ(corrected.pixelColor(2, 2), printed.pixelColor(2, 2));
    print.unInitialize();
    EXPECT_EQ(print.makePage(1, &printed), IPrintData::kNotInitialised);
    EXPECT_EQ(print.setPrintInfo(info), IPrintData::kNotInitialised);
}

// The canvas's pointer and keys: a click selects the slot under the pointer, a drag by its
// border moves it by the pointer's way in page points and is one undo step; arrow-key moves are one step
// together; a click on empty paper deselects.
TEST_F(Screen, TrackerSelectsMovesAndUndoesWithPointerAndKeys)
{
    open();
    PageScrollView* canvas = pages->pageScrollView();
    EditTrackerOverlay* tracker = pages->tracker();
    const auto manager = data->currentEditPageManager();
    ASSERT_TRUE(manager && !manager->objectControllers().empty());
    const PageObjectControllerBase* first = manager->objectControllers().front().get();
    const QString id = first->controlID();
    const QRectF before = first->controlFrame();
    const QRectF page = canvas->pageRectInViewport();
    const double scale = canvas->scale();
    const auto toViewport = [&](const QPointF& p) { return (page.topLeft() + p * scale).toPoint(); };
    QWidget* viewport = canvas->viewport();
    platform::UndoManager* undo = data->undoManager();
    const int steps = undo->undoCount();

    // Hover frames follow the resting pointer.
    QTest::mouseMove(viewport, toViewport(before.center()));
    ASSERT_TRUE(tracker->hoveredObject());
    EXPECT_EQ(tracker->hoveredObject()->controlID(), id);
    QTest::mouseMove(viewport, page.topLeft().toPoint() - QPoint(4, 4));
    EXPECT_FALSE(tracker->hoveredObject());

    // A press on the border selects the slot with its handles (inside, it edits the photo).
    QTest::mouseClick(viewport, Qt::LeftButton, {}, toViewport(QPointF(before.left() + before.width() / 4, before.top())));
    ASSERT_TRUE(tracker->selectedObject());
    EXPECT_EQ(tracker->selectedObject()->controlID(), id);
    EXPECT_EQ(undo->undoCount(), steps) << "a click alone changes nothing";

    // A drag of 40 by 30 pixels by the slot's border.
    const QPoint start = toViewport(QPointF(before.left() + before.width() / 4, before.top()));
    QTest::mousePress(viewport, Qt::LeftButton, {}, start);
    for (int i = 1; i <= 4; ++i) {
        QMouseEvent move(QEvent::MouseMove, QPointF(start + QPoint(10 * i, 7.5 * i)), viewport->mapToGlobal(QPointF(start + QPoint(10 * i, 7.5 * i))),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &move);
    }
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, start + QPoint(40, 30));
    QApplication::processEvents();
    ASSERT_TRUE(tracker->selectedObject());
    const QRectF dragged = tracker->selectedObject()->controlFrame();
    EXPECT_NEAR(dragged.left() - before.left(), 40 / scale, 1.5 / scale);
    EXPECT_NEAR(dragged.top() - before.top(), 30 / scale, 1.5 / scale);
    EXPECT_EQ(dragged.size(), before.size());
    EXPECT_EQ(undo->undoCount(), steps + 1);
    edittest::saveShot(&window, "tracker-dragged.png");

    // Three arrow keys, one with Shift: one undo step once the keys rest.
    QTest::keyClick(canvas, Qt::Key_Right);
    QTest::keyClick(canvas, Qt::Key_Right);
    QTest::keyClick(canvas, Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(tracker->selectedObject()->controlFrame().topLeft(), dragged.topLeft() + QPointF(2, 10));
    QTest::qWait(EditTrackerOverlay::kKeyMoveRestMs + 150);
    EXPECT_EQ(undo->undoCount(), steps + 2);

    // Ctrl+Z steps back through the key move, then the drag, with the records; an undo
    // deselects the page's objects.
    QTest::keyClick(canvas, Qt::Key_Z, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_FALSE(tracker->selectedObject());
    EXPECT_EQ(first->controlFrame(), dragged);
    QTest::keyClick(canvas, Qt::Key_Z, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_EQ(first->controlFrame(), before);
    // Ctrl+Z while a key move still runs undoes that move, not the step before it.
    QTest::keyClick(canvas, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QApplication::processEvents();
    EXPECT_EQ(first->controlFrame(), dragged);
    QTest::mouseClick(viewport, Qt::LeftButton, {}, toViewport(QPointF(dragged.left() + dragged.width() / 4, dragged.top())));
    ASSERT_EQ(tracker->selectedObject(), first);
    QTest::keyClick(canvas, Qt::Key_Left);
    QTest::keyClick(canvas, Qt::Key_Z, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_EQ(first->controlFrame(), dragged);
    EXPECT_EQ(undo->undoCount(), steps + 1);
    QTest::keyClick(canvas, Qt::Key_Z, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_EQ(first->controlFrame(), before);

    // Empty paper, away from every object: nothing selected, and the keys move nothing.
    QPointF empty(-1, -1);
    for (double y = 2; y < page.height() / scale && empty.x() < 0; y += 4)
        for (double x = 2; x < page.width() / scale; x += 4) {
            bool inside = false;
            for (const auto& object : manager->objectControllers())
                inside = inside || object->controlFrame().adjusted(-2, -2, 2, 2).contains(QPointF(x, y));
            if (!inside) {
                empty = { x, y };
                break;
            }
        }
    ASSERT_GE(empty.x(), 0);
    QTest::mouseClick(viewport, Qt::LeftButton, {}, toViewport(empty));
    EXPECT_FALSE(tracker->selectedObject());
    QTest::keyClick(canvas, Qt::Key_Left);
    QTest::qWait(EditTrackerOverlay::kKeyMoveRestMs + 150);
    EXPECT_EQ(undo->undoCount(), steps);
}

// ---- Gestures on the canvas: handles, turning, the page clamp, several objects and the band.

class Canvas : public Screen {
protected:
    void openCanvas()
    {
        open();
        canvas = pages->pageScrollView();
        tracker = pages->tracker();
        manager = data->currentEditPageManager().get();
        ASSERT_TRUE(manager && manager->objectControllers().size() >= 2);
        ASSERT_TRUE(data->slotEditEnabled()) << "the sample theme lets its slots be edited";
        undo = data->undoManager();
    }
    QPointF toViewport(const QPointF& p) const
    {
        return canvas->pageRectInViewport().topLeft() + p * canvas->scale();
    }
    QPoint at(const QPointF& pagePoint) const { return toViewport(pagePoint).toPoint(); }
    // Pressed at `from`, moved in steps with the button held, released at `to` (viewport).
    void drag(const QPoint& from, const QPoint& to, Qt::KeyboardModifiers modifiers = {})
    {
        QWidget* viewport = canvas->viewport();
        QTest::mousePress(viewport, Qt::LeftButton, modifiers, from);
        for (int i = 1; i <= 4; ++i) {
            const QPointF p = QPointF(from) + QPointF(to - from) * (i / 4.0);
            QMouseEvent move(QEvent::MouseMove, p, viewport->mapToGlobal(p), Qt::NoButton, Qt::LeftButton, modifiers);
            QApplication::sendEvent(viewport, &move);
        }
        QTest::mouseRelease(viewport, Qt::LeftButton, modifiers, to);
        QApplication::processEvents();
    }
    void hover(const QPoint& point)
    {
        QMouseEvent move(QEvent::MouseMove, QPointF(point), canvas->viewport()->mapToGlobal(QPointF(point)),
                         Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(canvas->viewport(), &move);
    }
    // A click on the object's border: selected, with its handles.
    void select(PageObjectControllerBase* object)
    {
        QTest::mouseClick(canvas->viewport(), Qt::LeftButton, {}, at(borderPoint(object)));
        ASSERT_TRUE(object->isPageObjectSelected());
        ASSERT_FALSE(object->isPageObjectEditing());
    }
    void undoOnce()
    {
        QTest::keyClick(canvas, Qt::Key_Z, Qt::ControlModifier);
        QApplication::processEvents();
    }
    // The slot's top border between its handles: a press there selects it with its handles.
    QPointF borderPoint(const PageObjectControllerBase* object) const
    {
        return onObject(object, object->controlFrame().width() / 4, 0);
    }
    // A vector turned clockwise on the page (y downwards).
    static QPointF turned(const QPointF& v, double degrees)
    {
        const double a = degrees * std::numbers::pi / 180;
        return { std::cos(a) * v.x() - std::sin(a) * v.y(), std::sin(a) * v.x() + std::cos(a) * v.y() };
    }
    // The page point at (u, v) of the object's own turned axes.
    static QPointF onObject(const PageObjectControllerBase* o, double u, double v)
    {
        return o->controlFrame().topLeft() + turned(QPointF(u, v), o->controlRotation());
    }
    PageObjectControllerBase* object(int i) const { return manager->objectControllers().at(size_t(i)).get(); }
    // A point of the page away from every object.
    QPointF emptyPagePoint() const
    {
        const QSizeF size = manager->printPreview()->size();
        for (double y = 2; y < size.height(); y += 4)
            for (double x = 2; x < size.width(); x += 4) {
                bool inside = false;
                for (const auto& o : manager->objectControllers())
                    inside = inside || o->controlFrame().adjusted(-8, -8, 8, 8).contains(QPointF(x, y));
                if (!inside)
                    return { x, y };
            }
        return { -1, -1 };
    }
    static QPointF centreOf(const PageObjectControllerBase* o)
    {
        return onObject(o, o->controlFrame().width() / 2, o->controlFrame().height() / 2);
    }

    PageScrollView* canvas = nullptr;
    EditTrackerOverlay* tracker = nullptr;
    EditPageManagerBase* manager = nullptr;
    platform::UndoManager* undo = nullptr;
};

TEST_F(Canvas, EachHandleResizesItsEdgesAsOneUndoStep)
{
    openCanvas();
    PageObjectControllerBase* slot = object(0);
    const QRectF before = slot->controlFrame();
    QTest::mouseClick(canvas->viewport(), Qt::LeftButton, {}, at(borderPoint(slot)));
    ASSERT_EQ(tracker->selectedObject(), slot);
    ASSERT_FALSE(slot->isPageObjectEditing()) << "a press on the border selects without editing";
    const int steps = undo->undoCount();
    const double s = canvas->scale();
    const QPoint by(24, 16);
    const double dx = by.x() / s, dy = by.y() / s;
    const double l = before.left(), r = before.right(), t = before.top(), b = before.bottom();
    const double cx = before.center().x(), cy = before.center().y();
    struct Case {
        const char* name;
        QPointF handle;
        Qt::CursorShape cursor;
        QRectF frame;
    };
    const Case cases[] = {
        { "bottom", { cx, b }, Qt::SizeVerCursor, { l, t, before.width(), before.height() + dy } },
        { "top", { cx, t }, Qt::SizeVerCursor, { l, t + dy, before.width(), before.height() - dy } },
        { "right", { r, cy }, Qt::SizeHorCursor, { l, t, before.width() + dx, before.height() } },
        { "left", { l, cy }, Qt::SizeHorCursor, { l + dx, t, before.width() - dx, before.height() } },
        { "bottom-right", { r, b }, Qt::SizeFDiagCursor, { l, t, before.width() + dx, before.height() + dy } },
        { "bottom-left", { l, b }, Qt::SizeBDiagCursor, { l + dx, t, before.width() - dx, before.height() + dy } },
        { "top-right", { r, t }, Qt::SizeBDiagCursor, { l, t + dy, before.width() + dx, before.height() - dy } },
        { "top-left", { l, t }, Qt::SizeFDiagCursor, { l + dx, t + dy, before.width() - dx, before.height() - dy } },
        { "border (move)", borderPoint(slot), Qt::SizeAllCursor, before.translated(dx, dy) },
    };
    for (const Case& c : cases) {
        hover(at(c.handle));
        EXPECT_EQ(tracker->currentCursor().shape(), c.cursor) << c.name;
        drag(at(c.handle), at(c.handle) + by);
        const QRectF got = slot->controlFrame();
        EXPECT_NEAR(got.left(), c.frame.left(), 0.02) << c.name;
        EXPECT_NEAR(got.top(), c.frame.top(), 0.02) << c.name;
        EXPECT_NEAR(got.width(), c.frame.width(), 0.02) << c.name;
        EXPECT_NEAR(got.height(), c.frame.height(), 0.02) << c.name;
        EXPECT_EQ(undo->undoCount(), steps + 1) << c.name;
        // The records hold the new frame.
        const auto stored = data->dictionaryObjectInfo(slot->controlID(), manager->pageID());
        ASSERT_TRUE(stored) << c.name;
        EXPECT_EQ(stored->value(kObjectSize).toString(), platform::stringFromSize(got.size())) << c.name;
        undoOnce();
        EXPECT_EQ(slot->controlFrame(), before) << c.name << " undone";
        EXPECT_EQ(undo->undoCount(), steps) << c.name;
        select(slot);
    }
    // A press and release on a handle without moving stores nothing.
    QTest::mouseClick(canvas->viewport(), Qt::LeftButton, {}, at({ r, b }));
    EXPECT_EQ(undo->undoCount(), steps);
    EXPECT_EQ(slot->controlFrame(), before);
}

TEST_F(Canvas, ResizeLimitsAndThePageClamp)
{
    openCanvas();
    PageObjectControllerBase* slot = object(0);
    const QRectF before = slot->controlFrame();
    const QSizeF page = manager->printPreview()->size();
    const double m = std::min(page.width(), page.height());
    QTest::mouseClick(canvas->viewport(), Qt::LeftButton, {}, at(borderPoint(slot)));
    ASSERT_EQ(tracker->selectedObject(), slot);

    // The bottom-right handle dragged past the opposite corner: a twentieth of the shorter
    // page side, the top-left corner in place.
    drag(at(before.bottomRight()), at(before.topLeft() - QPointF(40, 40)));
    EXPECT_NEAR(slot->controlFrame().width(), m / 20, 0.01);
    EXPECT_NEAR(slot->controlFrame().height(), m / 20, 0.01);
    EXPECT_EQ(slot->controlFrame().topLeft(), before.topLeft());
    undoOnce();
    EXPECT_EQ(slot->controlFrame(), before);
    select(slot);

    // Dragged far out: never more than twice the shorter side, the centre on the page.
    drag(at(before.bottomRight()), at(before.bottomRight()) + QPoint(3000, 3000));
    const QRectF big = slot->controlFrame();
    EXPECT_LE(big.width(), 2 * m + 0.01);
    EXPECT_LE(big.height(), 2 * m + 0.01);
    EXPECT_GT(big.width(), before.width());
    EXPECT_EQ(big.topLeft(), before.topLeft());
    EXPECT_LE(big.center().x(), page.width() + 0.01);
    EXPECT_LE(big.center().y(), page.height() + 0.01);
    undoOnce();
    EXPECT_EQ(slot->controlFrame(), before);
    select(slot);

    // A move far past the right edge stops with the centre on it.
    drag(at(borderPoint(slot)), at(borderPoint(slot)) + QPoint(4000, 0));
    EXPECT_NEAR(slot->controlFrame().center().x(), page.width(), 0.01);
    EXPECT_EQ(slot->controlFrame().size(), before.size());
    undoOnce();
    EXPECT_EQ(slot->controlFrame(), before);
    select(slot);
}

TEST_F(Canvas, TurningAboutTheCentreSnapsWithShift)
{
    openCanvas();
    PageObjectControllerBase* slot = object(0);
    const QRectF before = slot->controlFrame();
    const QPointF centre = centreOf(slot);
    QTest::mouseClick(canvas->viewport(), Qt::LeftButton, {}, at(borderPoint(slot)));
    const int steps = undo->undoCount();
    // Just outside the top-right corner, in the turn zone beyond its handle.
    const double s = canvas->scale();
    const QPointF zone = before.topRight() + QPointF(10, -10) / s;
    hover(at(zone));
    EXPECT_EQ(tracker->currentCursor().shape(), Qt::BitmapCursor);
    const auto turnedBy = [&](double degrees) { return centre + turned(zone - centre, degrees); };
    drag(at(zone), at(turnedBy(40)));
    EXPECT_NEAR(slot->controlRotation(), 40, 1.5);
    EXPECT_NEAR(centreOf(slot).x(), centre.x(), 0.01);
    EXPECT_NEAR(centreOf(slot).y(), centre.y(), 0.01);
    EXPECT_EQ(slot->controlFrame().size(), before.size());
    EXPECT_EQ(undo->undoCount(), steps + 1);
    const auto stored = data->dictionaryObjectInfo(slot->controlID(), manager->pageID());
    ASSERT_TRUE(stored);
    EXPECT_NEAR(stored->value(kObjectRotate).toString().toDouble(), slot->controlRotation(), 1e-4);
    undoOnce();
    EXPECT_EQ(slot->controlRotation(), 0.0f);
    EXPECT_EQ(slot->controlFrame(), before);

    select(slot);
    drag(at(zone), at(turnedBy(40)), Qt::ShiftModifier);
    EXPECT_EQ(slot->controlRotation(), 45.0f);
    drag(at(turnedBy(45)), at(turnedBy(2)), Qt::ShiftModifier);
    EXPECT_EQ(slot->controlRotation(), 0.0f) << "45 - 45 on the snap";
    undoOnce();
    EXPECT_EQ(slot->controlRotation(), 45.0f);
    undoOnce();
    EXPECT_EQ(slot->controlRotation(), 0.0f);
    EXPECT_EQ(undo->undoCount(), steps);
}

TEST_F(Canvas, SeveralObjectsMoveTogetherAndTheBandSelects)
{
    openCanvas();
    PageObjectControllerBase* a = object(0);
    PageObjectControllerBase* b = object(1);
    const QRectF aBefore = a->controlFrame(), bBefore = b->controlFrame();
    QWidget* viewport = canvas->viewport();
    QTest::mouseClick(viewport, Qt::LeftButton, {}, at(borderPoint(a)));
    QTest::mouseClick(viewport, Qt::LeftButton, Qt::ControlModifier, at(borderPoint(b)));
    EXPECT_EQ(manager->selectedObjects(), (QList<PageObjectControllerBase*> { a, b }));
    const int steps = undo->undoCount();

    // Dragging one of them moves both by the same way, as one step.
    drag(at(borderPoint(a)), at(borderPoint(a)) + QPoint(20, 12));
    const QPointF moved = a->controlFrame().topLeft() - aBefore.topLeft();
    EXPECT_GT(moved.x(), 0);
    EXPECT_EQ(b->controlFrame().topLeft() - bBefore.topLeft(), moved);
    EXPECT_EQ(undo->undoCount(), steps + 1);
    undoOnce();
    EXPECT_EQ(a->controlFrame(), aBefore);
    EXPECT_EQ(b->controlFrame(), bBefore);
    select(a);
    QTest::mouseClick(viewport, Qt::LeftButton, Qt::ControlModifier, at(borderPoint(b)));

    // Ctrl on a selected object makes it the primary one and takes it out at the release;
    // Shift adds it again.
    QTest::mousePress(viewport, Qt::LeftButton, Qt::ControlModifier, at(borderPoint(a)));
    EXPECT_EQ(manager->selectedObjects(), (QList<PageObjectControllerBase*> { b, a }));
    QTest::mouseRelease(viewport, Qt::LeftButton, Qt::ControlModifier, at(borderPoint(a)));
    EXPECT_EQ(manager->selectedObjects(), (QList<PageObjectControllerBase*> { b }));
    QTest::mouseClick(viewport, Qt::LeftButton, Qt::ControlModifier, at(borderPoint(a)));
    QTest::mouseClick(viewport, Qt::LeftButton, Qt::ControlModifier, at(borderPoint(b)));
    EXPECT_EQ(manager->selectedObjects(), (QList<PageObjectControllerBase*> { a }));
    EXPECT_FALSE(b->isPageObjectSelected());
    QTest::mouseClick(viewport, Qt::LeftButton, Qt::ShiftModifier, at(borderPoint(b)));
    EXPECT_TRUE(b->isPageObjectSelected());

    // A band from empty paper over the first slot's corner selects it alone; it is no
    // undo step.
    const QPointF empty = emptyPagePoint();
    ASSERT_GE(empty.x(), 0);
    QTest::mouseClick(viewport, Qt::LeftButton, {}, at(empty));
    EXPECT_TRUE(manager->selectedObjects().isEmpty());
    const QPointF outside = aBefore.topLeft() - QPointF(6, 6), inA = aBefore.topLeft() + QPointF(3, 3);
    const QRectF band = NSMakeRectWithTwoPoints(outside, inA);
    for (const auto& o : manager->objectControllers())
        ASSERT_TRUE(o.get() == a || !o->controlFrame().adjusted(-8, -8, 8, 8).intersects(band)) << "a corner of its own";
    drag(at(outside), at(inA));
    EXPECT_EQ(manager->selectedObjects(), (QList<PageObjectControllerBase*> { a }));
    EXPECT_EQ(undo->undoCount(), steps);

    // With Ctrl held the band adds to the selection; letting Ctrl go drops what was there.
    QTest::mouseClick(viewport, Qt::LeftButton, {}, at(borderPoint(b)));
    ASSERT_EQ(manager->selectedObjects(), (QList<PageObjectControllerBase*> { b }));
    {
        QTest::mousePress(viewport, Qt::LeftButton, Qt::ControlModifier, at(outside));
        QMouseEvent move(QEvent::MouseMove, QPointF(at(inA)), viewport->mapToGlobal(QPointF(at(inA))), Qt::NoButton,
                         Qt::LeftButton, Qt::ControlModifier);
        QApplication::sendEvent(viewport, &move);
        EXPECT_TRUE(a->isPageObjectSelected());
        EXPECT_TRUE(b->isPageObjectSelected()) << "kept while Ctrl is held";
        QTest::keyRelease(canvas, Qt::Key_Control);
        EXPECT_TRUE(a->isPageObjectSelected());
        EXPECT_FALSE(b->isPageObjectSelected()) << "dropped once Ctrl is let go";
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, at(inA));
    }
}

TEST_F(Canvas, ObjectsThatMayNotBeEditedTakeNoHandles)
{
    openCanvas();
    data->setSlotEditEnabled(false);
    data->setTextEditEnabled(false);
    PageObjectControllerBase* slot = object(0);
    const QRectF before = slot->controlFrame();
    const int steps = undo->undoCount();
    // A press selects the slot into its editing mode; its border and corners move nothing.
    QTest::mouseClick(canvas->viewport(), Qt::LeftButton, {}, at(before.center()));
    EXPECT_EQ(tracker->selectedObject(), slot);
    EXPECT_TRUE(slot->isPageObjectEditing());
    EXPECT_EQ(slot->hitTestToAnchor(borderPoint(slot) * canvas->scale()), 0);
    drag(at(before.bottomRight()), at(before.bottomRight()) + QPoint(30, 30));
    drag(at(borderPoint(slot)), at(borderPoint(slot)) + QPoint(30, 30));
    EXPECT_EQ(slot->controlFrame(), before);
    EXPECT_EQ(undo->undoCount(), steps);
    // A press on empty paper deselects, and no band selects a fixed slot.
    const QPointF empty = emptyPagePoint();
    ASSERT_GE(empty.x(), 0);
    drag(at(empty), at(before.center()));
    EXPECT_TRUE(manager->selectedObjects().isEmpty());
}

TEST_F(Canvas, ASelectedObjectsHandleWinsOverAnObjectAboveIt)
{
    openCanvas();
    PageObjectControllerBase* lower = object(0);
    PageObjectControllerBase* upper = object(1);
    const QRectF lowerFrame = lower->controlFrame();
    // The upper slot moved over the lower one's bottom-right corner.
    select(upper);
    const QPointF to = lowerFrame.bottomRight() - QPointF(20, 20);
    drag(at(borderPoint(upper)), at(borderPoint(upper) + (to - upper->controlFrame().topLeft())));
    ASSERT_TRUE(upper->controlFrame().adjusted(5, 5, -5, -5).contains(lowerFrame.bottomRight()));
    const QRectF upperFrame = upper->controlFrame();

    select(lower);
    drag(at(lowerFrame.bottomRight()), at(lowerFrame.bottomRight()) + QPoint(-20, -10));
    EXPECT_NEAR(lower->controlFrame().width(), lowerFrame.width() - 20 / canvas->scale(), 0.02);
    EXPECT_EQ(lower->controlFrame().topLeft(), lowerFrame.topLeft());
    EXPECT_EQ(upper->controlFrame(), upperFrame);

    // With nothing selected the object above takes the press (into its editing mode).
    const QPointF empty = emptyPagePoint();
    ASSERT_GE(empty.x(), 0);
    QTest::mouseClick(canvas->viewport(), Qt::LeftButton, {}, at(empty));
    QTest::mouseClick(canvas->viewport(), Qt::LeftButton, {}, at(upperFrame.topLeft() + QPointF(12, 12)));
    EXPECT_EQ(manager->selectedObjects(), (QList<PageObjectControllerBase*> { upper }));
    EXPECT_TRUE(upper->isPageObjectEditing());
    EXPECT_FALSE(lower->isPageObjectSelected());
}

// A slot selected, resized and turned, with its handles and the live outline of a drag.
TEST_F(Canvas, PictureOfHandlesAndALiveOutline)
{
    openCanvas();
    PageObjectControllerBase* slot = object(0);
    QTest::mouseClick(canvas->viewport(), Qt::LeftButton, {}, at(borderPoint(slot)));
    const QRectF before = slot->controlFrame();
    drag(at(before.bottomRight()), at(before.bottomRight()) + QPoint(-30, 20));
    const QPointF centre = centreOf(slot);
    const QPointF zone = slot->controlFrame().topRight() + QPointF(10, -10) / canvas->scale();
    drag(at(zone), at(centre + turned(zone - centre, 20)));
    EXPECT_GT(slot->controlRotation(), 15.0f);
    hover(at(object(1)->controlFrame().center()));
    ASSERT_TRUE(tracker->hoveredObject());
    const QImage still = window.grab().toImage();

    // The handle at the turned bottom-right corner: the pixels there change with the
    // selection.
    const QPoint origin = canvas->viewport()->mapTo(&window, QPoint(0, 0));
    const QPointF bottomRight = onObject(slot, slot->controlFrame().width(), slot->controlFrame().height());
    const QRect around = QRectF(toViewport(bottomRight) - QPointF(8, 8), QSizeF(16, 16)).toRect().translated(origin);
    const auto differing = [&](const QImage& x, const QImage& y) {
        int n = 0;
        for (int py = around.top(); py <= around.bottom(); ++py)
            for (int px = around.left(); px <= around.right(); ++px) {
                const QColor c = x.pixelColor(QPoint(px, py) * x.devicePixelRatio());
                const QColor d = y.pixelColor(QPoint(px, py) * y.devicePixelRatio());
                n += std::abs(c.red() - d.red()) + std::abs(c.green() - d.green()) + std::abs(c.blue() - d.blue()) > 60;
            }
        return n;
    };
    QTest::keyClick(canvas, Qt::Key_Escape);
    const QImage plain = window.grab().toImage();
    EXPECT_GT(differing(still, plain), 20) << "the bottom-right handle at the turned corner";
    select(slot);

    QWidget* viewport = canvas->viewport();
    const QPoint press = at(borderPoint(slot));
    QTest::mousePress(viewport, Qt::LeftButton, {}, press);
    QMouseEvent move(QEvent::MouseMove, QPointF(press + QPoint(60, 40)), viewport->mapToGlobal(QPointF(press + QPoint(60, 40))),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &move);
    const QImage live = window.grab().toImage();
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, press + QPoint(60, 40));
    // The rubber band from empty paper.
    const QPointF empty = emptyPagePoint();
    ASSERT_GE(empty.x(), 0);
    const QPoint bandStart = at(empty), bandEnd = at(object(3)->controlFrame().center());
    QTest::mousePress(viewport, Qt::LeftButton, {}, bandStart);
    QMouseEvent bandMove(QEvent::MouseMove, QPointF(bandEnd), viewport->mapToGlobal(QPointF(bandEnd)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &bandMove);
    const QImage band = window.grab().toImage();
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, bandEnd);
    if (const QString dir = qEnvironmentVariable("LUMENO_EDITOR_SHOT_DIR"); !dir.isEmpty()) {
        still.save(dir + "/canvas-handles.png");
        live.save(dir + "/canvas-live-outline.png");
        band.save(dir + "/canvas-band.png");
    }
    EXPECT_TRUE(object(3)->isPageObjectSelected());
    EXPECT_NE(still, live);
}

} // namespace
