// Base of the principal class of every add-on's entry bundle. The entry plist is the bundle's
// resource named after the add-on (the folder that holds the entry bundle) with type "plist";
// it holds "AddOnEntryData" and "ActionControls". Subclasses override getActionControls() to
// answer getActionControlsWithClassName() with their own ActionControl subclass.
#pragma once

#include "common/contract/IAddOnEntry.h"

#include "platform/core/Object.h"

#include <QString>

#include <functional>
#include <memory>
#include <mutex>
#include <optional>

namespace platform {
class Bundle;
}

class AddOnEntry : public platform::Object, public IAddOnEntry {
public:
    std::optional<QVariantMap> getAddOnEntryData() override;
    QImage getAddOnEntryImageResource(const QString& name) override;
    QList<std::shared_ptr<ActionControl>> getActionControls() override;

    // One control of the named class per item of "ActionControls", filled from the item; empty
    // for an empty or unknown class name, a class that is no action control, or no items.
    QList<std::shared_ptr<ActionControl>> getActionControlsWithClassName(const QString& className);

    // The name of the folder that holds the entry bundle.
    QString addOnName() const;

    // One control made by `make` per item of "ActionControls" in the entry bundle's plist of
    // that fixed name, filled from its item, in order; empty when the plist or the array is
    // missing or empty. For entries whose actions do not live in the plist named after the
    // add-on's folder.
    QList<std::shared_ptr<ActionControl>>
    getActionControlsFromPlist(const QString& plistName, const std::function<std::shared_ptr<ActionControl>()>& make);

protected:
    // The entry bundle: the bundle of the shared object that registered this object's class.
    std::shared_ptr<platform::Bundle> entryBundle() const;
    std::optional<QVariantMap> readEntryPlist() const;

private:
    mutable std::once_flag m_nameOnce;
    mutable QString m_addOnName;
    mutable std::once_flag m_plistOnce;
    mutable std::optional<QVariantMap> m_plist;
};
