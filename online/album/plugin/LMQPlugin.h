// The album globals of the browser plug-in, and a hook through which a caller (the hand-off
// program, a test) sets up the start before it runs.
#pragma once

#include "online/album/plugin/NPAPITypes.h"
#include "online/album/plugin/RalvoPlumetContentsPluginDownloadCtrlView.h"

#include <QString>

#include <functional>

extern QString g_U1_string;
extern QString g_U2_string;
extern QString g_P3_string;
extern QString g_P5_string;
extern QString g_P11_string;

namespace lmqplugin {

using StartHook = std::function<void(RalvoPlumetContentsPluginDownloadCtrlView&)>;
void setStartHook(StartHook hook);
// What the last start did.
RalvoPlumetContentsPluginDownloadCtrlView::Outcome lastOutcome();

} // namespace lmqplugin
