#include "common/util/GXCommonResourceProvider.h"

#include "common/util/GXHelper.h"
#include "common/util/Localizations.h"

#include "platform/core/Bundle.h"

const QHash<QString, QString>& GXCommonResourceProvider::initialize()
{
    static const QHash<QString, QString> table {
        { QStringLiteral("Japanese"), QStringLiteral("JP") }, { QStringLiteral("Britain"), QStringLiteral("EN") },
        { QStringLiteral("English"), QStringLiteral("EN") },  { QStringLiteral("German"), QStringLiteral("DE") },
        { QStringLiteral("French"), QStringLiteral("FR") },   { QStringLiteral("Italian"), QStringLiteral("IT") },
        { QStringLiteral("Spanish"), QStringLiteral("ES") },  { QStringLiteral("Dutch"), QStringLiteral("NL") },
        { QStringLiteral("zh_CN"), QStringLiteral("SC") },    { QStringLiteral("ru"), QStringLiteral("RU") },
        { QStringLiteral("pt"), QStringLiteral("PT") },       { QStringLiteral("pl"), QStringLiteral("PL") },
    };
    return table;
}

QString GXCommonResourceProvider::currentOSLanguageCode()
{
    const QStringList shipped = localizations::preferredLocalizations(*platform::Bundle::mainBundle());
    return shipped.isEmpty() ? QStringLiteral("English") : shipped.first();
}

QString GXCommonResourceProvider::languageCodeForLocalization(const QString& localization)
{
    return initialize().value(localization, QStringLiteral("EN"));
}

QString GXCommonResourceProvider::currentLanguageCode()
{
    return languageCodeForLocalization(currentOSLanguageCode());
}

QString GXCommonResourceProvider::currentApplicationVersionString()
{
    const QString version
        = platform::Bundle::mainBundle()->objectForInfoDictionaryKey(QStringLiteral("CFBundleShortVersionString")).toString();
    return version.isEmpty() ? QStringLiteral("1.0.0") : version;
}

QString GXCommonResourceProvider::currentOSVersionString()
{
    qint32 packed = 0;
    GXHelper::osVersionValue(&packed);
    return QStringLiteral("%1.%2.%3").arg((packed >> 16) & 0x7FFF).arg((packed >> 8) & 0xFF).arg(packed & 0xFF);
}

QString GXCommonResourceProvider::redirectURLStringCommon(const QString& version, const QString& languageCode)
{
    return QLatin1String(kRedirectService) + QLatin1String("?FNC=LMQ&OSV=M&SFV=") + version + QLatin1String("&LNG=")
        + languageCode + QLatin1String("&CTV=3.2&");
}

QString GXCommonResourceProvider::currentWebManualRedirectURLStringCommon()
{
    return redirectURLStringCommon(currentApplicationVersionString(), currentLanguageCode());
}

QString GXCommonResourceProvider::currentWebManualRedirectURLStringTop()
{
    return currentWebManualRedirectURLStringCommon() + QLatin1String("CTN=LMQ%2FTop.html");
}

QString GXCommonResourceProvider::currentWebManualRedirectURLStringSelectThemeAndMainPeople()
{
    return currentWebManualRedirectURLStringCommon() + QLatin1String("CTN=LMQ%2Flmq-097.html");
}
