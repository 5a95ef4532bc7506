// The states of the page buttons, decided on any thread and applied by the action-button bar
// on the main thread.
#pragma once

struct PreviewNextButtonSettingInfo {
    bool bPreviewPageButton = false;
    bool bNextPageButton = false;
    bool bDeleteButton = false;
    bool bAddButton = false;
};
