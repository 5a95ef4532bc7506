#include "printplugin/preview/PreviewPictureLoader.h"

#include "platform/core/MainThread.h"

#include <QMetaObject>

#include <algorithm>

PreviewPictureLoader::PreviewPictureLoader(QObject* parent)
    : QObject(parent)
{
    // A preview page holds nine pictures; the cores but a few, as the print's own workers.
    m_pool.setMaxThreadCount(std::clamp(QThread::idealThreadCount(), 1, 6));
}

PreviewPictureLoader::~PreviewPictureLoader()
{
    ++m_round;
    m_pool.clear();
    m_pool.waitForDone();
}

void PreviewPictureLoader::supersede()
{
    ++m_round;
    m_pool.clear();
    m_pending = 0;
}

void PreviewPictureLoader::load(Work work)
{
    const quint64 round = m_round.load();
    ++m_pending;
    // The loader outlives its workers (its destructor waits for them); a call queued to it is
    // dropped with it.
    m_pool.start([this, round, work = std::move(work)] {
        if (m_round.load() != round)
            return;
        platform::MainThread::giveWayOnThisThread();
        Delivery delivery = work();
        if (m_round.load() != round)
            return;
        QMetaObject::invokeMethod(
            this,
            [this, round, delivery = std::move(delivery)] {
                if (m_round.load() != round)
                    return;
                if (delivery)
                    delivery();
                // A delivery that began a new round has its round's count.
                if (m_round.load() == round && --m_pending == 0)
                    emit idle();
            },
            Qt::QueuedConnection);
    });
}
