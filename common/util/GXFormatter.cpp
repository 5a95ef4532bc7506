#include "common/util/GXFormatter.h"

#include <QLineEdit>

#include <algorithm>

GXFormatter::GXFormatter(QObject* parent)
    : QValidator(parent)
{
}

QString GXFormatter::stringForObjectValue(const QVariant& value) const
{
    return value.toString();
}

bool GXFormatter::getObjectValue(QVariant* value, const QString& string, QString*) const
{
    if (value)
        *value = string;
    return true;
}

bool GXFormatter::isPartialStringValid(const QString&, QString*, QString*) const
{
    return true;
}

bool GXFormatter::isPartialStringValidProposedSelectedRange(QString* partialString, GXTextRange* proposedSelection,
                                                            const QString&, GXTextRange, QString* error) const
{
    if (!partialString)
        return false;
    QString replacement;
    if (isPartialStringValid(*partialString, &replacement, error))
        return true;
    if (!replacement.isNull() && replacement != *partialString) {
        if (proposedSelection) {
            const int shrink = int(partialString->length() - replacement.length());
            proposedSelection->location = std::clamp(proposedSelection->location - shrink, 0, int(replacement.length()));
            proposedSelection->length = 0;
        }
        *partialString = replacement;
    }
    return false;
}

void GXFormatter::attachTo(QLineEdit* field)
{
    if (!field)
        return;
    field->setValidator(this);
    remember(field);
    connect(field, &QLineEdit::textChanged, this, [this, field] { remember(field); });
    connect(field, &QLineEdit::cursorPositionChanged, this, [this, field] { remember(field); });
    connect(field, &QLineEdit::selectionChanged, this, [this, field] { remember(field); });
}

void GXFormatter::remember(const QLineEdit* field) const
{
    m_lastText = field->text();
    if (field->hasSelectedText())
        m_lastSelection = { field->selectionStart(), int(field->selectedText().length()) };
    else
        m_lastSelection = { field->cursorPosition(), 0 };
}

QValidator::State GXFormatter::validate(QString& input, int& pos) const
{
    QString proposed = input;
    GXTextRange selection { pos, 0 };
    QString error;
    if (!isPartialStringValidProposedSelectedRange(&proposed, &selection, m_lastText, m_lastSelection, &error)) {
        if (proposed == input)
            return Invalid;
        input = proposed;
        pos = std::clamp(selection.location, 0, int(input.length()));
    }
    QVariant value;
    return getObjectValue(&value, input, nullptr) ? Acceptable : Intermediate;
}

QString GXFormatter::halfWidth(const QString& text)
{
    QString result = text;
    for (QChar& c : result) {
        const char16_t u = c.unicode();
        if (u >= 0xFF01 && u <= 0xFF5E)
            c = QChar(char16_t(u - 0xFF01 + 0x21));
        else if (u == 0x3000)
            c = QChar(u' ');
    }
    return result;
}
