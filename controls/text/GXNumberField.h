// A numeric text field: while the user types, its value follows the text clamped to the
// minimum and maximum (the text itself is left as typed); when editing ends it shows the
// clamped value, or the value from the start of the edit as its two switches say. Its
// formatter (a GXNumberFormatter, set with setFormatter) limits what can be typed.
#pragma once

#include "controls/text/GXNumberFieldDelegate.h"
#include "controls/text/GXTextField.h"

#include <optional>

class GXFormatter;

class GXNumberField : public GXTextField {
    Q_OBJECT
public:
    explicit GXNumberField(QWidget* parent = nullptr);

    // The formatter checks every edit; the field does not own it.
    void setFormatter(GXFormatter* formatter);
    GXFormatter* formatter() const;

    double maxValue() const { return m_maxValue; }
    void setMaxValue(double value) { m_maxValue = value; }
    double minValue() const { return m_minValue; }
    void setMinValue(double value) { m_minValue = value; }
    std::optional<double> formattedValue() const { return m_formattedValue; }
    void setFormattedValue(std::optional<double> value) { m_formattedValue = value; }
    std::optional<double> previousValue() const { return m_previousValue; }
    bool previousValueWhenFormatted() const { return m_previousValueWhenFormatted; }
    void setPreviousValueWhenFormatted(bool set) { m_previousValueWhenFormatted = set; }
    bool previousValueWhenNonValue() const { return m_previousValueWhenNonValue; }
    void setPreviousValueWhenNonValue(bool set) { m_previousValueWhenNonValue = set; }
    GXNumberFieldDelegate* delegate() const { return m_delegate; }
    void setDelegate(GXNumberFieldDelegate* delegate) { m_delegate = delegate; }

    // The field's numeric value: the text read as a number (0 when it is none).
    double doubleValue() const;
    double numericValueOf(const QString& text) const;
    // A number as shown: its plain form with the locale's decimal separator; null for none.
    QString formattedString(std::optional<double> number) const;

protected:
    void textDidBeginEditing() override;
    void textDidChange() override;
    bool textShouldEndEditing() override;
    void textDidEndEditing() override;

private:
    QString decimalSeparator() const;

    double m_maxValue = 0;
    double m_minValue = 0;
    std::optional<double> m_formattedValue;
    std::optional<double> m_previousValue;
    bool m_previousValueWhenFormatted = false;
    bool m_previousValueWhenNonValue = false;
    GXNumberFieldDelegate* m_delegate = nullptr;
};
