/*
 * Loads an XML file, picks a language code and reads the identifier and the localized name through
 * XPath into a map. The document is held only while parseThemeExInfoWithPath runs, so parseThemeID
 * and parseThemeName give none once it has returned. The language code stays in m_shortLabel after
 * the call and steers getLocalizedStringFromStringList.
 */
#include "templates/theme/ThemeExInfoParser.h"

#include "common/util/Localizations.h"
#include "platform/core/Bundle.h"
#include "platform/core/ClassRegistry.h"
#include "platform/xml/XPath.h"

using platform::NSXMLElement;
using platform::XPath;

LUMENO_REGISTER_CLASS(ThemeExInfoParser, platform::Object)

QString ThemeExInfoParser::languageCodeForLocalization(const QString& localization)
{
    // The older folder names, compared exactly, and the language codes our bundles use.
    static const std::pair<const char*, const char*> kTable[] = {
        { "Dutch", "nl" },  { "English", "en" }, { "French", "fr" }, { "German", "de" }, { "Italian", "it" },
        { "Japanese", "jp" }, { "pl", "pl" },   { "pt", "pt" },     { "ru", "ru" },     { "Spanish", "es" },
        { "zh_CN", "sc" },  { "nl", "nl" },      { "en", "en" },     { "fr", "fr" },     { "de", "de" },
        { "it", "it" },     { "ja", "jp" },      { "es", "es" },     { "zh_Hans", "sc" },
    };
    QString l = localization;
    // With hyphens turned into underscores, "zh-Hans" finds the "zh_Hans" row and gives "sc".
    l.replace(u'-', u'_');
    for (const auto& [name, code] : kTable)
        if (l == QLatin1String(name))
            return QLatin1String(code);
    return QStringLiteral(" ");
}

QString ThemeExInfoParser::preferredLocalization()
{
    if (const auto main = platform::Bundle::mainBundle()) {
        const QStringList shipped = localizations::preferredLocalizations(*main);
        if (!shipped.isEmpty())
            return shipped.front();
    }
    // Reached without a main bundle or when it yields no localization; an empty result here
    // becomes " " in languageCodeForLocalization.
    const QStringList user = platform::Bundle::preferredLocalizations();
    return user.isEmpty() ? QString() : user.front();
}

std::optional<QVariantMap> ThemeExInfoParser::parseThemeExInfoWithPath(const QString& path)
{
    if (path.isEmpty())
        return std::nullopt;
    m_themeExInfoDocument = platform::NSXMLDocument::fromFile(path);
    if (!m_themeExInfoDocument)
        return std::nullopt;
    // Must come before parseThemeName, whose lookup reads it; a code set earlier through
    // setShortLabel is replaced.
    m_shortLabel = languageCodeForLocalization(preferredLocalization());
    QVariantMap out;
    if (const auto id = parseThemeID())
        out.insert(QStringLiteral("ID"), *id);
    if (const auto name = parseThemeName())
        out.insert(QStringLiteral("themeName"), *name);
    m_themeExInfoDocument.reset();
    // A readable file with neither value gives an empty map, not none.
    return out;
}

std::optional<QString> ThemeExInfoParser::parseThemeID() const
{
    if (!m_themeExInfoDocument)
        return std::nullopt;
    const auto r = XPath::evaluate(m_themeExInfoDocument.get(), QStringLiteral("/themeExInfo/themeId/@id"));
    if (!r.ok || r.nodes.empty())
        return std::nullopt;
    return r.nodes.front().stringValue();
}

std::optional<QString> ThemeExInfoParser::parseThemeName() const
{
    if (!m_themeExInfoDocument)
        return std::nullopt;
    return getLocalizedStringFromStringList(
        XPath::firstElementForXPath(m_themeExInfoDocument.get(), QStringLiteral("/themeExInfo/themeName/stringList")));
}

std::optional<QString> ThemeExInfoParser::getLocalizedStringFromStringList(const NSXMLElement* stringList) const
{
    if (!stringList)
        return std::nullopt;
    // The code is bound as a variable, so quotes in it cannot alter the expression.
    if (NSXMLElement* e = XPath::firstElementForXPath(stringList, QStringLiteral("./string[@lang=$lang]"),
                                                     { { QStringLiteral("lang"), m_shortLabel } }))
        return e->stringValue();
    if (NSXMLElement* e = XPath::firstElementForXPath(stringList, QStringLiteral("./string[@default='yes']")))
        return e->stringValue();
    if (NSXMLElement* e = stringList->firstChildElement(QStringLiteral("string")))
        return e->stringValue();
    // A list without string children ends here, and the map then gets no "themeName".
    return std::nullopt;
}
