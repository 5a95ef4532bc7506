// The entry of the movie layout print add-on.
#pragma once

#include "common/contract/AddOnEntry.h"

class MovieLayoutPrintEntry : public AddOnEntry {
public:
    QList<std::shared_ptr<ActionControl>> getActionControls() override;
};
