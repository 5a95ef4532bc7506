/*
 * Looks up the add-on's texts and finds free names for its output files. The versions with
 * arguments build on the plain lookup, which answers with the key itself when no text is found.
 */
#include "addons/ocrlink/OCRLinkUtility.h"

#include "platform/core/Bundle.h"
#include "platform/core/StringsFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <climits>

QString OCRLinkUtility::localizedStringForKey(const QString& key)
{
    if (const auto bundle = platform::Bundle::bundleForClass(QStringLiteral("OCRLinkMain"))) {
        const QString text = bundle->localizedString(key);
        // Getting the key back means the bundle has no such text, so the built-in table is tried.
        if (text != key)
            return text;
    }
    // Linked into a program rather than loaded as a bundle: the same table, built in.
    static const QHash<QString, QString> table = [] {
        QFile file(QStringLiteral(":/ocrlinkmain/Localizable.strings"));
        if (!file.open(QIODevice::ReadOnly))
            return QHash<QString, QString>();
        return platform::StringsFile::parse(file.readAll()).value_or(QHash<QString, QString>());
    }();
    return table.value(key, key);
}

QString OCRLinkUtility::localizedStringForKey(const QString& key, const QString& arg1)
{
    QString text = localizedStringForKey(key);
    const int at = int(text.indexOf(QLatin1String("%@")));
    return at < 0 ? text : text.replace(at, 2, arg1);
}

// The first argument takes the first %@ and the second the next: "%@ / %@" with 2 and 5 becomes "2
// / 5".
QString OCRLinkUtility::localizedStringForKey(const QString& key, const QString& arg1, const QString& arg2)
{
    QString text = localizedStringForKey(key, arg1);
    const int at = int(text.indexOf(QLatin1String("%@")));
    return at < 0 ? text : text.replace(at, 2, arg2);
}

// Only looks for a free name and does not create the file.
QString OCRLinkUtility::uniqueFilePath(const QString& folder, const QString& name, const QString& extension)
{
    const QDir dir(folder);
    for (qint64 n = 1; n < INT_MAX; ++n) {
        // The number widens as it grows: 9999 stays "9999", 10000 becomes "00010000", and above
        // 99999999 it is padded to 12 places with spaces.
        const int width = n <= 9999 ? 4 : n <= 99999999 ? 8 : 12;
        const QString path = dir.filePath(QStringLiteral("%1_%2.%3").arg(name).arg(n, width, 10, QLatin1Char(width == 12 ? ' ' : '0')).arg(extension));
        if (!QFileInfo::exists(path))
            return path;
    }
    return {};
}
