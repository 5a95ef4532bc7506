#include "common/util/GXRangeFormatter.h"

#include <QStringList>

GXRangeFormatter::GXRangeFormatter(QObject* parent)
    : GXFormatter(parent)
{
}

QString GXRangeFormatter::stringForObjectValue(const QVariant& value) const
{
    return value.toString();
}

bool GXRangeFormatter::getObjectValue(QVariant* value, const QString& string, QString*) const
{
    if (value)
        *value = string;
    return true;
}

bool GXRangeFormatter::isPartialStringValidProposedSelectedRange(QString* partialString, GXTextRange* proposedSelection,
                                                                 const QString&, GXTextRange, QString*) const
{
    if (!partialString)
        return false;
    const QString converted = halfWidth(*partialString);
    const QStringList parts = converted.split(QLatin1Char('-'));
    if (parts.size() > 2)
        return false;
    const int location = proposedSelection ? proposedSelection->location : int(partialString->size());
    const qsizetype edited = parts.size() == 2 && parts.at(0).size() < location ? 1 : 0;
    const QString& part = parts.at(edited);
    if (double(part.size()) > maxValueLength())
        return false;
    for (const QChar c : part) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    const QString rebuilt = parts.size() == 2 ? parts.at(0) + QLatin1Char('-') + parts.at(1) : parts.at(0);
    if (rebuilt != *partialString) {
        *partialString = rebuilt;
        return false;
    }
    return true;
}
