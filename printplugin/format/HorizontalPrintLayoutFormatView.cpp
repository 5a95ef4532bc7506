/*
 * Shows a row of layout choices, bordered or borderless, and keeps the chosen format. The row is
 * built from a list of format numbers; selections from code and from the items both pass through
 * setSelectedItemIndex, which marks the item, clears the others in exclusive mode and stores the
 * format. The change action runs only when the stored format really changes. Items must be built
 * before one can be selected.
 */
#include "printplugin/format/HorizontalPrintLayoutFormatView.h"

#include "printplugin/base/PrintHelperBundle.h"
#include "printplugin/format/HorizontalPrintLayoutFormatViewItem.h"

#include "controls/appearance/GXPartsImage.h"

HorizontalPrintLayoutFormatView::HorizontalPrintLayoutFormatView(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("HorizontalPrintLayoutFormatView"));
    setFocusPolicy(Qt::NoFocus);
    // The items' height of 58 with 4 pixels above and 4 below.
    setFixedHeight(66);
}

QList<QVariantMap> HorizontalPrintLayoutFormatView::makeLayoutFormatArray(const QList<int>& formats)
{
    QList<QVariantMap> out;
    for (int format : formats) {
        const char* name = nullptr;
        const char* image = nullptr;
        if (format == kFormatWithBorder) {
            name = "PrintOrderLayoutFrame1";
            image = "PrintOrder_PhotoPrintLayout_Frame";
        } else if (format == kFormatBorderless) {
            name = "PrintOrderLayoutNoFrame1";
            image = "PrintOrder_PhotoPrintLayout_Frameless";
        } else {
            // An unknown format is left out, so the row can have fewer items than formats were
            // given, and an item's index need not match its place in that list.
            continue;
        }
        out.append({{QStringLiteral("name"), PrintHelperBundle::localizedString(QLatin1String(name))},
                    {QStringLiteral("image"), QString::fromLatin1(image)},
                    {QStringLiteral("formatID"), format}});
    }
    return out;
}

void HorizontalPrintLayoutFormatView::makeLayoutFormatView(const QList<int>& formats)
{
    // Each item leaves the list before it is deleted, so the list never holds a dead pointer. The
    // stored format is not touched by a rebuild; selectItem has to follow to bring the two
    // together.
    while (!m_items.isEmpty())
        m_items.takeLast()->deleteItem();
    const QList<QVariantMap> descriptions = makeLayoutFormatArray(formats);
    for (int i = 0; i < descriptions.size(); ++i) {
        // Items are 189 wide at a step of 190, which leaves one pixel between them: two items
        // start at 2 and 192, and the minimum width becomes 4 + 380 = 384.
        auto* item = new HorizontalPrintLayoutFormatViewItem(QRect(2 + 190 * i, 4, 189, 58), this);
        const QVariantMap& d = descriptions.at(i);
        item->setInfoWithLayoutName(d.value(QStringLiteral("name")).toString(),
                                    PrintHelperBundle::partsImage(d.value(QStringLiteral("image")).toString()),
                                    d.value(QStringLiteral("formatID")).toInt());
        item->show();
        m_items.append(item);
    }
    setMinimumWidth(4 + 190 * int(m_items.size()));
}

void HorizontalPrintLayoutFormatView::setLayoutFormat(int format)
{
    // The first call counts as a change even when the format equals the member's initial value, so
    // the action hears of the first selection. It runs after the format is stored and can read the
    // new one.
    const bool changed = !m_hasFormat || format != m_layoutFormat;
    m_layoutFormat = format;
    m_hasFormat = true;
    if (changed && m_itemChangeAction)
        m_itemChangeAction();
}

void HorizontalPrintLayoutFormatView::selectItem(int format)
{
    // A format that no item has selects the first item, and that item's format is then stored
    // instead of the one asked for. With no items nothing is stored.
    int index = 0;
    for (int i = int(m_items.size()) - 1; i >= 0; --i) {
        if (m_items.at(i)->layoutFormat() == format) {
            index = i;
            break;
        }
    }
    if (!m_items.isEmpty())
        setSelectedItemIndex(index, true);
    update();
}

int HorizontalPrintLayoutFormatView::selectedItemIndex() const
{
    for (int i = 0; i < m_items.size(); ++i)
        if (m_items.at(i)->selected())
            return i;
    return -1;
}

void HorizontalPrintLayoutFormatView::setSelectedItemIndex(int index, bool select)
{
    // An index out of range, such as the -1 of selectedItemIndex, changes nothing.
    if (index < 0 || index >= m_items.size())
        return;
    HorizontalPrintLayoutFormatViewItem* item = m_items.at(index);
    item->setSelected(select);
    if (m_exclusiveMode)
        deactivateOtherCells(item);
    // Comes last because it may run the change action, which should find the selection already
    // settled.
    setLayoutFormat(item->layoutFormat());
}

void HorizontalPrintLayoutFormatView::deactivateOtherCells(HorizontalPrintLayoutFormatViewItem* item)
{
    for (HorizontalPrintLayoutFormatViewItem* other : m_items)
        if (other != item)
            other->setSelected(false);
}

void HorizontalPrintLayoutFormatView::notifyItemChanged(HorizontalPrintLayoutFormatViewItem* item)
{
    // An item that is not in the list gives -1 and is ignored. Choosing the current item again
    // marks it once more but does not run the action, as the format stays the same.
    const int index = int(m_items.indexOf(item));
    if (index >= 0)
        setSelectedItemIndex(index, true);
    update();
}
