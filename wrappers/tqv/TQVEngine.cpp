#include "wrappers/tqv/TQVEngine.h"

#include "platform/core/LoadedLibraries.h"

#include <QLoggingCategory>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <type_traits>

Q_LOGGING_CATEGORY(lcTqvEngine, "lumeno.tqv")

namespace tqvwrapper {

namespace {

struct Loaded {
    const tqv::EngineFunctions* functions = nullptr;
    QString problem;
};

const Loaded& loaded()
{
    static Loaded state;
    static std::once_flag once;
    std::call_once(once, [] {
        // Found in this library's own folder (its run path). Tests point the loader at an
        // engine that is not there: a bare name only, so no folder of the caller's choosing.
        QByteArray name = qgetenv("LUMENO_TQV_ENGINE_LIBRARY");
        if (name.isEmpty() || name.contains('/'))
            name = tqv::kEngineLibraryName;
        static platform::LoadedLibraries library({name.constData()}, QStringLiteral("the photo engine"));
        state.functions = library.entryTable<tqv::EngineFunctions>(tqv::kEngineEntryPoint);
        if (!state.functions) {
            state.problem = library.problem();
            qCWarning(lcTqvEngine, "%s; pictures are neither sensed nor corrected", qPrintable(state.problem));
        }
    });
    return state;
}

// What the engine's calls do without the engine: the record they are given, if any, says
// why, and the answer is false, zero or null.
void markRecord(TLBParam* record)
{
    if (record)
        record->error = TLB_RESULT_OTHER;
}

template <typename Argument>
void markRecord(const Argument&)
{
}

template <typename Function>
struct Absent;

template <typename Result, typename... Arguments>
struct Absent<Result (*)(Arguments...)> {
    static Result call(Arguments... arguments)
    {
        (markRecord(arguments), ...);
        if constexpr (!std::is_void_v<Result>)
            return Result {};
    }
};

bool absentDetector(char* reason, int32_t size)
{
    const QByteArray why = engineProblem().toUtf8();
    if (reason && size > 0) {
        const size_t n = std::min(size_t(why.size()), size_t(size) - 1);
        std::memcpy(reason, why.constData(), n);
        reason[n] = '\0';
    }
    return false;
}

void* absentBlock(size_t)
{
    throw TLBException(TLBEx_Other);
}

const tqv::EngineFunctions& absentEngine()
{
    static const tqv::EngineFunctions table = [] {
        tqv::EngineFunctions t;
#define LUMENO_TQV_ABSENT(name) t.name = &Absent<decltype(&::name)>::call;
        LUMENO_TQV_ENGINE_FUNCTIONS(LUMENO_TQV_ABSENT)
#undef LUMENO_TQV_ABSENT
        t.TLB_SetImageToTLB_sRGBA8 = &Absent<decltype(t.TLB_SetImageToTLB_sRGBA8)>::call;
        t.TLB_SetImageToTLB_aRAW8 = &Absent<decltype(t.TLB_SetImageToTLB_aRAW8)>::call;
        t.TLB_FaceDetectorReady = &absentDetector;
        t.QBAlloc = &absentBlock;
        // No layout engine object is made, so its member functions are never reached.
        t.RVN_New = &Absent<decltype(t.RVN_New)>::call;
        t.RVN_Delete = &Absent<decltype(t.RVN_Delete)>::call;
        return t;
    }();
    return table;
}

} // namespace

const tqv::EngineFunctions& engine()
{
    const Loaded& state = loaded();
    return state.functions ? *state.functions : absentEngine();
}

QString engineProblem()
{
    return loaded().problem;
}

} // namespace tqvwrapper
