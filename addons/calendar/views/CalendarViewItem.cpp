#include "addons/calendar/views/CalendarViewItem.h"

#include "addons/calendar/records/CalendarViewItemInfo.h"

#include <algorithm>

CalendarViewItem::CalendarViewItem(double imageSide, bool labelShown)
    : CalendarViewItem(QSizeF(imageSide, imageSide + (labelShown ? kLabelSpace : 0)), labelShown)
{
}

CalendarViewItem::CalendarViewItem(const QSizeF& viewSize, bool labelShown)
    : GXThumbnailCollectionViewItem(viewSize)
    , m_labelShown(labelShown)
{
}

std::unique_ptr<GXCollectionViewItem> CalendarViewItem::copy() const
{
    return std::unique_ptr<GXCollectionViewItem>(new CalendarViewItem(viewSize(), m_labelShown));
}

bool CalendarViewItem::showThumbnailLabel(bool show)
{
    if (show == m_labelShown)
        return false;
    const QSizeF size = viewSize();
    setViewSize(QSizeF(size.width(), std::max(0.0, size.height() + (show ? kLabelSpace : -kLabelSpace))));
    m_labelShown = show;
    return true;
}

bool CalendarViewItem::isLabelShown() const
{
    if (const auto* info = dynamic_cast<const CalendarViewItemInfo*>(representedObject().get()))
        return !info->isHiddenLabel();
    return m_labelShown;
}

double CalendarViewItem::labelSpace() const
{
    return isLabelShown() ? kLabelSpace : 0.0;
}

QString CalendarViewItem::labelText() const
{
    if (const auto* info = dynamic_cast<const CalendarViewItemInfo*>(representedObject().get()))
        return info->label();
    return GXThumbnailCollectionViewItem::labelText();
}
