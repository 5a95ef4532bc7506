// Reader of a theme's extra information file ("themeExInfo.xml"): the theme identifier and
// its display name in the language the application shows, else the name marked default,
// else the first name given. Language codes are the theme files' own ("jp" for Japanese,
// "sc" for simplified Chinese); a language without one gets " ", which no entry carries.
#pragma once

#include "platform/core/Object.h"
#include "platform/xml/NSXMLDocument.h"

#include <QString>
#include <QVariantMap>

#include <memory>
#include <optional>

class ThemeExInfoParser : public platform::Object {
public:
    // {"ID", "themeName"}, each only when found; none for an unreadable file.
    std::optional<QVariantMap> parseThemeExInfoWithPath(const QString& path);
    std::optional<QString> parseThemeID() const;
    std::optional<QString> parseThemeName() const;
    std::optional<QString> getLocalizedStringFromStringList(const platform::NSXMLElement* stringList) const;

    // The code of a localisation ("English" or "en" give "en"; "Japanese" or "ja" give "jp").
    static QString languageCodeForLocalization(const QString& localization);
    // The localisation the application shows: the first the application folder ships in the
    // user's order, else the user's first language.
    static QString preferredLocalization();

    // The code in force for the calls above; set by parseThemeExInfoWithPath.
    const QString& shortLabel() const { return m_shortLabel; }
    void setShortLabel(const QString& code) { m_shortLabel = code; }

private:
    std::unique_ptr<platform::NSXMLDocument> m_themeExInfoDocument;
    QString m_shortLabel = QStringLiteral(" ");
};
