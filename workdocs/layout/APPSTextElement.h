// An "stext": a fixed text that draws nothing in this layer; it also carries a position.
#pragma once

#include "workdocs/layout/APPFSTextElement.h"

class APPSTextElement : public APPFSTextElement {
public:
    void willDrawRect(const QRectF&, platform::CGContext&) override {}
    void drawRect(const QRectF&, platform::CGContext&, const APPEntryTable*) override {}
    void didDrawRect(const QRectF&, platform::CGContext&) override {}

    std::optional<float> x() const { return m_x; }
    void setX(std::optional<float> v) { m_x = v; }
    std::optional<float> y() const { return m_y; }
    void setY(std::optional<float> v) { m_y = v; }

private:
    std::optional<float> m_x, m_y;
};
