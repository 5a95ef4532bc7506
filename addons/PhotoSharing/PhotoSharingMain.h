// The photo sharing add-on's main object: hands the host interface to its views and removes
// the view state when the application ends.
#pragma once

#include "common/contract/AddOnMainBasic.h"

class PhotoSharingMain : public AddOnMainBasic {
public:
    PhotoSharingMain();
    platform::Object* createInterface(const QString& className) override;
    qint32 unInitialize() override;
};
