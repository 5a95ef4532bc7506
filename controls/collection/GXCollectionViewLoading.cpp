// The grid's load operations: one per object on the grid's queue, visible rows first; the
// report of each finished load; the main thread's bounded waits for running loads, after which
// the input that piled up is thrown away and a double click becomes a notification.
#include "controls/collection/GXCollectionView.h"

#include "common/util/GXHelper.h"
#include "controls/collection/GXSelectorOperation.h"
#include "platform/core/NotificationCenter.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QMouseEvent>
#include <QThread>

#include <algorithm>
#include <mutex>

namespace {

// The class itself as the target of the event capture.
QObject* classTarget()
{
    static QObject* target = [] {
        auto* object = new QObject;
        if (QCoreApplication::instance())
            object->moveToThread(QCoreApplication::instance()->thread());
        return object;
    }();
    return target;
}

std::mutex& classLock()
{
    static std::mutex lock;
    return lock;
}

// Runs `work` the next time the main loop is about to wait for events.
void postWhenIdle(std::function<void()> work)
{
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance(qApp ? qApp->thread() : nullptr);
    if (!dispatcher) {
        work();
        return;
    }
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, classTarget(),
                                   [connection, work = std::move(work)] {
                                       QObject::disconnect(*connection);
                                       work();
                                   });
}

} // namespace

void GXCollectionView::reloadObject(const GXCollectionViewItemObjectPtr& object)
{
    if (object)
        reloadObject(object, indexOfObject(object.get()));
}

void GXCollectionView::reloadObject(const GXCollectionViewItemObjectPtr& object, qint32 index)
{
    if (m_deallocating || !object)
        return;
    auto it = m_objectAndOperation.find(object.get());
    if (it != m_objectAndOperation.end()) {
        it->second->cancel();
        m_objectAndOperation.erase(it);
    }
    m_reported.erase(object.get());
    m_completeReported = false;
    auto op = std::make_shared<SelectorOperation>(object, [](GXCollectionViewItemObject* target) { target->load(); });
    // An object on screen goes ahead at once.
    if (isVisibleIndex(index))
        op->setQueuePriority(GXOperation::High);
    m_objectAndOperation.emplace(object.get(), op);
    m_didAddQueue->addOperation(op);
}

GXOperationPtr GXCollectionView::operationOfObject(const GXCollectionViewItemObject* object) const
{
    auto it = m_objectAndOperation.find(object);
    return it == m_objectAndOperation.end() ? nullptr : it->second;
}

void GXCollectionView::pause()
{
    m_paused = true;
    pauseAndWaitAllOperation(m_didAddQueue.get());
}

void GXCollectionView::resume()
{
    m_paused = false;
    for (const auto& object : objects()) {
        if (!object->completed())
            reloadObject(object);
    }
    if (!m_detached)
        m_didAddQueue->setSuspended(false);
}

bool GXCollectionView::isPause() const
{
    return m_didAddQueue->isSuspended();
}

void GXCollectionView::cancelAndWaitAllOperation()
{
    cancelAndWaitAllOperation(m_didAddQueue.get());
}

void GXCollectionView::cancelLeavingRunningLoads()
{
    std::lock_guard guard(classLock());
    // The grid's loads hold their objects weakly: the queue's hold on them may go anywhere.
    waitOperations(m_didAddQueue->cancelAllOperations(true), true, std::chrono::milliseconds(0));
}

void GXCollectionView::collectionViewItemObjectDidLoad(GXCollectionViewItemObject* object, bool result)
{
    // Keep the object alive until every grid has heard of it.
    GXCollectionViewItemObjectPtr keep = object ? object->shared_from_this() : nullptr;
    QMetaObject::invokeMethod(QCoreApplication::instance(), [keep, result] {
        QVariantMap info;
        info.insert(QStringLiteral("sender"), QVariant::fromValue(quintptr(keep.get())));
        info.insert(QStringLiteral("result"), result);
        platform::NotificationCenter::defaultCenter().postNotification(kDidLoadNotification, nullptr, info);
    }, Qt::QueuedConnection);
}

void GXCollectionView::didLoadNotification(GXCollectionViewItemObject* object, bool result)
{
    // Reports of other grids' objects are theirs alone.
    if (!object || object->collectionView() != this)
        return;
    if (indexOfObject(object) == -1)
        return;
    m_reported.insert(object);
    if (!result) {
        m_hasLoadFailedObject = true;
        if (m_acceptsRemoveFailedObject)
            removeObject(sharedOf(object));
    }
    // Complete once every object's load has been reported, so a batch is told of once. Only
    // objects of the grid are counted as reported: while fewer are, some load is still to
    // come, and the grid is not looked through at each report.
    if (m_reported.size() < size_t(count()))
        return;
    const GXObjectList all = objects();
    for (const auto& o : all) {
        if (!o->completed() || !m_reported.count(o.get()))
            return;
    }
    if (m_completeReported)
        return;
    m_completeReported = true;
    if (m_useLoadComplete && m_delegate && m_delegate->respondsToDidLoadComplete()) {
        m_delegate->collectionViewDidLoadComplete(this);
        m_hasLoadFailedObject = false;
    }
}

void GXCollectionView::cancelAndWaitAllOperation(GXOperationQueue* queue)
{
    if (!queue)
        return;
    std::lock_guard guard(classLock());
    waitOperations(queue->cancelAllOperations());
}

void GXCollectionView::pauseAndWaitAllOperation(GXOperationQueue* queue)
{
    if (!queue)
        return;
    std::lock_guard guard(classLock());
    queue->setSuspended(true);
    waitAllOperation(queue);
}

void GXCollectionView::waitAllOperation(GXOperationQueue* queue)
{
    if (queue)
        waitOperations(queue->operations());
}

void GXCollectionView::waitOperations(const std::vector<GXOperationPtr>& operations, bool discardEvent,
                                      std::chrono::milliseconds bound)
{
    // Sleeps only while a load runs: a fixed pause here cost every folder change 20 ms. A load
    // whose read has not returned by the bound (a mount that went away) is left behind: it
    // reports nothing when it ends, and the window goes on answering meanwhile.
    const bool onMainThread = QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread();
    GXOperation::waitUntilStopped(operations, bound, [onMainThread] {
        if (onMainThread && GXHelper::isMainThreadAttachedFromWorkerThread())
            QCoreApplication::processEvents();
    });

    if (!discardEvent || !qApp)
        return;
    // A drag in progress keeps its input.
    if (QGuiApplication::mouseButtons() != Qt::NoButton)
        return;
    QWidget* window = QApplication::activeWindow();
    if (!window)
        return;
    GXHelper::startEventCapture(window, classTarget(), &GXCollectionView::eventMonitoring);
    postWhenIdle([] {
        platform::NotificationCenter::defaultCenter().postNotification(kRemoveMonitorNotification);
    });
}

bool GXCollectionView::eventMonitoring(QObject*, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonDblClick: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton) {
            const QPointF location = mouse->scenePosition();
            postWhenIdle([location] {
                QVariantMap info;
                info.insert(QStringLiteral("location"), location);
                platform::NotificationCenter::defaultCenter().postNotification(kDoubleActionNotification, nullptr, info);
            });
        }
        return true;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove:
    case QEvent::Enter:
    case QEvent::Leave:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Wheel:
        return true;
    default:
        return false;
    }
}

void GXCollectionView::removeMonitorNotification()
{
    GXHelper::endEventCapture();
}
