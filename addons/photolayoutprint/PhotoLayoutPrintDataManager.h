// The photo layout project's model: every photo is used, and the theme's sub-category chooses
// the flow (index sheets) and how the sheet is scaled when printed.
#pragma once

#include "editor/model/EditDataManagerBase.h"

#include <QString>

class PhotoLayoutPrintDataManager : public EditDataManagerBase {
public:
    int category() const override { return 3; }
    int flowType() const override;
    bool isUseUpImages() const override { return true; }
    bool isScalingNoneE2E() const override;
    bool isScalingNoneEdgeOver() const override;

    // The values for a theme of that sub-category (compared exactly).
    static int flowTypeFor(const QString& subCategory);
    static bool isScalingNoneE2EFor(const QString& subCategory);
    static bool isScalingNoneEdgeOverFor(const QString& subCategory);

private:
    QString subCategory() const;
};
