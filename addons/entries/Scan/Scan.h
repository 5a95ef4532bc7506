// The entry of the scan add-on. Without the maker's scanning application there is nothing to
// scan with, so the add-on withdraws itself: its entry data then says "Available" "false", to
// the host and to the add-on's own main object alike.
#pragma once

#include "common/contract/AddOnEntry.h"

class Scan : public AddOnEntry {
public:
    std::optional<QVariantMap> getAddOnEntryData() override;
    QList<std::shared_ptr<ActionControl>> getActionControls() override;
};
