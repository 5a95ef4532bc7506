// The image correction add-on's main object.
#pragma once

#include "common/contract/AddOnMainBasic.h"

class MendraMain : public AddOnMainBasic {
public:
    MendraMain();
    platform::Object* createInterface(const QString& className) override;
};
