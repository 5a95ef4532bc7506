/*
 * Archives small objects to property list data and back, and checks which archives are refused.
 * The test classes write their fields in encodeWithCoder and read them under the same keys in
 * initWithCoder, whose result decides whether the object is accepted. ArchTestSettings owns an
 * ArchTestView, which exercises nesting, and the list of allowed class names passed by the caller
 * limits what may be created.
 */
#include "platform/core/ClassRegistry.h"
#include "platform/core/KeyedArchive.h"

#include <gtest/gtest.h>

using platform::KeyedArchiver;
using platform::KeyedUnarchiver;

namespace {

class ArchTestView : public platform::Object, public platform::Archivable {
public:
    int mode = 0;
    QString title;
    void encodeWithCoder(KeyedArchiver& coder) const override
    {
        coder.encodeValue("mode", mode);
        coder.encodeValue("title", title);
    }
    bool initWithCoder(const KeyedUnarchiver& coder) override
    {
        // The default of -1 makes a missing or wrongly typed mode fail the check below, so such an
        // object is refused like one with a negative mode.
        mode = coder.decodeInt("mode", -1);
        title = coder.decodeString("title");
        return mode >= 0;
    }
};

class ArchTestSettings : public platform::Object, public platform::Archivable {
public:
    double precision = 0;
    std::unique_ptr<ArchTestView> view;
    void encodeWithCoder(KeyedArchiver& coder) const override
    {
        coder.encodeValue("precision", precision);
        // The archiver gets a plain pointer and the settings keep ownership of the view.
        coder.encodeObject("viewSettings", view.get());
    }
    bool initWithCoder(const KeyedUnarchiver& coder) override
    {
        precision = coder.decodeDouble("precision");
        // The view stays null when the nested object is not decoded, and the settings still report
        // success, so a refused view does not refuse its owner.
        view = coder.decodeObject<ArchTestView>("viewSettings");
        return true;
    }
};

// Registered like the others but without Archivable, so it can be created by name and still has to
// be refused by the unarchiver.
class ArchTestNotArchivable : public platform::Object {};

} // namespace

LUMENO_REGISTER_CLASS(ArchTestView, platform::Object)
LUMENO_REGISTER_CLASS(ArchTestSettings, platform::Object)
LUMENO_REGISTER_CLASS(ArchTestNotArchivable, platform::Object)

TEST(KeyedArchive, NestedObjectsRoundTripThroughPlistData)
{
    ArchTestSettings settings;
    settings.precision = 0.75;
    settings.view = std::make_unique<ArchTestView>();
    settings.view->mode = 3;
    settings.view->title = QStringLiteral("Événements");

    QString error;
    auto data = KeyedArchiver::archivedData(settings, &error);
    ASSERT_TRUE(data) << error.toStdString();
    EXPECT_TRUE(data->contains("<string>ArchTestSettings</string>"));

    // The nested class has to be named too, as permission for the outer class does not extend to
    // it.
    auto back = KeyedUnarchiver::unarchiveData(*data, { "ArchTestSettings", "ArchTestView" }, &error);
    auto* typed = dynamic_cast<ArchTestSettings*>(back.get());
    ASSERT_NE(typed, nullptr) << error.toStdString();
    EXPECT_DOUBLE_EQ(typed->precision, 0.75);
    ASSERT_NE(typed->view, nullptr);
    EXPECT_EQ(typed->view->mode, 3);
    EXPECT_EQ(typed->view->title, QStringLiteral("Événements"));
}

TEST(KeyedArchive, DecodesOnlyAllowedRegisteredArchivableClasses)
{
    ArchTestSettings settings;
    settings.view = std::make_unique<ArchTestView>();
    const QVariantMap archive = *KeyedArchiver::archiveObject(settings);

    // The nested class is not allowed: the object decodes without it.
    auto partial = KeyedUnarchiver::unarchiveAs<ArchTestSettings>(archive, { "ArchTestSettings" });
    ASSERT_NE(partial, nullptr);
    EXPECT_EQ(partial->view, nullptr);

    // Each row fails for one reason of its own. In the last one the class is allowed and
    // archivable, but mode -5 makes initWithCoder return false.
    const struct {
        const char* what;
        QVariantMap archive;
        QStringList allowed;
    } refused[] = {
        { "not in the allowed list", archive, { "ArchTestView" } },
        { "no class name", QVariantMap { { "precision", 1.0 } }, { "ArchTestSettings" } },
        { "unknown class", QVariantMap { { "$class", "NoSuchClass" } }, { "NoSuchClass" } },
        { "class that is not archivable", QVariantMap { { "$class", "ArchTestNotArchivable" } }, { "ArchTestNotArchivable" } },
        { "object that refuses its fields", QVariantMap { { "$class", "ArchTestView" }, { "mode", -5 } }, { "ArchTestView" } },
    };
    for (const auto& c : refused) {
        QString error;
        EXPECT_EQ(KeyedUnarchiver::unarchive(c.archive, c.allowed, &error), nullptr) << c.what;
        EXPECT_FALSE(error.isEmpty()) << c.what;
    }
}

TEST(KeyedArchive, TypedReadsFallBackOnWrongTypes)
{
    // The stored types differ from the ones asked for: the text "12" is not converted to a number,
    // so the default 7 comes back, and the number 12 is not turned into text. An integer 1 does
    // read as true.
    KeyedUnarchiver coder(QVariantMap { { "n", QStringLiteral("12") }, { "s", 12 }, { "b", qlonglong(1) } }, {});
    EXPECT_EQ(coder.decodeInt("n", 7), 7);
    EXPECT_EQ(coder.decodeString("s", "x"), QStringLiteral("x"));
    EXPECT_TRUE(coder.decodeBool("b"));
    EXPECT_EQ(coder.decodeInt("missing", 9), 9);
}
