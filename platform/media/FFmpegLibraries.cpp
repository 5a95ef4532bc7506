#include "platform/media/FFmpegLibraries.h"

#include <mutex>
#include <vector>

#include <dlfcn.h>

namespace platform::ffmpeg {

namespace {

// The versions the code was compiled against; the codec and utility libraries come in as
// theirs.
const char* const kLibraries[] = { "libavformat.so." AV_STRINGIFY(LIBAVFORMAT_VERSION_MAJOR),
                                   "libswscale.so." AV_STRINGIFY(LIBSWSCALE_VERSION_MAJOR) };

struct Loaded {
    Functions functions;
    QString problem;
};

const Loaded& loaded()
{
    static Loaded state;
    static std::once_flag once;
    std::call_once(once, [] {
        std::vector<void*> handles;
        for (const char* name : kLibraries) {
            void* handle = ::dlopen(name, RTLD_NOW | RTLD_LOCAL);
            if (!handle) {
                state.problem = QStringLiteral("the movie libraries cannot be loaded: %1").arg(QString::fromLocal8Bit(::dlerror()));
                return;
            }
            handles.push_back(handle);
        }
        // Each library's handle also finds the functions of the libraries it needs.
        auto find = [&handles](const char* name) -> void* {
            for (void* handle : handles) {
                if (void* symbol = ::dlsym(handle, name))
                    return symbol;
            }
            return nullptr;
        };
        Functions functions;
        QString missing;
#define LUMENO_FFMPEG_FIND(name)                                                                                       \
    functions.name = reinterpret_cast<decltype(functions.name)>(find(#name));                                         \
    if (!functions.name && missing.isEmpty())                                                                         \
        missing = QStringLiteral(#name);
        LUMENO_FFMPEG_FUNCTIONS(LUMENO_FFMPEG_FIND)
#undef LUMENO_FFMPEG_FIND
        if (!missing.isEmpty()) {
            state.problem = QStringLiteral("the movie libraries have no %1").arg(missing);
            return;
        }
        state.functions = functions;
    });
    return state;
}

} // namespace

bool load(QString* error)
{
    const Loaded& state = loaded();
    if (!state.problem.isEmpty() && error)
        *error = state.problem;
    return state.problem.isEmpty();
}

const Functions& functions()
{
    return loaded().functions;
}

} // namespace platform::ffmpeg
