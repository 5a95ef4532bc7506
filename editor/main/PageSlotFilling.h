// What the sheet kinds of print add-ons (photo layout, sticker) do with the image slots of
// whole pages: one picture dropped into every slot of its page, at most 400 slots filled;
// slots showing the same picture on one page made alike; the page count a layout change
// gives. The object sets are the data model's (page id to {"pageObjectData_editObjects",
// "pageObjectData_zOrder"}); the functions leave their inputs unchanged.
#pragma once

#include "editor/model/EditDataManagerBase.h"

#include <QList>
#include <QStringList>

#include <optional>

namespace PageSlotFilling {

inline constexpr int kSlotLimit = 400;

struct Plan {
    quint32 pages = 0;     // pages to fill, one picture each
    bool overLimit = false; // pictures left out for the limit
};
// `slotsOfPages`: the image slots of each existing page; pages beyond them have
// `slotsPerSheet`. Pages are counted until their slots reach the limit.
Plan plan(int pictures, const QList<int>& slotsOfPages, int slotsPerSheet);

// The template objects of `pageIds` with picture i in every image slot of page i (the slot's
// defaults laid over it), an empty path once the limit of slots is filled; pages past the
// pictures keep theirs. A page without objects or z-order loses its entry.
EditDataManagerBase::ObjectSets fill(const EditDataManagerBase::ObjectSets& templates, const QStringList& pageIds,
                                     const QStringList& pictures);

// Slots of one page showing the same picture take the first one's (in z-order) zoom,
// trimming and rotation; none when no page changed.
std::optional<EditDataManagerBase::ObjectSets> synchronized(const EditDataManagerBase::ObjectSets& templates);

// Pages after a layout change to a layout of `slotsPerSheet` slots with `materials` pictures:
// enough for min(materials, 400) pictures, one page without any.
quint32 pagesForLayout(int materials, int slotsPerSheet);

// The project's pictures in the material list's order (without a list: the saved order, else
// the pictures in name order).
QStringList materialPaths(const EditDataManagerBase& data);

// The drop on the open project as one undo step of the caller's group: ends the editing,
// cuts or extends the pages (new ones with the theme's default layout), fills them from the
// material list. False when there is nothing to drop (no pictures, no default layout or no
// slots); `overLimit` tells whether pictures were left out.
bool dropIntoAllSlots(EditDataManagerBase& data, bool* overLimit);
// Tells the user, over the edit window, that pictures were left out for the limit of 400.
void showOverLimitMessage(const EditDataManagerBase& data);
// Synchronisation on the open project as one undo step; false when nothing changed.
bool synchronizeSlots(EditDataManagerBase& data);

} // namespace PageSlotFilling
