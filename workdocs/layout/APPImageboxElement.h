// An "imagebox": an fimagebox that also reads a position and size (not written back).
#pragma once

#include "workdocs/layout/APPFImageboxElement.h"

// Keeps the box in fields of its own beside the inherited image model, so code that needs the
// position or size asks this class and not the base.
class APPImageboxElement : public APPFImageboxElement {
public:
    void deserializeAttributeWithName(const QString& name, const QString& value) override;

    std::optional<float> x() const { return m_x; }
    std::optional<float> y() const { return m_y; }
    std::optional<float> width() const { return m_width; }
    std::optional<float> height() const { return m_height; }
    void setX(std::optional<float> v) { m_x = v; }
    void setY(std::optional<float> v) { m_y = v; }
    void setWidth(std::optional<float> v) { m_width = v; }
    void setHeight(std::optional<float> v) { m_height = v; }

private:
    // Each is empty until read or set, which keeps a missing value distinct from 0.
    std::optional<float> m_x, m_y, m_width, m_height;
};
