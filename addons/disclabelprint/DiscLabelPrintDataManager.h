// The disc label project's model: a page is a disc printed only on the ring between an outer
// and an inner diameter; the theme's texts and images are editable.
#pragma once

#include "editor/model/EditDataManagerBase.h"

class DiscLabelPrintDataManager : public EditDataManagerBase {
public:
    int category() const override { return 5; }
    bool isScalingContentOnly() const override { return true; }
    // A text on an arc can always be added to a disc.
    bool hideInsertMenuItem(int menuTag) const override;
    void overwriteEditEnabled(const QString& projectFolder) override;
};
