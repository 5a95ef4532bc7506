/*
 * Reduces localisation folder names to language codes and sorts a bundle's folders by the user's
 * languages. The original folder names are returned, so callers can still build paths from them.
 */
#include "common/util/Localizations.h"

#include "platform/core/Bundle.h"

#include <QDir>

namespace localizations {

namespace {

// Maps an older name to its code; any other name just gets underscores for hyphens, so "zh-Hant"
// becomes "zh_Hant".
QString languageOf(const QString& folderName)
{
    static const std::pair<const char*, const char*> kOlderNames[] = {
        { "English", "en" }, { "Britain", "en" }, { "Japanese", "ja" }, { "German", "de" }, { "French", "fr" },
        { "Italian", "it" }, { "Spanish", "es" }, { "Dutch", "nl" },
    };
    for (const auto& [name, code] : kOlderNames) {
        if (folderName == QLatin1String(name))
            return QLatin1String(code);
    }
    return QString(folderName).replace(QLatin1Char('-'), QLatin1Char('_'));
}

} // namespace

QString languageCode(const QString& name)
{
    return languageOf(name).section(QLatin1Char('_'), 0, 0).toLower();
}

QStringList preferredLocalizations(const platform::Bundle& bundle)
{
    QStringList shipped;
    // ".lproj" has six characters: "ja.lproj" gives "ja".
    for (const QString& entry : QDir(bundle.resourcePath()).entryList({ QStringLiteral("*.lproj") }, QDir::Dirs, QDir::Name))
        shipped.append(entry.chopped(6));
    QStringList ordered;
    // platform::Bundle::preferredLocalizations lists the user's languages, "en" last.
    for (const QString& wanted : platform::Bundle::preferredLocalizations()) {
        for (const QString& name : std::as_const(shipped)) {
            const QString language = languageOf(name);
            // A wanted "ja" also takes "ja_JP". The contains test keeps a folder matched by two
            // wanted languages at its first place.
            if ((language == wanted || language.section(QLatin1Char('_'), 0, 0) == wanted) && !ordered.contains(name))
                ordered.append(name);
        }
    }
    // Folders in no wanted language follow in name order, so none is lost.
    for (const QString& name : std::as_const(shipped)) {
        if (!ordered.contains(name))
            ordered.append(name);
    }
    return ordered;
}

} // namespace localizations
