// The notifications between the detail viewer's frame and its concrete viewers. Each is
// posted with the caller's DetailViewSettings as sender and observed for that sender only,
// so that two live viewers never act on each other's keys, timers or face frames.
#pragma once

namespace DetailViewNotifications {

constexpr const char* kNext = "Notification_next";
constexpr const char* kPrevious = "Notification_previous";
// User info {"MenuItemTag": 160 or 170}.
constexpr const char* kExecContextMenu = "Notification_execContextMenu";
constexpr const char* kStopTimer = "Notification_stoptimer";
constexpr const char* kCloseFaceFrame = "Notification_closeFaceFrame";

constexpr const char* kMenuItemTagKey = "MenuItemTag";
// The caller's context-menu items that the keyboard reaches: Command-Delete and Command-P.
constexpr int kDeleteMenuItemTag = 160;
constexpr int kPrintMenuItemTag = 170;

} // namespace DetailViewNotifications
