// A column that stacks expanders and their target views from the top, skipping hidden ones.
// It can keep only one expander open (bMultipleExpand off) and keep at least one open
// (bEnableAllClose off). Inside a scroll area its height follows its visible content.
#pragma once

#include "controls/hud/GXExpander.h"

#include <QList>
#include <QWidget>

class GXExpandView;

class GXExpandViewDelegate {
public:
    virtual ~GXExpandViewDelegate() = default;
    virtual void expandViewDidLayout(GXExpandView* view) { (void)view; }
    virtual void expanderDidExpand(GXExpander* expander) { (void)expander; }
};

class GXExpandView : public QWidget, public GXExpanderDelegate {
    Q_OBJECT
public:
    explicit GXExpandView(QWidget* parent = nullptr);

    // Collects the expanders among the children (in child order) and lays the column out.
    void awakeFromNib();
    void layout();
    float frameHeight() const;
    void expanderDidExpand(GXExpander* expander) override;
    // Number of layouts so far.
    int layoutCount() const { return m_layoutCount; }

    QList<GXExpander*> expanders() const { return m_expanders; }
    GXExpandViewDelegate* layoutedDelegate() const { return m_layoutedDelegate; }
    void setLayoutedDelegate(GXExpandViewDelegate* delegate) { m_layoutedDelegate = delegate; }
    GXExpandViewDelegate* expandedDelegate() const { return m_expandedDelegate; }
    void setExpandedDelegate(GXExpandViewDelegate* delegate) { m_expandedDelegate = delegate; }
    bool bMultipleExpand() const { return m_multipleExpand; }
    void setBMultipleExpand(bool multiple) { m_multipleExpand = multiple; }
    bool bEnableAllClose() const { return m_enableAllClose; }
    void setBEnableAllClose(bool enable) { m_enableAllClose = enable; }

private:
    // Children in stacking order.
    QList<QWidget*> columnChildren() const;

    GXExpandViewDelegate* m_layoutedDelegate = nullptr;
    GXExpandViewDelegate* m_expandedDelegate = nullptr;
    QList<GXExpander*> m_expanders;
    bool m_multipleExpand = true;
    bool m_enableAllClose = true;
    bool m_collected = false;
    int m_layoutCount = 0;
};
