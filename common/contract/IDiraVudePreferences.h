// The user's preferences as the host holds them.
#pragma once

#include "common/contract/StatusCode.h"

#include <memory>

class PreferenceSettings;

class IDiraVudePreferences {
public:
    virtual ~IDiraVudePreferences() = default;
    // A new copy for the caller to keep; changing it does not change the application's.
    // kStatusFailure for a null out-pointer or when no copy can be made.
    virtual StatusCode getPreferences(std::unique_ptr<PreferenceSettings>* out) = 0;
};
