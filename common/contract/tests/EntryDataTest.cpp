// The entry-data model built from plist dictionaries.
#include "common/contract/AddOnEntryData.h"

#include "platform/core/PropertyList.h"

#include <gtest/gtest.h>

namespace {

// Parses `xmlBody`, which must be one complete plist element, after wrapping it in the XML header
// and root. Text that does not parse is recorded as a failure and gives an empty map, so the
// calling test goes on.
QVariantMap plist(const char* xmlBody)
{
    const QByteArray xml = QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\">") + xmlBody
        + "</plist>";
    const auto value = platform::PropertyList::fromData(xml);
    EXPECT_TRUE(value.has_value()) << xmlBody;
    // toMap() also gives an empty map when the root value is not a dictionary.
    return value ? value->toMap() : QVariantMap();
}

// Puts `innerDict` under the AddOnEntryData key and builds the model from it, so tests write only
// the inner element. The temporary byte array lives until the whole expression ends, which keeps
// the constData() pointer valid during the call.
std::shared_ptr<AddOnEntryData> entry(const char* innerDict)
{
    return AddOnEntryData::initWithAddOnEntryData(
        plist((QByteArray("<dict><key>AddOnEntryData</key>") + innerDict + "</dict>").constData()));
}

} // namespace

// Two kinds of nothing are kept apart: no dictionary gives a null record, while a dictionary
// without the key gives a record whose fields are all missing.
TEST(EntryData, NoDictionaryGivesNoRecordAndNoKeyGivesAnEmptyOne)
{
    EXPECT_EQ(AddOnEntryData::initWithAddOnEntryData(std::nullopt), nullptr);
    const auto empty = AddOnEntryData::initWithAddOnEntryData(QVariantMap { { QStringLiteral("Other"), 1 } });
    ASSERT_NE(empty, nullptr);
    // isNull() and not isEmpty(): a null string means that the key was missing, an empty one that
    // it was there without text.
    EXPECT_TRUE(empty->addOnID().isNull());
    EXPECT_TRUE(empty->available().isNull());
    EXPECT_TRUE(empty->requiredBaseIF().isEmpty());
    // Missing sub-records are null pointers, unlike missing lists, which are empty. Callers have
    // to test the pointer before they follow it.
    EXPECT_EQ(empty->appAssociation(), nullptr);
    EXPECT_EQ(empty->addOnMain(), nullptr);
    EXPECT_EQ(empty->unitAssociation(), nullptr);
    EXPECT_TRUE(empty->isAvailable()) << "a missing Available does not disqualify";
}

// Once Available is present as a string, only the word "true" in any letter case offers the
// add-on.
TEST(EntryData, TopLevelFieldsAndAvailability)
{
    struct Case {
        const char* available;
        bool offered;
    };
    // The empty string is the edge case: it counts as present, so it gives false, whereas leaving
    // the key out gives true.
    for (const Case& c : { Case { "<string>true</string>", true }, Case { "<string>TRUE</string>", true },
                           Case { "<string>yes</string>", false }, Case { "<string>false</string>", false },
                           Case { "<string></string>", false } }) {
        // `available` holds a whole XML element and not just its text, so it can be placed
        // directly after its key.
        const auto data = entry((QByteArray("<dict><key>ID</key><string>org.x</string><key>FormatVersion</key><string>2</string>"
                                            "<key>Available</key>")
                                 + c.available + "</dict>")
                                    .constData());
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(data->addOnID(), QStringLiteral("org.x"));
        EXPECT_EQ(data->formatVersion(), QStringLiteral("2"));
        EXPECT_EQ(data->isAvailable(), c.offered) << c.available;
    }
}

// Each list reads its text from a key of its own: IF for RequiredBaseIF, Name for BattingUnit and
// DragItemType for DropOKList.
TEST(EntryData, StringListsSkipItemsWithoutTheirKey)
{
    const auto some = entry("<dict><key>RequiredBaseIF</key><array><dict><key>IF</key><string>IDiraVudePrint</string></dict>"
                            "<dict/></array></dict>");
    // Two items go in and one comes out; the empty dictionary leaves no empty string behind.
    EXPECT_EQ(some->requiredBaseIF(), QStringList { QStringLiteral("IDiraVudePrint") });
    const auto none = entry("<dict><key>RequiredBaseIF</key><array><dict/></array></dict>");
    EXPECT_TRUE(none->requiredBaseIF().isEmpty());

    const auto units = entry("<dict><key>UnitAssociation</key><dict>"
                             "<key>BattingUnit</key><array><dict><key>Name</key><string>a</string></dict><dict/>"
                             "<dict><key>Name</key><string>b</string></dict></array>"
                             "<key>DropOKList</key><array><dict><key>DragItemType</key><string>files</string></dict></array>"
                             "</dict></dict>");
    ASSERT_NE(units->unitAssociation(), nullptr);
    // The item in the middle has no Name and is dropped, and the others keep their order: a,
    // nothing, b becomes a, b.
    EXPECT_EQ(units->unitAssociation()->battingUnit(), (QStringList { QStringLiteral("a"), QStringLiteral("b") }));
    EXPECT_EQ(units->unitAssociation()->dropOKList(), QStringList { QStringLiteral("files") });
}

// Items of these lists wrap their fields in an inner dictionary. What happens to an item without
// it depends on the list, so positions match the plist in some lists and not in others.
TEST(EntryData, RecordListsKeepItemsWithoutInnerDictionaryButUnitListSkipsThem)
{
    const auto data = entry("<dict>"
                            "<key>AddOnMain</key><dict><key>AddOnMainName</key><string>kslmqxmain.plugin</string>"
                            "<key>AddOnMainIFList</key><array><dict/>"
                            "<dict><key>AddOnMainIF</key><dict><key>Class</key><string>XMain</string><key>IF</key>"
                            "<string>IAddOnMainBasic</string></dict></dict></array></dict>"
                            "<key>UnitAssociation</key><dict>"
                            "<key>UnitList</key><array><dict/><dict><key>Unit</key><dict><key>UnitName</key><string>u</string>"
                            "<key>UnitVersion</key><string>1</string></dict></dict></array>"
                            "<key>ProjectActionList</key><array><dict/></array>"
                            "<key>LiaisonActionList</key><array><dict><key>LiaisonAction</key><dict>"
                            "<key>ActionType</key><string>Print</string><key>FlowType</key><string>Modal</string>"
                            "<key>ActionInterface</key><string>IExecAddOn</string><key>ActionClass</key><string>XJob</string>"
                            "</dict></dict></array>"
                            "</dict></dict>");
    const auto main = data->addOnMain();
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->addOnMainName(), QStringLiteral("kslmqxmain.plugin"));
    // The empty first item stays as a record with null fields, so XMain is still at index 1, its
    // position in the plist.
    ASSERT_EQ(main->addOnMainIFList().size(), 2);
    EXPECT_TRUE(main->addOnMainIFList().at(0)->classIfName().isNull());
    EXPECT_TRUE(main->addOnMainIFList().at(0)->IF().isNull());
    // The lookup ignores letter case and must pass over the first record, whose interface name is
    // null.
    EXPECT_EQ(main->classNameForInterface(QStringLiteral("iaddonmainbasic")), QStringLiteral("XMain"));
    EXPECT_TRUE(main->classNameForInterface(QStringLiteral("IAddOnView")).isNull());

    const auto units = data->unitAssociation();
    // UnitList also has two items in the plist, but the empty one is dropped, so the unit u moves
    // from position 1 to index 0.
    ASSERT_EQ(units->unitList().size(), 1);
    EXPECT_EQ(units->unitList().at(0)->unitName(), QStringLiteral("u"));
    // Here the empty item is kept again, as a project action whose fields are null.
    ASSERT_EQ(units->projectActionList().size(), 1);
    EXPECT_TRUE(units->projectActionList().at(0)->actionType().isNull());
    ASSERT_EQ(units->liaisonActionList().size(), 1);
    const auto liaison = units->liaisonActionList().at(0);
    EXPECT_EQ(liaison->actionType(), QStringLiteral("Print"));
    EXPECT_EQ(liaison->flowType(), QStringLiteral("Modal"));
    EXPECT_EQ(liaison->actionInterface(), QStringLiteral("IExecAddOn"));
    EXPECT_EQ(liaison->actionClass(), QStringLiteral("XJob"));

    // An empty array gives an empty list inside a record that does exist, not a null AddOnMain.
    const auto emptyList = entry("<dict><key>AddOnMain</key><dict><key>AddOnMainIFList</key><array/></dict></dict>");
    EXPECT_TRUE(emptyList->addOnMain()->addOnMainIFList().isEmpty());
}

// The first item has its fields directly in the array item; the second puts them one level deeper
// under ExecOptions.
TEST(EntryData, ExecOptionsKeepTheirKeysAtTheItemsTopLevel)
{
    const auto data = entry("<dict><key>AppAssociation</key><dict><key>FileExtension</key><string>lmq</string>"
                            "<key>ExecOptions</key><array>"
                            "<dict><key>ExecOption</key><string>QDK_CreateListBG</string><key>Class</key><string>Job</string>"
                            "<key>IF</key><string>IExecAddOn</string><key>UseViewIfExists</key><string>true</string></dict>"
                            "<dict><key>ExecOptions</key><dict><key>ExecOption</key><string>wrapped</string></dict></dict>"
                            "</array></dict></dict>");
    const auto app = data->appAssociation();
    ASSERT_NE(app, nullptr);
    EXPECT_EQ(app->fileExtension(), QStringLiteral("lmq"));
    // The wrapped item still counts, so the list has two records and the second one has a null
    // execOption().
    ASSERT_EQ(app->execOptions().size(), 2);
    const auto first = app->execOptions().at(0);
    EXPECT_EQ(first->execOption(), QStringLiteral("QDK_CreateListBG"));
    EXPECT_EQ(first->classIfName(), QStringLiteral("Job"));
    EXPECT_EQ(first->IF(), QStringLiteral("IExecAddOn"));
    EXPECT_EQ(first->useViewIfExists(), QStringLiteral("true"));
    // A wrapper dictionary, as the other lists use, carries nothing here.
    EXPECT_TRUE(app->execOptions().at(1)->execOption().isNull());
}

// Values are not converted between types: the integer 7 does not become the ID "7", and a boolean
// Available is not read as text.
TEST(EntryData, ValuesOfAnotherTypeCountAsMissing)
{
    const auto data = entry("<dict><key>ID</key><integer>7</integer><key>Available</key><true/>"
                            "<key>RequiredBaseIF</key><string>IDiraVudePrint</string>"
                            "<key>AddOnMain</key><array/></dict>");
    EXPECT_TRUE(data->addOnID().isNull());
    // The result is true because a value of the wrong type is treated as missing, and a missing
    // Available does not disqualify.
    EXPECT_TRUE(data->isAvailable());
    // A missing value takes the form its field has: an empty list here, a null pointer for
    // AddOnMain below.
    EXPECT_TRUE(data->requiredBaseIF().isEmpty());
    EXPECT_EQ(data->addOnMain(), nullptr);
}
