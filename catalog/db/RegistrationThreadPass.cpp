// The registration thread's pass: one pass at a time registers the detail information of
// new files and then senses images, the queued high-priority files first. Every step gets
// the thread state as its cancel word and ends as soon as it no longer holds 1.
#include "catalog/db/RegistrationThread.h"

#include "catalog/db/CorvexUtilWrapper.h"
#include "catalog/db/RegistrationService.h"

#include <QSet>

#include <system_error>

void RegistrationThread::startBackgroundRegisterInfo()
{
    if (m_domains.registerAnalysisInformationToDB())
        backgroundProcess();
}

void RegistrationThread::backgroundProcess()
{
    if (!m_domains.registerAnalysisInformationToDB() || !m_domains.initializeComplete())
        return;
    std::lock_guard guard(m_backgroundThreadLock);
    // Both are tested because a pass ends in two steps: registerDatabaseThread sets the state idle
    // first and gives up m_backgroundThread afterwards under the lock, so for a moment an idle
    // state still has a live thread behind it.
    if (m_backgroundThread || m_backgroundThreadState.load() != kThreadIdle)
        return;
    // The last pass moved its handle here under the lock now held, so it has only to return and
    // the join is short. Destroying a std::thread that is still joinable would end the program.
    if (m_finishedThread && m_finishedThread->thread.joinable())
        m_finishedThread->thread.join();
    m_finishedThread.reset();
    // Running before the thread exists, so that a writer arriving now waits for the pass.
    m_backgroundThreadState = kThreadRunning;
    m_backgroundThread = std::make_unique<PassThread>();
    try {
        m_backgroundThread->thread = m_threadStarter([this] { registerDatabaseThread(); });
    } catch (const std::system_error& e) {
        // No thread can start (an address-space or process limit): the pass is not made, and
        // says so.
        m_backgroundThread.reset();
        // The pointer and the state both go back, or the test at the top would go on refusing
        // passes.
        m_backgroundThreadState = kThreadIdle;
        m_domains.setRegistrationError(
            QStringLiteral("The registration thread cannot start: %1.").arg(QString::fromLocal8Bit(e.what())));
        return;
    }
    m_backgroundThread->id = m_backgroundThread->thread.get_id();
}

void RegistrationThread::registerDatabaseThread()
{
    {
        // Wait until the starter has recorded this thread, so the end below finds it.
        std::lock_guard guard(m_backgroundThreadLock);
    }
    OptionalCorvexObjectList all;
    const quint32 read = CorvexUtilWrapper::getObjects(&all, kCorvexFileObjectType);
    // A failed read, or a stop that came during it, skips the work but not the steps at the end,
    // which release the waiting writers.
    if (read == kCatalogSuccess && m_backgroundThreadState.load() == kThreadRunning) {
        CorvexObjectList mainList = all ? *all : CorvexObjectList();
        CorvexObjectList highPriority;
        const CorvexObjectList queued = m_domains.highPrioritySensingFileObjects();
        // Files are compared by object address, so a queued file counts only if getObjects
        // returned the same instance. With A, B, C, D read and C, X, C queued, highPriority
        // becomes C and the main list A, B, D, so C is not handled twice.
        if (!queued.empty() && !mainList.empty()) {
            QSet<const CorvexObject*> inCatalog;
            for (const CorvexObjectPtr& f : mainList)
                inCatalog.insert(f.get());
            QSet<const CorvexObject*> taken;
            for (const CorvexObjectPtr& f : queued) {
                if (inCatalog.contains(f.get()) && !taken.contains(f.get())) {
                    highPriority.push_back(f);
                    taken.insert(f.get());
                }
            }
            if (!taken.isEmpty()) {
                CorvexObjectList rest;
                rest.reserve(mainList.size());
                for (const CorvexObjectPtr& f : mainList) {
                    if (!taken.contains(f.get()))
                        rest.push_back(f);
                }
                mainList.swap(rest);
            }
        }
        quint32 result = kCatalogSuccess;
        // Unsorted, to keep the queue's order; the start and complete notices of registerDatabase
        // come with the main list alone.
        if (!highPriority.empty())
            result = registerDatabase(highPriority, false, false);
        if (result == kCatalogSuccess)
            result = registerDatabase(mainList, true, true);
        // A stopped or failed pass keeps the queue, so the same files go first again next time.
        if (result == kCatalogSuccess) {
            m_domains.clearHighPrioritySensingFileObjects();
            m_backgroundProcessComplete = true;
            m_domains.setRegistrationError(QString());
        }
    }
    m_backgroundThreadState = kThreadIdle;
    std::lock_guard guard(m_backgroundThreadLock);
    // A thread cannot join itself, so the handle is put aside for another thread to join.
    m_finishedThread = std::move(m_backgroundThread);
    m_threadEnded.notify_all();
}

quint32 RegistrationThread::registerDatabase(const CorvexObjectList& files, bool notify, bool sort)
{
    // The steps get the address of the live word, not a copy, so a stop set by another thread
    // reaches them midway.
    const CancelWord* cancel = &m_backgroundThreadState;
    auto updates = std::make_shared<UpdateCorvexObjects>();
    const QString detail = QString::fromLatin1(UpdateCorvexObjects::kDetailInfoUpdate);
    const QString detailKey = QString::fromLatin1(UpdateCorvexObjects::kDetailInfoUpdateState);
    const QString sensing = QString::fromLatin1(UpdateCorvexObjects::kSensingInfoUpdate);
    const QString sensingKey = QString::fromLatin1(UpdateCorvexObjects::kSensingInfoUpdateState);
    if (!files.empty()) {
        if (notify)
            UpdateCorvexObjects::dbUpdateNotification(
                detail, detailKey, QString::fromLatin1(UpdateCorvexObjects::kDetailInfoUpdateStart), updates);
        const quint32 result = m_domains.registDetailInfos(files, RegistrationService::kDetailUnitCount, cancel, nullptr);
        // The start notice is then left without its complete one and sensing is not tried; the
        // code tells registerDatabaseThread to skip the rest.
        if (result != kCatalogSuccess)
            return result;
        if (notify)
            UpdateCorvexObjects::dbUpdateNotification(
                detail, detailKey, QString::fromLatin1(UpdateCorvexObjects::kDetailInfoUpdateComplete), updates);
    }
    // Reached with an empty list too: when the queue held all the files read, the main list is
    // empty and observers still get both sensing notices.
    if (notify)
        UpdateCorvexObjects::dbUpdateNotification(
            sensing, sensingKey, QString::fromLatin1(UpdateCorvexObjects::kSensingInfoUpdateStart), updates);
    const quint32 result = m_domains.registSensingInfos(files, cancel, sort);
    if (result == kCatalogSuccess && notify)
        UpdateCorvexObjects::dbUpdateNotification(
            sensing, sensingKey, QString::fromLatin1(UpdateCorvexObjects::kSensingInfoUpdateComplete), updates);
    return result;
}
