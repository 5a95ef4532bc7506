// The view of one add-on's group: its caption with a rule line that starts 10 points after
// the caption and runs to the title's right edge, whatever the caption's length.
#pragma once

#include "controls/stack/GXTitleThumbnailViewItem.h"

class ArtletMainStackViewItem : public GXTitleThumbnailViewItem {
public:
    using GXTitleThumbnailViewItem::GXTitleThumbnailViewItem;

    // Places the rule line after the caption's text as it stands now.
    static void titleViewFrameDidChange(QWidget* titleView);

protected:
    std::unique_ptr<GXTitleThumbnailViewItem> newItem() const override;
    void loadNib(QWidget* view) override;
};
