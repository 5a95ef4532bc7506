// The scan add-on's main object: it makes the add-on's interface objects by class name and
// hands the host interface to the ones that reach the host.
#pragma once

#include "common/contract/AddOnMainBasic.h"

class ScanMain : public AddOnMainBasic {
public:
    ScanMain();
    platform::Object* createInterface(const QString& className) override;
};
