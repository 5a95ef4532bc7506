#include "platform/media/FFmpegLibraries.h"

#include "platform/core/LoadedLibraries.h"

namespace platform::ffmpeg {

namespace {

QString fill(Functions& functions)
{
    // The versions the code was compiled against; the codec and utility libraries come in as
    // theirs.
    static LoadedLibraries libraries({ "libavformat.so." AV_STRINGIFY(LIBAVFORMAT_VERSION_MAJOR),
                                       "libswscale.so." AV_STRINGIFY(LIBSWSCALE_VERSION_MAJOR) },
                                     QStringLiteral("the movie libraries"));
#define LUMENO_FFMPEG_FIND(name) libraries.resolve(functions.name, #name);
    LUMENO_FFMPEG_FUNCTIONS(LUMENO_FFMPEG_FIND)
#undef LUMENO_FFMPEG_FIND
    return libraries.problem();
}

const LoadedFunctions<Functions>& loaded()
{
    static const LoadedFunctions<Functions> state(&fill);
    return state;
}

} // namespace

bool load(QString* error)
{
    return loaded().load(error);
}

const Functions& functions()
{
    return loaded().functions();
}

} // namespace platform::ffmpeg
