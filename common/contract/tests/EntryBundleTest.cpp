// The sample entry bundle read from a temporary add-on folder: its entry data, its images and
// its action controls.
#include "SampleAddOn.h"

#include "common/contract/ActionControl.h"
#include "common/contract/AddOnEntry.h"
#include "common/contract/AddOnEntryData.h"
#include "common/contract/AddOnMainBasic.h"
#include "common/image/ResourceImage.h"
#include "common/image/ResourceImageCache.h"

#include "platform/core/Bundle.h"
#include "platform/core/ClassRegistry.h"

#include <QImage>

#include <gtest/gtest.h>

namespace {

// Opens the entry bundle, creates its principal object and passes ownership to the caller. A
// bundle that does not open or has no principal object is recorded here; an object of another
// class just gives null, so callers must check the result with ASSERT_NE.
std::unique_ptr<AddOnEntry> loadEntry()
{
    QString error;
    const auto bundle = platform::Bundle::open(sample::entryBundlePath(), &error);
    EXPECT_NE(bundle, nullptr) << error.toStdString();
    if (!bundle)
        return nullptr;
    std::unique_ptr<platform::Object> principal = bundle->createPrincipalObject(&error);
    EXPECT_NE(principal, nullptr) << error.toStdString();
    // Cast first, release second: the old owner lets go only when the cast worked. With another
    // class `principal` still owns the object and destroys it on return, so there is one owner at
    // every moment.
    auto* entry = dynamic_cast<AddOnEntry*>(principal.get());
    if (entry)
        principal.release();
    return std::unique_ptr<AddOnEntry>(entry);
}

} // namespace

// Follows the entry data from the plist to the model: the raw dictionary first, then the record
// built from it.
TEST(EntryBundle, ReadsTheEntryPlistNamedAfterItsFolder)
{
    const auto entry = loadEntry();
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->addOnName(), QStringLiteral("Sample"));
    EXPECT_TRUE(platform::ClassRegistry::conformsTo(entry.get(), QStringLiteral("IAddOnEntry")));

    const auto dictionary = entry->getAddOnEntryData();
    ASSERT_TRUE(dictionary.has_value());
    // The entry returns the outer dictionary with its single key, and initWithAddOnEntryData()
    // takes it in that form and does the unwrapping itself.
    EXPECT_EQ(dictionary->keys(), QStringList { QStringLiteral("AddOnEntryData") });
    const auto data = AddOnEntryData::initWithAddOnEntryData(dictionary);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->addOnID(), QStringLiteral("org.lumeno.sample"));
    EXPECT_TRUE(data->isAvailable());
    EXPECT_EQ(data->requiredBaseIF(), (QStringList { QStringLiteral("IDiraVudePrint"), QStringLiteral("IDiraVudeMessage") }));
    ASSERT_NE(data->addOnMain(), nullptr);
    EXPECT_EQ(data->addOnMain()->classNameForInterface(QStringLiteral("IAddOnMainBasic")), QStringLiteral("SampleMain"));
    ASSERT_EQ(data->appAssociation()->execOptions().size(), 1);
    EXPECT_EQ(data->unitAssociation()->battingUnit(), QStringList { QStringLiteral("org.lumeno.oldsample") });

    // The size shows that the file was found and decoded. An unknown or null name gives a null
    // image and no error.
    EXPECT_EQ(entry->getAddOnEntryImageResource(QStringLiteral("Print_N.png")).size(), QSize(4, 3));
    EXPECT_TRUE(entry->getAddOnEntryImageResource(QStringLiteral("Print_N")).isNull()) << "the name includes its extension";
    EXPECT_TRUE(entry->getAddOnEntryImageResource(QString()).isNull());
}

TEST(EntryBundle, ActionControlsCarryLocalisedAttributesImagesAndOptions)
{
    const auto entry = loadEntry();
    ASSERT_NE(entry, nullptr);
    const auto controls = entry->getActionControls();
    // The item without "ActionControl" still gives a control, one without attributes.
    ASSERT_EQ(controls.size(), 3);

    QVariantMap button;
    ASSERT_EQ(controls.at(0)->attributes(&button), kStatusOK);
    // Reading the controls decodes none of their icons; asking for one as a QImage does.
    const QString disabledPath = ResourceImage::fromVariant(button.value("IconImageDisable")).path();
    // An empty path would make the cache checks below meaningless, so the test stops here in that
    // case.
    ASSERT_FALSE(disabledPath.isEmpty());
    // Has to come before the first value<QImage>() for this path: that conversion decodes the
    // file, and from then on the cache reports it as decoded.
    EXPECT_FALSE(ResourceImageCache::isDecoded(disabledPath));
    EXPECT_EQ(button.value("IconImageDisable").value<QImage>(), QImage(disabledPath));
    EXPECT_TRUE(ResourceImageCache::isDecoded(disabledPath));
    EXPECT_EQ(button.value("ControlType").toString(), QStringLiteral("Button"));
    EXPECT_EQ(button.value("ClassName").toString(), QStringLiteral("SampleView"));
    EXPECT_EQ(button.value("Caption").toString(), QStringLiteral("Print photos"));
    EXPECT_EQ(button.value("Accelerator").toULongLong(), 80u);
    EXPECT_EQ(button.value("ToolTip").toString(), QStringLiteral("UNTRANSLATED_TIP")) << "an untranslated key yields itself";
    EXPECT_EQ(button.value("IconImage").value<QImage>().size(), QSize(4, 3));
    EXPECT_EQ(button.value("IconImageDisable").value<QImage>().pixelColor(0, 0), QColor(0, 0, 255));
    EXPECT_FALSE(button.contains("IconImageHold")) << "a missing resource is left out";
    EXPECT_FALSE(button.contains("IconImageMouseOver")) << "a file that is not an image is left out";
    EXPECT_FALSE(button.contains("SubCaption")) << "no sub caption on a Button";
    EXPECT_TRUE(button.contains("SubIconImage")) << "sub images whatever the type";
    EXPECT_FALSE(button.contains("AddOnId")) << "empty strings are left out";
    EXPECT_FALSE(button.contains("Unknown"));
    const QVariantMap options = button.value("Options").toMap();
    // The type is checked besides the value, because QVariant would also turn the string "true"
    // into true with toBool().
    EXPECT_EQ(options.value("lower").metaType().id(), QMetaType::Bool);
    EXPECT_TRUE(options.value("lower").toBool());
    // The upper-case spelling is not converted and stays a string, unlike `lower` and `off`, which
    // arrive as bool.
    EXPECT_EQ(options.value("upper"), QVariant(QStringLiteral("TRUE")));
    EXPECT_EQ(options.value("off"), QVariant(false));
    EXPECT_EQ(options.value("count").toInt(), 3);
    EXPECT_FALSE(options.contains("incomplete"));

    QVariantMap node;
    // This control does carry a sub caption, unlike the Button above. For its accelerator, the
    // byte 0xE9 read as signed is -23, which widened to 64 bits becomes 0xFFFFFFFFFFFFFFE9 and not
    // 0xE9.
    controls.at(1)->attributes(&node);
    EXPECT_EQ(node.value("SubCaption").toString(), QStringLiteral("More print options"));
    // Not an ASCII character: the low byte taken as signed, widened, not the code point.
    EXPECT_NE(node.value("SubAccelerator").toULongLong(), 0xE9u);
    EXPECT_TRUE(controls.at(2)->attributesDictionary().isEmpty());

    EXPECT_EQ(controls.at(0)->attributes(nullptr), kStatusInvalidArgument);

    // Starts as the opposite of the expected answer, so a call that left the flag alone would be
    // noticed. The refusal is reported through the flag while the status stays kStatusOK; the
    // second call then has to turn false back to true.
    bool canRun = true;
    EXPECT_EQ(controls.at(0)->canExecute({}, &canRun), kStatusOK);
    EXPECT_FALSE(canRun) << "the subclass refuses an empty selection";
    EXPECT_EQ(controls.at(0)->canExecute({ QStringLiteral("/x.jpg") }, &canRun), kStatusOK);
    EXPECT_TRUE(canRun);
}

// Equality goes by attributes, so the same item taken from two separate calls compares equal,
// while two different items of one list do not.
TEST(EntryBundle, ControlsCompareByAttributesAndUnusableClassesGiveNone)
{
    const auto entry = loadEntry();
    ASSERT_NE(entry, nullptr);
    const auto first = entry->getActionControls();
    const auto second = entry->getActionControls();
    ASSERT_EQ(first.size(), 3);
    EXPECT_TRUE(first.at(0)->isEqual(second.at(0).get()));
    EXPECT_TRUE(first.at(0)->isEqual(first.at(0).get()));
    EXPECT_FALSE(first.at(0)->isEqual(first.at(1).get()));
    EXPECT_FALSE(first.at(0)->isEqual(nullptr));
    // The entry is a platform::Object but no action control, so the comparison must check the
    // class before it looks at attributes.
    EXPECT_FALSE(first.at(0)->isEqual(entry.get()));

    // A class that is not a control, an unknown class and a null name all end in an empty list, so
    // callers need no separate error path.
    EXPECT_TRUE(entry->getActionControlsWithClassName(QStringLiteral("SampleNotAControl")).isEmpty());
    EXPECT_TRUE(entry->getActionControlsWithClassName(QStringLiteral("NoSuchClass")).isEmpty());
    EXPECT_TRUE(entry->getActionControlsWithClassName(QString()).isEmpty());
}

// The loader is a plain AddOnMainBasic that was never initialised, so reading entry data by path
// does not depend on initialize().
TEST(EntryBundle, MainObjectReadsItsEntryDataFromTheBundleBesideIt)
{
    AddOnMainBasic loader;
    // A bundle that is not there gives no dictionary at all, which initWithAddOnEntryData() would
    // turn into a null record.
    EXPECT_FALSE(loader.loadAddOnEntryData(sample::addOnFolder() + QStringLiteral("/kslmqmissing.plugin")).has_value());
    const auto dictionary = loader.loadAddOnEntryData(sample::entryBundlePath());
    ASSERT_TRUE(dictionary.has_value());
    EXPECT_EQ(AddOnEntryData::initWithAddOnEntryData(dictionary)->addOnID(), QStringLiteral("org.lumeno.sample"));
}
