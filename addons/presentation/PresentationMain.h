// The proposal add-on's main object. It has no view: the host creates its background jobs by
// class name, and on the first initialisation it tells an outside viewer, through the
// application's preferences, where the Showcase lists are.
#pragma once

#include "common/contract/AddOnMainBasic.h"

class PresentationMain : public AddOnMainBasic {
public:
    PresentationMain();

    qint32 initialize(IDiraVudeInterface* host) override;
    platform::Object* createInterface(const QString& className) override;
    StatusCode releaseInterface(platform::Object* object) override;

    // Adds the "Presentation" dictionary to the preferences file unless it has one.
    static bool writeShowcasePreferences(const QString& preferencesFile, const QString& showcaseFolder);
};
