/*
 * Ties the timer's life to the base class's initialize count and equips the objects the base class
 * creates. The timer is made when the count reaches 1, so a receiver created earlier gets a null
 * timer.
 */
#include "addons/person/frame/PersonMain.h"

#include "addons/person/frame/PersonNotifyEvent.h"
#include "addons/person/frame/PersonTimer.h"
#include "addons/person/frame/PersonView.h"

#include "common/ui/MainThreadHop.h"

#include "platform/core/ClassRegistry.h"

LUMENO_REGISTER_CLASS(PersonMain, AddOnMainBasic)

PersonMain::PersonMain()
{
    initAddOnEntryData(QStringLiteral("Person"));
}

PersonMain::~PersonMain() = default;

qint32 PersonMain::initialize(IDiraVudeInterface* host)
{
    const qint32 count = AddOnMainBasic::initialize(host);
    if (count == 1 && !m_timer)
        m_timer = std::make_unique<PersonTimer>(diraVudeInterface());
    return count;
}

qint32 PersonMain::unInitialize()
{
    // The count beforehand tells the last release, 1 to 0, from a call made when it was already 0.
    const qint32 before = initializeCounter();
    const qint32 count = AddOnMainBasic::unInitialize();
    if (before > 0 && count == 0 && m_timer) {
        // Its timer lives on the main thread and is stopped there.
        mainthreadhop::call([this] {
            m_timer->stopTimer();
            m_timer.reset();
        });
    }
    return count;
}

platform::Object* PersonMain::createInterface(const QString& className)
{
    platform::Object* object = AddOnMainBasic::createInterface(className);
    if (auto* view = dynamic_cast<PersonView*>(object)) {
        view->setDiraVudeIF(diraVudeInterface());
    } else if (auto* receiver = dynamic_cast<PersonNotifyEvent*>(object)) {
        receiver->setDiraVudeIF(diraVudeInterface());
        // The timer stays owned here; the receiver must not use it after the last unInitialize().
        receiver->setPersonTimer(m_timer.get());
    }
    return object;
}
