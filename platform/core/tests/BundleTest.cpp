/*
 * Exercises Bundle from opening a folder to creating objects from its code, with prebuilt plugins
 * found through LUMENO_TEST_BUNDLES and with broken ones written into a temporary home. The tests
 * keep two stages apart: open() reads the description and may succeed for a bundle whose code is
 * unusable, while load() is where the library itself is refused. Classes are looked up in
 * ClassRegistry through static calls, so a class loaded by one test can be seen by the next. The
 * refusal tests end by loading a good bundle, to show that a failure does not spoil later loads.
 */
#include "platform/core/Bundle.h"
#include "platform/core/ClassRegistry.h"
#include "platform/core/PropertyList.h"
#include "platform/core/tests/TestInterfaces.h"
#include "platform/testsupport/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QLocale>

#include <gtest/gtest.h>

#include <sys/stat.h>

using platform::Bundle;

namespace {

QString testBundlePath()
{
    return qEnvironmentVariable("LUMENO_TEST_BUNDLES") + QStringLiteral("/lumenotestbundle.plugin");
}

// A null pointer leaves that file out, so a bundle can lack its Info.plist or its library. The
// library takes the bundle's name plus .so, so the name given to infoFor has to match: the bundle
// "broken" needs broken.so.
QString makeBundle(const QString& root, const QString& name, const QByteArray* infoPlist, const QByteArray* executable)
{
    const QString path = root + QLatin1Char('/') + name + QStringLiteral(".plugin");
    QDir().mkpath(path);
    if (infoPlist)
        testsupport::writeFile(path + QStringLiteral("/Info.plist"), *infoPlist);
    if (executable)
        testsupport::writeFile(path + QStringLiteral("/") + name + QStringLiteral(".so"), *executable);
    return path;
}

QByteArray infoFor(const QString& executable)
{
    // The class Nothing is only a name: the bundles that use this description fail before a class
    // is made.
    QVariantMap info { { "CFBundleExecutable", executable }, { "NSPrincipalClass", "Nothing" } };
    return *platform::PropertyList::toData(info);
}

} // namespace

TEST(Bundle, LoadsCodeAndCreatesItsClassesByName)
{
    // Holds only while nothing in this process has loaded the bundle yet, so a test that loads it
    // must not run before this one.
    EXPECT_FALSE(platform::ClassRegistry::classExists("TestBundleHelper"));
    QString error;
    auto bundle = Bundle::open(testBundlePath(), &error);
    ASSERT_NE(bundle, nullptr) << error.toStdString();
    EXPECT_EQ(bundle->identifier(), QStringLiteral("org.lumeno.tests.bundle"));
    EXPECT_EQ(Bundle::open(testBundlePath()), bundle);

    // No load() comes first: creating the principal object loads the code, as isLoaded() shows
    // below.
    auto principal = bundle->createPrincipalObject(&error);
    ASSERT_NE(principal, nullptr) << error.toStdString();
    EXPECT_TRUE(bundle->isLoaded());
    auto* greeter = dynamic_cast<ITestGreeter*>(principal.get());
    ASSERT_NE(greeter, nullptr);
    EXPECT_EQ(greeter->greet("Ann"), QStringLiteral("hello, Ann"));

    auto helper = platform::ClassRegistry::createAs<ITestGreeter>("TestBundleHelper");
    ASSERT_NE(helper, nullptr);
    EXPECT_EQ(helper->greet("Bo"), QStringLiteral("hi, Bo"));
    EXPECT_TRUE(platform::ClassRegistry::isKindOf("TestBundleHelper", "TestBundlePrincipal"));
    EXPECT_EQ(Bundle::bundleForClass("TestBundleHelper"), bundle);
    EXPECT_EQ(Bundle::bundleWithIdentifier("org.lumeno.tests.bundle"), bundle);
}

TEST(Bundle, FindsResourcesAndLocalisedStrings)
{
    auto bundle = Bundle::open(testBundlePath());
    ASSERT_NE(bundle, nullptr);
    EXPECT_TRUE(bundle->pathForResource("icon_N", "png").endsWith("/Resources/icon_N.png"));
    EXPECT_EQ(bundle->pathForResource("icon_N.png"), bundle->pathForResource("icon_N", "png"));
    EXPECT_TRUE(bundle->pathForResource("missing", "png").isEmpty());
    // A name with .. in it finds nothing, though an Info.plist does lie in the bundle.
    EXPECT_TRUE(bundle->pathForResource("../Info", "plist").isEmpty());

    // The default locale is global to the process; it is put back at the end, and the EXPECT
    // checks between do not leave the test early.
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    EXPECT_EQ(bundle->localizedString("GREETING"), QStringLiteral("Bonjour"));
    // French has no such entry, so the text comes from the English table; a key in no table gives
    // the default passed in, or else the key itself.
    EXPECT_EQ(bundle->localizedString("ONLY_EN"), QStringLiteral("English only"));
    EXPECT_EQ(bundle->localizedString("NO_SUCH_KEY"), QStringLiteral("NO_SUCH_KEY"));
    EXPECT_EQ(bundle->localizedString("NO_SUCH_KEY", "Default"), QStringLiteral("Default"));
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(bundle->localizedString("GREETING"), QStringLiteral("Good morning"));
    QLocale::setDefault(saved);
}

TEST(Bundle, BrokenBundlesAreRefusedWithAReason)
{
    testsupport::TempHome home;
    const QString root = home.file("bundles");
    const QByteArray garbage("<plist><dict><key>CFBundleExecutable</key>");
    const QByteArray notElf("this is not a shared object");
    const QByteArray goodInfo = infoFor("broken.so");

    QString error;
    EXPECT_EQ(Bundle::open(root + "/absent.plugin", &error), nullptr);
    EXPECT_NE(error.indexOf("does not exist"), -1);
    EXPECT_EQ(Bundle::open(makeBundle(root, "noplist", nullptr, nullptr), &error), nullptr);
    EXPECT_NE(error.indexOf("Info.plist"), -1) << error.toStdString();
    EXPECT_EQ(Bundle::open(makeBundle(root, "badplist", &garbage, nullptr), &error), nullptr);
    EXPECT_NE(error.indexOf("refused"), -1) << error.toStdString();

    // open() does not insist on the library being there, so a missing one is reported only by
    // load().
    const QByteArray missingInfo = infoFor("missing.so");
    auto noLib = Bundle::open(makeBundle(root, "missing", &missingInfo, nullptr), &error);
    ASSERT_NE(noLib, nullptr);
    EXPECT_FALSE(noLib->load(&error));
    EXPECT_NE(error.indexOf("missing"), -1) << error.toStdString();

    auto broken = Bundle::open(makeBundle(root, "broken", &goodInfo, &notElf), &error);
    ASSERT_NE(broken, nullptr);
    EXPECT_FALSE(broken->load(&error));
    EXPECT_NE(error.indexOf("cannot be loaded"), -1) << error.toStdString();
    EXPECT_EQ(broken->createPrincipalObject(&error), nullptr);

    // From the bundle's folder this name would climb two levels up; the bundle still opens, but
    // its executable path stays empty and load() fails.
    const QByteArray escaping = infoFor("../../evil.so");
    auto outside = Bundle::open(makeBundle(root, "escaping", &escaping, nullptr), &error);
    ASSERT_NE(outside, nullptr);
    EXPECT_TRUE(outside->executablePath().isEmpty());
    EXPECT_FALSE(outside->load(&error));

    // The others keep loading.
    auto good = Bundle::open(testBundlePath(), &error);
    ASSERT_NE(good, nullptr);
    EXPECT_TRUE(good->load(&error)) << error.toStdString();
}

TEST(Bundle, CodeIsLoadedOnlyFromTrustedFilesThatAnswerTheEntryFunction)
{
    testsupport::TempHome home;
    const QString built = qEnvironmentVariable("LUMENO_TEST_BUNDLES");
    auto copyBundle = [&](const QString& name, const QString& as) {
        const QString from = built + "/" + name + ".plugin";
        const QString to = home.file(as) + "/" + name + ".plugin";
        QDir().mkpath(to);
        for (const QString& file : { QStringLiteral("Info.plist"), name + ".so" })
            EXPECT_TRUE(QFile::copy(from + "/" + file, to + "/" + file)) << file.toStdString();
        return to;
    };

    // A copy of a good bundle in a folder its group may write is refused before it loads.
    const QString shared = copyBundle("lumenotestbundle", "shared");
    // Mode 0775 lets the group write but not others, hence the message about the group. It is set
    // on the folder above the bundle, so the check has to look past the bundle's own files.
    ASSERT_EQ(::chmod(QFile::encodeName(home.file("shared")).constData(), 0775), 0);
    QString error;
    auto untrusted = Bundle::open(shared, &error);
    ASSERT_NE(untrusted, nullptr) << error.toStdString();
    EXPECT_FALSE(untrusted->load(&error));
    EXPECT_NE(error.indexOf("can be written by its group"), -1) << error.toStdString();
    EXPECT_FALSE(untrusted->isLoaded());

    // A shared object without the entry function loads no class into the registry.
    auto noEntry = Bundle::open(built + "/lumenotestnoentry.plugin", &error);
    ASSERT_NE(noEntry, nullptr) << error.toStdString();
    EXPECT_FALSE(noEntry->load(&error));
    EXPECT_NE(error.indexOf("no lumeno_bundle_register function"), -1) << error.toStdString();
    EXPECT_EQ(noEntry->createPrincipalObject(&error), nullptr);
    EXPECT_FALSE(platform::ClassRegistry::classExists("TestNoEntryGreeter"));

    auto good = Bundle::open(testBundlePath(), &error);
    ASSERT_NE(good, nullptr);
    EXPECT_TRUE(good->load(&error)) << error.toStdString();
}
