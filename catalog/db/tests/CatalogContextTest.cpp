// The catalog context on its own: an opening that fails says why and leaves the catalog
// closed, the step after loading runs before the catalog counts as open, and without a
// registration control the write gate lets writes through.
#include "CatalogFixtures.h"

#include "catalog/db/EventInfo.h"
#include "catalog/db/EventService.h"

using namespace fixtures;

namespace {

TEST(CatalogContext, AnOpeningThatFailsSaysWhyAndSkipsTheStepAfterLoading)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    CatalogContext context;
    bool loaded = false;
    // A folder where the catalog file should be.
    EXPECT_NE(context.open(dir.path(), [&] { loaded = true; }), 0u);
    EXPECT_FALSE(loaded);
    EXPECT_FALSE(context.isOpen());
    EXPECT_FALSE(context.openError().isEmpty());
    context.close();
}

TEST(CatalogContext, TheStepAfterLoadingRunsBeforeTheCatalogCountsAsOpen)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    CatalogContext context;
    std::optional<bool> openDuringStep;
    ASSERT_EQ(context.open(dir.filePath(QStringLiteral("imgdata")), [&] { openDuringStep = context.isOpen(); }), 0u);
    EXPECT_EQ(openDuringStep, std::optional<bool>(false));
    EXPECT_TRUE(context.isOpen());
    EXPECT_TRUE(context.openError().isEmpty());

    // No registration control installed: no pass can run, and a write goes through.
    EventService events(context);
    const EventInfo info(QColor(1, 2, 3), QString());
    CorvexObjectPtr master;
    EXPECT_EQ(events.registerEventMasterObject(1, 0, QStringLiteral("M"), &info, &master), 0u);
    EXPECT_TRUE(master);
    context.close();
    EXPECT_FALSE(context.isOpen());
}

} // namespace
