// The order of the navigation tree's top nodes and category nodes: which records apply (the
// saved order only with the same format version), how records place nodes and keep groups
// whole, what comes after them, and the records a save writes.
#include "app/tree/GlobalMenuNodeOrder.h"
#include "app/tree/NaturalNameOrder.h"

#include "platform/testsupport/TestSupport.h"

#include <gtest/gtest.h>

namespace {

// Checks the top-level and category ordering of the navigation tree, then the name comparison used
// for sorting. Small builders make the input: nodes, order records and settings maps, with idsOf()
// turning a resulting node list back into text that can be compared. Most tests run a table of
// cases through one static function and print the case's text or its names on a mismatch. No tree,
// window or file is needed, since nodes, records and settings are all built in memory. The order
// tests go from placing nodes, through choosing between saved and shipped records, to writing
// records and reading them back.
DirectoryInfoPtr node(const QString& id, const QString& group = QString(), int groupPriority = 0,
                      const QString& addOnId = QString())
{
    auto n = DirectoryInfo::create();
    n->setNodeId(id);
    n->setGroupId(group);
    n->setGroupPriority(groupPriority);
    // Without an explicit add-on id the node id stands in, so node("Scan") reads back as
    // "Scan@Scan". A node with no add-on at all can't be made with this helper.
    n->setAddOnId(addOnId.isEmpty() ? id : addOnId);
    n->setNodeType(QStringLiteral("AddOn"));
    return n;
}

// Each Priority is the id's index in the argument, while the list itself runs backwards: { "Root",
// "Event" } gives Event with 1 first, then Root with 0. Code that trusted list position would
// produce the reverse order and fail.
QVariantList records(const QStringList& ids)
{
    QVariantList list;
    // Given out of order on purpose: the priorities decide.
    for (qsizetype i = ids.size() - 1; i >= 0; --i)
        list.append(QVariantMap { { "NodeId", ids.at(i) }, { "Priority", qlonglong(i) } });
    return list;
}

// The add-on id is part of the text because node ids may repeat: "Dup@First" and "Dup@Second" can
// only be told apart by it.
QStringList idsOf(const QList<DirectoryInfoPtr>& nodes)
{
    QStringList ids;
    for (const DirectoryInfoPtr& n : nodes)
        ids << n->nodeId() + QLatin1Char('@') + n->addOnId();
    return ids;
}

// An invalid QVariant leaves its key out altogether, which is how the cases express a missing
// version or a missing record list, as opposed to an empty one.
QVariantMap settingsFile(const QVariant& version, const QVariant& top, const QVariant& category = QVariant())
{
    QVariantMap defaults;
    if (top.isValid())
        defaults.insert("GlobalMenuNodeInfo", top);
    if (category.isValid())
        defaults.insert("GlobalMenuCategoryNodeInfo", category);
    QVariantMap file { { "DefaultSettings", defaults } };
    if (version.isValid())
        file.insert("FormatVersion", version);
    return file;
}

} // namespace

TEST(GlobalMenuNodeOrder, TopNodesFollowTheRecordsAndKeepGroupsWhole)
{
    struct Case {
        const char* what;
        QList<DirectoryInfoPtr> pending;
        QStringList recordIds;
        QStringList expected;
    };
    // In the second case Root is placed first, then the record for Event pulls in its whole group,
    // sorted by group priority: Calendar (0) before Event (1). In the third, B's record has
    // already placed A, so A's own later record adds nothing.
    const Case cases[] = {
        { "records place nodes, the rest follow in their order",
          { node("Scan"), node("RootDirectory"), node("Movie"), node("Extra") }, { "RootDirectory", "Scan" },
          { "RootDirectory@RootDirectory", "Scan@Scan", "Movie@Movie", "Extra@Extra" } },
        { "a group goes whole to its first named member, by group priority",
          { node("Event", "Cal", 1), node("Root"), node("Calendar", "Cal", 0) }, { "Root", "Event" },
          { "Root@Root", "Calendar@Calendar", "Event@Event" } },
        { "a group named by two records stands at the first one",
          { node("A", "G", 0), node("B", "G", 1), node("X") }, { "B", "X", "A" },
          { "A@A", "B@B", "X@X" } },
        { "an unnamed group is placed whole at its first member",
          { node("P"), node("O2", "Online", 2), node("Q"), node("O0", "Online", 0) }, {},
          { "P@P", "O0@O0", "O2@O2", "Q@Q" } },
        { "of two nodes with one id, the record takes the first; the other comes later",
          { node("Dup", QString(), 0, "First"), node("Z"), node("Dup", QString(), 0, "Second") }, { "Dup" },
          { "Dup@First", "Z@Z", "Dup@Second" } },
        { "records naming no node are passed over", { node("A"), node("B") }, { "Gone", "B" }, { "B@B", "A@A" } },
        { "no pending nodes, no top level", {}, { "A" }, {} },
    };
    for (const Case& c : cases)
        EXPECT_EQ(idsOf(GlobalMenuNodeOrder::topNodeOrder(c.pending, records(c.recordIds))), c.expected) << c.what;
}

TEST(GlobalMenuNodeOrder, CategoriesAreNumberedByRecordsThenInTheirOrder)
{
    const QList<DirectoryInfoPtr> categories { node("Card"), node("Unlisted"), node("Photo"), node("Later") };
    // The nodes are shared pointers, so the numbers are written onto the nodes and the const list
    // keeps its order.
    GlobalMenuNodeOrder::setCategoryPriorities(categories, records({ "Photo", "Gone", "Card" }));
    EXPECT_EQ(categories[2]->categoryPriority(), 0);
    // Card's record has priority 2, yet Card gets 1: "Gone" matches no category and uses up no
    // number. Unlisted and Later continue from there with 2 and 3.
    EXPECT_EQ(categories[0]->categoryPriority(), 1);
    EXPECT_EQ(categories[1]->categoryPriority(), 2);
    EXPECT_EQ(categories[3]->categoryPriority(), 3);
}

TEST(GlobalMenuNodeOrder, TheSavedOrderAppliesOnlyWithTheSameFormatVersion)
{
    const QVariantList shipped = records({ "Shipped" });
    const QVariantList saved = records({ "Saved" });
    const QVariantList category = records({ "Cat" });
    struct Case {
        const char* what;
        QVariantMap user;
        QVariantMap defaults;
        bool loaded;
        QString firstTop;
    };
    // The row with 1.0 on both sides holds equal numbers, and still the shipped order wins: a
    // version counts only as text.
    const Case cases[] = {
        { "same version: the user's order", settingsFile("1.0", saved), settingsFile("1.0", shipped, category), true,
          "Saved" },
        { "another version: the shipped order", settingsFile("0.9", saved), settingsFile("1.0", shipped, category), true,
          "Shipped" },
        { "a user file without a version: the shipped order", settingsFile(QVariant(), saved),
          settingsFile("1.0", shipped, category), true, "Shipped" },
        { "a version that is no text: the shipped order", settingsFile(1.0, saved), settingsFile(1.0, shipped, category),
          true, "Shipped" },
        { "no saved order: the shipped order", QVariantMap(), settingsFile("1.0", shipped, category), true, "Shipped" },
        { "no category records: nothing", settingsFile("1.0", saved), settingsFile("1.0", shipped), false, QString() },
        { "no top records anywhere: nothing", QVariantMap(), settingsFile("1.0", QVariant(), category), false, QString() },
    };
    for (const Case& c : cases) {
        QVariantList top;
        QVariantList categories;
        // Has to be an ASSERT: if loading failed unexpectedly, top could be empty and top.first()
        // below would be invalid.
        ASSERT_EQ(GlobalMenuNodeOrder::chooseRecords(c.user, c.defaults, &top, &categories), c.loaded) << c.what;
        if (!c.loaded)
            continue;
        EXPECT_EQ(top.first().toMap().value("NodeId").toString(), c.firstTop) << c.what;
        EXPECT_EQ(categories, category) << c.what << ": categories always come from the shipped file";
    }
}

TEST(GlobalMenuNodeOrder, SavedRecordsNumberTheTopLevelAndMarkTheProjectsNode)
{
    // Built by hand because node() would fill in an add-on id, and this case depends on there
    // being none.
    auto computer = DirectoryInfo::create();
    computer->setNodeId("RootDirectory");
    computer->setNodeType("RootDirectory");
    const QVariantList saved
        = GlobalMenuNodeOrder::orderRecords({ computer, node("Workshop", QString(), 0, "Artlet"), node("Scan") });
    ASSERT_EQ(saved.size(), 3);
    const QVariantMap first = saved[0].toMap();
    EXPECT_FALSE(first.contains("AddOnId")) << "the computer node has no add-on";
    EXPECT_EQ(first.value("NodeType").toString(), "RootDirectory");
    // node() gave this node the type "AddOn", but the record's NodeType carries "Workshop", the
    // node's id.
    EXPECT_EQ(saved[1].toMap().value("NodeType").toString(), "Workshop");
    EXPECT_EQ(saved[1].toMap().value("AddOnId").toString(), "Artlet");
    // Priorities are positions counted from 0, so the third node gets 2.
    EXPECT_EQ(saved[2].toMap().value("Priority").toLongLong(), 2);

    // A save read back places the nodes as they were.
    const QList<DirectoryInfoPtr> shuffled { node("Scan"), node("Workshop", QString(), 0, "Artlet"), computer };
    EXPECT_EQ(idsOf(GlobalMenuNodeOrder::topNodeOrder(shuffled, saved)),
              (QStringList { "RootDirectory@", "Workshop@Artlet", "Scan@Scan" }));
    EXPECT_TRUE(GlobalMenuNodeOrder::sortArray({}, "Priority", true).isEmpty());
}

TEST(NaturalNameOrder, CaseIsIgnoredAndNumbersCompareByValue)
{
    struct Case {
        const char* a;
        const char* b;
        int order;
    };
    // Equal values with different leading zeros are not equal names: "a1" comes before "a01". The
    // last pair has 20 and 21 digits, beyond a 64-bit integer, so runs of digits can't be compared
    // by converting them to one.
    const Case cases[] = {
        { "img2", "img10", -1 },   { "IMG2", "img2", 0 },       { "Photos", "photos", 0 },
        { "a1", "a01", -1 },       { "a01", "a1", 1 },          { "file 9 x", "file 10 a", -1 },
        { "x", "x1", -1 },         { "2024", "2023", 1 },       { "Bundle", "apple", 1 },
        { "99999999999999999999", "100000000000000000000", -1 },
    };
    // The result must be exactly -1, 0 or 1, not just carry the right sign.
    for (const Case& c : cases)
        EXPECT_EQ(NaturalNameOrder::compare(c.a, c.b), c.order) << c.a << " / " << c.b;
}

// The collation key orders as the comparison does, every pair of a set of names made to
// differ where the encoding could go wrong: runs of digits of every length, leading zeros,
// digits beside letters below and above '0'..'9', and runs at the start and the end.
TEST(NaturalNameOrder, CollationKeysCompareAsTheNamesDo)
{
    QStringList names { "", "0", "00", "000", "1", "01", "001", "9", "10", "010", "99", "100", "a", "a0", "a00", "a1",
                        "a01", "a1b", "a01b", "a1c", "a10", "a2", "a 2", "a-2", "a/2", "a:2", "a_2", "a~2", "A2", "ab",
                        "a2b3", "a2b03", "a02b3", "a2b10", "img_0009", "img_0010", "img_9", "IMG_10", "x99999999999999999999",
                        "x100000000000000000000", "2024-05-17 14.33.21", "2024-5-17", "été 2", "été 10",
                        "z", "~", " ", "!1" };
    // QString::compare() promises only a sign, so its result is reduced to -1, 0 or 1 before it is
    // matched with compare().
    const auto sign = [](int v) { return v < 0 ? -1 : v > 0 ? 1 : 0; };
    for (const QString& a : names) {
        const QString ka = NaturalNameOrder::collationKey(NaturalNameOrder::sortKey(a));
        // A null key means that no key could be made. Every name here must have one, the empty
        // name included.
        ASSERT_FALSE(ka.isNull()) << qPrintable(a);
        // The inner loop covers the full list again, so each pair is tried both ways round and
        // each name against itself. "a2" and "A2" must get keys that compare equal.
        for (const QString& b : names) {
            const QString kb = NaturalNameOrder::collationKey(NaturalNameOrder::sortKey(b));
            EXPECT_EQ(sign(ka.compare(kb)), NaturalNameOrder::compare(a, b)) << qPrintable(a) << " / " << qPrintable(b);
        }
    }
    // Digits of other scripts are left to the comparison.
    EXPECT_TRUE(NaturalNameOrder::collationKey(QString::fromUtf8("photo ١٢")).isNull());
}
