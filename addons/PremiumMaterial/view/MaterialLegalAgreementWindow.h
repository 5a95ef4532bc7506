// The notice shown before the materials manager; it only informs.
#pragma once

#include "addons/PremiumMaterial/view/MaterialAgreementWindow.h"

class MaterialLegalAgreementWindow : public MaterialAgreementWindow {
public:
    explicit MaterialLegalAgreementWindow(QWidget* parent = nullptr);
};
