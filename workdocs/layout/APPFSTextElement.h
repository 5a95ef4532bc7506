// An "fstext": a fixed text of a design, styled by name:value pairs of its "style" attribute
// (or attributes of the same names) and drawn as one line of glyph outlines. Its subclasses
// stext, ftextbox and textbox share the model; only fstext draws. Serialisation writes the
// style attribute alone, from the fields.
#pragma once

#include "platform/graphics/TextLine.h"
#include "workdocs/layout/APPElement.h"

#include <QColor>
#include <QFont>
#include <QStringList>

#include <memory>
#include <optional>

class APPFSTextElement : public APPElement {
public:
    void initWithXMLElement(platform::NSXMLElement& source, APPEntryTable* table, bool isBackground) override;
    void deserializeAttributeWithName(const QString& name, const QString& value) override;
    void serializeAttributes() override;
    void drawRect(const QRectF& rect, platform::CGContext& context, const APPEntryTable* entries) override;

    // Feeds each "name:value;" pair to deserializeAttributeWithName; a pair without ":" or
    // ";" ends the reading.
    void deserializeStyle(const QString& style);
    virtual QString serializeStyle() const;
    // Fills unset fields from default text settings keyed by the style names.
    virtual void setTextInfoFromDictionary(const QVariantMap& info);
    quint32 fontTraitMask() const;
    // The font the text draws with: the first family that exists at the size, else the
    // default user font, with the traits of the fields.
    QFont resolvedFont() const;

    const std::optional<QStringList>& fontFamily() const { return m_fontFamily; }
    void setFontFamily(const std::optional<QStringList>& v) { m_fontFamily = v; }
    std::optional<float> fontSize() const { return m_fontSize; }
    void setFontSize(std::optional<float> v) { m_fontSize = v; }
    std::optional<float> top() const { return m_top; }
    void setTop(std::optional<float> v) { m_top = v; }
    std::optional<float> left() const { return m_left; }
    void setLeft(std::optional<float> v) { m_left = v; }
    const std::optional<QColor>& color() const { return m_color; }
    void setColor(const std::optional<QColor>& v) { m_color = v; }
    const std::optional<QColor>& bgColor() const { return m_bgColor; }
    void setBgColor(const std::optional<QColor>& v) { m_bgColor = v; }
    std::optional<float> opacity() const { return m_opacity; }
    void setOpacity(std::optional<float> v) { m_opacity = v; }
    int fontStyle() const { return m_fontStyle; }
    void setFontStyle(int v) { m_fontStyle = v; }
    int fontVariant() const { return m_fontVariant; }
    void setFontVariant(int v) { m_fontVariant = v; }
    int fontWeight() const { return m_fontWeight; }
    void setFontWeight(int v) { m_fontWeight = v; }
    int fontStretch() const { return m_fontStretch; }
    void setFontStretch(int v) { m_fontStretch = v; }
    int textAlign() const { return m_textAlign; }
    void setTextAlign(int v) { m_textAlign = v; }
    int verticalAlign() const { return m_verticalAlign; }
    void setVerticalAlign(int v) { m_verticalAlign = v; }

protected:
    // Reads one style property of the shared table; false for a name outside it.
    bool readStyleProperty(const QString& name, const QString& value);
    std::optional<QString> firstExistingFamily() const;

private:
    std::optional<QStringList> m_fontFamily;
    std::optional<float> m_fontSize;
    std::optional<float> m_top;
    std::optional<float> m_left;
    std::optional<QColor> m_color;
    std::optional<QColor> m_bgColor;
    std::optional<float> m_opacity;
    int m_fontStyle = 0;
    int m_fontVariant = 0;
    int m_fontWeight = 0;
    int m_fontStretch = 0;
    int m_textAlign = 0;
    int m_verticalAlign = 0;
    bool m_readingStyle = false;
    // The last line laid out, kept while its text and font stay the same.
    std::shared_ptr<const platform::TextLine> m_line;
    QString m_lineText;
    QFont m_lineFont;
};
