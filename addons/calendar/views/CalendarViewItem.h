// The cell of a file in the calendar's file grids: the thumbnail with the file's name below it,
// or without the name while the file-name preference is off, the cell then shorter by the
// name's height. The name is the item's label (the file's name as the catalog has it).
#pragma once

#include "controls/collection/GXThumbnailCollectionViewItem.h"

class CalendarViewItem : public GXThumbnailCollectionViewItem {
public:
    // `imageSide`: the picture's box at scale 1.
    CalendarViewItem(double imageSide, bool labelShown);
    std::unique_ptr<GXCollectionViewItem> copy() const override;

protected:
    // A cell follows its file's flag.
    std::optional<bool> objectHidesLabel() const override;
    QString labelText() const override;

private:
    CalendarViewItem(const QSizeF& viewSize, bool labelShown);
};
