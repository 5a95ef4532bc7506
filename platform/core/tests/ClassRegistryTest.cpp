/*
 * Registers two small classes and an interface, then asks ClassRegistry about them by name:
 * creation, superclass, kind, interface and library. RegTestSquare derives from RegTestBase and
 * also implements IRegTestShape, so one pair of classes yields both the positive and the negative
 * answers. The registrations stand outside the tests, and the tests depend on them.
 */
#include "platform/core/ClassRegistry.h"

#include <gtest/gtest.h>

using platform::ClassRegistry;

namespace {

class IRegTestShape {
public:
    virtual ~IRegTestShape() = default;
    virtual int corners() const = 0;
};

class RegTestBase : public platform::Object {};
// The interface is not derived from platform::Object, so reaching it from an Object pointer takes
// a cast across the two bases.
class RegTestSquare : public RegTestBase, public IRegTestShape {
public:
    int corners() const override { return 4; }
};

} // namespace

LUMENO_REGISTER_CLASS(RegTestBase, platform::Object)
LUMENO_REGISTER_CLASS(RegTestSquare, RegTestBase)
LUMENO_REGISTER_INTERFACE(IRegTestShape)

TEST(ClassRegistry, CreatesByNameAndAnswersNullForUnknownNames)
{
    auto square = ClassRegistry::create("RegTestSquare");
    ASSERT_NE(square, nullptr);
    EXPECT_EQ(square->className(), QStringLiteral("RegTestSquare"));
    EXPECT_EQ(ClassRegistry::create("NoSuchClass"), nullptr);
    EXPECT_EQ(ClassRegistry::create(QString()), nullptr);
    auto shape = ClassRegistry::createAs<IRegTestShape>("RegTestSquare");
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(shape->corners(), 4);
    // RegTestBase is registered but lacks the interface, so the null here comes from the type and
    // not from an unknown name.
    EXPECT_EQ(ClassRegistry::createAs<IRegTestShape>("RegTestBase"), nullptr);
}

TEST(ClassRegistry, KnowsSuperclassesInterfacesAndOrigin)
{
    EXPECT_EQ(ClassRegistry::superclassName("RegTestSquare"), QStringLiteral("RegTestBase"));
    EXPECT_TRUE(ClassRegistry::isKindOf("RegTestSquare", "RegTestBase"));
    EXPECT_FALSE(ClassRegistry::isKindOf("RegTestBase", "RegTestSquare"));
    auto square = ClassRegistry::create("RegTestSquare");
    auto base = ClassRegistry::create("RegTestBase");
    EXPECT_TRUE(ClassRegistry::conformsTo(square.get(), "IRegTestShape"));
    EXPECT_FALSE(ClassRegistry::conformsTo(base.get(), "IRegTestShape"));
    EXPECT_FALSE(ClassRegistry::conformsTo(square.get(), "INoSuchInterface"));
    EXPECT_FALSE(ClassRegistry::conformsTo(nullptr, "IRegTestShape"));
    // Classes of the test program itself come from the test program.
    EXPECT_TRUE(ClassRegistry::libraryPathOfClass("RegTestSquare").endsWith("platform_core_tests"));
}

TEST(ClassRegistry, FirstRegistrationOfANameWins)
{
    // This factory makes an object without IRegTestShape, so the cast at the end shows which
    // factory the name still uses.
    auto factory = []() -> platform::Object* { return new RegTestBase; };
    int marker = 0;
    EXPECT_FALSE(ClassRegistry::registerClass("RegTestSquare", typeid(RegTestBase), nullptr, factory, &marker));
    EXPECT_NE(dynamic_cast<IRegTestShape*>(ClassRegistry::create("RegTestSquare").get()), nullptr);
}
