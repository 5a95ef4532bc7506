/*
 * Turns typed text into a number and keeps it in m_formattedValue beside the text.
 * textDidBeginEditing records the starting value, textDidChange updates the clamped one, and
 * textShouldEndEditing picks which of them to show. Without any typing, the clamped value is still
 * the one from the last change or from setFormattedValue.
 */
#include "controls/text/GXNumberField.h"

#include "common/util/GXNumberFormatter.h"

#include <QLocale>

GXNumberField::GXNumberField(QWidget* parent)
    : GXTextField(parent)
{
    // Digits come from Latin input only.
    setInputMethodHints(Qt::ImhLatinOnly | Qt::ImhPreferNumbers);
}

void GXNumberField::setFormatter(GXFormatter* formatter)
{
    if (formatter)
        formatter->attachTo(this);
    else
        setValidator(nullptr);
}

GXFormatter* GXNumberField::formatter() const
{
    // The validator is the only record of the formatter, so there is no second pointer to keep in
    // step. The result is null when the validator is of another kind.
    return const_cast<GXFormatter*>(dynamic_cast<const GXFormatter*>(validator()));
}

QString GXNumberField::decimalSeparator() const
{
    if (auto* number = dynamic_cast<const GXNumberFormatter*>(formatter()); number && !number->decimalSeparator().isEmpty())
        return number->decimalSeparator();
    return QLocale().decimalPoint();
}

double GXNumberField::numericValueOf(const QString& text) const
{
    QString plain = text.trimmed();
    const QString separator = decimalSeparator();
    if (separator != QLatin1String("."))
        plain.replace(separator, QLatin1String("."));
    // The longest leading number, as a plain reading of the text would take it.
    qsizetype end = 0;
    if (end < plain.size() && (plain[end] == QLatin1Char('-') || plain[end] == QLatin1Char('+')))
        ++end;
    bool dot = false;
    while (end < plain.size() && (plain[end].isDigit() || (!dot && plain[end] == QLatin1Char('.')))) {
        dot = dot || plain[end] == QLatin1Char('.');
        ++end;
    }
    bool ok = false;
    // With "," as separator, "3,5 kg" is cut to "3.5" and gives 3.5, and "1.2.3" gives 1.2. A lone
    // "-" or an empty text does not convert and gives 0.
    const double value = plain.left(end).toDouble(&ok);
    return ok ? value : 0.0;
}

double GXNumberField::doubleValue() const
{
    return numericValueOf(text());
}

QString GXNumberField::formattedString(std::optional<double> number) const
{
    if (!number)
        return {};
    // Fifteen significant digits hide binary rounding: 0.1 + 0.2 shows as 0.3.
    QString plain = QString::number(*number, 'g', 15);
    const QString separator = QLocale().decimalPoint();
    if (separator != QLatin1String("."))
        plain.replace(QLatin1Char('.'), separator);
    return plain;
}

void GXNumberField::textDidBeginEditing()
{
    m_previousValue = numericValueOf(sessionStartText());
}

void GXNumberField::textDidChange()
{
    GXTextField::textDidChange();
    auto* number = dynamic_cast<const GXNumberFormatter*>(formatter());
    if (text().isEmpty() && number && number->acceptsEmpty()) {
        m_formattedValue.reset();
    } else {
        double value = doubleValue();
        // With limits 1 and 100, "250" is kept as 100, and an empty text that the formatter does
        // not accept reads as 0 and is kept as 1. Both limits start at 0, so until they are set
        // every number becomes 0.
        if (m_minValue > value)
            value = m_minValue;
        if (value > m_maxValue)
            value = m_maxValue;
        m_formattedValue = value;
    }
    if (m_delegate)
        m_delegate->fieldChanged(this, m_formattedValue);
}

bool GXNumberField::textShouldEndEditing()
{
    const double v = doubleValue();
    std::optional<double> chosen;
    bool keepText = false;
    // This switch wins when both are set. Starting from 20 with limits 1 and 100, typing "250"
    // shows 20 again; with neither switch it shows 100.
    if (m_previousValueWhenFormatted) {
        if (v > m_maxValue || v < m_minValue)
            chosen = m_previousValue ? m_previousValue : m_formattedValue;
        else
            chosen = m_formattedValue;
    } else if (m_previousValueWhenNonValue) {
        if (!text().isEmpty())
            keepText = true;
        else
            chosen = m_previousValue;
    } else {
        chosen = m_formattedValue;
    }
    // With no value chosen the text stays as it is, so an accepted empty text remains empty.
    if (!keepText && chosen)
        setText(formattedString(chosen));
    return true;
}

void GXNumberField::textDidEndEditing()
{
    GXTextField::textDidEndEditing();
    if (m_delegate)
        m_delegate->fieldEdited(this, m_formattedValue);
}
