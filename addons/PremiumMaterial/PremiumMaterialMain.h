// The premium material add-on's main object: hands the host interface to the shared
// controller and makes the add-on active (settings loaded, an interrupted download undone).
#pragma once

#include "common/contract/AddOnMainBasic.h"

class PremiumMaterialMain : public AddOnMainBasic {
public:
    PremiumMaterialMain();
    qint32 initialize(IDiraVudeInterface* host) override;
    qint32 unInitialize() override;
};
