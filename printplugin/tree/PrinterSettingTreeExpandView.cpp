/*
 * Stacks the visible child widgets of one settings group from the top and keeps the group as tall
 * as they are. A change starts at an expander: expanderDidExpand() runs the base handling, then
 * layout() resizes the group, places its rows and tells the layout delegate. When an outer group
 * is that delegate, it lays itself out in turn, so a new height travels outwards.
 */
#include "printplugin/tree/PrinterSettingTreeExpandView.h"

#include <QAbstractScrollArea>
#include <QFrame>

namespace {

// Boxes are plain frames: the group's background and the expanders' separators.
bool isBox(const QWidget* widget)
{
    // The exact class is compared because labels and other widgets derived from QFrame must still
    // count as ordinary rows.
    return widget->metaObject() == &QFrame::staticMetaObject;
}

QList<QWidget*> rows(const QWidget* view)
{
    // layout() needs this copy, since lower() changes the order of the parent's children during
    // its loop.
    QList<QWidget*> list;
    for (QObject* child : view->children()) {
        if (child->isWidgetType() && !static_cast<QWidget*>(child)->isWindow())
            list.append(static_cast<QWidget*>(child));
    }
    return list;
}

} // namespace

PrinterSettingTreeExpandView::PrinterSettingTreeExpandView(QWidget* parent)
    : GXExpandView(parent)
{
}

double PrinterSettingTreeExpandView::frameHeight() const
{
    double height = 0;
    for (const QWidget* row : rows(this)) {
        if (row->isHidden() || (isBox(row) && row->height() > 1))
            continue;
        height += row->height();
    }
    return height + m_bottomMargin;
}

void PrinterSettingTreeExpandView::layout()
{
    for (QWidget* p = parentWidget(); p; p = p->parentWidget()) {
        if (qobject_cast<QAbstractScrollArea*>(p) || p->inherits("GXExpandView")) {
            // This must come before the loop, because backgrounds are sized from height().
            resize(width(), int(frameHeight()));
            break;
        }
    }
    int y = 0;
    for (QWidget* row : rows(this)) {
        if (row->isHidden())
            continue;
        if (isBox(row) && row->height() > 1) {
            row->setGeometry(row->x(), 0, row->width(), int(height() - m_bottomMargin));
            row->lower();
            continue;
        }
        if (auto* expander = qobject_cast<GXExpander*>(row)) {
            for (QObject* child : expander->children()) {
                if (child->isWidgetType() && isBox(static_cast<QWidget*>(child)))
                    static_cast<QWidget*>(child)->setVisible(!expander->expand());
            }
        }
        row->move(row->x(), y);
        y += row->height();
    }
    if (layoutedDelegate())
        layoutedDelegate()->expandViewDidLayout(this);
}

void PrinterSettingTreeExpandView::expanderDidExpand(GXExpander* expander)
{
    GXExpandView::expanderDidExpand(expander);
    layout();
}

void PrinterSettingTreeExpandView::expandViewDidLayout(GXExpandView* view)
{
    (void)view;
    layout();
}
