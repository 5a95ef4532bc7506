// A formatter for text fields: drops control characters (a line break also ends the text)
// and keeps the text within a number of characters or of UTF-8 bytes, cutting a paste to what
// still fits.
#pragma once

#include "common/util/GXFormatter.h"

class GXStringFormatter : public GXFormatter {
public:
    explicit GXStringFormatter(QObject* parent = nullptr);

    QString stringForObjectValue(const QVariant& value) const override;
    // The string itself; false for an empty string when acceptsEmpty is set.
    bool getObjectValue(QVariant* value, const QString& string, QString* error) const override;
    bool isPartialStringValid(const QString& partialString, QString* newString, QString* error) const override;
    bool isPartialStringValidProposedSelectedRange(QString* partialString, GXTextRange* proposedSelection,
                                                   const QString& originalString, GXTextRange originalSelection,
                                                   QString* error) const override;

    int maxLength() const { return m_maxLength; }
    void setMaxLength(int length) { m_maxLength = length; }
    int maxByte() const { return m_maxByte; }
    void setMaxByte(int bytes) { m_maxByte = bytes; }
    bool acceptsEmpty() const { return m_acceptsEmpty; }
    void setAcceptsEmpty(bool accepts) { m_acceptsEmpty = accepts; }
    bool acceptsControlCode() const { return m_acceptsControlCode; }
    void setAcceptsControlCode(bool accepts) { m_acceptsControlCode = accepts; }

private:
    int m_maxLength = 0;
    int m_maxByte = 0;
    bool m_acceptsEmpty = false;
    bool m_acceptsControlCode = false;
};
