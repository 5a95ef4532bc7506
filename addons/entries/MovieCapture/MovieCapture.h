// The entry of the movie capture add-on.
#pragma once

#include "common/contract/AddOnEntry.h"

class MovieCapture : public AddOnEntry {
public:
    QList<std::shared_ptr<ActionControl>> getActionControls() override;
};
