// The strip of layout formats of the image print dialog (0 with border, 1 borderless): one
// item per format, exactly one selected; whenever the selected format changes, by a click or
// by selectItem, the change action runs.
#pragma once

#include <QList>
#include <QVariantMap>
#include <QWidget>

#include <functional>

class HorizontalPrintLayoutFormatViewItem;

class HorizontalPrintLayoutFormatView : public QWidget {
public:
    static constexpr int kFormatWithBorder = 0;
    static constexpr int kFormatBorderless = 1;

    explicit HorizontalPrintLayoutFormatView(QWidget* parent = nullptr);

    // Rebuilds the items from format numbers; unknown numbers make none.
    void makeLayoutFormatView(const QList<int>& formats);
    // "name", "image", "formatID" of each known format, in order; empty for none.
    static QList<QVariantMap> makeLayoutFormatArray(const QList<int>& formats);
    // The last item of that format, else the first item.
    void selectItem(int format);
    int selectedItemIndex() const;
    void setSelectedItemIndex(int index, bool select);
    void deactivateOtherCells(HorizontalPrintLayoutFormatViewItem* item);
    void notifyItemChanged(HorizontalPrintLayoutFormatViewItem* item);
    void setItemChangedAction(std::function<void()> action) { m_itemChangeAction = std::move(action); }
    void setExclusiveMode(bool exclusive) { m_exclusiveMode = exclusive; }
    bool exclusiveMode() const { return m_exclusiveMode; }
    // -1 before any selection.
    int layoutFormat() const { return m_layoutFormat; }
    void setLayoutFormat(int format);
    QList<HorizontalPrintLayoutFormatViewItem*> items() const { return m_items; }

private:
    bool m_exclusiveMode = true;
    int m_layoutFormat = -1;
    bool m_hasFormat = false;
    std::function<void()> m_itemChangeAction;
    QList<HorizontalPrintLayoutFormatViewItem*> m_items;
};
