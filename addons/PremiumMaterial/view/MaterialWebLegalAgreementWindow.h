// The notice shown before the content site; declining it leaves the site unloaded.
#pragma once

#include "addons/PremiumMaterial/view/MaterialAgreementWindow.h"

class MaterialWebLegalAgreementWindow : public MaterialAgreementWindow {
public:
    explicit MaterialWebLegalAgreementWindow(QWidget* parent = nullptr);
};
