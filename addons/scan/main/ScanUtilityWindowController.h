// Starts the scanning program with a scan command. The program is found through its
// registration file (ScanUtilityLocator); the save folder is made and must be writable; a
// list file left there by an earlier or cancelled scan is removed first, so that only the
// new scan's list can be taken in. The program runs on its own: nothing waits for it.
#pragma once

#include "addons/scan/main/ScanCommandBuilder.h"

#include <QString>

class ScanUtilityWindowController {
public:
    enum class Result { Launched, NotInstalled, FolderNotWritable, FolderNotMade, LaunchFailed, TooManyPages };

    static Result execScanUtility(const ScanCommandBuilder::Command& command, int mode, bool liaison);
    // The message key a result is reported with; null for none.
    static QString messageKeyOf(Result result);
};
