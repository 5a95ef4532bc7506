// The print plug-in as other parts of the system reach it: the bundle loaded by path from the
// application's built-in plug-ins folder, its classes created by name and used through the
// interfaces they publish.
#include "common/contract/IPrintContentInfo.h"
#include "common/contract/PositioningInfo.h"
#include "common/contract/IGXPaperSizeLookup.h"

#include "platform/core/Bundle.h"
#include "platform/core/ClassRegistry.h"

#include <QDir>

#include <gtest/gtest.h>

// Opens the bundle from a path under the main bundle, loads it, then makes three objects by class
// name and drives each through an interface obtained with dynamic_cast. Opening, loading and
// creating run in that order, and a failed open or load ends the test with the error text filled
// in by that call. The unique_ptrs own the objects, and the interface pointers only borrow them.
TEST(PrintPlugIn, ItsClassesAreFoundByName)
{
    const std::shared_ptr<platform::Bundle> main = platform::Bundle::mainBundle();
    ASSERT_TRUE(main);
    QString error;
    const std::shared_ptr<platform::Bundle> bundle =
        platform::Bundle::open(QDir(main->bundlePath()).filePath(QStringLiteral("PlugIns/kslmqprinthelper.plugin")), &error);
    ASSERT_TRUE(bundle) << error.toStdString();
    ASSERT_TRUE(bundle->load(&error)) << error.toStdString();

    std::unique_ptr<platform::Object> resources = platform::ClassRegistry::create(QStringLiteral("GXPaperSizeResources"));
    // The cast gives null both when nothing was created and when the object lacks the interface,
    // so one assertion covers both.
    auto* lookup = dynamic_cast<IGXPaperSizeLookup*>(resources.get());
    ASSERT_TRUE(lookup);
    EXPECT_TRUE(lookup->paperNames(1).contains(QStringLiteral("A4")));
    EXPECT_EQ(lookup->localizedPaperName(QStringLiteral("4x6")), QStringLiteral("4 x 6 in"));
    // Sizes are in hundredths of a millimetre: 210 x 297 mm gives 21000 x 29700.
    EXPECT_EQ(lookup->paperSizeMM100(QStringLiteral("A4")), QSizeF(21000, 29700));

    std::unique_ptr<platform::Object> object = platform::ClassRegistry::create(QStringLiteral("PrintContentInfo"));
    auto* content = dynamic_cast<IPrintContentInfo*>(object.get());
    ASSERT_TRUE(content);
    EXPECT_EQ(content->initWithContentName(QStringLiteral("Card"), 2, QStringLiteral("Post"), false, {QStringLiteral("Postcard")}, 1, false), 0u);
    EXPECT_EQ(content->contentPaperSizeName(), QStringLiteral("Post"));
    // The same object is initialised again, and the failure comes back as a nonzero return value.
    EXPECT_EQ(content->initWithContentName(QStringLiteral("Card"), 2, QStringLiteral("Nothing"), false, {}, 1, false), 0x8000FFFFu);

    std::unique_ptr<platform::Object> positioning = platform::ClassRegistry::create(QStringLiteral("PositioningInfo"));
    auto* limits = dynamic_cast<PositioningInfo*>(positioning.get());
    ASSERT_TRUE(limits);
    limits->initWithLayoutImage(QImage(), -1000, 1000, -500, 500);
    // The limit passed as 1000 hundredths of a millimetre reads back as 1.0 mm.
    EXPECT_DOUBLE_EQ(limits->maxValueX().MM(), 1.0);
}
