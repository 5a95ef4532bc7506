// The way back into the application after a scan: a launch-option string whose function
// keyword is the return tag the asker gave (-l), handed to the running application over its
// single-instance connection, or to a new start of the application when none runs. A print
// project's tag ("ZUL_WorkShop_<add-on>:<project>") also names the list file (-d), which the
// project reads its images from.
#pragma once

#include "addons/scan/scanutility/ScanUtilityOptions.h"

#include <QString>

class ScanUtilityReturn {
public:
    ScanUtilityReturn() = delete;

    static constexpr const char* kWorkShopTag = "ZUL_WorkShop_";

    // Null when there is nothing to return with (no tag) or a value cannot travel in an
    // option string (it holds a double quote).
    static QString launchOptions(const ScanUtilityOptions& options);
    // True when the running application took the request or a new one was started with it.
    static bool deliver(const QString& launchOptions, QString* error);
    // The application program the return starts when none runs: Lumeno in the application
    // folder.
    static QString applicationProgram();
};
