// Moving items to the Trash as the freedesktop.org Trash standard lays it out, so that the
// desktop's trash lists and restores them. An item on the volume of the user's trash
// ($XDG_DATA_HOME/Trash) moves there in one rename; an item on another volume moves in one
// rename into that volume's trash ($topdir/.Trash/$uid where an administrator made .Trash,
// else $topdir/.Trash-$uid). Only where neither can be used is it copied into the user's trash
// and removed once the copy is whole. The information file is written before the item moves and
// stays for as long as anything of the item lies in the trash; nothing is tried on an item that
// cannot be removed from its folder.
#pragma once

#include <QString>

class Trash {
public:
    Trash() = delete;

    // True when the item is in a trash with its information file; false with an errno value.
    static bool moveToTrash(const QString& path, int* error = nullptr);
};
