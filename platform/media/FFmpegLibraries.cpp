#include "platform/media/FFmpegLibraries.h"

#include "platform/core/LoadedLibraries.h"

#include <mutex>

namespace platform::ffmpeg {

namespace {

struct Loaded {
    Functions functions;
    QString problem;
};

const Loaded& loaded()
{
    static Loaded state;
    static std::once_flag once;
    std::call_once(once, [] {
        // The versions the code was compiled against; the codec and utility libraries come
        // in as theirs.
        static LoadedLibraries libraries({ "libavformat.so." AV_STRINGIFY(LIBAVFORMAT_VERSION_MAJOR),
                                           "libswscale.so." AV_STRINGIFY(LIBSWSCALE_VERSION_MAJOR) },
                                         QStringLiteral("the movie libraries"));
        Functions functions;
#define LUMENO_FFMPEG_FIND(name) libraries.resolve(functions.name, #name);
        LUMENO_FFMPEG_FUNCTIONS(LUMENO_FFMPEG_FIND)
#undef LUMENO_FFMPEG_FIND
        state.problem = libraries.problem();
        if (state.problem.isEmpty())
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
