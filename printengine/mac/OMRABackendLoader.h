// Chooses and loads the engine's back end: "cups" (the printing system) unless the
// environment's LUMENO_PRINT_BACKEND says "fake" (scripted printers for tests). Each back end
// is a plug-in bundle in the application's built-in plug-ins folder, "OMRACups.plugin" or
// "OMRAFake.plugin", whose principal class is the back end.
#pragma once

#include "printengine/interface/OMRABackend.h"

#include <QString>

#include <memory>

class OMRABackendLoader {
public:
    OMRABackendLoader() = delete;

    static QString configuredName();
    static QString bundlePath(const QString& name);
    // Null with the reason for a name other than "cups" and "fake" or a bundle that is
    // missing, broken or not a back end.
    static std::unique_ptr<OMRABackend> load(const QString& name, QString* error = nullptr);
};
