// The navigation node record and the user settings file: what is archived and what is not,
// the leaf rule of folder nodes, first-run defaults, damaged files and saves that keep the
// other writers' keys.
#include "app/settings/DiraVudeSettings.h"
#include "app/tree/DirectoryInfo.h"

#include "platform/core/PropertyList.h"
#include "platform/testsupport/TestSupport.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// The display name is the last path section, so "/home/u/Pictures" shows as "Pictures". No leaf
// flag is set here: what isLeaf() answers for these nodes comes from their children.
DirectoryInfoPtr folderNode(const QString& path)
{
    auto node = DirectoryInfo::create();
    node->setTreeType(QString::fromLatin1(DirectoryInfo::kTreeTypeFinder));
    node->setNodeType(QString::fromLatin1(DirectoryInfo::kNodeTypeDirectory));
    node->setFullName(path);
    node->setDisplayName(path.section(QLatin1Char('/'), -1));
    return node;
}

// Fills many fields with recognisable values, so a field lost or swapped in the archive shows up.
// Each call builds its own QImage, which leaves two results unequal until they share one icon.
DirectoryInfoPtr addOnNode()
{
    auto node = DirectoryInfo::create();
    node->setTreeType(QString::fromLatin1(DirectoryInfo::kTreeTypeFunction));
    node->setNodeType(QString::fromLatin1(DirectoryInfo::kNodeTypeAddOn));
    node->setAddOnId(QStringLiteral("Calendar"));
    node->setNodeId(QStringLiteral("CalendarGroup"));
    node->setParentNodeId(QStringLiteral("Root"));
    node->setFullName(QStringLiteral("CalendarGroup"));
    node->setDisplayName(QStringLiteral("Calendar"));
    node->setGroupId(QStringLiteral("Library"));
    node->setGroupPriority(3);
    // Negative on purpose: the archive test expects the sign to survive.
    node->setCategoryPriority(-2);
    // The explicit flag is what keeps this node expandable with an empty child list, unlike a
    // folder node.
    node->setIsLeaf(false);
    node->setCanDrag(true);
    node->setFontSize(DirectoryInfo::kProjectFontSize);
    QImage icon(16, 16, QImage::Format_ARGB32);
    icon.fill(QColor(10, 200, 30));
    node->setIcon(icon);
    return node;
}

// ASSERT_TRUE returns only from this helper, and needs it to return void. After a failed write the
// calling test is marked failed but runs on.
void writePlist(const QString& path, const QVariantMap& map)
{
    ASSERT_TRUE(platform::PropertyList::writeFile(path, map));
}

// A missing or unreadable file gives an empty map, so the caller's value checks fail instead of an
// empty optional being dereferenced.
QVariantMap readPlist(const QString& path)
{
    return platform::PropertyList::readDictionaryFile(path).value_or(QVariantMap());
}

} // namespace

TEST(DirectoryInfo, FolderNodesAreLeavesExactlyWhileTheyHaveNoChildren)
{
    auto folder = folderNode(QStringLiteral("/home/u/Pictures"));
    EXPECT_TRUE(folder->isLeaf());
    folder->setChildren({ folderNode(QStringLiteral("/home/u/Pictures/2024")) });
    EXPECT_FALSE(folder->isLeaf());
    // The rule works both ways: taking the last child away turns the folder back into a leaf, with
    // no flag set by the caller.
    folder->setChildren({});
    EXPECT_TRUE(folder->isLeaf());

    // An add-on node declared expandable stays so with an empty list.
    auto node = addOnNode();
    node->setChildren({});
    EXPECT_FALSE(node->isLeaf());
}

// Images count as equal only when they are the same image object, which is stricter than QImage's
// own pixel comparison. From the shared icon on, the test changes one field at a time and puts it
// back, so each check hangs on a single difference.
TEST(DirectoryInfo, EqualityComparesEveryFieldAndImagesByIdentity)
{
    auto a = addOnNode();
    auto b = addOnNode();
    // Same pixels, different image objects.
    EXPECT_FALSE(a->isEqual(b.get()));
    // The icon was the one thing that differed; sharing it makes the two nodes equal.
    b->setIcon(a->icon());
    EXPECT_TRUE(a->isEqual(b.get()));
    EXPECT_TRUE(a->isEqual(a.get()));
    EXPECT_FALSE(a->isEqual(nullptr));

    b->setGroupPriority(4);
    EXPECT_FALSE(a->isEqual(b.get()));
    b->setGroupPriority(3);
    b->setIsSelected(true);
    EXPECT_FALSE(a->isEqual(b.get()));
    b->setIsSelected(false);
    // QString() is a null string and stands for a missing value; a still holds "Library" at this
    // point.
    b->setGroupId(QString());
    EXPECT_FALSE(a->isEqual(b.get())) << "a missing and a present value differ";
    a->setGroupId(QString());
    EXPECT_TRUE(a->isEqual(b.get())) << "two missing values are equal";
    // The child list takes part in equality too: a has none, b has one.
    b->setChildren({ folderNode(QStringLiteral("/x")) });
    EXPECT_FALSE(a->isEqual(b.get()));
}

TEST(DirectoryInfo, ArchiveKeepsIdsTypesFlagsAndImagesButNotChildrenActionOrFont)
{
    auto node = addOnNode();
    node->setChildren({ folderNode(QStringLiteral("/x")) });
    node->setIsSelected(true);
    node->setIsOpaque(false);
    // The key names the entry inside the archive. Reading needs the same key; another one gives no
    // node, as checked at the end.
    const QByteArray data = DirectoryInfo::archivedData(node.get(), QStringLiteral("selectionNode"));
    ASSERT_FALSE(data.isEmpty());

    DirectoryInfoPtr decoded = DirectoryInfo::unarchiveData(data, QStringLiteral("selectionNode"));
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->addOnId(), QStringLiteral("Calendar"));
    EXPECT_EQ(decoded->nodeId(), QStringLiteral("CalendarGroup"));
    EXPECT_EQ(decoded->parentNodeId(), QStringLiteral("Root"));
    EXPECT_EQ(decoded->fullName(), QStringLiteral("CalendarGroup"));
    // Literal text instead of the constant pins the spelling that goes into saved data, so a
    // changed constant fails here.
    EXPECT_EQ(decoded->treeType(), QStringLiteral("Function"));
    EXPECT_EQ(decoded->nodeType(), QStringLiteral("AddOn"));
    EXPECT_EQ(decoded->groupPriority(), 3);
    EXPECT_EQ(decoded->categoryPriority(), -2);
    EXPECT_FALSE(decoded->isLeaf());
    EXPECT_TRUE(decoded->canDrag());
    EXPECT_TRUE(decoded->isSelected());
    EXPECT_FALSE(decoded->isOpaque());
    EXPECT_FLOAT_EQ(decoded->fontSize(), 16.0f);
    EXPECT_EQ(decoded->textColor().rgba(), node->textColor().rgba());
    // The decoded icon is a new image object, so its pixels are compared. One pixel is enough, as
    // the icon was filled with a single colour.
    EXPECT_EQ(decoded->icon().pixelColor(8, 8), QColor(10, 200, 30));

    // The node had one child when it was archived. The decoded node reports no list at all, so
    // children have to be loaded anew after decoding.
    EXPECT_FALSE(decoded->hasChildrenList());
    EXPECT_FALSE(decoded->actionControl());
    EXPECT_TRUE(decoded->fontName().isEmpty());
    // A decoded node does not equal its source: the child list is gone and the icon is another
    // object. Compare ids to find the same node again, not isEqual().
    EXPECT_FALSE(decoded->isEqual(node.get()));

    // The archive of no node holds none; data of another kind give none.
    EXPECT_FALSE(DirectoryInfo::unarchiveData(DirectoryInfo::archivedData(nullptr, QStringLiteral("k")),
                                              QStringLiteral("k")));
    // These are the valid bytes from above, asked for under a key they do not hold.
    EXPECT_FALSE(DirectoryInfo::unarchiveData(data, QStringLiteral("prevSelectionNode")));
    EXPECT_FALSE(DirectoryInfo::unarchiveData(QByteArray("not a plist"), QStringLiteral("selectionNode")));
}

TEST(DirectoryInfo, FolderSiblingsSortByDisplayNameIgnoringCaseWithNumbersByValue)
{
    auto a = folderNode(QStringLiteral("/p/alpha"));
    auto b = folderNode(QStringLiteral("/q/Beta"));
    EXPECT_LT(DirectoryInfo::compareByDisplayName(*a, *b), 0);
    EXPECT_GT(DirectoryInfo::compareByDisplayName(*b, *a), 0);
    // The parents /x and /y differ, yet the result is 0: the display name decides, not the path.
    EXPECT_EQ(DirectoryInfo::compareByDisplayName(*folderNode(QStringLiteral("/x/ABC")), *folderNode(QStringLiteral("/y/abc"))), 0);
    // A folder beside a node with no types or names set gives 0, neither before nor after.
    EXPECT_EQ(DirectoryInfo::compareByDisplayName(*a, *DirectoryInfo::create()), 0);
    // Character by character "IMG10" would come first, since 1 is below 2. By value 2 is below 10,
    // so img2 leads.
    EXPECT_LT(DirectoryInfo::compareByDisplayName(*folderNode(QStringLiteral("/p/img2")), *folderNode(QStringLiteral("/p/IMG10"))), 0);
    EXPECT_GT(DirectoryInfo::compareByDisplayName(*folderNode(QStringLiteral("/p/img10")), *folderNode(QStringLiteral("/p/img9"))), 0);
}

// GoogleTest builds a new fixture for each test, so each one starts with an empty temporary
// folder. SetUp only forms the two paths: neither file exists until a test or a save writes it.
class DiraVudeSettingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs with paths
        // in an invalid folder.
        ASSERT_TRUE(m_dir.isValid());
        m_user = m_dir.filePath(QStringLiteral("user.plist"));
        m_defaults = m_dir.filePath(QStringLiteral("defaults.plist"));
    }
    QTemporaryDir m_dir;
    QString m_user;
    QString m_defaults;
};

TEST_F(DiraVudeSettingsTest, FirstRunTakesTheShippedDefaultsAndTheirPaneSizes)
{
    // Only the defaults file is written. The missing user file is what makes this a first run.
    writePlist(m_defaults,
               { { QStringLiteral("DefaultSettings"),
                   QVariantMap { { QStringLiteral("showAtStarted"), false },
                                 { QStringLiteral("FolderView"),
                                   QVariantMap { { QStringLiteral("OrderType"), 2 },
                                                 { QStringLiteral("Slider"), 80.0 } } } } } });
    DiraVudeSettings settings(m_user, m_defaults);
    // Constructing the object is enough to make it the shared one.
    EXPECT_EQ(DiraVudeSettings::sharedDiraVudeSettings(), &settings);
    EXPECT_FALSE(settings.showAtStarted());
    EXPECT_EQ(settings.orderType(), 2);
    // OrderDirection is not among the defaults above, so it takes the start value 0.
    EXPECT_EQ(settings.orderDirection(), 0);
    EXPECT_DOUBLE_EQ(settings.sliderValue(), 80.0);
    // The defaults name no pane sizes either; 215, 575 and 75 are the built-in ones.
    EXPECT_FLOAT_EQ(settings.simpleViewLeftWidth(), 215);
    EXPECT_FLOAT_EQ(settings.leftViewTopHeight(), 575);
    EXPECT_FLOAT_EQ(settings.infoviewHeight(), 75);
    EXPECT_TRUE(settings.windowRect().isNull());

    // Nothing readable at all: the start values, the navigation window shown at start.
    DiraVudeSettings bare(m_dir.filePath(QStringLiteral("none.plist")), m_dir.filePath(QStringLiteral("none2.plist")));
    EXPECT_TRUE(bare.showAtStarted());
    // A zoom inside the slider's range of 0 to 2: small thumbnails, with room to zoom either way.
    EXPECT_DOUBLE_EQ(bare.sliderValue(), 0.2);
}

// Each size falls back on its own: one bad or missing value does not discard the good ones beside
// it. The window frame is judged as a whole, so a frame without a width counts as none.
TEST_F(DiraVudeSettingsTest, PartlyMissingOrDamagedSizesFallBackToAUsableLayout)
{
    struct Case {
        const char* what;
        QVariantMap infoView;
        QVariantMap mainWindow;
        // Expected simpleViewLeftWidth, leftViewTopHeight and infoviewHeight, in this order.
        float width, tree, info;
        bool hasFrame;
    };
    // In the second case the width 0 becomes 215, the height -40 becomes 575, and the absent panel
    // height becomes 75. The whole frame must stay last, because the code after the loop reads the
    // file it leaves behind.
    const Case cases[] = {
        { "only the panel height", { { QStringLiteral("InfoViewHeight"), 120.0 } }, {}, 215, 575, 120, false },
        { "zero and negative sizes",
          { { QStringLiteral("SimpleViewLeftWidth"), 0.0 }, { QStringLiteral("LeftViewTopHeight"), -40.0 } },
          {},
          215,
          575,
          75,
          false },
        { "a size of the wrong type", { { QStringLiteral("SimpleViewLeftWidth"), QStringLiteral("wide") } }, {}, 215, 575, 75, false },
        { "frame without a width", {}, { { QStringLiteral("Height"), 600.0 }, { QStringLiteral("X"), 10.0 } }, 215, 575, 75, false },
        { "whole frame",
          { { QStringLiteral("SimpleViewLeftWidth"), 250.0 } },
          { { QStringLiteral("Width"), 1100.0 }, { QStringLiteral("Height"), 700.0 }, { QStringLiteral("X"), 30.0 }, { QStringLiteral("Y"), 40.0 } },
          250,
          575,
          75,
          true },
    };
    for (const Case& c : cases) {
        QVariantMap dira;
        // An empty map leaves its key out, so these cases also cover a missing dictionary, not
        // just an empty one.
        if (!c.infoView.isEmpty())
            dira.insert(QStringLiteral("InfoView"), c.infoView);
        if (!c.mainWindow.isEmpty())
            dira.insert(QStringLiteral("MainWindow"), c.mainWindow);
        // Each pass replaces the whole file and then loads it into a new object. The defaults file
        // is never written in this test, so the fallbacks come from the code.
        writePlist(m_user, { { QStringLiteral("DiraVudeSettings"), dira } });
        DiraVudeSettings settings(m_user, m_defaults);
        EXPECT_FLOAT_EQ(settings.simpleViewLeftWidth(), c.width) << c.what;
        EXPECT_FLOAT_EQ(settings.leftViewTopHeight(), c.tree) << c.what;
        EXPECT_FLOAT_EQ(settings.infoviewHeight(), c.info) << c.what;
        EXPECT_EQ(!settings.windowRect().isNull(), c.hasFrame) << c.what;
    }
    // Loads the file of the last case again to check the frame's numbers, not just that there is
    // one.
    DiraVudeSettings last(m_user, m_defaults);
    EXPECT_EQ(last.windowRect(), QRectF(30, 40, 1100, 700));

    // A file that is no property list at all reads like a first run.
    QFile broken(m_user);
    // Truncate matters: the valid file of the last case is still there, and none of it may remain
    // behind the broken text.
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly | QIODevice::Truncate));
    broken.write("<plist><dict><key>DiraVudeSettings</key>");
    broken.close();
    DiraVudeSettings damaged(m_user, m_defaults);
    EXPECT_FLOAT_EQ(damaged.simpleViewLeftWidth(), 215);
    EXPECT_TRUE(damaged.showAtStarted());
}

// Several writers share the user file. A save must replace only its own DiraVudeSettings
// dictionary and carry the other top-level keys over unchanged.
TEST_F(DiraVudeSettingsTest, SaveRoundTripsAndLeavesTheOtherWritersKeys)
{
    writePlist(m_user,
               { { QStringLiteral("FormatVersion"), QStringLiteral("5.0") },
                 { QStringLiteral("PreferenceSettings"), QVariantMap { { QStringLiteral("x"), 1 } } },
                 { QStringLiteral("DefaultSettings"), QVariantMap { { QStringLiteral("GlobalMenuNodeInfo"), QVariantList { 1, 2 } } } } });
    {
        DiraVudeSettings settings(m_user, m_defaults);
        settings.setShowAtStarted(false);
        settings.setOrderType(1);
        settings.setOrderDirection(1);
        settings.setSliderValue(0.2);
        auto folder = folderNode(QStringLiteral("/home/u/Pictures"));
        // Two selections in a row: the add-on node becomes the previous one when the folder is
        // selected. The setter also moves the selected flag from the old node to the new one.
        settings.setSelectionNode(addOnNode());
        settings.setSelectionNode(folder);
        EXPECT_TRUE(folder->isSelected());
        ASSERT_TRUE(settings.prevSelectionNode());
        EXPECT_FALSE(settings.prevSelectionNode()->isSelected());

        // Scroll points are remembered only while the folder view shows.
        settings.saveCurrentFolderScrollPoint(QPointF(0, 300), folder->fullName());
        // -1 means no entry. The view type is not yet the folder view, so the call before this one
        // stored nothing.
        EXPECT_EQ(settings.searchFolderInfoDictionary(folder->fullName()), -1);
        settings.setCurrentViewType(DiraVudeSettings::kFolderViewType);
        settings.saveCurrentFolderScrollPoint(QPointF(0, 300), folder->fullName());
        // The same folder again: its entry is overwritten, so the point read back is 420, not 300.
        settings.saveCurrentFolderScrollPoint(QPointF(0, 420), folder->fullName());
        // An empty path is ignored. The saved scroll value below is still 420, not 10.
        settings.saveCurrentFolderScrollPoint(QPointF(0, 10), QString());
        EXPECT_EQ(settings.searchFolderInfoDictionary(folder->fullName()), 0);
        EXPECT_EQ(settings.scrollpointAtFolderPath(folder->fullName()), QPointF(0, 420));

        DiraVudeSettings::LiveLayout layout;
        layout.hasMainWindow = true;
        layout.mainWindowFrame = QRectF(5, 6, 1200, 760);
        layout.simpleViewLeftWidth = 240;
        layout.leftViewTopHeight = 500;
        // A hidden panel has height 0. The save writes the height it had when shown, so the reload
        // gives 110 and not the fallback 75.
        layout.infoViewHeight = 0; // hidden
        layout.shownInfoViewHeight = 110;
        ASSERT_TRUE(settings.saveUserSettings(layout));
    }
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(m_user).constData(), &info), 0);
    // The mask drops the file type bits. The settings file must be readable and writable by its
    // owner only.
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    const QVariantMap saved = readPlist(m_user);
    EXPECT_EQ(saved.value(QStringLiteral("FormatVersion")).toString(), QStringLiteral("5.0"));
    EXPECT_EQ(saved.value(QStringLiteral("PreferenceSettings")).toMap().value(QStringLiteral("x")).toInt(), 1);
    EXPECT_EQ(saved.value(QStringLiteral("DefaultSettings")).toMap().value(QStringLiteral("GlobalMenuNodeInfo")).toList().size(), 2);
    const QVariantMap folderView = saved.value(QStringLiteral("DiraVudeSettings")).toMap().value(QStringLiteral("FolderView")).toMap();
    // Only the vertical part of the last point is stored, as a plain number.
    EXPECT_DOUBLE_EQ(folderView.value(QStringLiteral("ScrollPoint")).toDouble(), 420);
    // The slider value passes through a float, and 0.2f widened to double is about 0.200000003.
    // Comparing with 0.2 itself would fail.
    EXPECT_DOUBLE_EQ(folderView.value(QStringLiteral("Slider")).toDouble(), double(0.2f));

    DiraVudeSettings reloaded(m_user, m_defaults);
    EXPECT_FALSE(reloaded.showAtStarted());
    EXPECT_EQ(reloaded.orderType(), 1);
    EXPECT_EQ(reloaded.orderDirection(), 1);
    // The last scroll value survives the restart, although the points kept per folder do not.
    EXPECT_FLOAT_EQ(reloaded.scrollPointValue(), 420);
    EXPECT_FLOAT_EQ(reloaded.simpleViewLeftWidth(), 240);
    EXPECT_FLOAT_EQ(reloaded.leftViewTopHeight(), 500);
    EXPECT_FLOAT_EQ(reloaded.infoviewHeight(), 110);
    EXPECT_EQ(reloaded.windowRect(), QRectF(5, 6, 1200, 760));
    ASSERT_TRUE(reloaded.selectionNode());
    EXPECT_EQ(reloaded.selectionNode()->fullName(), QStringLiteral("/home/u/Pictures"));
    EXPECT_EQ(reloaded.selectionNode()->treeType(), QStringLiteral("Finder"));
    ASSERT_TRUE(reloaded.prevSelectionNode());
    // The previous selection is archived beside the current one and comes back as a node of its
    // own.
    EXPECT_EQ(reloaded.prevSelectionNode()->nodeId(), QStringLiteral("CalendarGroup"));
    // Scroll points are of one run only.
    EXPECT_EQ(reloaded.searchFolderInfoDictionary(QStringLiteral("/home/u/Pictures")), -1);
}

TEST_F(DiraVudeSettingsTest, AnUnreadableFileIsReplacedByWhatTheSaveWrites)
{
    QFile broken(m_user);
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("garbage");
    broken.close();
    DiraVudeSettings settings(m_user, m_defaults);
    ASSERT_TRUE(settings.saveUserSettings({}));
    const QVariantMap saved = readPlist(m_user);
    // Exactly one key: nothing is salvaged from the garbage, and the save adds no keys of other
    // writers.
    EXPECT_EQ(saved.keys(), QStringList { QStringLiteral("DiraVudeSettings") });
    // No main window: a zero frame, which loads as no frame.
    DiraVudeSettings reloaded(m_user, m_defaults);
    EXPECT_TRUE(reloaded.windowRect().isNull());
}

// Covers three outcomes of keepUnreadableFileAside: the bad file is moved and a notice returned,
// there is nothing to do and the notice is empty, or the move fails and the flag tells the caller
// that the file is still in the way.
TEST_F(DiraVudeSettingsTest, AFileThatCannotBeReadIsKeptAsideNeverWrittenOver)
{
    // A real file of this program, to be cut short as a full disk or a crash leaves it.
    {
        DiraVudeSettings settings(m_user, m_defaults);
        settings.setSelectionNode(addOnNode());
        settings.setExpandedNodeIds({ QStringLiteral("CalendarGroup") });
        ASSERT_TRUE(settings.saveUserSettings({}));
    }
    // These bytes serve twice: halved as the damaged file, and whole as the file that must be left
    // alone.
    const QByteArray real = testsupport::readFile(m_user);
    ASSERT_GT(real.size(), 200);
    // A valid property list whose top level is not a dictionary; it must count as unreadable too.
    QVariantList list { QStringLiteral("DiraVudeSettings"), 1 };
    ASSERT_TRUE(platform::PropertyList::writeFile(m_dir.filePath(QStringLiteral("list.plist")), list));
    const QByteArray aList = testsupport::readFile(m_dir.filePath(QStringLiteral("list.plist")));
    // The last entry gives its length, 9, because the bytes begin with a zero; without it
    // QByteArray would stop there and be empty.
    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        { "a file cut short", real.left(real.size() / 2) },
        { "a list instead of a dictionary", aList },
        { "bytes of no property list", QByteArray("\x00\x01garbage", 9) },
    };
    for (const auto& c : cases) {
        const QString aside = m_user + QStringLiteral(".damaged");
        // Frees the name for this case. With the copy of the previous case still there, the file
        // would go to ".damaged-2".
        QFile::remove(aside);
        ASSERT_TRUE(testsupport::writeFile(m_user, c.bytes)) << c.what;
        // Starts as the opposite of the expected answer, so the check below passes only if the
        // call sets it.
        bool outOfTheWay = false;
        const QString notice = DiraVudeSettings::keepUnreadableFileAside(m_user, &outOfTheWay);
        // In the user's words: which file, where it went, none of the reader's.
        EXPECT_TRUE(notice.contains(QStringLiteral("“%1”").arg(m_user))) << notice.toStdString();
        EXPECT_TRUE(notice.contains(QStringLiteral("“%1”").arg(aside))) << notice.toStdString();
        // Words of a parser's error text, which must not reach the user in any letter case.
        for (const char* parser : { "malformed", "Premature", "line ", "dictionary", "property list" })
            EXPECT_FALSE(notice.contains(QLatin1String(parser), Qt::CaseInsensitive)) << notice.toStdString();
        EXPECT_TRUE(outOfTheWay) << c.what;
        EXPECT_FALSE(QFileInfo::exists(m_user)) << c.what;
        EXPECT_EQ(testsupport::readFile(aside), c.bytes) << c.what;
    }

    // A copy kept before stays: the next one takes the next name.
    ASSERT_TRUE(testsupport::writeFile(m_user, "cut"));
    bool outOfTheWay = false;
    DiraVudeSettings::keepUnreadableFileAside(m_user, &outOfTheWay);
    // Still the bytes of the last table entry, so this line depends on the order of the cases.
    EXPECT_EQ(testsupport::readFile(m_user + QStringLiteral(".damaged")), QByteArray("\x00\x01garbage", 9));
    EXPECT_EQ(testsupport::readFile(m_user + QStringLiteral(".damaged-2")), QByteArray("cut"));

    // A file that reads, or none, is left alone and nothing is said.
    for (const bool present : { true, false }) {
        if (present)
            ASSERT_TRUE(testsupport::writeFile(m_user, real));
        else
            QFile::remove(m_user);
        outOfTheWay = false;
        EXPECT_TRUE(DiraVudeSettings::keepUnreadableFileAside(m_user, &outOfTheWay).isEmpty());
        // True also when there is no file: the flag says that the path is free to save to, not
        // that something was moved.
        EXPECT_TRUE(outOfTheWay);
        EXPECT_EQ(QFileInfo::exists(m_user), present);
    }

    // When no name is left to move it to, it stays where it is and is said to be in the way.
    for (int n = 3; n < 1000; ++n)
        ASSERT_TRUE(testsupport::writeFile(m_user + QStringLiteral(".damaged-%1").arg(n), "old"));
    // The names are now used up: ".damaged" and ".damaged-2" exist from above, and the loop filled
    // 3 to 999.
    ASSERT_TRUE(testsupport::writeFile(m_user, "cut again"));
    // Set to true first, so the false below must come from the call.
    outOfTheWay = true;
    EXPECT_FALSE(DiraVudeSettings::keepUnreadableFileAside(m_user, &outOfTheWay).isEmpty());
    EXPECT_FALSE(outOfTheWay);
    // With no free name the bad file keeps its bytes, and no older copy is sacrificed to make
    // room.
    EXPECT_EQ(testsupport::readFile(m_user), QByteArray("cut again"));
}
