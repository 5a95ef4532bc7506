// The PDF edit add-on's main object: creates the view interfaces and hands them the host.
#pragma once

#include "common/contract/AddOnMainBasic.h"

class PDFEditMain : public AddOnMainBasic {
public:
    PDFEditMain();
    platform::Object* createInterface(const QString& className) override;
};
