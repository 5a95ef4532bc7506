/*
 * Exercises the life of a work project through WorkManager on real files: create pages from a
 * theme and photographs, edit them with undo and redo, save, and load again with a second manager.
 * The tests on the shared fixture get a fresh copy of the theme in a temporary folder, so they can
 * delete or damage files freely. Edits live in memory until saveWork(), which is why many tests
 * compare folder snapshots or reload from disk. The remaining tests need no fixture and check page
 * ids, background references and slot geometry directly.
 */
#include "WorkFixtures.h"

#include "platform/testsupport/TestSupport.h"
#include "platform/undo/UndoManager.h"
#include "platform/xml/XPath.h"
#include "templates/utility/TemplateUtility.h"
#include "workdocs/layout/APPFImageboxElement.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace workfixtures;
using platform::NSXMLDocument;
using platform::NSXMLElement;
using platform::XPath;

// A save that cannot write its third page document.
class FailingWorkManager : public WorkManager {
public:
    // Which write fails, counted from 1. Zero switches the failure off, because written is
    // incremented before the comparison and so never equals 0 there.
    int failAt = 3;
    // Counts writes across saves, not per save. A test that wants the third write of a later save
    // to fail must first set this back to 0, or the count has already passed failAt.
    int written = 0;

protected:
    // Pages before the failing one really are written by the base class, so the save breaks off
    // halfway with some output already produced.
    bool writePageDocument(WKXPageDocument& page, const QString& path) override
    {
        if (++written == failAt)
            return false;
        return WorkManager::writePageDocument(page, path);
    }
};

// A project made from the photo layout sample theme (four slots a page) with photographs.
class WorkTest : public ::testing::Test {
protected:
    // The steps depend on each other: the theme is copied before a manager is pointed at the
    // project, and a failed ASSERT here keeps the test body from running on a half prepared
    // folder.
    void SetUp() override
    {
        m_theme = sampleTheme("PhotoLayoutPrint");
        ASSERT_FALSE(m_theme.isEmpty()) << "the sample themes are not staged";
        m_project = m_dir.filePath("project");
        ASSERT_TRUE(copyTheme(m_theme, m_project));
        m_layout = defaultLayout(m_theme);
        ASSERT_FALSE(m_layout.isEmpty());
        // Turns off grouping by event loop pass, as no event loop runs here. The tests decide
        // themselves what one undo step covers, either a single call or an explicit group.
        m_undo.setGroupsByEvent(false);
        use(m_manager);
    }
    // Points a manager at the project and at the common undo manager. It neither creates nor loads
    // pages, so a second manager stays empty until create() or loadWork() and then shows what is
    // on disk.
    void use(WorkManager& manager)
    {
        manager.setProjectFolderPath(m_project);
        manager.setUndoManager(&m_undo);
    }
    // Adds the photographs to the project first, then lets createDesign place them. A refused
    // creation comes back as an empty list, so callers check the size before they index into the
    // ids. Without an explicit manager the fixture's own is used.
    QStringList create(int photos, bool flow = true, WorkManager* manager = nullptr)
    {
        m_photos = addPhotos(m_project, photos);
        const QString sub = "PL_Basic";
        WorkManager& m = manager ? *manager : m_manager;
        return m.createDesign(m_layout, m_photos, TemplateUtility::kPhotoLayout, &sub, TemplateUtility::kNewWork, flow, true, 0)
            .value_or(QStringList());
    }
    QString pageFile(const QString& id) const { return m_project + "/work/wkx/" + id + ".wkx"; }
    // Walks the pages in page order and collects the file name of each slot that has a reference.
    // Empty slots are skipped, so the size of the result is the number of filled slots: 10
    // photographs on three pages of four slots give 10, not 12.
    QStringList placedPhotos(const WorkManager& manager) const
    {
        QStringList placed;
        for (const QString& id : manager.pageIdList())
            if (const auto& slotRecords = manager.pageInfos().value(id)->slotInfos)
                for (const QVariantMap& s : *slotRecords)
                    if (!s.value("xlink:href").toString().isEmpty())
                        placed.append(QFileInfo(s.value("xlink:href").toString()).fileName());
        return placed;
    }
    // Reads the reference from the page's XML tree, not from its background manager, so tests can
    // check that the two agree. A missing box gives a text of its own, to tell it from a box
    // without a reference.
    QString bgReference(const QString& id) const
    {
        auto* box = dynamic_cast<APPFImageboxElement*>(XPath::firstElementForXPath(
            m_manager.pageInfos().value(id)->tree->document(), "/wkx/child::*/page/app/entry[@type='bg']//fimagebox"));
        return box ? box->href().value_or(QString()) : QStringLiteral("<no box>");
    }

    // Declared first and so destroyed last: the folder outlives the managers that work in it. In
    // the same way m_undo outlives m_manager, which holds a pointer to it.
    QTemporaryDir m_dir;
    QString m_theme, m_project, m_layout;
    QStringList m_photos;
    platform::UndoManager m_undo;
    WorkManager m_manager;
};

// The lowest free number wins, not the highest plus one: with 0, 1 and 3 taken the answer is 2.
// Ids of another form are ignored, and the numbers count as numbers, so 10 listed before 2 does
// not disturb the search that ends at 3.
TEST(WorkManagerIds, PageIdsFillTheFirstGap)
{
    struct Case {
        QStringList ids;
        const char* next;
    } cases[] = {
        { { "WorkPageID0", "WorkPageID1", "WorkPageID3" }, "WorkPageID2" },
        { { "WorkPageID1" }, "WorkPageID0" },
        { { "other", "x" }, "WorkPageID0" },
        { {}, "WorkPageID0" },
        { { "WorkPageID10", "WorkPageID2", "WorkPageID0", "WorkPageID1", "cover" }, "WorkPageID3" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(WorkManager::assignPageId(c.ids), QLatin1String(c.next)) << c.ids.join(",").toStdString();
}

TEST_F(WorkTest, NewWorksPagesAndTheirPhotographs)
{
    // 10 photographs, 4 slots a page: 3 pages, every photograph placed once.
    const QStringList ids = create(10);
    ASSERT_EQ(ids, (QStringList { "WorkPageID0", "WorkPageID1", "WorkPageID2" }));
    QStringList placed = placedPhotos(m_manager);
    // Only the placed names are sorted, since the order of the slots is not the point here. The
    // expected list keeps the order of m_photos, so addPhotos has to return names in ascending
    // order.
    placed.sort();
    QStringList expected;
    for (const QString& p : m_photos)
        expected.append(QFileInfo(p).fileName());
    EXPECT_EQ(placed, expected);
    EXPECT_EQ(m_manager.targetPageID(), QStringLiteral("WorkPageID0"));
    EXPECT_EQ(m_manager.pageType(ids[0]), 2);
    EXPECT_FALSE(QFileInfo::exists(m_project + "/work/wkx")) << "nothing is written before the save";
    EXPECT_EQ(m_undo.undoCount(), 0) << "creation registers nothing";

    const QString templatePath = m_project + "/template/wkx/" + m_layout;
    struct Count {
        qsizetype images;
        bool flow, useUp;
        // Expected pages are the photographs divided by four slots, rounded up: 10 give 3. With
        // flow or useUp off the answer is one page. 1000 would need 250 but stop at the limit of
        // 100, and no photographs still give one page.
        quint32 pages;
    } counts[] = { { 10, true, true, 3 }, { 10, true, false, 1 }, { 10, false, true, 1 }, { 1000, true, true, 100 }, { 0, true, true, 1 } };
    for (const Count& c : counts) {
        QStringList images;
        for (qsizetype i = 0; i < c.images; ++i)
            images.append(QStringLiteral("/p/%1.jpg").arg(i));
        EXPECT_EQ(m_manager.calculatePageNumber(templatePath, "PL_Basic", images, c.flow, c.useUp), c.pages) << c.images;
    }
    ASSERT_TRUE(testsupport::writeFile(m_project + "/template/wkx/empty.wkx", "<wkx><template><page id=\"P\"/></template></wkx>"));
    // A template page without slots can take no photograph, so dividing by the slot count has no
    // meaning; the answer is one page however many images are passed.
    EXPECT_EQ(m_manager.calculatePageNumber(m_project + "/template/wkx/empty.wkx", "", QStringList(10, "x"), true, true), 1u);

    // Refused: the work stays as it was.
    const QString sub = "PL_Basic";
    // The refused calls come before the successful ones because the check after them relies on the
    // three pages of the first creation. A reopen is not a creation, and a null sub layout is
    // refused even for a new work.
    EXPECT_FALSE(m_manager.createDesign(m_layout, m_photos, 3, &sub, TemplateUtility::kReopen, true, true, 0));
    EXPECT_FALSE(m_manager.createDesign(m_layout, m_photos, 3, nullptr, TemplateUtility::kNewWork, true, true, 0));
    EXPECT_EQ(m_manager.pageIdList().size(), 3);
    // Without a category there is no flow: one page per template page, slots empty.
    const auto plain = m_manager.createDesign(m_layout, m_photos, TemplateUtility::kCategoryNone, &sub, 0, true, true, 0);
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->size(), 1);
    EXPECT_TRUE(placedPhotos(m_manager).isEmpty());
    // A flow that fails (no layout information) gives the design list once.
    QFile::remove(m_project + "/work/layoutinfo.xml");
    // One page and no placed photographs: the failed flow still returns a usable design, with its
    // slots left empty.
    EXPECT_EQ(m_manager.createDesign(m_layout, m_photos, 3, &sub, 0, true, true, 0).value_or(QStringList()).size(), 1);
    EXPECT_TRUE(placedPhotos(m_manager).isEmpty());
}

// Pages made from the same template page share a single render layer. Selecting a target page
// moves it there, so just one of them has it in its tree, and the saved documents must not contain
// it.
TEST_F(WorkTest, RenderLayerMovesToTheTargetPageAndNeverToDisk)
{
    const QStringList ids = create(8);
    ASSERT_EQ(ids.size(), 2);
    // Counts in the live tree of the page, not in the file. The step child::* accepts whatever
    // element stands directly below the root.
    auto renders = [&](const QString& id) {
        return XPath::nodesForXPath(m_manager.pageInfos().value(id)->tree->document(), "/wkx/child::*/page/render").size();
    };
    EXPECT_EQ(renders(ids[0]), 1u);
    EXPECT_EQ(renders(ids[1]), 0u);
    m_manager.setTargetPage(ids[1]);
    EXPECT_EQ(renders(ids[0]), 0u) << "one template page, one render layer";
    EXPECT_EQ(renders(ids[1]), 1u);
    ASSERT_TRUE(m_manager.saveWork());
    for (const QString& id : ids)
        EXPECT_FALSE(testsupport::readFile(pageFile(id)).contains("<render")) << id.toStdString();
    // Stripping the layer for the file must not take it from the tree in memory, otherwise the
    // page being edited would go blank after each save.
    EXPECT_EQ(renders(ids[1]), 1u) << "the target page still draws after the save";
    const QImage page = composePage(m_manager, ids[1], 1);
    // More than a quarter of the pixels must be coloured, which shows that the photographs are
    // drawn without tying the test to exact pixels.
    EXPECT_GT(coloured(page, page.rect()), page.width() * page.height() / 4);
}

TEST_F(WorkTest, LoadingDropsUnreadablePagesAndForeignReferences)
{
    const QStringList ids = create(12);
    ASSERT_EQ(ids.size(), 3);
    ASSERT_TRUE(m_manager.saveWork());
    // Removes a page document that the page sequence still lists. Loading has to skip that entry
    // and keep the others: two pages of four photographs leave 8 of 12.
    ASSERT_TRUE(QFile::remove(pageFile(ids[1])));
    WorkManager reloaded;
    use(reloaded);
    EXPECT_EQ(reloaded.loadWork(), (QStringList { ids[0], ids[2] }));
    EXPECT_EQ(placedPhotos(reloaded).size(), 8);
    ASSERT_TRUE(reloaded.saveWork());
    const auto seq = WorkManager::docseqInfoList(m_project);
    ASSERT_TRUE(seq);
    // Saving after such a load writes the sequence anew from the pages in memory, so the entry of
    // the lost page disappears for good.
    EXPECT_EQ(seq->size(), 2);

    // A page without reference is not listed; a reference out of the work folder is no page.
    QByteArray docseq = testsupport::readFile(m_project + "/work/docseq.wkx");
    const QByteArray outside = "<page id=\"WorkPageID7\" xlink:href=\"../../" + m_dir.path().toUtf8().mid(1)
                               + "/stolen.wkx\"/><page id=\"WorkPageID8\"/></contents>";
    ASSERT_TRUE(QFile::copy(pageFile(ids[0]), m_dir.filePath("stolen.wkx")));
    docseq.replace("</contents>", outside);
    ASSERT_TRUE(testsupport::writeFile(m_project + "/work/docseq.wkx", docseq));
    // Three entries: the two saved pages and WorkPageID7. WorkPageID8 has no xlink:href and is not
    // counted. The list itself does not judge where a reference leads; WorkPageID7 drops out only
    // in loadWork.
    EXPECT_EQ(WorkManager::docseqInfoList(m_project)->size(), 3);
    WorkManager again;
    use(again);
    EXPECT_EQ(again.loadWork(), (QStringList { ids[0], ids[2] }));
    ASSERT_TRUE(testsupport::writeFile(m_project + "/work/docseq.wkx", "not xml"));
    // This manager already held two pages. A sequence that cannot be parsed gives no result and
    // also empties the old list, so no pages of the earlier load remain.
    EXPECT_FALSE(again.loadWork());
    EXPECT_TRUE(again.pageIdList().isEmpty());
}

TEST_F(WorkTest, RemovedPagesComeBackWhereTheyWereAndNothingIsWrittenBeforeSave)
{
    const QStringList ids = create(20);
    ASSERT_EQ(ids.size(), 5);
    ASSERT_TRUE(m_manager.saveWork());
    const auto saved = snapshot(m_project);

    // The ids are passed in reverse page order on purpose. Undo has to put each page back at its
    // original index, 1 and 3, whatever order the caller used.
    m_manager.removePages({ ids[3], ids[1] });
    EXPECT_EQ(m_manager.pageIdList(), (QStringList { ids[0], ids[2], ids[4] }));
    EXPECT_FALSE(m_manager.pageInfos().contains(ids[1]));
    m_undo.undo();
    EXPECT_EQ(m_manager.pageIdList(), ids) << "pages 2 and 4 back in their places";
    m_undo.redo();
    EXPECT_EQ(m_manager.pageIdList(), (QStringList { ids[0], ids[2], ids[4] }));
    m_undo.undo();
    EXPECT_EQ(m_manager.pageIdList(), ids);
    EXPECT_EQ(placedPhotos(m_manager).size(), 20) << "with their records";

    // Pages added at an index; one beyond the end is refused; undo takes them out again.
    m_manager.addPage(m_layout, 6);
    // With five pages the valid indexes run from 0 to 5, where 5 appends. Index 6 would leave a
    // gap and changes nothing.
    EXPECT_EQ(m_manager.pageIdList().size(), 5);
    m_manager.addPage(m_layout, 5);
    m_manager.addPage(m_layout, 1);
    ASSERT_EQ(m_manager.pageIdList().size(), 7);
    // Ids follow the order of creation, not the position: the page appended first got number 5,
    // the one inserted at index 1 afterwards got 6. The insertion then pushed number 5 from index
    // 5 to 6.
    EXPECT_EQ(m_manager.pageIdList()[1], QStringLiteral("WorkPageID6"));
    EXPECT_EQ(m_manager.pageIdList()[6], QStringLiteral("WorkPageID5"));
    // Takes back only the latest addPage, so the appended page stays and six pages remain.
    m_undo.undo();
    EXPECT_EQ(m_manager.pageIdList().size(), 6);
    m_manager.addPages(m_layout, { { "background_original_name", "PL_Basic_solid.bg" }, { "background_type", 1 } }, 2);
    ASSERT_EQ(m_manager.pageIdList().size(), 8);
    EXPECT_EQ(m_manager.backgroundFileInfo(m_manager.pageIdList().back())->value("background_type").toInt(), 1);
    m_manager.removePages({ ids[0] });
    EXPECT_EQ(snapshot(m_project), saved) << "removing, adding and undoing leave the disk alone";

    ASSERT_TRUE(m_manager.saveWork());
    QStringList files = QDir(m_project + "/work/wkx").entryList(QDir::Files);
    QStringList expected;
    for (const QString& id : m_manager.pageIdList())
        expected.append(id + ".wkx");
    files.sort();
    expected.sort();
    // Comparing the whole folder also catches leftovers: the document of the removed first page,
    // written by the earlier save, must be gone.
    EXPECT_EQ(files, expected) << "exactly one document per page";
}

// A save counts as all or nothing. The third of four page writes fails after a removal and a
// background change, and the project folder must equal the snapshot of the last good save.
TEST_F(WorkTest, AFailedSaveLeavesTheLastSavedWorkWhole)
{
    FailingWorkManager failing;
    use(failing);
    const QStringList ids = create(20, true, &failing);
    ASSERT_EQ(ids.size(), 5);
    failing.failAt = 0;
    ASSERT_TRUE(failing.saveWork());
    const auto saved = snapshot(m_project);

    failing.removePages({ ids[2] });
    failing.setUsingBackgroundFile("PL_Basic_solid.bg", 1, { ids[0] });
    // The successful save already counted five writes, so without this reset the count would go on
    // at 6 and never meet failAt.
    failing.written = 0;
    failing.failAt = 3;
    EXPECT_FALSE(failing.saveWork());
    EXPECT_EQ(snapshot(m_project), saved) << "no page lost, none half written";
    // Hidden entries are listed too, so a leftover folder whose name starts with a dot would also
    // show up.
    EXPECT_EQ(QDir(m_project).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              (QStringList { "template", "work" }))
        << "no staging folder left";
    WorkManager reloaded;
    use(reloaded);
    // The page removed in memory is still loaded from disk, since its removal was never saved.
    EXPECT_EQ(reloaded.loadWork(), ids);

    failing.failAt = 0;
    // The failure must not lose the pending edits: the same manager saves again without repeating
    // them, and the reload then misses ids[2] and finds the new background.
    ASSERT_TRUE(failing.saveWork());
    WorkManager after;
    use(after);
    EXPECT_EQ(after.loadWork(), (QStringList { ids[0], ids[1], ids[3], ids[4] }));
    EXPECT_TRUE(QFileInfo::exists(m_project + "/work/bg/solid_" + ids[0] + ".bg"));
    EXPECT_TRUE(QFileInfo::exists(m_project + "/work/srcimage/photo000.jpg")) << "the photographs come along";
    EXPECT_TRUE(QFileInfo::exists(m_project + "/work/imageinfo.xml"));
}

TEST_F(WorkTest, LayoutChangesKeepBackgroundsAndUndo)
{
    const QStringList ids = create(20);
    ASSERT_EQ(ids.size(), 5);
    // A template of two pages (the layout's page twice).
    QByteArray two = testsupport::readFile(m_project + "/template/wkx/" + m_layout);
    // The 7 is the length of the closing page tag, so the cut takes in the complete element and
    // the copy can be inserted right behind it.
    const qsizetype start = two.indexOf("<page id=\"P1\">"), end = two.indexOf("</page>") + 7;
    QByteArray second = two.mid(start, end - start);
    second.replace("id=\"P1\"", "id=\"P2\"");
    two.insert(end, second);
    ASSERT_TRUE(testsupport::writeFile(m_project + "/template/wkx/Two.wkx", two));

    m_manager.setUsingBackgroundFile("PL_Basic_solid.bg", 1, { ids[1] });
    const auto ownManager = m_manager.pageInfos().value(ids[1])->background;
    const QString ownReference = bgReference(ids[1]);
    EXPECT_EQ(ownReference, QStringLiteral("../bg/solid_") + ids[1] + ".bg");
    const auto before = m_manager.pageInfos();
    // Clears the step that set the solid background. The undo loop below then reverses the layout
    // change alone and stops at the state just before it.
    m_undo.removeAllActions();

    m_manager.changeLayout("Two.wkx", ids, m_photos, TemplateUtility::kPhotoLayout, 3);
    QStringList pages;
    for (const QString& id : ids) {
        EXPECT_EQ(m_manager.pageInfos().value(id)->fileName, QStringLiteral("Two.wkx"));
        pages.append(m_manager.pageInfos().value(id)->pageID);
    }
    EXPECT_EQ(pages, (QStringList { "P1", "P2", "P1", "P2", "P1" })) << "the list repeated three times, five used";
    // The same manager object is expected, not an equal one: a page with its own background keeps
    // it through a change of layout, and so does the reference in its new tree.
    EXPECT_EQ(m_manager.pageInfos().value(ids[1])->background, ownManager);
    EXPECT_EQ(bgReference(ids[1]), ownReference);
    EXPECT_EQ(bgReference(ids[0]), before.value(ids[0])->background->relativePathFromWork().value_or(""));
    // Undoes until nothing is left, so the test does not depend on how many steps a layout change
    // over five pages registers.
    while (m_undo.canUndo())
        m_undo.undo();
    for (const QString& id : ids)
        EXPECT_EQ(m_manager.pageInfos().value(id)->fileName, m_layout) << id.toStdString();
    EXPECT_EQ(m_manager.detailedLayoutInfo(ids[3])->drawingInfoList.size(), 4u) << "four slot layers";
}

TEST_F(WorkTest, BackgroundsSharedOwnAndUndone)
{
    const QStringList ids = create(12);
    ASSERT_EQ(ids.size(), 3);
    const auto shared = m_manager.pageInfos().value(ids[0])->background;
    ASSERT_TRUE(shared);
    EXPECT_EQ(shared->bgType(), BackgroundManager::kTemplate);
    // Compares object identity. Because the pages share this manager, changing one page's
    // background must give that page another manager and not alter the shared one.
    EXPECT_EQ(m_manager.pageInfos().value(ids[2])->background, shared) << "one manager for one template background";

    // One user action, one undo group, as the editor makes them.
    auto action = [&](const std::function<void()>& f) {
        m_undo.beginUndoGrouping();
        f();
        m_undo.endUndoGrouping();
    };
    action([&] { m_manager.setUsingBackgroundFile("PL_Basic_solid.bg", 1, { ids[0], ids[1] }); });
    action([&] { m_manager.setUsingBackgroundFile("PL_Basic_user.bg", 2, { ids[2] }); });
    EXPECT_EQ(m_manager.backgroundFileInfo(ids[0]),
              (QVariantMap { { "background_type", 1 }, { "background_original_name", "PL_Basic_solid.bg" } }));
    // Passes all three pages although the last has a user background: that page is passed over
    // without stopping the change for the others.
    action([&] { m_manager.setBackgroundColor(QColor(200, 0, 0), ids); });
    EXPECT_EQ(m_manager.getBackgroundColor(ids[1]), QColor(200, 0, 0));
    EXPECT_FALSE(m_manager.getBackgroundColor(ids[2])) << "a user background has no colour";
    const QImage red = composePage(m_manager, ids[0], 1);
    EXPECT_EQ(red.pixelColor(2, 2), QColor(200, 0, 0)) << "the page draws its own colour";

    m_undo.undo(); // colours
    EXPECT_NE(m_manager.getBackgroundColor(ids[1]), QColor(200, 0, 0));
    m_undo.undo(); // the user background
    m_undo.undo(); // the solid backgrounds
    // Undo brings back the very manager the pages shared at first, and the reference in the page
    // tree follows it.
    EXPECT_EQ(m_manager.pageInfos().value(ids[0])->background, shared);
    EXPECT_EQ(bgReference(ids[0]), shared->relativePathFromWork().value_or(""));
    // Repeats only the first action, the solid backgrounds of the first two pages. The third page
    // stays on the template background, which is why the save below leaves exactly two files in
    // the folder.
    m_undo.redo();

    // A removed page with its own background comes back by undo and keeps its file at the save.
    m_manager.removePages({ ids[0] });
    m_undo.undo();
    ASSERT_TRUE(m_manager.saveWork());
    EXPECT_TRUE(QFileInfo::exists(m_project + "/work/bg/solid_" + ids[0] + ".bg"));
    EXPECT_TRUE(QFileInfo::exists(m_project + "/work/bg/solid_" + ids[1] + ".bg"));
    EXPECT_EQ(QDir(m_project + "/work/bg").entryList(QDir::Files).size(), 2) << "template backgrounds stay in the theme";
    WorkManager reloaded;
    use(reloaded);
    ASSERT_TRUE(reloaded.loadWork());
    EXPECT_EQ(reloaded.pageInfos().value(ids[0])->background->bgType(), BackgroundManager::kSolid);
    EXPECT_TRUE(reloaded.getBackgroundColor(ids[0]));

    // A page without a background entry is left alone; the pages after it still change.
    NSXMLElement* entry = XPath::firstElementForXPath(m_manager.pageInfos().value(ids[1])->tree->document(),
                                                      "/wkx/child::*/page/app/entry[@type='bg']");
    ASSERT_TRUE(entry);
    entry->detach();
    const auto keep = m_manager.pageInfos().value(ids[1])->background;
    m_manager.setUsingBackgroundFile("PL_Basic_pattern2_L_L.bg", 0, { ids[1], ids[2] });
    EXPECT_EQ(m_manager.pageInfos().value(ids[1])->background, keep);
    EXPECT_EQ(m_manager.pageInfos().value(ids[2])->background->bgFileName(), QStringLiteral("PL_Basic_pattern2_L_L.bg"));
}

// Type and read result are separate answers. For files in the work folder the prefix solid_ or
// user_ decides the type even when the file cannot be read. In the template folder the place
// counts more: CD_Basic_solid.bg is a template background despite its name.
TEST(BackgroundTypes, FromTheReference)
{
    QTemporaryDir dir;
    const QString project = dir.filePath("p");
    ASSERT_TRUE(copyTheme(sampleTheme("CardPrint"), project));
    struct Case {
        const char* reference;
        int type;
        bool read;
    } cases[] = {
        { "../../template/bg/CD_Basic_none.bg", BackgroundManager::kNone, true },
        { "../../template/bg/CD_Basic_solid.bg", BackgroundManager::kTemplate, true },
        { "../bg/solid_WorkPageID0.bg", BackgroundManager::kSolid, false },
        { "../bg/user_WorkPageID0.bg", BackgroundManager::kUser, false },
        { "../bg/plain.bg", BackgroundManager::kNone, false },
        { "", BackgroundManager::kNone, true },
    };
    for (const Case& c : cases) {
        BackgroundManager bg("WorkPageID0", project);
        EXPECT_EQ(bg.loadBGFile(QLatin1String(c.reference)), c.read) << c.reference;
        EXPECT_EQ(bg.bgType(), c.type) << c.reference;
    }
    // A reference that climbs out still reads only the project's own folder.
    ASSERT_TRUE(QFile::copy(project + "/template/bg/CD_Basic_solid.bg", dir.filePath("CD_Basic_solid.bg")));
    BackgroundManager climbing("WorkPageID0", project);
    ASSERT_TRUE(QFile::remove(project + "/template/bg/CD_Basic_solid.bg"));
    EXPECT_FALSE(climbing.loadBGFile("../../../../template/bg/CD_Basic_solid.bg"));
    EXPECT_FALSE(climbing.bgXMLDocument());
}

TEST(SlotGeometry, EditorSlotsWrittenIntoDesigns)
{
    auto entry = std::make_unique<NSXMLElement>("tqv:entry");
    // The entry starts out empty, so the call has to create the quadrangle, the trim policy and
    // the image itself.
    WorkManager::updateTQVEntry(entry.get(), { { "objectData_origin", "{10, 20}" }, { "objectData_size", "{100, 50}" },
                                               { "objectData_rotate", 90 } });
    const NSXMLElement* quad = entry->firstDescendant("tqv:quadrangle");
    ASSERT_TRUE(quad);
    // Lengths are scaled by 2540/72 and cut to whole numbers: 10 becomes 352.8, so 352. The slot
    // turns about its left top corner, not its centre. At 90 degrees the width of 100 runs
    // downwards, giving y 20 + 100 = 120 or 4233, and the height of 50 runs to the left, giving x
    // 10 - 50 = -40 or -1411.
    const std::pair<const char*, const char*> corners[] = { { "ltx", "352" }, { "lty", "705" }, { "rtx", "352" }, { "rty", "4233" },
                                                            { "lbx", "-1411" }, { "lby", "705" }, { "rbx", "-1411" }, { "rby", "4233" } };
    for (const auto& [name, value] : corners)
        EXPECT_EQ(quad->attribute(name), QLatin1String(value)) << name;
    EXPECT_EQ(entry->firstDescendant("tqv:trimPolicy")->attribute("style"), QStringLiteral("off"));
    ASSERT_TRUE(entry->firstChildElement("tqv:image"));

    const QString design = R"x(<wkx xmlns:tqv="urn:s"><contents><page><tqv:tqvPage>
        <tqv:entry name="a"><tqv:image xlink:href="x.jpg"/></tqv:entry><tqv:entry name="gone"><tqv:image/></tqv:entry>
      </tqv:tqvPage></page></contents></wkx>)x";
    WorkManager manager;
    // The editor's slots for page P0 decide the result: "new" is added, "a" is kept, and "gone"
    // drops out because the editor no longer lists it. The second slot has no rotation, which is
    // accepted.
    const WorkManager::CurrentInfo current { { "P0", { { { "objectData_entryName", "new" }, { "objectData_origin", "{0, 0}" },
                                                         { "objectData_size", "{72, 36}" }, { "objectData_rotate", "0" } },
                                                       { { "objectData_entryName", "a" }, { "objectData_origin", "{1, 1}" },
                                                         { "objectData_size", "{2, 2}" } } } } };
    const auto merged = manager.mergeCurrentInfo(current, { design, design }, { "P0" });
    ASSERT_TRUE(merged);
    ASSERT_EQ(merged->size(), 2);
    const auto doc = NSXMLDocument::fromData(merged->at(0).toUtf8());
    const auto names = XPath::evaluate(doc.get(), "//tqv:entry/@name");
    ASSERT_EQ(names.nodes.size(), 2u);
    EXPECT_EQ(names.nodes[0].stringValue(), QStringLiteral("new")) << "in the editor's order";
    EXPECT_EQ(names.nodes[1].stringValue(), QStringLiteral("a"));
    // Without rotation the right edge lies at the width: 72 * 2540 / 72 = 2540.
    EXPECT_EQ(XPath::firstElementForXPath(doc.get(), "//tqv:entry[@name='new']//tqv:quadrangle")->attribute("rbx"),
              QStringLiteral("2540"));
    // The existing entry is updated, not rebuilt, so its photograph survives the merge.
    EXPECT_EQ(XPath::firstElementForXPath(doc.get(), "//tqv:entry[@name='a']/tqv:image")->attribute("xlink:href"),
              QStringLiteral("x.jpg"));
    // There are two designs but one page id, so the second has no slots to merge. It is still
    // parsed and written out again, so the test compares it with a reserialised design and not
    // with the raw text.
    EXPECT_EQ(merged->at(1), NSXMLDocument::fromData(design.toUtf8())->xmlString()) << "beyond the pages: unchanged";

    const WKXSlotRecords records { { "a", { { "objectData_ID", "P0_imageSlot_0" } } }, { "b", { { "objectData_ID", "P0_imageSlot_1" } } } };
    // Records are matched by entry name. The editor's id E7 replaces the stored one for "a", while
    // "b" has no partner in the editor and is left out of the result.
    const auto matched = WorkManager::matchInternalInfo(records, { { { "objectData_entryName", "a" }, { "objectData_ID", "E7" } } });
    EXPECT_EQ(matched.keys(), QStringList { "a" });
    EXPECT_EQ(matched.value("a").value("objectData_ID").toString(), QStringLiteral("E7"));
}

} // namespace
