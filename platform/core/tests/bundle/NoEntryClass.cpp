// A shared object that registers a class but exports no bundle entry function: the loader
// must refuse it and forget its class.
#include "platform/core/ClassRegistry.h"
#include "platform/core/tests/TestInterfaces.h"

class TestNoEntryGreeter : public platform::Object, public ITestGreeter {
public:
    QString greet(const QString& name) const override { return QStringLiteral("psst, ") + name; }
};

LUMENO_REGISTER_CLASS(TestNoEntryGreeter, platform::Object)
