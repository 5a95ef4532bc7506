/*
 * Recomputes a normalised range from the text at every change and holds it in m_objForBinding,
 * leaving the text alone so that typing is not disturbed. Only textDidEndEditing writes the range
 * into the field. The delegate gets the same string at the change, before the end and after it.
 */
#include "controls/text/GXRangeField.h"

#include "common/util/GXRangeFormatter.h"

#include <cfloat>

namespace {

// The number at the start of a text, as a plain reading takes it: 0 when there is none.
double leadingNumber(const QString& text)
{
    const QString t = text.trimmed();
    qsizetype end = 0;
    if (end < t.size() && (t[end] == QLatin1Char('+') || t[end] == QLatin1Char('-')))
        ++end;
    bool dot = false;
    while (end < t.size() && (t[end].isDigit() || (!dot && t[end] == QLatin1Char('.')))) {
        dot = dot || t[end] == QLatin1Char('.');
        ++end;
    }
    bool ok = false;
    const double value = t.left(end).toDouble(&ok);
    return ok ? value : 0.0;
}

// A part that names a number: one above 0, or exactly "0".
bool isNumberPart(const QString& part)
{
    // leadingNumber gives 0 both for a zero and for no number, so a typed "0" is told apart by its
    // text.
    return leadingNumber(part) > 0 || part == QLatin1String("0");
}

QString whole(double value)
{
    // Rounds to a whole number and uses no exponent: 2.7 gives "3".
    return QString::asprintf("%.0f", value);
}

} // namespace

GXRangeField::GXRangeField(QWidget* parent)
    : GXTextField(parent)
    , m_formatter(new GXRangeFormatter(this))
{
    m_formatter->attachTo(this);
}

GXRangeField::~GXRangeField() = default;

GXRangeFormatter* GXRangeField::rangeFormatter() const
{
    return m_formatter;
}

void GXRangeField::removeFormatter()
{
    // The validator is cleared before the delete so that the field does not keep a pointer to a
    // dead formatter.
    setValidator(nullptr);
    delete m_formatter;
    m_formatter = nullptr;
}

QString GXRangeField::normalizedRange(const QString& text, double lo, double hi)
{
    const auto clamp = [lo, hi](double x) { return std::min(std::max(lo, x), hi); };
    const QString fullRange = whole(lo) + QLatin1Char('-') + whole(hi);
    if (text.isEmpty())
        return fullRange;
    if (!text.contains(QLatin1Char('-')))
        return isNumberPart(text) ? whole(clamp(leadingNumber(text))) : fullRange;
    const QStringList pieces = text.split(QLatin1Char('-'));
    // A missing end takes its limit. With limits 1 and 99999, "-7" gives "1-7", "4-" gives
    // "4-99999" and "5-2" is turned round to "2-5". Pieces after the second are ignored, so
    // "2-5-9" gives "2-5".
    const double a = isNumberPart(pieces.value(0)) ? clamp(leadingNumber(pieces.value(0))) : lo;
    const double b = pieces.size() > 1 && isNumberPart(pieces.value(1)) ? clamp(leadingNumber(pieces.value(1))) : hi;
    const double m = std::min(a, b);
    const double n = std::max(a, b);
    if (m == DBL_MAX)
        return fullRange;
    QString result = whole(m);
    // DBL_MAX stands for no upper limit and is not printed: without a formatter "4-" gives "4".
    // Equal ends also collapse, "3-3" to "3".
    if (n != DBL_MAX && m < n)
        result += QLatin1Char('-') + whole(n);
    return result;
}

QString GXRangeField::validateTextValue() const
{
    const double lo = m_formatter ? m_formatter->minValue() : 0.0;
    const double hi = m_formatter ? m_formatter->maxValue() : DBL_MAX;
    return normalizedRange(text(), lo, hi);
}

void GXRangeField::textDidChange()
{
    GXTextField::textDidChange();
    m_objForBinding = validateTextValue();
    if (m_delegate)
        m_delegate->textFieldDidValueChanged(this, m_objForBinding);
}

bool GXRangeField::textShouldEndEditing()
{
    // The delegate is told but cannot stop the end of the edit.
    if (m_delegate)
        m_delegate->textFieldShouldEndEditing(this, m_objForBinding);
    return true;
}

void GXRangeField::textDidEndEditing()
{
    GXTextField::textDidEndEditing();
    // Null means that no range has been computed or set yet, so the text stays. The text is set
    // before the delegate is called, so the delegate finds the normalised range in the field.
    if (!m_objForBinding.isNull())
        setText(m_objForBinding);
    if (m_delegate)
        m_delegate->textFieldDidEndEditing(this, m_objForBinding);
}
