/*
 * Cycles four texts through the tree node whose key is UnregisteredPersonGroup. The constructor
 * builds the texts and moves the object to the application's thread; startTimer then creates the
 * QTimer whose ticks call updateNode. stopTimer deletes that timer and rewinds the index, so a
 * non-null m_timer is what marks the animation as started.
 */
#include "addons/person/frame/PersonTimer.h"

#include "addons/person/support/PersonBundle.h"

#include "common/contract/DiraVudeGlobalMenuNodeInfo.h"
#include "common/contract/IDiraVudeGlobalMenu.h"
#include "common/contract/IDiraVudeInterface.h"

#include <QCoreApplication>
#include <QTimer>

PersonTimer::PersonTimer(IDiraVudeInterface* host)
    : m_host(host)
{
    const QString text = PersonBundle::localizedString("Person_00091");
    m_texts = {text, text + QLatin1Char('.'), text + QLatin1String(".."), text + QLatin1String("...")};
    // The host may set the add-on up on a worker thread; the timer and its ticks belong to
    // the main thread, where the tree is.
    if (QCoreApplication* app = QCoreApplication::instance())
        moveToThread(app->thread());
}

PersonTimer::~PersonTimer()
{
    stopTimer();
}

bool PersonTimer::isRunning() const
{
    return m_timer && m_timer->isActive();
}

void PersonTimer::startTimer()
{
    if (m_timer)
        return;
    // Created after the constructor's move, because a child must live in its parent's thread and a
    // QTimer must be started from its own.
    m_timer = new QTimer(this);
    m_timer->setInterval(kIntervalMs);
    connect(m_timer, &QTimer::timeout, this, &PersonTimer::updateNode);
    m_timer->start();
}

void PersonTimer::stopTimer()
{
    delete m_timer.data();
    m_timer = nullptr;
    m_nextIndex = 0;
}

void PersonTimer::updateNode()
{
    // After the last text the index is 4, equal to the size, and this tick wraps it to 0.
    if (m_nextIndex >= m_texts.size())
        m_nextIndex = 0;
    auto* tree = m_host ? m_host->queryInterface<IDiraVudeGlobalMenu>(QStringLiteral("IDiraVudeGlobalMenu")) : nullptr;
    if (!tree)
        return;
    DiraVudeGlobalMenuNodeInfo node;
    const QVariantMap attributes {{QStringLiteral("AddOnId"), QStringLiteral("Person")},
                                  {QStringLiteral("Uniquekey"), QStringLiteral("UnregisteredPersonGroup")},
                                  {QStringLiteral("Name"), m_texts.at(m_nextIndex)}};
    node.setAttribute(&attributes);
    // A refused update keeps the index, so the next tick tries the same text again.
    if (tree->updateNode(&node) == 0)
        ++m_nextIndex;
}
