/*
 * Keeps the column's list of expanders and stacks the visible children from y = 0. awakeFromNib()
 * has to run once the children exist, since it fills the list and lets expanderDidExpand() act.
 * From then on a report from an expander first settles which others stay open, then runs layout(),
 * then goes on to the expanded delegate.
 */
#include "controls/hud/GXExpandView.h"

#include <QAbstractScrollArea>
#include <QScrollArea>

GXExpandView::GXExpandView(QWidget* parent)
    : QWidget(parent)
{
}

QList<QWidget*> GXExpandView::columnChildren() const
{
    QList<QWidget*> list;
    for (QObject* child : children())
        if (child->isWidgetType() && !static_cast<QWidget*>(child)->isWindow())
            list.append(static_cast<QWidget*>(child));
    return list;
}

void GXExpandView::awakeFromNib()
{
    m_expanders.clear();
    for (QWidget* child : columnChildren())
        if (auto* expander = qobject_cast<GXExpander*>(child))
            m_expanders.append(expander);
    m_collected = true;
    layout();
}

float GXExpandView::frameHeight() const
{
    float height = 0;
    for (QWidget* child : columnChildren())
        if (!child->isHidden())
            height += float(child->height());
    return height;
}

void GXExpandView::layout()
{
    // Inside a scroll area the column is as tall as its visible content.
    for (QWidget* p = parentWidget(); p; p = p->parentWidget()) {
        if (qobject_cast<QAbstractScrollArea*>(p)) {
            resize(width(), int(frameHeight()));
            break;
        }
    }
    int y = 0;
    for (QWidget* child : columnChildren()) {
        if (child->isHidden())
            continue;
        // The x position is kept; visible children 24, 100 and 24 high land at y 0, 24 and 124.
        child->move(child->x(), y);
        y += child->height();
    }
    ++m_layoutCount;
    if (m_layoutedDelegate)
        m_layoutedDelegate->expandViewDidLayout(this);
}

void GXExpandView::expanderDidExpand(GXExpander* expander)
{
    if (!m_collected)
        return;
    // closeExpand() does not call back, so folding the others causes no nested reports.
    if (!m_multipleExpand && expander->expand()) {
        for (GXExpander* other : std::as_const(m_expanders))
            if (other != expander)
                other->closeExpand();
    }
    // The last open expander is reopened. When this view is its delegate, setExpand() re-enters
    // here, and the nested call ends because the expander is open again.
    if (!m_enableAllClose && !expander->expand()) {
        bool anyOpen = false;
        for (GXExpander* e : std::as_const(m_expanders))
            anyOpen = anyOpen || e->expand();
        if (!anyOpen)
            expander->setExpand(true);
    }
    layout();
    if (m_expandedDelegate)
        m_expandedDelegate->expanderDidExpand(expander);
}
