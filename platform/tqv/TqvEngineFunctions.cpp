#include "platform/tqv/TqvEngineFunctions.h"

extern "C" __attribute__((visibility("default"))) const tqv::EngineFunctions* lumenoTqvEngineFunctions()
{
    static const tqv::EngineFunctions functions = [] {
        tqv::EngineFunctions table;
#define LUMENO_TQV_ENGINE_ENTRY(name) table.name = &::name;
        LUMENO_TQV_ENGINE_FUNCTIONS(LUMENO_TQV_ENGINE_ENTRY)
#undef LUMENO_TQV_ENGINE_ENTRY
        table.TLB_SetImageToTLB_sRGBA8 = static_cast<bool (*)(const TLBImageRecordsRGBA8*, TLB*, TLBParam*)>(&::TLB_SetImageToTLB);
        table.TLB_SetImageToTLB_aRAW8 = static_cast<bool (*)(const TLBImageRecordaRAW8*, TLB*, TLBParam*)>(&::TLB_SetImageToTLB);
        table.RVN_New = []() -> RVN* { return new RVN; };
        table.RVN_Delete = [](RVN* layout) { delete layout; };
#define LUMENO_TQV_LAYOUT_ENTRY(name) table.RVN_##name = &RVN::name;
        LUMENO_TQV_LAYOUT_FUNCTIONS(LUMENO_TQV_LAYOUT_ENTRY)
#undef LUMENO_TQV_LAYOUT_ENTRY
        return table;
    }();
    return &functions;
}
