// Base of the text-input formatters: the checks a text field runs on every edit and when the
// edit ends. A formatter is a QValidator; attached to a line edit it also follows the field's
// text and selection, which a partial check with the original selection needs and QValidator
// alone does not tell.
//
// A partial check answers true to accept the edit as typed; false with a changed string to put
// that string into the field instead; false with the string unchanged to refuse the edit.
#pragma once

#include <QString>
#include <QValidator>
#include <QVariant>

class QLineEdit;

struct GXTextRange {
    int location = 0;
    int length = 0;
};

class GXFormatter : public QValidator {
public:
    explicit GXFormatter(QObject* parent = nullptr);

    virtual QString stringForObjectValue(const QVariant& value) const;
    // Whether `string` makes a value (the field may end editing); the value is put in `value`.
    virtual bool getObjectValue(QVariant* value, const QString& string, QString* error) const;
    // The check of a whole proposed text; `newString` receives a replacement. Accepts anything here.
    virtual bool isPartialStringValid(const QString& partialString, QString* newString, QString* error) const;
    // The check of an edit: `partialString` and `proposedSelection` are the text and selection
    // after the edit, `originalString` and `originalSelection` those before. Here: the check of
    // the whole text, whose replacement (if any) becomes the new text.
    virtual bool isPartialStringValidProposedSelectedRange(QString* partialString, GXTextRange* proposedSelection,
                                                           const QString& originalString, GXTextRange originalSelection,
                                                           QString* error) const;

    // Sets the formatter as the field's validator and follows its text and selection.
    void attachTo(QLineEdit* field);

    State validate(QString& input, int& pos) const override;

    // Full-width ASCII forms (U+FF01 to U+FF5E) and the ideographic space to their half-width forms.
    static QString halfWidth(const QString& text);

private:
    void remember(const QLineEdit* field) const;

    mutable QString m_lastText;
    mutable GXTextRange m_lastSelection;
};
