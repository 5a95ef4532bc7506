// The engine's effects on the files selected in the library.
#pragma once

#include "addons/mendra/MendraView.h"

class MendraEffectView : public MendraView {
public:
    uint32_t mendraFlag() const override;
};
