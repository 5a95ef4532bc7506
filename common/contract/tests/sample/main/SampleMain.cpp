// The main bundle of the sample add-on: a main object, a view and a job, each counting how
// many of its objects are alive so that the tests see them created and destroyed.
#include "common/contract/AddOnMainBasic.h"
#include "common/contract/AddOnView.h"
#include "common/contract/ExecAddOnBase.h"

#include "platform/core/ClassRegistry.h"

#include <atomic>

extern "C" int sampleLiveInterfaces();

namespace {
std::atomic<int> g_live { 0 };
}

extern "C" __attribute__((visibility("default"))) int sampleLiveInterfaces()
{
    return g_live.load();
}

class SampleMain : public AddOnMainBasic {
public:
    SampleMain() { initAddOnEntryData(QStringLiteral("Sample")); }
};

class SampleView : public AddOnView {
public:
    SampleView() { ++g_live; }
    ~SampleView() override { --g_live; }
};

class SampleJob : public ExecAddOnBase {
public:
    SampleJob() { ++g_live; }
    ~SampleJob() override { --g_live; }
};

LUMENO_REGISTER_CLASS(SampleMain, AddOnMainBasic)
LUMENO_REGISTER_CLASS(SampleView, AddOnView)
LUMENO_REGISTER_CLASS(SampleJob, ExecAddOnBase)
