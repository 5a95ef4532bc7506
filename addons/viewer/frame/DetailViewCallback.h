// The one argument of the caller's close and update actions: an object whose dynamic
// properties are the callback dictionary, "FilePath" (the file concerned, or "" when the
// list is empty or the caller is told to close) and "AdditionalInformation" (the caller's
// dictionary, present only when it holds an entry). Built fresh for every call.
#pragma once

#include <QString>

#include <memory>

class DetailViewSettings;

class DetailViewCallback {
public:
    DetailViewCallback() = delete;

    static constexpr const char* kFilePathKey = "FilePath";
    static constexpr const char* kAdditionalInformationKey = "AdditionalInformation";

    // False when the settings name no target and action for it.
    static bool sendClose(const DetailViewSettings* settings, const QString& path);
    static bool sendUpdate(const DetailViewSettings* settings, const QString& path);
};
