#include "platform/facenet/Blas.h"

#include "platform/core/LoadedLibraries.h"

#include <QByteArray>
#include <QLoggingCategory>

#include <mutex>

Q_LOGGING_CATEGORY(lcFacenet, "lumeno.facenet")

namespace facenet::blas {

namespace {

struct Loaded {
    Functions functions;
    std::string problem;
};

const Loaded& loaded()
{
    static Loaded state;
    static std::once_flag once;
    std::call_once(once, [] {
        // Tests point the loader at a library that is not there: a bare name only, so no
        // folder of the caller's choosing.
        QByteArray name = qgetenv("LUMENO_BLAS_LIBRARY");
        if (name.isEmpty() || name.contains('/'))
            name = "libopenblas.so.0";
        static platform::LoadedLibraries library({name.constData()}, QStringLiteral("the BLAS library (OpenBLAS)"));
        Functions functions;
        library.resolve(functions.cblas_sgemm, "cblas_sgemm");
        library.resolve(functions.openblas_set_num_threads, "openblas_set_num_threads");
        if (!library.isComplete()) {
            state.problem = library.problem().toStdString();
            qCWarning(lcFacenet, "%s; the face networks cannot run", state.problem.c_str());
            return;
        }
        functions.openblas_set_num_threads(1);
        state.functions = functions;
    });
    return state;
}

} // namespace

bool load(std::string* error)
{
    const Loaded& state = loaded();
    if (!state.problem.empty() && error)
        *error = state.problem;
    return state.problem.empty();
}

const Functions& functions()
{
    return loaded().functions;
}

} // namespace facenet::blas
