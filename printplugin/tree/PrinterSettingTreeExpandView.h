// A group of the printer-settings tree: its rows stacked from the top, hidden ones left out,
// the group as tall as its rows plus a bottom margin. A frame taller than one point is the
// group's background, spread over the whole group; an expander's own separator frames show
// only while it is closed.
#pragma once

#include "controls/hud/GXExpandView.h"

class PrinterSettingTreeExpandView : public GXExpandView, public GXExpandViewDelegate {
    Q_OBJECT
public:
    explicit PrinterSettingTreeExpandView(QWidget* parent = nullptr);

    void layout();
    // The visible rows' heights, backgrounds not counted, plus the bottom margin.
    double frameHeight() const;
    void expanderDidExpand(GXExpander* expander) override;
    // An inner group was laid out.
    void expandViewDidLayout(GXExpandView* view) override;

    double bottomMargin() const { return m_bottomMargin; }
    void setBottomMargin(double margin) { m_bottomMargin = margin; }

private:
    double m_bottomMargin = 0;
};
