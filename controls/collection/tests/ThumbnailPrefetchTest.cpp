// The pictures a start decodes ahead: taken once by the item that loads the file, decoded
// afresh when the file changed meanwhile, let go at clear().
#include "controls/collection/GXThumbnailCollectionViewItemObject.h"
#include "controls/collection/GXThumbnailPrefetch.h"

#include <QColor>
#include <QElapsedTimer>
#include <QImage>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <optional>

namespace {

class ThumbnailPrefetch : public ::testing::Test {
protected:
    void TearDown() override { GXThumbnailPrefetch::clear(); }

    QString photo(const char* name, const QColor& color, int width = 64)
    {
        QImage image(width, 48, QImage::Format_RGB32);
        image.fill(color);
        const QString path = m_dir.filePath(QLatin1String(name));
        EXPECT_TRUE(image.save(path, "PNG"));
        return path;
    }
    // Starts the prefetch of `paths`, counting the decodes.
    void prefetch(const QStringList& paths)
    {
        GXThumbnailPrefetch::start([paths] { return paths; },
                                   [this](const QString& path) {
                                       ++m_decodes;
                                       return QImage(path);
                                   });
    }
    // The start's choice runs on a worker: waits until it has handed out `count` decodes,
    // which are in the store once they have begun.
    bool waitForDecodes(int count)
    {
        for (int i = 0; i < 10000 && m_decodes.load() < count; ++i)
            QThread::msleep(1);
        return m_decodes.load() >= count;
    }

    QTemporaryDir m_dir;
    std::atomic<int> m_decodes { 0 };
};

TEST_F(ThumbnailPrefetch, APictureDecodedAheadIsTakenOnceInsteadOfDecodingTheFileAgain)
{
    const QString red = photo("red.png", Qt::red);
    const QString blue = photo("blue.png", Qt::blue);
    prefetch({ red, blue });
    ASSERT_TRUE(waitForDecodes(2));
    const std::optional<QImage> first = GXThumbnailPrefetch::take(red);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->pixelColor(10, 10), QColor(Qt::red));
    // The grid's own load takes the other one without a decode of its own.
    const QImage grid = GXThumbnailCollectionViewItemObject::thumbnailOfImageFile(blue);
    EXPECT_FALSE(grid.isNull());
    EXPECT_EQ(m_decodes.load(), 2);
    // Taken once: a later load decodes the file itself.
    EXPECT_FALSE(GXThumbnailPrefetch::take(red));
}

TEST_F(ThumbnailPrefetch, AFileChangedSinceItWasReadIsDecodedAfresh)
{
    const QString path = photo("changing.png", Qt::red);
    prefetch({ path });
    ASSERT_TRUE(waitForDecodes(1));
    // Rewritten (another size, so another version however fast) once the start has read it.
    photo("changing.png", Qt::green, 80);
    EXPECT_FALSE(GXThumbnailPrefetch::take(path));
    const QImage fresh = GXThumbnailCollectionViewItemObject::thumbnailOfImageFile(path);
    ASSERT_FALSE(fresh.isNull());
    const QColor centre = fresh.pixelColor(fresh.width() / 2, fresh.height() / 2);
    EXPECT_GT(centre.green(), 200);
    EXPECT_LT(centre.red(), 60);
}

TEST_F(ThumbnailPrefetch, WhatNobodyTookGoesAtClear)
{
    const QString path = photo("left.png", Qt::red);
    prefetch({ path });
    ASSERT_TRUE(waitForDecodes(1));
    GXThumbnailPrefetch::clear();
    EXPECT_FALSE(GXThumbnailPrefetch::take(path));
    EXPECT_FALSE(GXThumbnailPrefetch::take(photo("never.png", Qt::blue)));
}

} // namespace

// A decode whose read does not return (the last folder on a share that went away) holds the
// clear for a bounded time only.
TEST_F(ThumbnailPrefetch, AClearDoesNotWaitForAReadThatDoesNotReturn)
{
    const QString red = photo("red.png", Qt::red);
    struct Held {
        std::atomic<bool> started { false };
        std::atomic<bool> released { false };
        std::atomic<bool> ended { false };
    };
    const auto held = std::make_shared<Held>();
    GXThumbnailPrefetch::start([red] { return QStringList { red }; },
                               [held](const QString& path) {
                                   held->started = true;
                                   while (!held->released)
                                       QThread::msleep(1);
                                   held->ended = true;
                                   return QImage(path);
                               });
    for (int i = 0; i < 10000 && !held->started; ++i)
        QThread::msleep(1);
    ASSERT_TRUE(held->started);
    QElapsedTimer waited;
    waited.start();
    GXThumbnailPrefetch::clear();
    EXPECT_LT(waited.elapsed(), 5000);
    EXPECT_FALSE(held->ended);
    held->released = true;
    for (int i = 0; i < 10000 && !held->ended; ++i)
        QThread::msleep(1);
    EXPECT_TRUE(held->ended);
}
