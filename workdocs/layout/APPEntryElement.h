// An "entry" of the layout layer: a named piece of a page (background, text box, custom
// control) that the render layer's figures draw. Registers itself in the page's entry table
// under its name; draws its children in its own box {0, 0, width, height}, or in the given
// size when a side is 0. Serialisation keeps its attributes as they were read.
#pragma once

#include "workdocs/layout/APPElement.h"

#include <optional>

class APPEntryElement : public APPElement {
public:
    void initWithXMLElement(platform::NSXMLElement& source, APPEntryTable* table, bool isBackground) override;
    void deserializeAttributeWithName(const QString& name, const QString& value) override;
    void drawRect(const QRectF& rect, platform::CGContext& context, const APPEntryTable* entries) override;
    void getControlInfoByDictionary(QVariantMap* dictionary) override;

    const std::optional<QString>& attrName() const { return m_attrName; }
    void setAttrName(const std::optional<QString>& name) { m_attrName = name; }
    const std::optional<QString>& type() const { return m_type; }
    void setType(const std::optional<QString>& type) { m_type = type; }
    std::optional<float> width() const { return m_width; }
    void setWidth(std::optional<float> w) { m_width = w; }
    std::optional<float> height() const { return m_height; }
    void setHeight(std::optional<float> h) { m_height = h; }

private:
    std::optional<QString> m_attrName;
    std::optional<QString> m_type;
    std::optional<float> m_width;
    std::optional<float> m_height;
};
