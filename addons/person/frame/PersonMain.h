// The person add-on's principal class: it owns the one timer that animates the unregistered
// node while faces are sensed, and hands the host interface (and the timer) to the views and
// change receivers it creates.
#pragma once

#include "common/contract/AddOnMainBasic.h"

#include <memory>

class PersonTimer;

class PersonMain : public AddOnMainBasic {
public:
    PersonMain();
    ~PersonMain() override;

    qint32 initialize(IDiraVudeInterface* host) override;
    qint32 unInitialize() override;
    platform::Object* createInterface(const QString& className) override;

    PersonTimer* personTimer() const { return m_timer.get(); }

private:
    std::unique_ptr<PersonTimer> m_timer;
};
