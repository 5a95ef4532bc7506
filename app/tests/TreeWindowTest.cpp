// The navigation tree in a window, driven by the pointer and the keyboard: triangles (with and
// without Alt) and double clicks open and close one item, the hovered row lights up, a name
// is edited in place (typed, pasted with a line break, Escape), and rows are dragged: a top
// node to another place, files from the file manager onto a folder.
#include "app/tests/TreeFixture.h"
#include "app/tree/GMenuTextFieldCell.h"

#include "app/tree/GlobalMenuPasteboard.h"

#include "catalog/db/CORVEXHelper.h"
#include "common/contract/ActionControl.h"
#include "common/contract/IAddOnView.h"
#include "catalog/objects/CorvexObject.h"
#include "common/settings/PreferenceSettings.h"
#include "common/settings/ViewSettings.h"

#include <QClipboard>
#include <QDir>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFontMetricsF>
#include <QLineEdit>
#include <QMimeData>
#include <QTest>
#include <QScrollBar>
#include <QSet>
#include <QTimer>

namespace {

class TreeWindowTest : public TreeFixture {
protected:
    void SetUp() override
    {
        TreeFixture::SetUp();
        for (const char* folder : { "lib/Photos/2024/Trip", "lib/Empty", "lib/Other", "catalog" })
            ASSERT_TRUE(QDir().mkpath(path(folder)));
        m_helper = CORVEXHelper::instance();
        m_helper->setThumbnailFolderPath(path("catalog"));
        m_helper->initializeDBWithPath(path("catalog/imgdata"));
        m_preferences = std::make_unique<PreferenceSettings>();
        auto view = std::make_shared<ViewSettings>();
        view->setManagedFolderArray({ path("lib") });
        view->setUseFaceDetection(false);
        m_preferences->setViewSettings(view);
        m_helper->setPreferenceSettings(m_preferences.get());
        QImage image(16, 16, QImage::Format_RGB32);
        image.fill(Qt::darkGreen);
        ASSERT_TRUE(image.save(path("lib/Empty/a.jpg"), "JPEG"));
        CorvexObjectList files;
        ASSERT_EQ(m_helper->registerFileObjectsFromPathArray({ path("lib/Empty/a.jpg") }, &files), 0u);

        writeDefaults({ QVariantMap { { "NodeId", "RootDirectory" }, { "Priority", 0 } } });
        tree->createGlobalMenu();
        for (const char* id : { "First", "Second", "Third" }) {
            auto node = addOnNode(id, id);
            node->setCanDrag(true);
            node->setIsLeaf(true);
            tree->addChildNodeAtEndOfTop(node);
        }
        tree->treeView()->resize(320, 560);
        tree->treeView()->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(tree->treeView()));
    }
    void TearDown() override
    {
        TreeFixture::TearDown();
        QGuiApplication::clipboard()->clear();
        m_helper->terminateDB();
        CORVEXHelper::terminate();
    }

    QWidget* viewport() const { return outline()->viewport(); }
    QModelIndex rowOf(const QString& relative) const
    {
        for (QModelIndex item = tree->itemAtIndexPath({ 0, 0 }); item.isValid();) {
            const QString full = model()->nodeAt(item)->fullName();
            if (full == path(relative))
                return item;
            QModelIndex next;
            for (int row = 0; row < model()->rowCount(item); ++row) {
                const QModelIndex child = model()->index(row, 0, item);
                const QString childPath = model()->nodeAt(child)->fullName();
                if (path(relative) == childPath || path(relative).startsWith(childPath + '/'))
                    next = child;
            }
            item = next;
        }
        return {};
    }
    QPoint centre(const QModelIndex& item) const { return outline()->visualRect(item).center(); }
    QPoint triangle(const QModelIndex& item) const { return outline()->disclosureRect(item).center(); }

    CORVEXHelper* m_helper = nullptr;
    std::unique_ptr<PreferenceSettings> m_preferences;
};

} // namespace

TEST_F(TreeWindowTest, TrianglesAndDoubleClicksOpenOneItemAndTheHoveredRowLightsUp)
{
    const QPersistentModelIndex volumeItem(tree->itemAtIndexPath({ 0, 0 }));
    ASSERT_FALSE(outline()->isExpanded(volumeItem));
    QTest::mouseClick(viewport(), Qt::LeftButton, Qt::NoModifier, triangle(volumeItem));
    ASSERT_TRUE(outline()->isExpanded(volumeItem));
    EXPECT_FALSE(tree->currentItem().isValid()) << "a click on a triangle selects nothing";

    const QPersistentModelIndex lib(rowOf("lib"));
    ASSERT_TRUE(lib.isValid());
    QTest::mouseClick(viewport(), Qt::LeftButton, Qt::AltModifier, triangle(lib));
    EXPECT_TRUE(outline()->isExpanded(lib));
    const QPersistentModelIndex photos(rowOf("lib/Photos"));
    ASSERT_TRUE(photos.isValid());
    EXPECT_FALSE(outline()->isExpanded(photos)) << "Alt opens the item alone";

    // A click selects the folder (and shows it); a double click opens it.
    QTest::mouseClick(viewport(), Qt::LeftButton, Qt::NoModifier, centre(photos));
    ASSERT_TRUE(tree->currentNode());
    EXPECT_EQ(tree->currentNode()->fullName(), path("lib/Photos"));
    EXPECT_EQ(host.shownFolders.last(), path("lib/Photos"));
    QTest::mouseDClick(viewport(), Qt::LeftButton, Qt::NoModifier, centre(photos));
    EXPECT_TRUE(outline()->isExpanded(photos));
    QTest::mouseDClick(viewport(), Qt::LeftButton, Qt::NoModifier, centre(photos));
    EXPECT_FALSE(outline()->isExpanded(photos));

    // Right and Left (with Alt too) open and close the selected item only.
    QTest::keyClick(outline(), Qt::Key_Right, Qt::AltModifier);
    EXPECT_TRUE(outline()->isExpanded(photos));
    EXPECT_FALSE(outline()->isExpanded(rowOf("lib/Photos/2024")));
    QTest::keyClick(outline(), Qt::Key_Left);
    EXPECT_FALSE(outline()->isExpanded(photos));

    QTest::mouseMove(viewport(), centre(rowOf("lib/Other")));
    EXPECT_EQ(outline()->hoverIndex(), QPersistentModelIndex(rowOf("lib/Other")));
    // The hovered row is drawn in the pointer-over colour: white, brighter than its neighbour.
    const QImage shot = tree->treeView()->grab().toImage();
    const auto brightest = [&](const QModelIndex& item) {
        const QRect row = outline()->visualRect(item).translated(outline()->viewport()->mapTo(tree->treeView(), QPoint()));
        int best = 0;
        // The name, right of the icon, through the middle of its letters.
        for (int y = row.center().y() - 3; y <= row.center().y() + 3; ++y)
            for (int x = row.left() + 26; x < row.right(); ++x)
                best = std::max(best, qGray(shot.pixel(x, y)));
        return best;
    };
    EXPECT_EQ(brightest(rowOf("lib/Other")), 255);
    EXPECT_LT(brightest(rowOf("lib/Empty")), 255);
}

TEST_F(TreeWindowTest, ANameIsEditedInPlaceAndTheFolderAndItsRecordsFollow)
{
    ASSERT_TRUE(tree->selectPathFinderTree(path("lib/Empty"), true));
    const QPersistentModelIndex item(tree->currentItem());
    tree->menuRename(nullptr);
    auto* field = qobject_cast<QLineEdit*>(outline()->indexWidget(item));
    ASSERT_TRUE(field);
    EXPECT_EQ(field->text(), "Empty");
    EXPECT_TRUE(field->isVisible());

    // Escape puts the name back and ends the edit without a message.
    QTest::keyClicks(field, "Junk");
    QTest::keyClick(field, Qt::Key_Escape);
    QCoreApplication::processEvents();
    EXPECT_FALSE(outline()->isEditing());
    EXPECT_TRUE(QFileInfo(path("lib/Empty")).isDir());
    EXPECT_TRUE(host.messages.isEmpty());

    // A paste with a line break keeps what comes before it; typing goes on after it.
    tree->menuRename(nullptr);
    field = qobject_cast<QLineEdit*>(outline()->indexWidget(item));
    ASSERT_TRUE(field);
    QGuiApplication::clipboard()->setText("Holi\tdays\nsecond line");
    field->selectAll();
    QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(field->text(), "Holidays");
    QTest::keyClicks(field, " 2024");
    QTest::keyClick(field, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_FALSE(outline()->isEditing());
    EXPECT_TRUE(QFileInfo(path("lib/Holidays 2024")).isDir());
    EXPECT_FALSE(QFileInfo::exists(path("lib/Empty")));
    CorvexObjectPtr file;
    EXPECT_EQ(m_helper->getFileObjectFromPath(path("lib/Holidays 2024/a.jpg"), &file), 0u);
    EXPECT_TRUE(file) << "the catalog follows the rename";
    EXPECT_EQ(tree->currentNode()->fullName(), path("lib/Holidays 2024"));
    EXPECT_EQ(m_helper->stopNestCount(), 0) << "the edit's pause of the registration is over";
}

TEST_F(TreeWindowTest, FilesDraggedFromTheFileManagerLandOnTheFolderUnderThePointer)
{
    ASSERT_TRUE(tree->selectPathFinderTree(path("lib/Other"), false));
    const QPoint onPhotos = centre(rowOf("lib/Photos"));
    QMimeData files;
    GlobalMenuPasteboard::setFileNames(&files, { path("lib/Empty/a.jpg") });
    QDragEnterEvent enter(onPhotos, Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(viewport(), &enter);
    QDragMoveEvent move(onPhotos, Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(viewport(), &move);
    EXPECT_TRUE(move.isAccepted());
    QDropEvent drop(onPhotos, Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(viewport(), &drop);
    QCoreApplication::processEvents();
    ASSERT_EQ(host.drops.size(), 4);
    EXPECT_EQ(host.drops.at(2).phase, "drop");
    EXPECT_EQ(host.drops.at(2).nodePath, path("lib/Photos"));
    EXPECT_EQ(host.drops.at(3).phase, "didDrop");
}

TEST_F(TreeWindowTest, ATopNodeDraggedBetweenRowsMovesThere)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "a drag needs a display (the test runs under Xvfb)";
    const QModelIndex third = tree->topItemWithNodeId("Third");
    const QModelIndex first = tree->topItemWithNodeId("First");
    // Press on "Third", move past the drag distance, then over the top edge of "First".
    const QPoint from = centre(third);
    const QPoint to = outline()->visualRect(first).topLeft() + QPoint(60, 2);
    QTimer::singleShot(100, [&] {
        QTest::mouseMove(viewport(), to - QPoint(0, 6));
        QTest::mouseMove(viewport(), to);
        QTimer::singleShot(100, [&] { QTest::mouseRelease(viewport(), Qt::LeftButton, Qt::NoModifier, to); });
    });
    QTest::mousePress(viewport(), Qt::LeftButton, Qt::NoModifier, from);
    QTest::mouseMove(viewport(), from + QPoint(0, -QApplication::startDragDistance() - 4));
    QTest::mouseMove(viewport(), from + QPoint(0, -2 * QApplication::startDragDistance() - 8));
    QStringList ids;
    for (const DirectoryInfoPtr& node : tree->contents())
        ids << node->nodeId();
    EXPECT_EQ(ids, (QStringList { "RootDirectory", "Third", "First", "Second" }));
    EXPECT_TRUE(tree->dragNodesArray().isEmpty()) << "cleared when the drag ended";
    EXPECT_TRUE(tree->contents().at(1)->isOpaque()) << "opaque again";
}

namespace {

// An add-on action that asks for its view to be refreshed by a second click on its node.
class UpdatingControl : public ActionControl {
public:
    StatusCode attributes(QVariantMap* out) const override
    {
        *out = { { "ControlType", "TreeNode" }, { "Options", QVariantMap { { "IsUpdate", true } } } };
        return kStatusOK;
    }
};

class CountingView : public platform::Object, public IAddOnView {
public:
    int updates = 0;
    void initialize() override { }
    StatusCode createView(QWidget*, QWidget**, QWidget**, QMenu**) override { return kStatusOK; }
    bool canDestroyView() override { return true; }
    void destroyView() override { }
    void unInitialize() override { }
    StatusCode updateView() override
    {
        ++updates;
        return kStatusOK;
    }
    void notifyPreferencesChanged() override { }
    void notifyViewAdded() override { }
    bool canAcceptLaunchRequest() override { return true; }
};

} // namespace

TEST_F(TreeWindowTest, ASecondClickOnTheSelectedAddOnNodeRefreshesItsView)
{
    const QModelIndex first = tree->topItemWithNodeId("First");
    model()->nodeAt(first)->setActionControl(std::make_shared<UpdatingControl>());
    CountingView view;
    auto entry = std::make_shared<ViewStackEntry>();
    entry->viewType = ViewStackEntry::kAddOnView;
    entry->isDisplaying = true;
    entry->addOnIFInfo = std::make_shared<CreatedInterfaceRecord>();
    entry->addOnIFInfo->instance = &view;
    host.stack = { entry };

    QTest::mouseClick(viewport(), Qt::LeftButton, Qt::NoModifier, centre(first));
    EXPECT_EQ(selectedId(), "First");
    EXPECT_EQ(view.updates, 0) << "the click that selects it runs its action instead";
    EXPECT_EQ(host.calls.filter("launch").size(), 1);
    QTest::qWait(QApplication::doubleClickInterval() + 20);
    QTest::mouseClick(viewport(), Qt::LeftButton, Qt::NoModifier, centre(first));
    EXPECT_EQ(view.updates, 1);
    EXPECT_EQ(host.calls.filter("launch").size(), 1) << "and not its action again";
}

TEST_F(TreeWindowTest, KeysCopyPasteAndDeleteTheSelectedFolder)
{
    ASSERT_TRUE(tree->selectPathFinderTree(path("lib/Other"), false));
    outline()->setFocus();
    QTest::keyClick(outline(), Qt::Key_C, Qt::ControlModifier);
    ASSERT_TRUE(tree->selectPathFinderTree(path("lib/Photos"), false));
    QTest::keyClick(outline(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_TRUE(QFileInfo(path("lib/Photos/Other")).isDir());
    ASSERT_TRUE(tree->selectPathFinderTree(path("lib/Photos/Other"), false));
    QTest::keyClick(outline(), Qt::Key_Backspace, Qt::ControlModifier);
    EXPECT_EQ(host.messages, QList<qint32> { TreeViewController::kMessageWantToDelete });
    EXPECT_FALSE(QFileInfo::exists(path("lib/Photos/Other")));
    EXPECT_TRUE(QFileInfo(path("lib/Other")).isDir());
}

namespace {

// What a row draws of its name and how much of that lies inside the tree.
struct Shown {
    QString text;
    double visibleWidth = 0;
    bool whollyInside = false;
};

Shown shownOf(GlobalMenuOutlineView* outline, const QModelIndex& item)
{
    auto* cell = qobject_cast<GMenuTextFieldCell*>(outline->itemDelegate());
    if (!cell)
        return {};
    const GMenuTextFieldCell::DrawnName drawn = cell->drawnName(item);
    const QRectF inside = drawn.rect.intersected(QRectF(outline->viewport()->rect()));
    return { drawn.text, inside.width(), inside == drawn.rect && !drawn.rect.isEmpty() };
}

// The letters of a drawn name, without the ellipsis.
int lettersOf(const QString& text)
{
    return int(std::count_if(text.begin(), text.end(), [](QChar c) { return c.isLetterOrNumber(); }));
}

} // namespace

// A click on a folder nine levels deep in a tree as narrow as the main window's leaves the
// name of the folder drawn inside the tree, whole when it fits, else its start and its end.
TEST_F(TreeWindowTest, AClickOnAFolderNineLevelsDeepLeavesItsNameReadable)
{
    tree->treeView()->resize(200, 560);
    const QString longName = QStringLiteral("Level 9 with a name far longer than the tree is wide");
    QString relative = QStringLiteral("lib/Deep");
    for (int level = 1; level <= 8; ++level)
        relative += QStringLiteral("/Level %1").arg(level);
    for (const QString& name : { QStringLiteral("Level 9"), longName })
        ASSERT_TRUE(QDir().mkpath(path(relative + QLatin1Char('/') + name)));
    ASSERT_TRUE(tree->selectPathFinderTree(path(relative), false));
    outline()->expandItem(tree->currentItem());
    QCoreApplication::processEvents();
    for (const QString& name : { QStringLiteral("Level 9"), longName }) {
        SCOPED_TRACE(name.toStdString());
        const QModelIndex item = rowOf(relative + QLatin1Char('/') + name);
        ASSERT_TRUE(item.isValid());
        // Where a person sees its row: the part of it inside the tree.
        const QRect row = outline()->visualRect(item).intersected(viewport()->rect());
        ASSERT_FALSE(row.isEmpty()) << "its row is out of sight";
        QTest::mouseClick(viewport(), Qt::LeftButton, Qt::NoModifier, row.center());
        QCoreApplication::processEvents();
        ASSERT_EQ(tree->currentItem(), item);
        const Shown shown = shownOf(outline(), item);
        EXPECT_TRUE(shown.whollyInside) << "drawn \"" << shown.text.toStdString() << "\", " << shown.visibleWidth
                                        << " points of it inside the tree";
        EXPECT_GE(outline()->disclosureRect(item).left() + outline()->indentation(), 0) << "its icon is cut";
        if (name.size() < 12) {
            EXPECT_EQ(shown.text, name);
        } else {
            EXPECT_GE(lettersOf(shown.text), 15) << shown.text.toStdString();
            EXPECT_TRUE(shown.text.startsWith(QStringLiteral("Level 9"))) << shown.text.toStdString();
            EXPECT_TRUE(shown.text.endsWith(QStringLiteral("wide"))) << shown.text.toStdString();
        }
        // The tree keeps that place when it is hidden (a screen takes the whole window) and
        // comes back through its narrowest and a width wider than its column.
        const int sideways = outline()->horizontalScrollBar()->value();
        tree->treeView()->hide();
        tree->treeView()->resize(1, 560);
        tree->treeView()->show();
        for (const int width : { 40, 900, 200 }) {
            tree->treeView()->resize(width, 560);
            QCoreApplication::processEvents();
        }
        EXPECT_EQ(outline()->horizontalScrollBar()->value(), sideways);
    }
}

// Folders of a folder whose names are cut at the tree's edge still read apart: each keeps
// where it differs from the others, at its start or at its end.
TEST_F(TreeWindowTest, SiblingsCutAtTheEdgeStillReadApart)
{
    const QList<QStringList> families {
        { "2023-03 Spring walk", "2023-07 Summer holiday", "2023-10 Autumn colours", "2024-02 Family day",
          "2024-06 Garden party", "2024-12 Winter evening" },
        { "IMG_20230514_0001", "IMG_20230514_0002", "IMG_20230514_0010" },
        { "Holiday 2023 photos", "Holiday 2024 photos", "Holidays abroad, photos" },
    };
    for (int f = 0; f < families.size(); ++f) {
        for (const QString& name : families[f])
            ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("lib/Family%1/").arg(f) + name)));
    }
    for (int f = 0; f < families.size(); ++f) {
        ASSERT_TRUE(tree->selectPathFinderTree(path(QStringLiteral("lib/Family%1").arg(f)), false));
        outline()->expandItem(tree->currentItem());
        outline()->setSideways(0);
        const QModelIndex first = rowOf(QStringLiteral("lib/Family%1/").arg(f) + families[f].first());
        ASSERT_TRUE(first.isValid());
        const int nameStart = outline()->visualRect(first).left() + 26;
        const QFontMetricsF metrics(first.data(Qt::FontRole).value<QFont>());
        // Room for about nine letters, then for about seven, beside the ellipsis.
        for (const int letters : { 9, 7 }) {
            const int room = int(letters * metrics.averageCharWidth() + metrics.horizontalAdvance(QChar(0x2026)));
            const int frame = tree->treeView()->width() - viewport()->width();
            tree->treeView()->resize(frame + nameStart + room + 5, 560);
            QCoreApplication::processEvents();
            ASSERT_EQ(viewport()->width(), nameStart + room + 5);
            outline()->setSideways(0);
            QStringList drawn;
            for (const QString& name : families[f]) {
                const Shown shown = shownOf(outline(), rowOf(QStringLiteral("lib/Family%1/").arg(f) + name));
                EXPECT_TRUE(shown.text.contains(QChar(0x2026))) << "not cut: " << shown.text.toStdString();
                EXPECT_TRUE(shown.whollyInside) << shown.text.toStdString();
                EXPECT_GE(lettersOf(shown.text), 3) << shown.text.toStdString();
                drawn.append(shown.text);
            }
            SCOPED_TRACE(letters);
            EXPECT_EQ(QSet<QString>(drawn.begin(), drawn.end()).size(), drawn.size()) << drawn.join(" | ").toStdString();
        }
    }
}

// A folder shown at the start (by its path, the tree following it while it fills) leaves the
// tree at its left edge while a few letters of its name are in sight there, and brings in no
// more than that when the folder lies deeper.
TEST_F(TreeWindowTest, TheFirstScreenOpensAtTheTreesLeftEdge)
{
    ASSERT_TRUE(QDir().mkpath(path("lib/Photos/2024/Trip/Day one at the seaside")));
    const QString shallow = QStringLiteral("lib/Photos/2024/Trip");
    const QString deeper = shallow + QStringLiteral("/Day one at the seaside");
    tree->treeView()->resize(600, 560);
    ASSERT_TRUE(tree->selectPathFinderTree(path(shallow), false));
    QCoreApplication::processEvents();
    const int nameStart = outline()->visualRect(tree->currentItem()).left() + 26;
    const QFontMetricsF metrics(tree->currentItem().data(Qt::FontRole).value<QFont>());
    // "Trip" whole, and the next folder's name (one level deeper) cut, at the left edge.
    const int frame = tree->treeView()->width() - viewport()->width();
    const int width = frame + nameStart + int(std::ceil(metrics.horizontalAdvance(QStringLiteral("Trip")))) + 24;
    for (const QString& folder : { shallow, deeper }) {
        SCOPED_TRACE(folder.toStdString());
        tree->treeView()->resize(40, 560);
        ASSERT_TRUE(tree->selectPathFinderTree(path(folder), false));
        // The window takes its size after the folder is chosen.
        for (const int step : { 80, width })
            tree->treeView()->resize(step, 560);
        QCoreApplication::processEvents();
        const Shown shown = shownOf(outline(), tree->currentItem());
        EXPECT_TRUE(shown.whollyInside) << shown.text.toStdString();
        EXPECT_GE(lettersOf(shown.text), std::min<int>(3, lettersOf(QFileInfo(folder).fileName())))
            << shown.text.toStdString();
        if (folder == shallow) {
            EXPECT_EQ(outline()->horizontalScrollBar()->value(), 0) << "opened scrolled sideways";
        } else {
            // As far as a few letters need: the letters at the tree's edge.
            EXPECT_GT(outline()->horizontalScrollBar()->value(), 0);
            EXPECT_LE(shown.visibleWidth + 26, outline()->viewport()->width()) << shown.text.toStdString();
            EXPECT_LE(lettersOf(shown.text), 8) << "scrolled further than a few letters need: " << shown.text.toStdString();
        }
    }
}

// A name longer than the tree is wide is cut in its middle at the tree's edge and reads whole
// once the tree is scrolled to it; the rows of works and groups take the folders' font.
TEST_F(TreeWindowTest, ALongNameIsCutAtTheEdgeAndEveryRowHasOneFont)
{
    const QString longName = QStringLiteral("A folder whose name is far longer than the tree is wide");
    ASSERT_TRUE(QDir().mkpath(path("lib/") + longName));
    tree->treeView()->resize(220, 560);
    ASSERT_TRUE(tree->selectPathFinderTree(path("lib/") + longName, false));
    QCoreApplication::processEvents();
    outline()->setSideways(0);
    const QModelIndex item = tree->currentItem();
    const QFont font = item.data(Qt::FontRole).value<QFont>();
    Shown shown = shownOf(outline(), item);
    EXPECT_TRUE(shown.text.startsWith(QStringLiteral("A folder"))) << shown.text.toStdString();
    EXPECT_TRUE(shown.text.contains(QChar(0x2026))) << shown.text.toStdString();
    EXPECT_TRUE(shown.text.endsWith(QStringLiteral("wide"))) << shown.text.toStdString();
    EXPECT_TRUE(shown.whollyInside);
    outline()->setSideways(outline()->horizontalScrollBar()->maximum());
    EXPECT_EQ(shownOf(outline(), item).text, longName);
    // A short name is never cut.
    outline()->setSideways(0);
    EXPECT_EQ(shownOf(outline(), rowOf("lib/Other")).text, QStringLiteral("Other"));

    auto group = addOnNode("Calendar", "EventGroup");
    tree->addChildNodeAtEndOfTop(group);
    auto event = projectNode("Calendar", "Party");
    event->setFontSize(DirectoryInfo::kProjectFontSize);
    ASSERT_TRUE(tree->addChildNode(event, tree->topIndexPathWithNodeId("EventGroup")));
    const QModelIndex eventRow = tree->treeNodeWithAddOnId("Calendar", "Party");
    ASSERT_TRUE(eventRow.isValid());
    EXPECT_EQ(eventRow.data(Qt::FontRole).value<QFont>(), font) << "an event's row has a font of its own";
}
