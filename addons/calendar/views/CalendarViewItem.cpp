/*
 * Sizes a cell with or without room for the name, and takes the label's text and hidden flag from
 * the represented object when that is a CalendarViewItemInfo.
 */
#include "addons/calendar/views/CalendarViewItem.h"

#include "addons/calendar/records/CalendarViewItemInfo.h"

CalendarViewItem::CalendarViewItem(double imageSide, bool labelShown)
    : CalendarViewItem(QSizeF(imageSide, imageSide + (labelShown ? labelSpaceShown() : 0)), labelShown)
{
}

CalendarViewItem::CalendarViewItem(const QSizeF& viewSize, bool labelShown)
    : GXThumbnailCollectionViewItem(viewSize, labelShown)
{
}

std::unique_ptr<GXCollectionViewItem> CalendarViewItem::copy() const
{
    // viewSize() already includes any label space, so the private constructor takes it unchanged;
    // the public one would add that space again.
    return std::unique_ptr<GXCollectionViewItem>(new CalendarViewItem(viewSize(), isThumbnailLabelShown()));
}

std::optional<bool> CalendarViewItem::objectHidesLabel() const
{
    if (const auto* info = dynamic_cast<const CalendarViewItemInfo*>(representedObject().get()))
        return info->isHiddenLabel();
    return std::nullopt;
}

QString CalendarViewItem::labelText() const
{
    if (const auto* info = dynamic_cast<const CalendarViewItemInfo*>(representedObject().get()))
        return info->label();
    return GXThumbnailCollectionViewItem::labelText();
}
