// A "property" of a page's "param": a key and a value whose text form the key decides. The
// calendar keys are parsed into structured values and written back when the page is saved:
// "calFont" (a list of style dictionaries), "calTextColor" (a list of colours),
// "calMatrixBasisWeek" ({"isVariable", "basisWeek"}), "calEntryType" (the text);
// "calBasisMonth" ({"TransitionFromBase", "OffsetFromBase"}) is read only. Other keys keep
// their attributes untouched and have no value.
#pragma once

#include "workdocs/layout/APPElement.h"

#include <QVariant>

#include <optional>

class APPPropertyElement : public APPElement {
public:
    // Reads its own attributes only; children are not read.
    void deserializeXMLElement(platform::NSXMLElement& source, APPEntryTable* table, bool isBackground) override;
    void deserializeAttributes(const std::vector<platform::NSXMLAttribute>& attributes);
    void serializeAttributes() override;

    // One entry of a style dictionary; none for a name outside the style table.
    static std::optional<QString> serializeFontStyle(const QVariant& value, const QString& name);
    static std::optional<QVariant> deserializeFontStyle(const QString& text, const QString& name);

    std::optional<QString> stringFromCalFont() const;
    void calFontFromString(const QString& text);
    std::optional<QString> stringFromCalColor() const;
    void calColorFromString(const QString& text);
    std::optional<QString> stringFromCalMatrixBasisWeek() const;
    void calMatrixBasisWeekFromString(const QString& text);
    void calBasisMonthFromString(const QString& text);

    const std::optional<QString>& key() const { return m_key; }
    void setKey(const std::optional<QString>& key) { m_key = key; }
    const QVariant& value() const { return m_value; }
    void setValue(const QVariant& value) { m_value = value; }

private:
    std::optional<QString> m_key;
    QVariant m_value;
};
