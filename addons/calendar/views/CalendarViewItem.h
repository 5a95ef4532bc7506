// The cell of a file in the calendar's file grids: the thumbnail with the file's name below it,
// or without the name while the file-name preference is off, the cell then shorter by the
// name's height. The name is the item's label (the file's name as the catalog has it).
#pragma once

#include "controls/collection/GXThumbnailCollectionViewItem.h"

class CalendarViewItem : public GXThumbnailCollectionViewItem {
public:
    // What the cell gains or loses with its name.
    static constexpr double kLabelSpace = kLabelHeight + kLabelGap;

    // `imageSide`: the picture's box at scale 1.
    CalendarViewItem(double imageSide, bool labelShown);
    std::unique_ptr<GXCollectionViewItem> copy() const override;
    // On the prototype: grows or shrinks the cell by the name's height; false when the name
    // already was so.
    bool showThumbnailLabel(bool show);
    bool isThumbnailLabelShown() const { return m_labelShown; }

protected:
    // A cell follows its file's flag; the prototype, which has none, its own setting.
    bool isLabelShown() const override;
    double labelSpace() const override;
    QString labelText() const override;

private:
    CalendarViewItem(const QSizeF& viewSize, bool labelShown);

    bool m_labelShown = true;
};
