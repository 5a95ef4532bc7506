// The catalog context on its own: an opening that fails says why and leaves the catalog
// closed, the step after loading runs before the catalog counts as open, without a
// registration control the write gate lets writes through, and a load on a thread of its own
// holds its waiters until its path table and its verdict are in; the whole check of the file
// is not part of that load, and nothing is written before its verdict.
#include "CatalogFixtures.h"

#include "catalog/db/EventInfo.h"
#include "catalog/db/CorvexUtilWrapper.h"
#include "catalog/db/EventService.h"
#include "catalog/objects/CorvexFileObject.h"

#include "platform/core/NotificationCenter.h"
#include "platform/corvex/DataBaseConnection.h"

#include <QFile>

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

// A catalog whose list of free pages is damaged (pages its load never reads): the load aside
// is through without reading the whole file, the photos are there, and the first write waits
// for the check's verdict, is refused and leaves the file as it was; the check asked for
// afterwards tells nothing twice. A whole catalog takes the write.
TEST(CatalogContext, ALoadAsideLeavesTheWholeCheckToLaterAndWritesWaitForIt)
{
    for (const bool damaged : {true, false}) {
        SCOPED_TRACE(damaged ? "damaged" : "whole");
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("imgdata"));
        {
            CatalogContext first;
            ASSERT_EQ(first.open(path), 0u);
            CorvexObjectList files;
            for (int i = 0; i < 300; ++i) {
                auto f = std::make_shared<CorvexFileObject>();
                f->setFolderPath(QStringLiteral("/photos"));
                f->setFileName(QStringLiteral("%1.jpg").arg(i));
                f->setFileType(QVariant::fromValue(qint64(1)));
                files.push_back(f);
            }
            ASSERT_EQ(CorvexUtilWrapper::addObjects(files, kCorvexFileObjectType, nullptr), 0u);
            first.close();
        }
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        QByteArray bytes = file.readAll();
        ASSERT_GT(bytes.size(), 8 * 4096);
        if (damaged) {
            // The first free-list page far past the end, one free page.
            const auto put32 = [&](int at, quint32 v) {
                for (int i = 0; i < 4; ++i)
                    bytes[at + i] = char((v >> (24 - 8 * i)) & 0xff);
            };
            put32(32, 0x00ffffff);
            put32(36, 1);
            ASSERT_TRUE(file.seek(0));
            ASSERT_EQ(file.write(bytes), bytes.size());
        }
        file.close();

        std::atomic<int> told = 0;
        auto& center = platform::NotificationCenter::defaultCenter();
        const auto observer = center.addObserver(QLatin1String(corvex::DataBaseConnection::kDamageFoundNotification),
                                                 nullptr, [&](const platform::Notification&) { ++told; });
        {
            CatalogContext context;
            ASSERT_EQ(context.openConnection(path), 0u);
            context.loadAside(path, {}, {});
            context.waitForLoad();
            ASSERT_TRUE(context.isOpen()) << context.openError().toStdString();
            OptionalCorvexObjectList loaded;
            ASSERT_EQ(CorvexUtilWrapper::getObjects(&loaded, kCorvexFileObjectType), 0u);
            ASSERT_TRUE(loaded);
            EXPECT_EQ(loaded->size(), 300u);
            EXPECT_EQ(told.load(), 0) << "the load read the whole file";

            EventService events(context);
            const EventInfo info(QColor(1, 2, 3), QString());
            CorvexObjectPtr master;
            const quint32 written = events.registerEventMasterObject(1, 0, QStringLiteral("M"), &info, &master);
            EXPECT_EQ(written == 0u, !damaged);
            EXPECT_EQ(told.load(), damaged ? 1 : 0);
            context.checkAside();
            context.close();
        }
        center.removeObserver(observer);
        EXPECT_EQ(told.load(), damaged ? 1 : 0) << "told once";
        if (damaged) {
            QFile after(path);
            ASSERT_TRUE(after.open(QIODevice::ReadOnly));
            EXPECT_EQ(after.readAll(), bytes) << "the damaged file was written";
        }
    }
}

} // namespace
