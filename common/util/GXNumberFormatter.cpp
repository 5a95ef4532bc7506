#include "common/util/GXNumberFormatter.h"

#include <QLocale>

GXNumberFormatter::GXNumberFormatter(QObject* parent)
    : GXFormatter(parent)
    , m_decimalSeparator(QLocale().decimalPoint())
{
}

bool GXNumberFormatter::isPartialStringValid(const QString& partialString, QString* newString, QString*) const
{
    if (partialString.isEmpty())
        return true;
    const bool hasSign = m_acceptsMinus && partialString.startsWith(QLatin1Char('-'));
    const QString text = halfWidth(partialString);
    QString result;
    bool haveSeparator = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (i == 0 && hasSign) {
            // the sign goes back in front at the end
        } else if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            result.append(c);
        } else if (m_acceptsDecimal && !m_decimalSeparator.isEmpty() && text.mid(i, m_decimalSeparator.size()) == m_decimalSeparator) {
            if (haveSeparator)
                return false;
            haveSeparator = true;
            result.append(m_decimalSeparator);
            i += m_decimalSeparator.size() - 1;
        } else {
            return false;
        }
        if (m_acceptsDecimal && m_maxDecimalLength > 0) {
            const qsizetype separator = result.lastIndexOf(m_decimalSeparator);
            if (separator >= 0) {
                const qsizetype decimals = result.size() - separator - m_decimalSeparator.size();
                if (decimals > m_maxDecimalLength)
                    result.chop(decimals - m_maxDecimalLength);
            }
        }
    }
    if (hasSign)
        result.prepend(QLatin1Char('-'));
    if (result != partialString) {
        if (newString)
            *newString = result;
        return false;
    }
    return true;
}

bool GXNumberFormatter::isPartialStringValidProposedSelectedRange(QString* partialString, GXTextRange* proposedSelection,
                                                                  const QString& originalString,
                                                                  GXTextRange originalSelection, QString* error) const
{
    if (!partialString)
        return false;
    if (m_maxLength > 0 && partialString->length() > m_maxLength)
        return false;
    return GXFormatter::isPartialStringValidProposedSelectedRange(partialString, proposedSelection, originalString,
                                                                  originalSelection, error);
}

bool GXNumberFormatter::getObjectValue(QVariant* value, const QString& string, QString* error) const
{
    if (string.isEmpty()) {
        if (value)
            *value = QVariant();
        return true;
    }
    QString text = halfWidth(string);
    if (!m_decimalSeparator.isEmpty() && m_decimalSeparator != QLatin1String("."))
        text.replace(m_decimalSeparator, QLatin1String("."));
    bool ok = false;
    const double number = text.toDouble(&ok);
    if (!ok) {
        if (error)
            *error = QStringLiteral("not a number");
        return false;
    }
    if (value)
        *value = number;
    return true;
}
