// One change of the action buttons, decided on any thread and applied by the action-button
// bar on the main thread: the new enabled state and the buttons (a mask of button kinds) it
// applies to.
#pragma once

#include <QtGlobal>

struct ActionButtonSettingInfo {
    bool enabled = false;
    qint32 kind = 0;
};
