#include "printplugin/preview/PreviewPictureLoader.h"

#include "controls/collection/GXOperation.h"
#include "platform/core/MainThread.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>

#include <algorithm>

struct PreviewPictureLoader::Shared {
    std::atomic<quint64> round {0};
    // Made on the main thread; read there only.
    QPointer<PreviewPictureLoader> owner;
};

PreviewPictureLoader::PreviewPictureLoader(QObject* parent)
    : QObject(parent)
    , m_shared(std::make_shared<Shared>())
    , m_pool(new QThreadPool)
{
    m_shared->owner = this;
    // A preview page holds nine pictures; the cores but a few, as the print's own workers.
    m_pool->setMaxThreadCount(std::clamp(QThread::idealThreadCount(), 1, 6));
}

PreviewPictureLoader::~PreviewPictureLoader()
{
    ++m_shared->round;
    m_pool->clear();
    // A worker held by a read that does not return is left to end on its own.
    if (m_pool->waitForDone(int(GXOperation::kWaitBound.count())))
        delete m_pool;
}

void PreviewPictureLoader::supersede()
{
    ++m_shared->round;
    m_pool->clear();
    m_pending = 0;
    m_ready.clear();
}

void PreviewPictureLoader::handOverNext()
{
    if (m_ready.empty()) {
        m_handing = false;
        return;
    }
    const std::function<void()> next = std::move(m_ready.front());
    m_ready.pop_front();
    QPointer<PreviewPictureLoader> self(this);
    next();
    // The hand-over may have closed the preview, and the loader with it.
    if (!self)
        return;
    // Posted while the posted events are being sent, the next waits for the next turn (as does
    // a picture that comes meanwhile): timers, input and painting come between two pictures.
    QMetaObject::invokeMethod(this, &PreviewPictureLoader::handOverNext, Qt::QueuedConnection);
}

void PreviewPictureLoader::load(Work work)
{
    const quint64 round = m_shared->round.load();
    ++m_pending;
    // A call queued to the loader is dropped when it has gone.
    m_pool->start([shared = m_shared, round, work = std::move(work)] {
        if (shared->round.load() != round)
            return;
        platform::MainThread::giveWayOnThisThread();
        Delivery delivery = work();
        if (shared->round.load() != round)
            return;
        QCoreApplication* application = QCoreApplication::instance();
        if (!application)
            return;
        QMetaObject::invokeMethod(
            application,
            [shared, round, delivery = std::move(delivery)] {
                PreviewPictureLoader* self = shared->owner.data();
                if (!self || shared->round.load() != round)
                    return;
                self->m_ready.push_back([shared, round, delivery] {
                    PreviewPictureLoader* self = shared->owner.data();
                    if (!self || shared->round.load() != round)
                        return;
                    if (delivery)
                        delivery();
                    // A delivery that began a new round has its round's count.
                    if (shared->owner && shared->round.load() == round && --self->m_pending == 0)
                        emit self->idle();
                });
                if (!self->m_handing) {
                    self->m_handing = true;
                    self->handOverNext();
                }
            },
            Qt::QueuedConnection);
    });
}
