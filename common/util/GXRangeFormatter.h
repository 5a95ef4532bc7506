// A formatter for page-range fields: one number, or two joined by a hyphen; the part being
// edited takes only digits, at most maxValueLength of them. The two bounds are kept for the
// field's users and play no part in the checks.
#pragma once

#include "common/util/GXFormatter.h"

#include <atomic>

class GXRangeFormatter : public GXFormatter {
public:
    explicit GXRangeFormatter(QObject* parent = nullptr);

    QString stringForObjectValue(const QVariant& value) const override;
    bool getObjectValue(QVariant* value, const QString& string, QString* error) const override;
    bool isPartialStringValidProposedSelectedRange(QString* partialString, GXTextRange* proposedSelection,
                                                   const QString& originalString, GXTextRange originalSelection,
                                                   QString* error) const override;

    double maxValue() const { return m_maxValue.load(); }
    void setMaxValue(double value) { m_maxValue.store(value); }
    double minValue() const { return m_minValue.load(); }
    void setMinValue(double value) { m_minValue.store(value); }
    double maxValueLength() const { return m_maxValueLength.load(); }
    void setMaxValueLength(double length) { m_maxValueLength.store(length); }

private:
    std::atomic<double> m_maxValue { 99999.0 };
    std::atomic<double> m_minValue { 1.0 };
    std::atomic<double> m_maxValueLength { 5.0 };
};
