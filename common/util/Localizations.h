// The localisations a bundle ships (its Resources/<name>.lproj folders), in the order the user
// prefers them: the first is the one the bundle shows. Older folder names ("English",
// "Japanese", ...) count as their language.
#pragma once

#include <QString>
#include <QStringList>

namespace platform {
class Bundle;
}

namespace localizations {

QStringList preferredLocalizations(const platform::Bundle& bundle);

// The language code of a localisation or interface language name: "ja" for "Japanese",
// "ja", "ja_JP" and "ja-JP"; lower case, without region or script.
QString languageCode(const QString& name);

} // namespace localizations
