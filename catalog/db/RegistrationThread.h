// The background registration: a one-second timer on the main thread starts passes on a
// registration thread of their own, one pass at a time; user activity and dialogs pause it
// (nestably) or push its start away; every writing operation stops a running pass and waits
// for it before it touches the catalog. A pass registers the detail information of new files
// and then senses images, the queued high-priority files first; its steps get the thread
// state as their cancel word and end as soon as it no longer holds 1. Also the start-up scan
// beside the window, which writers wait for.
//
// It is the context's write gate from its making to its end (`setRegistrationControl`).
// What a pass needs of the domains (the analysis switch, the end of the first scan, the detail
// and sensing steps, the high-priority list, the registration's last error, the scan's cancel
// word) comes in as `Domains`, which the owner fills in.
//
// Threads: made, its timer started and stopped, and ended on the main thread (the timer ticks
// there). The control words are atomics shared by the main thread, stop threads and the
// registration thread; the state is set to running before the thread exists, so a writer
// arriving meanwhile waits for the pass, and a finished thread is joined by the next start or
// the next waiter. A synchronous stop called on the registration thread itself (an observer
// of its own notifications) marks the pass stopped and returns without waiting for itself.
#pragma once

#include "catalog/db/CatalogContext.h"

#include <QString>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

class QTimer;

class RegistrationThread {
public:
    using CancelWord = CatalogContext::CancelWord;
    using ThreadState = CatalogContext::ThreadState;
    static constexpr ThreadState kThreadIdle = CatalogContext::kThreadIdle;
    static constexpr ThreadState kThreadRunning = CatalogContext::kThreadRunning;
    static constexpr ThreadState kThreadStopRequested = CatalogContext::kThreadStopRequested;
    static constexpr qint32 kWriteDelayTicks = CatalogContext::kWriteDelayTicks;

    struct Domains {
        // Passes run only while the analysis switch is on and the owner is whole.
        std::function<bool()> registerAnalysisInformationToDB;
        std::function<bool()> initializeComplete;
        // Set once a full scan has reconciled the records: passes may start.
        std::function<bool()> baseInfoRegisteredComplete;
        // The steps of a pass.
        std::function<quint32(const CorvexObjectList& files, int unitCount, const CancelWord* cancel,
                              UpdateCorvexObjects* updates)>
            registDetailInfos;
        std::function<quint32(const CorvexObjectList& files, const CancelWord* cancel, bool sort)> registSensingInfos;
        std::function<CorvexObjectList()> highPrioritySensingFileObjects;
        std::function<void()> clearHighPrioritySensingFileObjects;
        // Keeps the registration's last error as it stands; empty forgets it.
        std::function<void(const QString& message)> setRegistrationError;
        // Clears the scan's cancel word as a scan begins.
        std::function<void()> clearScanCancel;
    };

    // Starts a pass's thread; tests install one that fails as a process out of threads does.
    using ThreadStarter = std::function<std::thread(std::function<void()> body)>;

    // Installs itself as the context's write gate.
    RegistrationThread(CatalogContext& context, Domains domains);
    // Stops the timer and a running pass and waits for it and for the stop threads; the
    // gate is empty afterwards.
    ~RegistrationThread();
    RegistrationThread(const RegistrationThread&) = delete;
    RegistrationThread& operator=(const RegistrationThread&) = delete;

    // ---- The tick ---------------------------------------------------------------------------
    void startTimer();
    void stopTimer();
    // Real seconds per tick (1 s); tests may shorten it.
    void setTickInterval(int milliseconds);
    // One timer tick.
    void checkBackGroundRegisteringStart();
    // Stops the timer and a running pass, waits for it and leaves the state idle (the
    // catalog closes).
    void end();

    // ---- Pause and stop ---------------------------------------------------------------------
    // Enters one pause level; the first stops a running pass and waits for it.
    void stopBackgroundRegistering();
    // Leaves one pause level; the outermost lifts the pause with a start delay of `ticks`
    // once the base information is registered.
    void startBackgroundRegistering(qint32 ticks);
    // Sets the start delay (unless paused) and stops a running pass synchronously: how every
    // writing operation begins, so it first waits for a start-up scan under way on another
    // thread.
    bool stopRegisteringSyncWithTime(qint32 ticks);
    // The same for the user interface, which writes nothing itself: it does not wait for the
    // start-up scan (no pass runs beside it).
    bool stopRunningPassWithTime(qint32 ticks);
    void stopRegisteringSync();
    // A stop on a thread of its own; returns at once.
    void stopRegisteringSyncThread();
    void stopRegisteringEntrustIntervalTimer(qint32 ticks);
    void forceStopRegisteringEntrustIntervalTimer(qint32 ticks);
    void forceStopRegisteringInfinityEntrustIntervalTimer();
    void startRegistering();
    // After a pass that had to give up for now: a pause or a delay the user's activity set
    // wins.
    void delayNextPass(qint32 ticks);

    // ---- The pass ---------------------------------------------------------------------------
    void startBackgroundRegisterInfo();
    void backgroundProcess();
    // One step pair (detail information, then sensing) over a list of files.
    quint32 registerDatabase(const CorvexObjectList& files, bool notify, bool sort);
    void cancelBackgroundThread(quint32 state) { m_backgroundThreadState.store(state); }
    bool isAliveBackgroundThread() const;
    void waitAndReleaseBackgroundThread();
    void setThreadStarter(ThreadStarter starter);

    // ---- Control words ----------------------------------------------------------------------
    qint32 backgroundProcStartDelayTime() const { return m_backgroundProcStartDelayTime.load(); }
    void setBackgroundProcStartDelayTime(qint32 ticks) { m_backgroundProcStartDelayTime.store(ticks); }
    bool backgroundProcessStartRequest() const { return m_backgroundProcessStartRequest.load(); }
    void setBackgroundProcessStartRequest(bool request) { m_backgroundProcessStartRequest.store(request); }
    bool backgroundProcessComplete() const { return m_backgroundProcessComplete.load(); }
    void setBackgroundProcessComplete(bool complete) { m_backgroundProcessComplete.store(complete); }
    quint32 backgroundThreadState() const { return m_backgroundThreadState.load(); }
    qint32 stopNestCount() const { return m_stopNestCount.load(); }
    bool stopBackgroundRegisteringInfinity() const { return m_stopBackgroundRegisteringInfinity.load(); }

    // ---- The start-up scan beside the window ------------------------------------------------
    // `beginBaseInfoRegistration` (on the starting thread, before the worker runs) marks the
    // scan and what follows it as under way; `runBaseInfoRegistration` runs that work on the
    // worker and ends the mark. Meanwhile a writing operation on another thread waits for it,
    // serving its thread's events but not the user's input.
    void beginBaseInfoRegistration();
    void runBaseInfoRegistration(const std::function<void()>& work);
    bool isBaseInfoRegistrationRunning() const;
    void waitForBaseInfoRegistration();

private:
    struct PassThread {
        std::thread thread;
        std::thread::id id;
    };

    void registerDatabaseThread();
    bool onRegistrationThread() const;
    void serveEventsWhileWaiting();
    void discardQueuedInputEvents();

    CatalogContext& m_context;
    const Domains m_domains;
    ThreadStarter m_threadStarter; // under m_backgroundThreadLock

    // Control words.
    std::mutex m_pauseLock;
    std::atomic<qint32> m_stopNestCount{0};
    std::atomic<quint32> m_backgroundThreadState{kThreadIdle};
    std::atomic<bool> m_backgroundProcessStartRequest{false};
    std::atomic<bool> m_stopBackgroundRegisteringInfinity{false};
    std::atomic<qint32> m_backgroundProcStartDelayTime{0};
    std::atomic<bool> m_backgroundProcessComplete{false};

    // The registration thread: set from its start until the last step of its body.
    mutable std::mutex m_backgroundThreadLock;
    std::condition_variable m_threadEnded;
    std::unique_ptr<PassThread> m_backgroundThread;
    std::unique_ptr<PassThread> m_finishedThread;
    std::atomic<int> m_stopThreads{0};
    std::condition_variable m_stopThreadsEnded;

    std::mutex m_tickLock;
    QTimer* m_eventCheckTimer = nullptr;

    // The start-up scan under way on a worker.
    mutable std::mutex m_baseScanLock;
    std::condition_variable m_baseScanEnded;
    bool m_baseScanRunning = false; // under m_baseScanLock
};
