// A formatter for number fields: digits, optionally one decimal separator with a limit on the
// digits after it, and optionally a leading minus; full-width digits become ASCII digits.
#pragma once

#include "common/util/GXFormatter.h"

class GXNumberFormatter : public GXFormatter {
public:
    explicit GXNumberFormatter(QObject* parent = nullptr);

    bool isPartialStringValid(const QString& partialString, QString* newString, QString* error) const override;
    bool isPartialStringValidProposedSelectedRange(QString* partialString, GXTextRange* proposedSelection,
                                                   const QString& originalString, GXTextRange originalSelection,
                                                   QString* error) const override;
    // An empty text is no number but may end editing; a lone sign or separator may not.
    bool getObjectValue(QVariant* value, const QString& string, QString* error) const override;

    // The locale's decimal separator unless set.
    QString decimalSeparator() const { return m_decimalSeparator; }
    void setDecimalSeparator(const QString& separator) { m_decimalSeparator = separator; }

    int maxLength() const { return m_maxLength; }
    void setMaxLength(int length) { m_maxLength = length; }
    int maxDecimalLength() const { return m_maxDecimalLength; }
    void setMaxDecimalLength(int length) { m_maxDecimalLength = length; }
    bool acceptsDecimal() const { return m_acceptsDecimal; }
    void setAcceptsDecimal(bool accepts) { m_acceptsDecimal = accepts; }
    bool acceptsMinus() const { return m_acceptsMinus; }
    void setAcceptsMinus(bool accepts) { m_acceptsMinus = accepts; }
    // Kept for the field's users; it plays no part in the checks.
    bool acceptsEmpty() const { return m_acceptsEmpty; }
    void setAcceptsEmpty(bool accepts) { m_acceptsEmpty = accepts; }

private:
    QString m_decimalSeparator;
    int m_maxLength = 0;
    int m_maxDecimalLength = 0;
    bool m_acceptsDecimal = false;
    bool m_acceptsMinus = false;
    bool m_acceptsEmpty = false;
};
