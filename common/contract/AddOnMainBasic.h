// Base of every add-on's main object. The host hands it the host interface with initialize(),
// then asks it to create interface objects by class name and hands each back through
// releaseInterface(). Creating and releasing run under the object's lock, so that the host can
// do both from the main thread and from its catalog-event forwarding on other threads.
//
// Subclasses call initAddOnEntryData() with their add-on name from their constructor, and
// override createInterface() to call the base and then hand shared objects to the new object.
#pragma once

#include "common/contract/AddOnEntryData.h"
#include "common/contract/IAddOnMainBasic.h"

#include "platform/core/Object.h"

#include <QString>
#include <QVariantMap>

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

class AddOnMainBasic : public platform::Object, public IAddOnMainBasic {
public:
    AddOnMainBasic();
    ~AddOnMainBasic() override;

    qint32 initialize(IDiraVudeInterface* host) override;
    platform::Object* createInterface(const QString& className) override;
    StatusCode releaseInterface(platform::Object* object) override;
    qint32 unInitialize() override;

    std::shared_ptr<AddOnEntryData> addOnEntryData() const;
    // Reads the add-on's own entry data from the entry bundle beside the main bundle:
    // "kslmq" + the name in lower case + ".plugin" (for Calendar: kslmqcalendar.plugin).
    void initAddOnEntryData(const QString& addOnName);
    // Loads the entry bundle at the path and answers its entry object's entry data.
    std::optional<QVariantMap> loadAddOnEntryData(const QString& entryBundlePath);
    // True for an object that this main object created and has not yet released.
    bool isContainsInstance(const platform::Object* object) const;
    // A further owner of an object this main object holds, for a host that lends it to
    // another add-on: the object outlives its releaseInterface() until that owner lets go.
    // Null for an object it does not hold.
    std::shared_ptr<platform::Object> retainInterface(const platform::Object* object) const;

    // The host interface kept by the first initialize(); not owned: the host keeps it alive
    // for as long as its add-ons.
    IDiraVudeInterface* diraVudeInterface() const { return m_host.load(); }
    qint32 initializeCounter() const { return m_counter.load(); }

private:
    std::atomic<qint32> m_counter { 0 };
    std::atomic<IDiraVudeInterface*> m_host { nullptr };
    std::shared_ptr<AddOnEntryData> m_entryData;
    mutable std::recursive_mutex m_lock;
    std::vector<std::shared_ptr<platform::Object>> m_createdInterfaces;
};
