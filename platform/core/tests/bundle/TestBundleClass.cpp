// Classes of the test bundle. TestGreeter is an interface the tests also know.
#include "platform/core/ClassRegistry.h"
#include "platform/core/tests/TestInterfaces.h"

class TestBundlePrincipal : public platform::Object, public ITestGreeter {
public:
    QString greet(const QString& name) const override { return QStringLiteral("hello, ") + name; }
};

class TestBundleHelper : public TestBundlePrincipal {
public:
    QString greet(const QString& name) const override { return QStringLiteral("hi, ") + name; }
};

LUMENO_REGISTER_CLASS(TestBundlePrincipal, platform::Object)
LUMENO_REGISTER_CLASS(TestBundleHelper, TestBundlePrincipal)
