// The user's standard folders. Everything per user, nothing machine-wide:
//   settings      $XDG_CONFIG_HOME/Lumeno
//   data          $XDG_DATA_HOME/Lumeno   (the catalog's data folder lives here)
//   caches        $XDG_CACHE_HOME/Lumeno  (caches and usage counters)
//   trash         $XDG_DATA_HOME/Trash
// and the application folder (the folder that holds the program, its lib/, PlugIns/ and
// AddOn/ folders). Nothing is created here; callers make folders with SecureFile::makeFolders.
// The environment is read on every call, so tests can point HOME and XDG_* elsewhere.
#pragma once

#include <QString>

namespace platform {

class StandardFolders {
public:
    static constexpr const char* kProductFolder = "Lumeno";

    static QString homeFolder();
    static QString configFolder();
    static QString dataFolder();
    static QString cacheFolder();
    static QString documentsFolder();
    static QString picturesFolder();
    static QString moviesFolder();
    static QString desktopFolder();
    static QString trashFolder();
    // $XDG_RUNTIME_DIR when it is set and ours, else the system temporary folder.
    static QString runtimeFolder();
    // $LUMENO_APP_DIR when set; else the folder above the lib/ folder of this library.
    static QString applicationFolder();
    // The folder that really holds the running program (links resolved). Code is loaded only
    // from below it: neither the working folder nor the environment can move it.
    static QString programFolder();
    static QString userName();
};

} // namespace platform
