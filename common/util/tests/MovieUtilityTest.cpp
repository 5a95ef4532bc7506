// The movie utilities: the maker-movie box walks on crafted files, the supported-movie
// switches, thumbnails and durations of real movies (made by ffmpeg, and opencv-doc's
// Megamind in an MPEG-4 container), and the global movie lock.
#include "common/util/H264LibUtility.h"
#include "common/util/IsRalvoH264MP4MovieUtility.h"
#include "common/util/MovieUtility.h"
#include "common/util/RalvoMovieCheck.h"

#include "platform/testsupport/TestSupport.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>

namespace {

// The folder comes from the environment, so the tests that use it need LUMENO_TEST_MOVIES set
// before they run.
QString movie(const char* name)
{
    return QString::fromLocal8Bit(qgetenv("LUMENO_TEST_MOVIES")) + QLatin1Char('/') + QLatin1String(name);
}

// Writes the highest byte first, as MP4 and QuickTime boxes require: the shifts are 24, 16, 8 and
// 0, so 5016 (0x1398) becomes 00 00 13 98.
QByteArray be32(quint32 v)
{
    QByteArray b(4, '\0');
    for (int i = 0; i < 4; ++i)
        b[i] = char(v >> (24 - 8 * i));
    return b;
}

// The size field counts its own 8 header bytes, so a payload of 16 bytes gives a size of 24. The
// type must have at least four characters, because exactly four are read from it.
QByteArray box(const char* type, const QByteArray& payload)
{
    return be32(quint32(8 + payload.size())) + QByteArray(type, 4) + payload;
}

// A 32-bit size of 1 means that the real size follows the type as 64 bits, which makes the header
// 16 bytes long. For 5000 payload bytes the halves written are 0 and 5016.
QByteArray mdat64(qint64 payloadBytes)
{
    const quint64 size = quint64(payloadBytes) + 16;
    return be32(1) + QByteArray("mdat", 4) + be32(quint32(size >> 32)) + be32(quint32(size)) + QByteArray(payloadBytes, 'd');
}

QByteArray makerUuid()
{
    return QByteArray(reinterpret_cast<const char*>(kRalvoMP4BoxIdentifier.data()), 16);
}

// Restores the framework's switches after a test that changes them.
class Switches : public ::testing::Test {
protected:
    // The switches are shared by the whole process, and an empty dictionary puts the defaults
    // back. TearDown() also runs when an ASSERT has left the test early, so later tests do not
    // inherit a changed switch.
    void TearDown() override { MovieUtility::applyInfoDictionary({}); }
};

} // namespace

TEST(RalvoMovieCheck, BoxWalks)
{
    QTemporaryDir dir;
    const QByteArray ftyp = box("ftyp", "qt  \0\0\0\0qt  ");
    const QByteArray mvhd = box("mvhd", QByteArray(100, '\0'));
    // Eight bytes of tag and eight of filler; the walks are expected to tell the two kinds of
    // maker apart by the tag.
    const QByteArray kscvAvc = box("KSCV", "RalvoAVC" + QByteArray(8, 'x'));
    const QByteArray kscvMp4 = box("KSCV", "RalvoMP4" + QByteArray(8, 'x'));
    struct Row {
        const char* name;
        QByteArray bytes;
        bool h264, mp4;
    };
    // An H.264 maker needs moov, udta and KSCV nested in that order, and an MP4 maker needs moov
    // and then a first uuid box that starts with the maker's identifier. The damaged rows pin down
    // the walk: a 64-bit size of 8 is smaller than its own 16-byte header, a size of 0 is not
    // followed to the end of the file, and an empty KSCV is passed over for the next one. Only the
    // H.264 walk is expected to get past a 64-bit box.
    const Row rows[] = {
        {"maker", ftyp + box("moov", mvhd + box("udta", box("CNTH", "xx") + kscvAvc)), true, false},
        {"other tag", ftyp + box("moov", box("udta", box("KSCV", "OtherTag12345678"))), false, false},
        {"no KSCV", ftyp + box("moov", box("udta", box("meta", QByteArray(20, 'm')))), false, false},
        {"KSCV outside udta", ftyp + box("moov", kscvAvc), false, false},
        {"64-bit mdat first", ftyp + mdat64(5000) + box("moov", box("udta", kscvAvc)), true, false},
        {"64-bit mdat too small", ftyp + be32(1) + QByteArray("mdat", 4) + be32(0) + be32(8) + box("moov", box("udta", kscvAvc)), false, false},
        {"size 0", ftyp + be32(0) + QByteArray("moov", 4) + box("udta", kscvAvc), false, false},
        {"short", QByteArray("\0\0\0", 3), false, false},
        {"small KSCV", ftyp + box("moov", box("udta", box("KSCV", "") + kscvAvc)), true, false},
        {"mp4 maker", ftyp + box("moov", mvhd + box("uuid", makerUuid() + kscvMp4)), false, true},
        {"mp4 first uuid other", ftyp + box("moov", box("uuid", QByteArray(16, 'u')) + box("uuid", makerUuid() + kscvMp4)), false, false},
        {"mp4 with AVC tag", ftyp + box("moov", box("uuid", makerUuid() + kscvAvc)), false, false},
        {"mp4 64-bit size", ftyp + mdat64(10) + box("moov", box("uuid", makerUuid() + kscvMp4)), false, false},
    };
    for (const Row& r : rows) {
        // The row's name doubles as its file name, so two rows with the same name would overwrite
        // each other's file.
        const QString path = dir.filePath(QString::fromLatin1(r.name).replace(QLatin1Char(' '), QLatin1Char('_')));
        ASSERT_TRUE(testsupport::writeFile(path, r.bytes));
        EXPECT_EQ(IsRalvoH264Movie(path), r.h264) << r.name;
        EXPECT_EQ(IsRalvoMP4Movie(path), r.mp4) << r.name;
        // The C string and std::filesystem::path overloads must agree with the QString ones.
        EXPECT_EQ(IsRalvoH264Movie(QFile::encodeName(path).constData()), r.h264) << r.name;
        EXPECT_EQ(IsRalvoMP4Movie(std::filesystem::path(QFile::encodeName(path).toStdString())), r.mp4) << r.name;
    }
    EXPECT_FALSE(IsRalvoH264Movie(dir.filePath(QStringLiteral("missing"))));
    // The cast picks the C string overload, since a bare nullptr could be ambiguous.
    EXPECT_FALSE(IsRalvoH264Movie(static_cast<const char*>(nullptr)));

    // By extension, in any case: the same maker file is only a maker movie as "mov".
    const QByteArray maker = rows[0].bytes;
    for (const auto& [name, expected] : {std::pair {"A.MOV", true}, std::pair {"a.mov", true},
                                         std::pair {"a.mp4", false}, std::pair {"a.avi", false}}) {
        const QString path = dir.filePath(QString::fromLatin1(name));
        ASSERT_TRUE(testsupport::writeFile(path, maker));
        EXPECT_EQ(IsRalvoH264MP4MovieUtility::isSupportedMovie(path), expected) << name;
    }
    const QString mp4 = dir.filePath(QStringLiteral("b.Mp4"));
    // Row 9 is "mp4 maker", as row 0 above is "maker". Both are picked by position, so a row
    // inserted ahead of either changes what is tested here.
    ASSERT_TRUE(testsupport::writeFile(mp4, rows[9].bytes));
    EXPECT_TRUE(IsRalvoH264MP4MovieUtility::isRalvoMP4Movie(mp4));
    EXPECT_FALSE(IsRalvoH264MP4MovieUtility::isRalvoH264Movie(mp4));

    EXPECT_EQ(H264LibUtility::registRalvoH264Decompressor(), 0);
    EXPECT_TRUE(H264LibUtility::existRalvoH264Decompressor());
}

TEST_F(Switches, SupportedMovies)
{
    // This framework ships with the maker-movie test off: every camera's movies count.
    EXPECT_FALSE(MovieUtility::isRalvoMovieFileCheck());
    EXPECT_TRUE(MovieUtility::isAvailableAVFoundation());
    EXPECT_FALSE(MovieUtility::isAVFoundationDrawMark());
    EXPECT_TRUE(MovieUtility::isAvailableQTAPI());
    EXPECT_TRUE(MovieUtility::isSupportedType(QStringLiteral("MOV")));
    EXPECT_TRUE(MovieUtility::isSupportedType(QStringLiteral("mp4")));
    EXPECT_FALSE(MovieUtility::isSupportedType(QStringLiteral("avi")));
    EXPECT_TRUE(MovieUtility::isSupportedMovie(movie("h264.mp4")));
    EXPECT_TRUE(MovieUtility::isSupportedMovie(movie("mpeg4.mov")));
    EXPECT_FALSE(MovieUtility::isSupportedMovie(movie("h264.frame0.png")));

    // With the check on, h264.mp4 no longer counts because it is not a maker movie, and the
    // picture, the duration and the movie object are all expected to be refused.
    MovieUtility::applyInfoDictionary({{QStringLiteral("needToCheckRalvoMovieFile"), true}});
    EXPECT_TRUE(MovieUtility::isRalvoMovieFileCheck());
    EXPECT_FALSE(MovieUtility::isSupportedMovie(movie("h264.mp4")));
    EXPECT_TRUE(MovieUtility::newNSImageAtMoviePath(movie("h264.mp4")).isNull());
    double duration = -1;
    EXPECT_FALSE(MovieUtility::movieDurationUsingAVFoundation(movie("h264.mp4"), &duration));
    EXPECT_FALSE(MovieUtility::createQTMovieAtPath(movie("h264.mp4")));
    // A successful try takes the lock, so it has to be given back at once or later movie calls
    // would find it held.
    EXPECT_TRUE(MovieUtility::tryLockMovie()) << "an unsupported movie leaves the lock alone";
    MovieUtility::unlockMovie();
}

TEST_F(Switches, ThumbnailsAndDurations)
{
    const QImage first = MovieUtility::newNSImageAtMoviePath(movie("h264.mp4"));
    ASSERT_EQ(first.size(), QSize(160, 120));
    EXPECT_GT(qRed(first.pixel(10, 10)), 200);
    EXPECT_LT(qGreen(first.pixel(150, 110)), 12);  // frame 0
    // The number limits the longer side: 160 by 120 is halved to 80 by 60.
    EXPECT_EQ(MovieUtility::newNSImageAtMoviePath(movie("h264.mp4"), 80).size(), QSize(80, 60));
    EXPECT_EQ(MovieUtility::newNSImageAtMoviePath(movie("rotated.mov")).size(), QSize(120, 160));
    double duration = 0;
    ASSERT_TRUE(MovieUtility::movieDurationUsingAVFoundation(movie("mjpeg.mov"), &duration));
    EXPECT_NEAR(duration, 2.0, 0.05);
    // A null result pointer is answered with false, even for a movie that can be read.
    EXPECT_FALSE(MovieUtility::movieDurationUsingAVFoundation(movie("h264.mp4"), nullptr));

    // A real movie with sound: opencv-doc's Megamind, copied into an MPEG-4 container.
    ASSERT_TRUE(MovieUtility::movieDurationUsingAVFoundation(movie("Megamind.mp4"), &duration));
    EXPECT_NEAR(duration, 11.26, 0.05);
    EXPECT_EQ(MovieUtility::newNSImageAtMoviePath(movie("Megamind.mp4"), 360).size(), QSize(360, 264));

    MovieUtility::applyInfoDictionary({{QStringLiteral("developAVFoundationDrawMark"), true}});
    const QImage marked = MovieUtility::newNSImageAtMoviePath(movie("h264.mp4"));
    // Image rows count from the top, so 20 pixels above the lower edge of a 120-pixel picture is
    // row 100, the same pixel that is read from the unmarked picture next.
    const QColor mark = marked.pixelColor(20, 120 - 20);  // inside the square at (10, 10) from the lower left
    const QColor plain = first.pixelColor(20, 100);
    EXPECT_GT(mark.red(), plain.red() + 60);
    EXPECT_GT(mark.green(), plain.green() + 60);
    // This pixel lies outside the mark and must be unchanged, which shows that the rest of the
    // picture is left alone.
    EXPECT_EQ(marked.pixel(60, 60), first.pixel(60, 60));

    // Through a movie object at its current frame.
    MovieUtility::applyInfoDictionary({{QStringLiteral("developAVframeworkType"), QStringLiteral("QTKit")}});
    // Choosing QTKit turns the other route off, so the next thumbnail goes through a movie object,
    // which takes the movie lock while it lives.
    EXPECT_FALSE(MovieUtility::isAvailableAVFoundation());
    const QImage viaMovie = MovieUtility::newNSImageAtMoviePath(movie("hevc.mp4"), 100);
    EXPECT_EQ(viaMovie.size(), QSize(100, 75));
    EXPECT_TRUE(MovieUtility::tryLockMovie()) << "the movie object gave the lock back";
    MovieUtility::unlockMovie();
}

// The thumbnail of a movie whose rows end inside one of the colour converter's blocks (the
// common 240p size among them): the picture, and nothing written past it (the memory
// checker's run of this test, common_util_movie_memcheck, tells).
TEST(MovieUtility, ThumbnailsOfEveryWidth)
{
    // None of these widths is a multiple of 16: 426, 360 and 718 leave 10, 8 and 14 pixels over.
    for (const QSize size : {QSize(426, 240), QSize(360, 264), QSize(718, 576)}) {
        const QString path = movie("sizes/") + QStringLiteral("%1x%2.mp4").arg(size.width()).arg(size.height());
        const QImage full = MovieUtility::newNSImageAtMoviePath(path);
        ASSERT_EQ(full.size(), size) << path.toStdString();
        EXPECT_GT(qRed(full.pixel(10, 10)), 200);
        // The last pixel of the last row lies in that leftover part, so a converter that stopped
        // at the last full block would show up here.
        EXPECT_LT(qGreen(full.pixel(size.width() - 1, size.height() - 1)), 12);
        // QSize::scaled() drops the fraction, and the thumbnail must do the same: for 718 by 576
        // the height is 144 * 576 / 718 = 115.5, so 115.
        EXPECT_EQ(MovieUtility::newNSImageAtMoviePath(path, 144).size(), size.scaled(144, 144, Qt::KeepAspectRatio));
    }
}

TEST(MovieUtility, MovieObjectsHoldTheLock)
{
    MovieUtility::QTMoviePtr held = MovieUtility::createQTMovieAtPath(movie("mpeg4.mov"));
    ASSERT_TRUE(held);
    // The try fails even on the thread that made the movie, so code that holds a movie object must
    // not ask for the lock again.
    EXPECT_FALSE(MovieUtility::tryLockMovie());
    ASSERT_TRUE(held->stepForward());
    ASSERT_TRUE(held->stepForward());
    const QImage second = MovieUtility::newNSImageAtMovie(held.get(), -1);
    EXPECT_NEAR(qGreen(second.pixel(150, 110)), 4, 4);  // frame 1
    // Ownership is handed over with the move, so held must not be used after this line.
    MovieUtility::releaseQTMovie(std::move(held));
    EXPECT_TRUE(MovieUtility::tryLockMovie());
    MovieUtility::unlockMovie();
    {
        // The inner braces matter: the object is destroyed at their end, and that is what has to
        // free the lock before the next try.
        auto dropped = MovieUtility::createQTMovieAtPath(movie("mpeg4.mov"));
        ASSERT_TRUE(dropped);
    }
    EXPECT_TRUE(MovieUtility::tryLockMovie()) << "dropping a movie releases the lock too";
    MovieUtility::unlockMovie();
    QTemporaryDir dir;
    const QString broken = dir.filePath(QStringLiteral("broken.mov"));
    // The .mov extension is a supported type, so it is the content that makes opening fail.
    ASSERT_TRUE(testsupport::writeFile(broken, QByteArray(2000, 'b')));
    EXPECT_FALSE(MovieUtility::createQTMovieAtPath(broken));
    EXPECT_TRUE(MovieUtility::tryLockMovie()) << "a movie that fails to open leaves the lock free";
    MovieUtility::unlockMovie();
    EXPECT_TRUE(MovieUtility::newNSImageAtMovie(nullptr, -1).isNull());
}

// Two threads asking for movie objects at once are served one after the other.
TEST(MovieUtility, OneMovieObjectAtATime)
{
    std::atomic<int> inside {0};
    std::atomic<int> most {0};
    auto work = [&] {
        for (int i = 0; i < 3; ++i) {
            // Each object lives until the end of its round, so its destructor is what lets the
            // other thread in.
            auto m = MovieUtility::createQTMovieAtPath(movie("h264.mp4"));
            // Within the lambda a failed ASSERT only returns from the lambda, which ends this
            // thread's rounds but not the test.
            ASSERT_TRUE(m);
            const int now = ++inside;
            most = std::max(most.load(), now);
            EXPECT_FALSE(m->currentFrame().isNull());
            // Holding the object for a while gives the other thread time to overlap if the lock
            // did not keep it out.
            QThread::msleep(20);
            // Counted down while the object still holds the lock. If it were done after the
            // release, the other thread could already have counted itself in and the maximum would
            // read 2.
            --inside;
        }
    };
    std::thread a(work), b(work);
    a.join();
    b.join();
    EXPECT_EQ(most.load(), 1);
}

// The main thread waiting for the lock keeps handling events, so a holder that needs the
// main thread before it lets go is not stuck.
TEST(MovieUtility, MainThreadWaitKeepsHandlingEvents)
{
    ASSERT_TRUE(QCoreApplication::instance());
    std::atomic<bool> mainThreadRan {false};
    std::atomic<bool> holding {false};
    std::thread holder([&] {
        MovieUtility::lockMovie();
        holding = true;
        // This call returns only after the main thread has run the lambda from its event handling,
        // so the lock stays taken until then.
        QMetaObject::invokeMethod(qApp, [&] { mainThreadRan = true; }, Qt::BlockingQueuedConnection);
        MovieUtility::unlockMovie();
    });
    // The main thread must not ask for the lock before the holder has it. Otherwise it could take
    // and release the lock first and then sit in join(), where no events are handled and the
    // holder's call would never return.
    while (!holding)
        QThread::msleep(1);
    QElapsedTimer timer;
    timer.start();
    MovieUtility::lockMovie();
    MovieUtility::unlockMovie();
    holder.join();
    EXPECT_TRUE(mainThreadRan);
    EXPECT_LT(timer.elapsed(), 5000);
}
