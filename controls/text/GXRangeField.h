// A page-range field: one page ("3") or a span ("2-5"). Whatever is typed is normalised into
// a valid range of whole numbers within its formatter's limits (1 to 99999 unless set), which
// the field shows when editing ends.
#pragma once

#include "controls/text/GXRangeFieldDelegate.h"
#include "controls/text/GXTextField.h"

#include <memory>

class GXRangeFormatter;

class GXRangeField : public GXTextField {
    Q_OBJECT
public:
    explicit GXRangeField(QWidget* parent = nullptr);
    ~GXRangeField() override;

    // The field's own formatter; null after it was taken away.
    GXRangeFormatter* rangeFormatter() const;
    void removeFormatter();

    // The delegate is held by the field.
    std::shared_ptr<GXRangeFieldDelegate> delegate() const { return m_delegate; }
    void setDelegate(std::shared_ptr<GXRangeFieldDelegate> delegate) { m_delegate = std::move(delegate); }
    // The normalised range of the last change; null before any.
    QString objForBinding() const { return m_objForBinding; }
    void setObjForBinding(const QString& range) { m_objForBinding = range; }

    // The normalised range of the current text.
    QString validateTextValue() const;
    // The normalisation for a text and limits.
    static QString normalizedRange(const QString& text, double lo, double hi);

protected:
    void textDidChange() override;
    bool textShouldEndEditing() override;
    void textDidEndEditing() override;

private:
    GXRangeFormatter* m_formatter;
    std::shared_ptr<GXRangeFieldDelegate> m_delegate;
    QString m_objForBinding;
};
