// What the album downloader does with the open request it was started with: read the album
// parameter file, delete it when it is one of ours, and run the download.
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
