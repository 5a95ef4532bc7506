// The movie capture add-on's main object: it hands the host interface to the add-on's
// services, writes the settings file of a first start and creates the screen's view objects.
#pragma once

#include "common/contract/AddOnMainBasic.h"

class MovieCaptureMain : public AddOnMainBasic {
public:
    MovieCaptureMain();
    qint32 initialize(IDiraVudeInterface* host) override;
    qint32 unInitialize() override;
    // Asks before captured frames that were never saved are lost with the application.
    bool canTerminate() override;
    platform::Object* createInterface(const QString& className) override;
};
