// The catalog context on its own: an opening that fails says why and leaves the catalog
// closed, the step after loading runs before the catalog counts as open, without a
// registration control the write gate lets writes through, and a load on a thread of its own
// holds its waiters until its path table and its verdict are in.
#include "CatalogFixtures.h"

#include "catalog/db/EventInfo.h"
#include "catalog/db/CorvexUtilWrapper.h"
#include "catalog/db/EventService.h"
#include "catalog/objects/CorvexFileObject.h"

#include <chrono>
#include <future>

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

TEST(CatalogContext, ALoadAsideHoldsItsWaitersUntilItsPathTableAndVerdictAreIn)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("imgdata"));
    {
        CatalogContext first;
        ASSERT_EQ(first.open(path), 0u);
        auto f = std::make_shared<CorvexFileObject>();
        f->setFolderPath(QStringLiteral("/photos"));
        f->setFileName(QStringLiteral("a.jpg"));
        f->setFileType(QVariant::fromValue(qint64(1)));
        ASSERT_EQ(CorvexUtilWrapper::addObjects({f}, kCorvexFileObjectType, nullptr), 0u);
        first.close();
    }

    CatalogContext context;
    ASSERT_EQ(context.openConnection(path), 0u);
    std::promise<void> release;
    const std::shared_future<void> released = release.get_future().share();
    std::optional<bool> openDuringStep;
    context.loadAside(
        path,
        [&] {
            openDuringStep = context.isOpen();
            released.wait();
        },
        [](const CorvexObjectList& loaded, CatalogContext::FileHashTable* table) {
            for (const CorvexObjectPtr& o : loaded)
                table->insert(CatalogContext::filePathOf(o.get()), o);
        });
    auto waiter = std::async(std::launch::async, [&] {
        context.waitForLoad();
        return context.isOpen();
    });
    EXPECT_EQ(waiter.wait_for(std::chrono::milliseconds(100)), std::future_status::timeout);
    {
        std::shared_lock tables(context.tableLock());
        EXPECT_TRUE(context.pathTableLoading());
    }
    release.set_value();
    EXPECT_TRUE(waiter.get());
    EXPECT_EQ(openDuringStep, std::optional<bool>(false));
    {
        std::shared_lock tables(context.tableLock());
        EXPECT_FALSE(context.pathTableLoading());
        EXPECT_TRUE(context.pathTableFromLoad());
        EXPECT_EQ(context.fileHashTable().keys(), QStringList{QStringLiteral("/photos/a.jpg")});
    }
    context.close();
}

} // namespace
