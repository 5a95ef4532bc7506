// A "param" element: holds the page's property elements and draws nothing.
#pragma once

#include "workdocs/layout/APPElement.h"

class APPParamElement : public APPElement {
public:
    void willDrawRect(const QRectF&, platform::CGContext&) override {}
    void didDrawRect(const QRectF&, platform::CGContext&) override {}
};
