// A "cell": an fcell that also reads a position and size (not written back, not used for
// drawing).
#pragma once

#include "workdocs/layout/APPFCellElement.h"

class APPCellElement : public APPFCellElement {
public:
    void deserializeAttributeWithName(const QString& name, const QString& value) override;

    std::optional<float> x() const { return m_x; }
    void setX(std::optional<float> v) { m_x = v; }
    std::optional<float> y() const { return m_y; }
    void setY(std::optional<float> v) { m_y = v; }
    std::optional<float> width() const { return m_width; }
    void setWidth(std::optional<float> v) { m_width = v; }
    std::optional<float> height() const { return m_height; }
    void setHeight(std::optional<float> v) { m_height = v; }

private:
    std::optional<float> m_x = 0.0f;
    std::optional<float> m_y = 0.0f;
    std::optional<float> m_width = 0.0f;
    std::optional<float> m_height = 0.0f;
};
