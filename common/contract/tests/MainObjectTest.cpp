// Main objects and interface objects: counting, creating and releasing by class name, from
// the sample main bundle and from the base classes.
#include "SampleAddOn.h"

#include "common/contract/AddOnMainBasic.h"
#include "common/contract/IDiraVudeInterface.h"
#include "common/util/GXHelper.h"

#include "platform/core/Bundle.h"
#include "platform/core/ClassRegistry.h"

#include <QLibrary>

#include <gtest/gtest.h>

#include <thread>

namespace {

// A host that offers no interfaces. The tests only compare its address with the one the main
// object keeps.
class Host : public IDiraVudeInterface {
public:
    platform::Object* getInterface(const QString&) override { return nullptr; }
};

// Loads the sample main bundle and hands its principal object to the caller. A class other than
// AddOnMainBasic gives null without a recorded failure, so the caller has to check.
std::unique_ptr<AddOnMainBasic> loadSampleMain()
{
    QString error;
    const auto bundle = platform::Bundle::open(sample::mainBundlePath(), &error);
    EXPECT_NE(bundle, nullptr) << error.toStdString();
    if (!bundle)
        return nullptr;
    auto principal = bundle->createPrincipalObject(&error);
    EXPECT_NE(principal, nullptr) << error.toStdString();
    auto* main = dynamic_cast<AddOnMainBasic*>(principal.get());
    // Ownership moves only after a successful cast; otherwise `principal` destroys the object on
    // return.
    if (main)
        principal.release();
    return std::unique_ptr<AddOnMainBasic>(main);
}

// Asks the sample main library how many of its interface objects exist, or gives -1 when the
// function cannot be found.
int liveSampleInterfaces()
{
    using Count = int (*)();
    // Looked up once per process. The temporary QLibrary does not unload the library when it is
    // destroyed, so the stored function pointer stays valid.
    static auto count = reinterpret_cast<Count>(
        QLibrary(sample::mainBundlePath() + QStringLiteral("/kslmqsamplemain.so")).resolve("sampleLiveInterfaces"));
    EXPECT_NE(count, nullptr);
    return count ? count() : -1;
}

} // namespace

TEST(MainObject, SampleMainCreatesAndReleasesInterfacesByClassName)
{
    auto main = loadSampleMain();
    ASSERT_NE(main, nullptr);
    ASSERT_NE(main->addOnEntryData(), nullptr) << "read from kslmqsample.plugin beside the main bundle";
    EXPECT_EQ(main->addOnEntryData()->addOnID(), QStringLiteral("org.lumeno.sample"));

    EXPECT_EQ(main->createInterface(QStringLiteral("SampleView")), nullptr) << "not initialised yet";
    EXPECT_EQ(main->releaseInterface(nullptr), kStatusNotInitialized);

    Host host;
    Host other;
    // initialize() returns the new count, so two calls need two unInitialize() calls before the
    // object counts as uninitialised again.
    EXPECT_EQ(main->initialize(&host), 1);
    EXPECT_EQ(main->initialize(&other), 2);
    EXPECT_EQ(main->diraVudeInterface(), &host) << "only the first call keeps the host";

    EXPECT_EQ(main->createInterface(QStringLiteral("NoSuchClass")), nullptr);
    EXPECT_EQ(main->createInterface(QString()), nullptr);
    // The counter covers the whole process, so later checks compare with this starting value: +2
    // after two creations, +1 after one release, and back to it at the end.
    const int before = liveSampleInterfaces();
    platform::Object* view = main->createInterface(QStringLiteral("SampleView"));
    platform::Object* job = main->createInterface(QStringLiteral("SampleJob"));
    ASSERT_NE(view, nullptr);
    ASSERT_NE(job, nullptr);
    EXPECT_EQ(liveSampleInterfaces(), before + 2);
    EXPECT_TRUE(platform::ClassRegistry::conformsTo(view, QStringLiteral("IAddOnView")));
    EXPECT_TRUE(platform::ClassRegistry::conformsTo(job, QStringLiteral("IExecAddOn")));
    EXPECT_TRUE(platform::ClassRegistry::conformsTo(job, QStringLiteral("IExecParameter")));
    EXPECT_TRUE(main->isContainsInstance(view));

    AddOnMainBasic otherMain;
    // Needed for the next check: without it the release would be refused with
    // kStatusNotInitialized and would say nothing about who created the object.
    otherMain.initialize(&host);
    EXPECT_EQ(otherMain.releaseInterface(view), kStatusInvalidArgument) << "created by another main object";

    EXPECT_EQ(main->releaseInterface(view), kStatusOK);
    EXPECT_EQ(liveSampleInterfaces(), before + 1) << "released objects are destroyed";
    EXPECT_FALSE(main->isContainsInstance(view));
    // `view` is a stale address by now, and it must be refused like any pointer the main object
    // does not hold.
    EXPECT_EQ(main->releaseInterface(view), kStatusInvalidArgument) << "a second release";

    // The count goes from 2 to 1 to 0 and then stays at 0. `job` is left unreleased on purpose, to
    // show that releasing is refused after that point and that the destructor cleans up.
    EXPECT_EQ(main->unInitialize(), 1);
    EXPECT_EQ(main->unInitialize(), 0);
    EXPECT_EQ(main->unInitialize(), 0);
    EXPECT_EQ(main->releaseInterface(job), kStatusNotInitialized);
    EXPECT_EQ(main->diraVudeInterface(), &host) << "held until the main object goes";
    main.reset();
    EXPECT_EQ(liveSampleInterfaces(), before) << "the main object destroys what it still holds";
}

// Both threads share one main object but release only what they created, so the test is about the
// list of held objects and not about sharing an interface.
TEST(MainObject, CreatingAndReleasingFromTwoThreads)
{
    AddOnMainBasic main;
    // The host may be null: the call still counts, and interfaces can be created afterwards.
    main.initialize(nullptr);
    std::atomic<int> failures { 0 };
    auto work = [&] {
        for (int i = 0; i < 2000; ++i) {
            platform::Object* object = main.createInterface(QStringLiteral("AddOnView"));
            // The conditions run in order, so the release is reached only for an object that
            // exists and is listed. Two threads of 2000 rounds make 4000 such cycles.
            if (!object || !main.isContainsInstance(object) || main.releaseInterface(object) != kStatusOK)
                ++failures;
        }
    };
    std::thread a(work);
    std::thread b(work);
    a.join();
    b.join();
    // Read after both joins, when no thread can change the total any more.
    EXPECT_EQ(failures.load(), 0);
}

// The first name is what a class offers, the second what is asked for. An interface includes
// itself, and an unknown name includes nothing.
TEST(MainObject, InterfaceNamesKnowWhatTheyInclude)
{
    EXPECT_TRUE(GXHelper::conformsToAddOnInterface(QStringLiteral("IExecAddOn"), QStringLiteral("IExecParameter")));
    EXPECT_TRUE(GXHelper::conformsToAddOnInterface(QStringLiteral("IAddOnView"), QStringLiteral("IAddOnView")));
    EXPECT_FALSE(GXHelper::conformsToAddOnInterface(QStringLiteral("IExecAddOn"), QStringLiteral("IAddOnView")));
    EXPECT_FALSE(GXHelper::conformsToAddOnInterface(QStringLiteral("INoSuchInterface"), QStringLiteral("IAddOnView")));
}
