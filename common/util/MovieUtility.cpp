/*
 * Decides which movie files are supported, opens them, and makes thumbnails and durations from
 * them. Settings come from process-wide switches, filled at first use. There are two routes to a
 * frame: createQTMovieAtPath takes the global movie lock and returns a pointer whose deleter gives
 * it back, while the functions named UsingAVFoundation open a movie of their own for the length of
 * the call and leave the lock alone. Every opening function tests isSupportedMovie first.
 */
#include "common/util/MovieUtility.h"

#include "common/image/NSImageUtility.h"
#include "common/util/CommonFramework.h"
#include "common/util/IsRalvoH264MP4MovieUtility.h"
#include "platform/core/Bundle.h"
#include "platform/core/MainThread.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QPainter>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

namespace {

// Atomic one by one, so any thread may read them while applyInfoDictionary writes; a reader can
// briefly see one new value beside an old one.
struct Switches {
    std::atomic<bool> ralvoMovieFileCheck {false};
    std::atomic<bool> availableAVFoundation {true};
    std::atomic<bool> avFoundationDrawMark {false};
};

void apply(Switches& s, const QVariantMap& info)
{
    // This system's own framework ships with the maker-movie test off, so a missing key
    // means off as well.
    s.ralvoMovieFileCheck = info.value(QStringLiteral("needToCheckRalvoMovieFile"), false).toBool();
    // A missing key gives an empty string, which is not "QTKit", so the default is true.
    s.availableAVFoundation = info.value(QStringLiteral("developAVframeworkType")).toString() != QLatin1String("QTKit");
    s.avFoundationDrawMark = info.value(QStringLiteral("developAVFoundationDrawMark"), false).toBool();
}

Switches& switches()
{
    // Initialising a function-local static is thread-safe, so the dictionary is read once even
    // when threads race here. Without a bundle the empty map gives the defaults: check off,
    // AVFoundation on, mark off.
    static Switches* instance = [] {
        auto* s = new Switches;
        const auto bundle = commonframework::bundle();
        apply(*s, bundle ? bundle->infoDictionary() : QVariantMap());
        return s;
    }();
    return *instance;
}

// A lock that any thread may release, so that a movie handed to another thread can still be
// let go of there.
class MovieLock {
public:
    // The lock is a flag guarded by a mutex that is held just for a moment, which is why another
    // thread may clear it. It keeps no owner and is not recursive: a thread that holds a movie and
    // asks for a second one waits for itself.
    bool tryLock()
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        if (m_locked)
            return false;
        m_locked = true;
        return true;
    }
    void lock()
    {
        std::unique_lock<std::mutex> guard(m_mutex);
        // The predicate is tested again after each wake-up, so a spurious one, or a lock another
        // thread took first, just continues the wait.
        m_released.wait(guard, [this] { return !m_locked; });
        m_locked = true;
    }
    // Waits at most `wait` for the lock to come free.
    bool lockWithin(std::chrono::milliseconds wait)
    {
        std::unique_lock<std::mutex> guard(m_mutex);
        if (!m_released.wait_for(guard, wait, [this] { return !m_locked; }))
            return false;
        m_locked = true;
        return true;
    }
    void unlock()
    {
        {
            std::lock_guard<std::mutex> guard(m_mutex);
            m_locked = false;
        }
        // Notifying after the mutex is released lets the woken thread take it straight away. One
        // waiter is enough, as one alone can get the lock.
        m_released.notify_one();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_released;
    bool m_locked = false;
};

MovieLock& movieLock()
{
    static MovieLock* lock = new MovieLock;  // lives for the rest of the process
    return *lock;
}

} // namespace

void MovieUtility::MovieRelease::operator()(QTMovie* movie) const
{
    // The movie goes first, so that the next holder cannot start while this one is still being
    // destroyed. An empty QTMoviePtr does not run its deleter and so unlocks nothing.
    delete movie;
    unlockMovie();
}

bool MovieUtility::isSupportedType(const QString& extension)
{
    const QString e = extension.toLower();
    return e == QLatin1String("mov") || e == QLatin1String("mp4");
}

bool MovieUtility::isSupportedMovie(const QString& path)
{
    // The cheap extension test comes first; the file is looked into just when the maker check is
    // on.
    return isSupportedType(QFileInfo(path).suffix())
        && (!isRalvoMovieFileCheck() || IsRalvoH264MP4MovieUtility::isSupportedMovie(path));
}

bool MovieUtility::isRalvoMovieFileCheck()
{
    return switches().ralvoMovieFileCheck;
}

bool MovieUtility::isAvailableAVFoundation()
{
    return switches().availableAVFoundation;
}

bool MovieUtility::isAVFoundationDrawMark()
{
    return switches().avFoundationDrawMark;
}

bool MovieUtility::isAvailableQTAPI()
{
    return true;
}

void MovieUtility::applyInfoDictionary(const QVariantMap& info)
{
    // Keys missing from `info` go back to their defaults rather than keeping the present value.
    apply(switches(), info);
}

MovieUtility::QTMoviePtr MovieUtility::createQTMovieAtPath(const QString& path)
{
    if (!isSupportedMovie(path))
        return nullptr;
    // Taken before opening, so the open itself is serialised too. A refused file has already
    // returned without the lock.
    lockMovie();
    std::unique_ptr<QTMovie> movie = QTMovie::open(path);
    if (!movie) {
        // No QTMoviePtr exists yet to give the lock back, so it is done by hand.
        unlockMovie();
        return nullptr;
    }
    // From here MovieRelease owns the unlocking.
    return QTMoviePtr(movie.release());
}

QString MovieUtility::movieEngineProblem()
{
    return QTMovie::librariesProblem();
}

void MovieUtility::releaseQTMovie(QTMoviePtr movie)
{
    // Runs MovieRelease now; the caller's pointer was emptied by the move.
    movie.reset();
}

QImage MovieUtility::newNSImageAtMovie(QTMovie* movie, int pixel)
{
    if (!movie)
        return {};
    const QImage frame = movie->currentFrame();
    // -1 asks for the natural size, so the frame is returned as it is.
    if (frame.isNull() || pixel == -1)
        return frame;
    return NSImageUtility::newResizedNSImage(frame, pixel);
}

QImage MovieUtility::newNSImageAtMoviePath(const QString& path)
{
    return newNSImageAtMoviePath(path, -1);
}

QImage MovieUtility::newNSImageAtMoviePath(const QString& path, int pixel)
{
    if (isAvailableAVFoundation())
        return newNSImageAtMoviePathUsingAVFoundation(path, pixel);
    QTMoviePtr movie = createQTMovieAtPath(path);
    if (!movie)
        return {};
    // The image is made while the movie and its lock are still held.
    const QImage image = newNSImageAtMovie(movie.get(), pixel);
    releaseQTMovie(std::move(movie));
    return image;
}

QImage MovieUtility::newNSImageAtMoviePathUsingAVFoundation(const QString& path, int pixel)
{
    if (!isSupportedMovie(path))
        return {};
    auto movie = QTMovie::open(path);
    if (!movie)
        return {};
    // Asks for time 0 explicitly, unlike the other route, which takes the movie's current frame.
    const QImage frame = movie->frameAtTime(0.0);
    if (frame.isNull())
        return {};
    QImage image = pixel == -1 ? NSImageUtility::newNSImageFromCGImage(frame)
                               : NSImageUtility::newNSImageFromCGImage(frame, pixel);
    if (!image.isNull() && isAVFoundationDrawMark()) {
        // A square at (10, 10) from the lower left corner.
        if (!image.hasAlphaChannel())
            image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        // Painter coordinates run down from the top: for a height of 100 the square starts at y =
        // 58 and ends at 90, leaving 10 below it. The yellow is half transparent.
        QPainter painter(&image);
        painter.fillRect(QRectF(10, image.height() - 10 - 32, 32, 32), QColor::fromRgbF(1, 1, 0, 0.5));
    }
    return image;
}

bool MovieUtility::movieDurationUsingAVFoundation(const QString& path, double* duration)
{
    // On every false return `*duration` is left as it was.
    if (!duration || !isSupportedMovie(path))
        return false;
    auto movie = QTMovie::open(path);
    if (!movie)
        return false;
    *duration = movie->duration();
    return true;
}

void MovieUtility::lockMovie()
{
    MovieLock& lock = movieLock();
    // Without an application object there are no events to handle, so even the main thread takes
    // the plain blocking wait below.
    if (QCoreApplication::instance() && platform::MainThread::isCurrent()) {
        // The holder may be waiting for the main thread: keep handling its events meanwhile.
        while (!lock.tryLock()) {
            // Events run with the lock not held, so a holder waiting for the main thread can
            // finish. The 5 ms wait that follows keeps the loop from spinning and can itself win
            // the lock.
            QCoreApplication::processEvents(QEventLoop::AllEvents);
            if (lock.lockWithin(std::chrono::milliseconds(5)))
                return;
        }
        return;
    }
    lock.lock();
}

bool MovieUtility::tryLockMovie()
{
    // Does not wait; after true the caller owes one unlockMovie.
    return movieLock().tryLock();
}

void MovieUtility::unlockMovie()
{
    // May be called from a thread other than the one that locked, but just by whoever holds the
    // lock, since no owner is checked.
    movieLock().unlock();
}

void MovieUtility::detachMovieFromMainThread(QTMovie*) {}
void MovieUtility::detachMovieFromMainThread(QTMovie*, bool) {}
void MovieUtility::attachMovieToMainThread(QTMovie*) {}
void MovieUtility::attachMovieToMainThread(QTMovie*, bool) {}
void MovieUtility::attachToCurrentThread(QTMovie*) {}
void MovieUtility::detachFromCurrentThread(QTMovie*) {}
void MovieUtility::enterMoviesOnThread() {}
void MovieUtility::exitMoviesOnThread() {}
