// A "figure": places a piece of the layout layer on the page. It carries a position and an
// XPath expression ("src", evaluated on the figure) that selects what it shows, normally an
// entry of the page's "app" element. Drawing moves the origin to the position and draws the
// entry found by name in the page's entry table, or else the nodes the expression selects.
// Expressions come from documents: they run with a node budget, and a figure that is
// already drawing (an expression that selects its own ancestors) draws nothing more.
#pragma once

#include "platform/xml/NSXMLElement.h"
#include "workdocs/layout/WKXDrawable.h"
#include "workdocs/layout/WKXMeasurable.h"
#include "workdocs/layout/WKXSerializable.h"

#include <memory>
#include <optional>

class WKXFigureElement : public platform::NSXMLElement, public WKXDrawable, public WKXSerializable, public WKXMeasurable {
public:
    // Visited nodes allowed for one evaluation of "src".
    static constexpr qint64 kExpressionBudget = 200'000;
    // Figures drawing figures (through entries or expressions) nest at most this deep.
    static constexpr int kMaxNesting = 8;

    WKXFigureElement();
    // Reads the source's attributes and copies them (the source keeps its own).
    static std::unique_ptr<WKXFigureElement> newWithXMLElement(const platform::NSXMLElement& source, bool isBackground);

    void deserializeXMLElement(const platform::NSXMLElement& source);
    void deserializeAttributeWithName(const QString& name, const QString& value);
    void serializeAttributes() override;
    // Resolves entryName from what "src" selects.
    void calculateBoundingBox() override;

    void willDrawRect(const QRectF& rect, platform::CGContext& context) override;
    void drawRect(const QRectF& rect, platform::CGContext& context, const APPEntryTable* entries) override;
    void didDrawRect(const QRectF& rect, platform::CGContext& context) override;

    std::optional<float> x() const { return m_x; }
    void setX(std::optional<float> v) { m_x = v; }
    std::optional<float> y() const { return m_y; }
    void setY(std::optional<float> v) { m_y = v; }
    const std::optional<QString>& src() const { return m_src; }
    void setSrc(const std::optional<QString>& v) { m_src = v; }
    const std::optional<QString>& entryName() const { return m_entryName; }
    void setEntryName(const std::optional<QString>& v) { m_entryName = v; }
    bool isBackground() const { return m_isBackground; }

private:
    std::vector<platform::NSXMLNode*> selectedNodes() const;

    std::optional<float> m_x = 0.0f;
    std::optional<float> m_y = 0.0f;
    std::optional<QString> m_src;
    std::optional<QString> m_entryName;
    bool m_isBackground = false;
    bool m_drawing = false;
};
