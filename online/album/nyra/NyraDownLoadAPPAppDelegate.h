// What the album downloader does with the open request it was started with: when it names a
// parameter file of ours (the user's own, private, in the hand-off folder), read it, run the
// download and delete the file; any other path is left alone.
#pragma once

#include "online/album/nyra/RalvoPlumetContentsPluginDownloadCtrlView.h"

#include <QString>

#include <functional>

class NyraDownLoadAPPAppDelegate {
public:
    using SetUp = std::function<void(nyra::RalvoPlumetContentsPluginDownloadCtrlView&)>;

    // `prdt` is the request's text, null when it carried none. Answers the run's folder
    // (empty when nothing was downloaded).
    static QString handleAEStartApplication(const QString& prdt, const SetUp& setUp = {});

    static constexpr qsizetype kMaxPathBytes = 1023;
};
