// Posted, on any thread, by whatever makes a folder outside the navigation tree's own commands
// (an add-on saving into a folder it created): the folder whose subfolders changed. The tree's
// node of that folder, when it shows one, learns of the change.
#pragma once

namespace folderchange {

inline constexpr const char* kNotification = "FolderSubfoldersDidChange";
// The folder's absolute path (string).
inline constexpr const char* kPath = "Path";

} // namespace folderchange
