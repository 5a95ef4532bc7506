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

// A folder selected by its path is brought in sideways only as far as the start of its name
// needs: a folder whose row starts well inside the tree leaves the tree where it is, so that the
// rows above it read from their first letter; a deeper one moves it no further than that.
TEST_F(TreeWindowTest, ASelectedFolderScrollsTheTreeSidewaysNoFurtherThanItsName)
{
    tree->treeView()->resize(240, 560);
    QString relative = QStringLiteral("lib/Deep");
    bool leftAlone = false;
    bool scrolled = false;
    for (int depth = 0; depth < 16; ++depth) {
        relative += QStringLiteral("/d%1").arg(depth);
        ASSERT_TRUE(QDir().mkpath(path(relative)));
        outline()->horizontalScrollBar()->setValue(0);
        ASSERT_TRUE(tree->selectPathFinderTree(path(relative), false));
        QCoreApplication::processEvents();
        const QRect row = outline()->visualRect(tree->currentItem());
        const int scroll = outline()->horizontalScrollBar()->value();
        const int width = outline()->viewport()->width();
        const int shown = std::min(width / 2, GlobalMenuOutlineView::kNameStartShown);
        const int startUnscrolled = row.left() + scroll;
        SCOPED_TRACE(depth);
        EXPECT_GE(row.left(), 0) << "the start of the selected name is cut";
        if (startUnscrolled + shown <= width) {
            EXPECT_EQ(scroll, 0) << "scrolled sideways though the name's start was in view";
            leftAlone = leftAlone || startUnscrolled > width / 2;
        } else {
            // As far as the start of the name needs, or as far as the column goes.
            if (scroll != outline()->horizontalScrollBar()->maximum()) {
                EXPECT_EQ(row.left() + shown, width) << "scrolled further than the name's start needs";
            }
            scrolled = scroll > 0;
        }
    }
    EXPECT_TRUE(leftAlone) << "no folder started in the tree's right half";
    EXPECT_TRUE(scrolled) << "no folder lay deeper than the tree is wide";
}

// A name longer than the tree is wide ends in an ellipsis at the tree's edge and reads whole
// once the tree is scrolled to it; the rows of works and groups take the folders' font.
TEST_F(TreeWindowTest, ALongNameEndsInAnEllipsisAtTheEdgeAndEveryRowHasOneFont)
{
    const QString longName = QStringLiteral("A folder whose name is far longer than the tree is wide");
    ASSERT_TRUE(QDir().mkpath(path("lib/") + longName));
    tree->treeView()->resize(220, 560);
    ASSERT_TRUE(tree->selectPathFinderTree(path("lib/") + longName, false));
    QCoreApplication::processEvents();
    outline()->horizontalScrollBar()->setValue(0);
    auto* cell = qobject_cast<GMenuTextFieldCell*>(outline()->itemDelegate());
    ASSERT_TRUE(cell);
    const QModelIndex item = tree->currentItem();
    const QFont font = item.data(Qt::FontRole).value<QFont>();
    const auto shown = [&] {
        QRectF text;
        GMenuTextFieldCell::divideCellFrame(outline()->visualRect(item), true, nullptr, &text);
        return cell->shownName(longName, font, text.left());
    };
    EXPECT_TRUE(shown().endsWith(QChar(0x2026))) << shown().toStdString();
    EXPECT_LE(QFontMetricsF(font).horizontalAdvance(shown()), outline()->viewport()->width());
    outline()->horizontalScrollBar()->setValue(outline()->horizontalScrollBar()->maximum());
    EXPECT_EQ(shown(), longName);
    // A short name is never cut.
    const QModelIndex other = rowOf("lib/Other");
    QRectF otherText;
    GMenuTextFieldCell::divideCellFrame(outline()->visualRect(other), true, nullptr, &otherText);
    outline()->horizontalScrollBar()->setValue(0);
    EXPECT_EQ(cell->shownName(QStringLiteral("Other"), font, otherText.left()), QStringLiteral("Other"));

    auto group = addOnNode("Calendar", "EventGroup");
    tree->addChildNodeAtEndOfTop(group);
    auto event = projectNode("Calendar", "Party");
    event->setFontSize(DirectoryInfo::kProjectFontSize);
    ASSERT_TRUE(tree->addChildNode(event, tree->topIndexPathWithNodeId("EventGroup")));
    const QModelIndex eventRow = tree->treeNodeWithAddOnId("Calendar", "Party");
    ASSERT_TRUE(eventRow.isValid());
    EXPECT_EQ(eventRow.data(Qt::FontRole).value<QFont>(), font) << "an event's row has a font of its own";
}
