// Addresses of the online manual. The application does not know the manual's address: it asks
// the maker's redirect service with the product, version, language and page, and the service
// forwards the browser to the right page.
#pragma once

#include <QHash>
#include <QString>

class GXCommonResourceProvider {
public:
    GXCommonResourceProvider() = delete;

    // The request address of the redirect service.
    static constexpr const char* kRedirectService = "https://support.lumeno.org/rd2.cgi";

    // The language code table; built on first use.
    static const QHash<QString, QString>& initialize();
    // The first of the application's localisations in the user's order, "English" when none.
    static QString currentOSLanguageCode();
    static QString currentLanguageCode();
    static QString currentApplicationVersionString();
    static QString currentOSVersionString();
    static QString currentWebManualRedirectURLStringCommon();
    static QString currentWebManualRedirectURLStringTop();
    static QString currentWebManualRedirectURLStringSelectThemeAndMainPeople();

    // The language code of a localisation name; "EN" for one not in the table.
    static QString languageCodeForLocalization(const QString& localization);
    // The common part for a given version and language code.
    static QString redirectURLStringCommon(const QString& version, const QString& languageCode);
};
