// The text recognition add-on's main object.
#pragma once

#include "common/contract/AddOnMainBasic.h"

class OCRLinkMain : public AddOnMainBasic {
public:
    OCRLinkMain();
    // Empties the working folder: result files live until the add-on starts again.
    qint32 initialize(IDiraVudeInterface* host) override;
    platform::Object* createInterface(const QString& className) override;
    // A background run still going is cancelled and waited for first.
    StatusCode releaseInterface(platform::Object* object) override;
};
