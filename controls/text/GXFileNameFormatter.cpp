#include "controls/text/GXFileNameFormatter.h"

#include "controls/text/GXFileNameTextField.h"

#include <QFileInfo>

GXFileNameFormatter::GXFileNameFormatter(QObject* parent)
    : GXFormatter(parent)
{
}

QString GXFileNameFormatter::stringForObjectValue(const QVariant& value) const
{
    return value.toString();
}

bool GXFileNameFormatter::getObjectValue(QVariant* value, const QString& string, QString*) const
{
    if (value)
        *value = string;
    return true;
}

bool GXFileNameFormatter::isPartialStringValid(const QString& partialString, QString*, QString*) const
{
    if (partialString.isEmpty())
        return true;
    const QString path = filePath();
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    const QString folder = slash < 0 ? QString() : path.left(slash);
    const QString lastComponent = path.mid(slash + 1);
    // The dot is added even when the file has no extension.
    const QString candidate = partialString + QLatin1Char('.') + GXFileNameTextField::extensionOf(lastComponent);
    const qsizetype candidateBytes = candidate.toUtf8().size();
    // A name on this system is at most 255 bytes of UTF-8.
    return folder.toUtf8().size() + candidateBytes + 1 < 1024 && candidateBytes < 256;
}
