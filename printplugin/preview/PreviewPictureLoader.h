// Makes a preview's pictures on workers so that the dialog answers while files are decoded.
// Each request runs its work on a worker and hands what it made to the main thread. A new
// round (supersede) drops the requests of the ones before: those not yet started never run,
// and what the running ones make is never handed over, so that a picture made for settings
// the user has left is never shown. Destroyed, the loader waits a bounded time for the running
// work and hands nothing over: work whose read does not return (a share that went away) ends on
// its own later, so it must hold what it uses itself. What the workers made is handed over one
// picture an event-loop turn: nine pictures that come together drawn in one turn held the
// window for all nine.
//
// Main thread only (the work itself runs on the workers).
#pragma once

#include <QObject>
#include <QThreadPool>

#include <atomic>
#include <deque>
#include <functional>
#include <memory>

class PreviewPictureLoader : public QObject {
    Q_OBJECT
public:
    // What a worker made, handed over on the main thread.
    using Delivery = std::function<void()>;
    // Runs on a worker; answers what is to be done with its result on the main thread.
    using Work = std::function<Delivery()>;

    explicit PreviewPictureLoader(QObject* parent = nullptr);
    ~PreviewPictureLoader() override;

    // Starts a new round; the requests made before it are dropped.
    void supersede();
    void load(Work work);
    // Requests of the current round not yet handed over.
    int pendingCount() const { return m_pending; }
    bool isIdle() const { return m_pending == 0; }
    // Work that runs on at most this many threads.
    int maxThreadCount() const { return m_pool->maxThreadCount(); }
    // Blocks until the workers have ended, their pictures queued for the main thread (not for
    // the main thread of a running dialog: for tests and benchmarks).
    bool waitForWorkers(int msecs) const { return m_pool->waitForDone(msecs); }

signals:
    // The current round's requests have all been handed over.
    void idle();

private:
    // Runs the first ready hand-over; the next waits for the next turn of the event loop.
    void handOverNext();

    struct Shared;
    // Shared with the workers, which may end after the loader.
    std::shared_ptr<Shared> m_shared;
    int m_pending = 0;
    std::deque<std::function<void()>> m_ready;
    bool m_handing = false;
    // Let go only when idle: a pool's end waits for its workers.
    QThreadPool* m_pool;
};
