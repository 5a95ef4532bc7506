#include "common/util/GXStringFormatter.h"

#include <algorithm>

namespace {

qsizetype utf8Length(QStringView text)
{
    return text.toUtf8().size();
}

// The longest leading part of `text`, in whole characters, whose UTF-8 form fits `budget` bytes.
QString leadingPartWithin(const QString& text, qsizetype budget)
{
    qsizetype used = 0;
    qsizetype end = 0;
    while (end < text.size()) {
        const qsizetype step = text.at(end).isHighSurrogate() && end + 1 < text.size() ? 2 : 1;
        const qsizetype bytes = utf8Length(QStringView(text).mid(end, step));
        if (used + bytes > budget)
            break;
        used += bytes;
        end += step;
    }
    return text.left(end);
}

} // namespace

GXStringFormatter::GXStringFormatter(QObject* parent)
    : GXFormatter(parent)
{
}

QString GXStringFormatter::stringForObjectValue(const QVariant& value) const
{
    return value.toString();
}

bool GXStringFormatter::getObjectValue(QVariant* value, const QString& string, QString*) const
{
    if (value)
        *value = string;
    return !(string.isEmpty() && m_acceptsEmpty);
}

bool GXStringFormatter::isPartialStringValid(const QString& partialString, QString* newString, QString*) const
{
    if (partialString.isEmpty())
        return true;
    QString result;
    result.reserve(partialString.size());
    for (const QChar c : partialString) {
        if (m_acceptsControlCode || c.category() != QChar::Other_Control) {
            result.append(c);
            continue;
        }
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r'))
            break;
    }
    if (result != partialString) {
        if (newString)
            *newString = result;
        return false;
    }
    return true;
}

bool GXStringFormatter::isPartialStringValidProposedSelectedRange(QString* partialString, GXTextRange* proposedSelection,
                                                                  const QString& originalString,
                                                                  GXTextRange originalSelection, QString* error) const
{
    if (!partialString)
        return false;
    const QString proposal = *partialString;
    const qsizetype total = proposal.size();

    // The inserted text is what stands in the proposal where the original selection was. An
    // edit that does not keep the original's head and tail (text set as a whole) counts as
    // replacing all of it.
    qsizetype loc = std::clamp<qsizetype>(originalSelection.location, 0, originalString.size());
    qsizetype len = std::clamp<qsizetype>(originalSelection.length, 0, originalString.size() - loc);
    if (!proposal.startsWith(QStringView(originalString).left(loc)) || !proposal.endsWith(QStringView(originalString).mid(loc + len))
        || total < originalString.size() - len) {
        loc = 0;
        len = originalString.size();
    }
    const qsizetype inserted = std::clamp<qsizetype>(total - (originalString.size() - len), 0, total - loc);
    const QString head = proposal.left(loc);
    const QString middle = proposal.mid(loc, inserted);
    const QString tail = proposal.mid(loc + inserted);
    const qsizetype selection = proposedSelection ? proposedSelection->location : loc + inserted;

    QString cut;
    bool limited = false;
    if (m_maxByte > 0 && utf8Length(proposal) > m_maxByte) {
        const qsizetype budget = utf8Length(middle) + m_maxByte - utf8Length(proposal);
        if (budget <= 0)
            return false;
        cut = leadingPartWithin(middle, budget);
        limited = true;
    } else if (m_maxLength > 0 && total > m_maxLength) {
        qsizetype keep = inserted + m_maxLength - total;
        if (keep > 0 && keep < middle.size() && middle.at(keep - 1).isHighSurrogate())
            --keep;
        if (keep <= 0)
            return false;
        cut = middle.left(keep);
        limited = true;
    }
    if (!limited)
        return GXFormatter::isPartialStringValidProposedSelectedRange(partialString, proposedSelection, originalString,
                                                                      originalSelection, error);
    if (cut.isEmpty())
        return false;

    QString result = head + cut + tail;
    qsizetype location = selection + (cut.size() - middle.size());
    // What is left of a paste is also cleared of control characters.
    QString filtered;
    if (!isPartialStringValid(result, &filtered, error) && !filtered.isNull()) {
        location -= result.size() - filtered.size();
        result = filtered;
    }
    if (proposedSelection) {
        proposedSelection->location = int(std::clamp<qsizetype>(location, 0, result.size()));
        proposedSelection->length = 0;
    }
    *partialString = result;
    return false;
}
