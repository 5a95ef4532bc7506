// The gallery add-on's main object: creates its view interface and hands it the host.
#pragma once

#include "common/contract/AddOnMainBasic.h"

class ArtletMain : public AddOnMainBasic {
public:
    ArtletMain();
    platform::Object* createInterface(const QString& className) override;
};
