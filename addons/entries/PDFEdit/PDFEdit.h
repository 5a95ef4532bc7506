// The entry of the PDF edit add-on.
#pragma once

#include "common/contract/AddOnEntry.h"

class PDFEdit : public AddOnEntry {
public:
    QList<std::shared_ptr<ActionControl>> getActionControls() override;
};
