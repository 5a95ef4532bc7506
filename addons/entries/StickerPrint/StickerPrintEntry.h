// The entry of the sticker print add-on.
#pragma once

#include "common/contract/AddOnEntry.h"

class StickerPrintEntry : public AddOnEntry {
public:
    QList<std::shared_ptr<ActionControl>> getActionControls() override;
};
