// Requests to the manual's redirect service.
#include "common/util/GXCommonResourceProvider.h"

#include "platform/testsupport/TestSupport.h"

#include <QDir>
#include <QTemporaryDir>
#include <QUrlQuery>

#include <gtest/gtest.h>

TEST(ManualLinks, TopPageQueryInItsOrder)
{
    const QString url = GXCommonResourceProvider::redirectURLStringCommon("3.2.0", "DE") + "CTN=LMQ%2FTop.html";
    EXPECT_TRUE(url.startsWith(QLatin1String(GXCommonResourceProvider::kRedirectService) + "?"));
    // section() returns everything after the first question mark, so the order of the fields and
    // the escaped slash are compared as plain text.
    EXPECT_EQ(url.section('?', 1), QStringLiteral("FNC=LMQ&OSV=M&SFV=3.2.0&LNG=DE&CTV=3.2&CTN=LMQ%2FTop.html"));

    struct Case {
        const char* localization;
        const char* code;
    };
    // Korean and the bare code de are expected to fall back to EN, although ru and zh_CN are
    // recognised.
    for (const Case& c : { Case { "German", "DE" }, Case { "Japanese", "JP" }, Case { "Britain", "EN" }, Case { "zh_CN", "SC" },
                           Case { "ru", "RU" }, Case { "Korean", "EN" }, Case { "de", "EN" } })
        EXPECT_EQ(GXCommonResourceProvider::languageCodeForLocalization(c.localization), QLatin1String(c.code)) << c.localization;
}

TEST(ManualLinks, VersionAndLanguageComeFromTheApplicationBundle)
{
    // An empty folder has neither Info.plist nor a language folder, so the defaults are expected:
    // 1.0.0 and English, which becomes LNG=EN.
    QTemporaryDir app;
    testsupport::ScopedEnv env;
    env.set("LUMENO_APP_DIR", app.path());
    EXPECT_EQ(GXCommonResourceProvider::currentApplicationVersionString(), QStringLiteral("1.0.0"));
    EXPECT_EQ(GXCommonResourceProvider::currentOSLanguageCode(), QStringLiteral("English"));
    EXPECT_TRUE(GXCommonResourceProvider::currentWebManualRedirectURLStringSelectThemeAndMainPeople().endsWith(
        "SFV=1.0.0&LNG=EN&CTV=3.2&CTN=LMQ%2Flmq-097.html"));

    QTemporaryDir other;
    // Switching folders within one process also checks that nothing is remembered from the first.
    // CTV stays 3.2 for both versions, so it does not follow the application's version.
    env.set("LUMENO_APP_DIR", other.path());
    QDir().mkpath(other.path() + "/Resources/German.lproj");
    testsupport::writeFile(other.path() + "/Info.plist",
                           "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>CFBundleShortVersionString</key>"
                           "<string>3.2.0</string></dict></plist>");
    EXPECT_EQ(GXCommonResourceProvider::currentWebManualRedirectURLStringTop().section('?', 1),
              QStringLiteral("FNC=LMQ&OSV=M&SFV=3.2.0&LNG=DE&CTV=3.2&CTN=LMQ%2FTop.html"));
    const QString os = GXCommonResourceProvider::currentOSVersionString();
    // The real version depends on the machine, so only its three-part form is checked.
    EXPECT_EQ(os.count('.'), 2) << os.toStdString();
}
