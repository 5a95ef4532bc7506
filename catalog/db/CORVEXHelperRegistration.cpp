// The registration thread: one pass at a time registers the detail information of new
// files and then senses images, the queued high-priority files first. Every step gets the
// thread state as its cancel word and ends as soon as it no longer holds 1. Also the
// preferences that define the library and switch the pass's steps.
#include "catalog/db/CORVEXHelper.h"

#include "catalog/db/CorvexUtilWrapper.h"
#include "common/settings/PreferenceSettings.h"
#include "common/settings/ViewSettings.h"

#include <QSet>

#include <system_error>

// Runs the detail and sensing steps over the catalog's files on one background thread.
// backgroundProcess checks the switches and starts the thread, registerDatabaseThread reads the
// catalog and splits off the queued files, and registerDatabase runs the two steps on each part.
// They share m_backgroundThreadState, which also serves as the cancel word, while
// m_backgroundThreadLock guards the thread handles. setPreferenceSettings feeds the switches and
// clears the completion flag when one of them changes; it starts no pass itself.
void CORVEXHelper::startBackgroundRegisterInfo()
{
    if (m_registerAnalysisInformationToDB.load())
        backgroundProcess();
}

void CORVEXHelper::backgroundProcess()
{
    if (!m_registerAnalysisInformationToDB.load() || !m_initializeComplete.load())
        return;
    // Both tests below are needed: an ending pass sets the state to idle before it takes this lock
    // to move its handle away, so for a moment the state is idle while m_backgroundThread is still
    // set.
    std::lock_guard guard(m_backgroundThreadLock);
    if (m_backgroundThread || m_backgroundThreadState.load() != kThreadIdle)
        return;
    // Destroying a joinable std::thread calls std::terminate, so the previous thread is joined
    // before its handle is dropped. It has already done its work, so the join waits only for its
    // last few instructions.
    if (m_finishedThread && m_finishedThread->thread.joinable())
        m_finishedThread->thread.join();
    m_finishedThread.reset();
    // Running before the thread exists, so that a writer arriving now waits for the pass.
    m_backgroundThreadState = kThreadRunning;
    m_backgroundThread = std::make_unique<RegistrationThread>();
    try {
        m_backgroundThread->thread = std::thread([this] { registerDatabaseThread(); });
    } catch (const std::system_error& e) {
        // No thread can start (an address-space or process limit): the pass is not made, and
        // says so.
        m_backgroundThread.reset();
        m_backgroundThreadState = kThreadIdle;
        std::lock_guard fields(m_fieldLock);
        m_lastRegistrationError = QStringLiteral("The registration thread cannot start: %1.").arg(QString::fromLocal8Bit(e.what()));
        return;
    }
    m_backgroundThread->id = m_backgroundThread->thread.get_id();
}

void CORVEXHelper::registerDatabaseThread()
{
    {
        // Wait until the starter has recorded this thread, so the end below finds it.
        std::lock_guard guard(m_backgroundThreadLock);
    }
    OptionalCorvexObjectList all;
    const quint32 read = CorvexUtilWrapper::getObjects(&all, kCorvexFileObjectType);
    // The state is read again because it can have changed while the catalog was being read.
    if (read == kCatalogSuccess && m_backgroundThreadState.load() == kThreadRunning) {
        CorvexObjectList mainList = all ? *all : CorvexObjectList();
        CorvexObjectList highPriority;
        const CorvexObjectList queued = highPrioritySensingFileObjects();
        if (!queued.empty() && !mainList.empty()) {
            // Queued files are matched by object address, not by path or id. A queued object that
            // is not the one in the catalog list is skipped, and a file queued twice is taken
            // once. With catalog A, B, C and queue C, C, X, the high-priority list is C and the
            // main list A, B.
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
        // This first round sends no notifications and keeps the queue's order. A result other than
        // success ends the pass here, with the queue kept and the completion flag untouched.
        if (!highPriority.empty())
            result = registerDatabase(highPriority, false, false);
        if (result == kCatalogSuccess)
            result = registerDatabase(mainList, true, true);
        if (result == kCatalogSuccess) {
            m_sensing->clearHighPrioritySensingFileObjects();
            m_backgroundProcessComplete = true;
            std::lock_guard guard(m_fieldLock);
            m_lastRegistrationError.clear();
        }
    }
    m_backgroundThreadState = kThreadIdle;
    std::lock_guard guard(m_backgroundThreadLock);
    // A thread cannot join itself, so it parks its handle here for the next backgroundProcess to
    // join.
    m_finishedThread = std::move(m_backgroundThread);
    m_threadEnded.notify_all();
}

quint32 CORVEXHelper::registerDatabase(const CorvexObjectList& files, bool notify, bool sort)
{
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
        const quint32 result = registDetailInfos(files, kDetailUnitCount, cancel, nullptr);
        if (result != kCatalogSuccess)
            return result;
        if (notify)
            UpdateCorvexObjects::dbUpdateNotification(
                detail, detailKey, QString::fromLatin1(UpdateCorvexObjects::kDetailInfoUpdateComplete), updates);
    }
    // Sensing runs for an empty list too; only the detail step is skipped.
    if (notify)
        UpdateCorvexObjects::dbUpdateNotification(
            sensing, sensingKey, QString::fromLatin1(UpdateCorvexObjects::kSensingInfoUpdateStart), updates);
    const quint32 result = registSensingInfos(files, cancel, sort);
    if (result == kCatalogSuccess && notify)
        UpdateCorvexObjects::dbUpdateNotification(
            sensing, sensingKey, QString::fromLatin1(UpdateCorvexObjects::kSensingInfoUpdateComplete), updates);
    return result;
}

void CORVEXHelper::setPreferenceSettings(const PreferenceSettings* settings)
{
    if (!settings)
        return;
    const std::shared_ptr<ViewSettings> view = settings->viewSettings();
    bool faceWish = view ? view->useFaceDetection() : false;
    const QStringList folders = view ? view->managedFolderArray() : QStringList();
    const bool analysis = view ? view->registerAnalysisInformationToDB() : false;
    {
        std::lock_guard guard(m_fieldLock);
        m_preferenceSettings = settings;
    }
    // Compared as sets, so a new order or a repeated folder leaves the kept list alone: "/a", "/b"
    // against "/b", "/a" changes nothing.
    m_managedFolders.update([&folders](QStringList& kept) {
        const QSet<QString> now(kept.begin(), kept.end());
        const QSet<QString> wanted(folders.begin(), folders.end());
        if (now != wanted)
            kept = folders;
    });
    if (analysis != m_registerAnalysisInformationToDB.load()) {
        m_registerAnalysisInformationToDB = analysis;
        // Switching analysis off also switches face detection off below, whatever the view
        // settings ask for, and tells listeners that sensing is complete.
        if (!analysis) {
            UpdateCorvexObjects::dbUpdateNotification(
                QString::fromLatin1(UpdateCorvexObjects::kSensingInfoUpdate),
                QString::fromLatin1(UpdateCorvexObjects::kSensingInfoUpdateState),
                QString::fromLatin1(UpdateCorvexObjects::kSensingInfoUpdateComplete),
                std::make_shared<UpdateCorvexObjects>());
            faceWish = false;
        }
        m_backgroundProcessComplete = false;
    }
    if (faceWish != m_useFaceDetection.load()) {
        m_useFaceDetection = faceWish;
        m_backgroundProcessComplete = false;
    }
    if (m_useFaceDetection.load() && view) {
        // Scales a percentage to the range 0 to 255: 50 becomes 127.5 and 100 becomes 255. The
        // value is left as it was while face detection is off.
        m_personGroupingPrecision.set(view->personGroupingPrecision() * 255.0 / 100.0);
    }
}
