#include "platform/facenet/Blas.h"

#include "platform/core/LoadedLibraries.h"

#include <QByteArray>
#include <QLoggingCategory>


Q_LOGGING_CATEGORY(lcFacenet, "lumeno.facenet")

namespace facenet::blas {

namespace {

QString fill(Functions& functions)
{
    // Tests point the loader at a library that is not there: a bare name only, so no
    // folder of the caller's choosing.
    QByteArray name = qgetenv("LUMENO_BLAS_LIBRARY");
    if (name.isEmpty() || name.contains('/'))
        name = "libopenblas.so.0";
    static platform::LoadedLibraries library({name.constData()}, QStringLiteral("the BLAS library (OpenBLAS)"));
    library.resolve(functions.cblas_sgemm, "cblas_sgemm");
    library.resolve(functions.openblas_set_num_threads, "openblas_set_num_threads");
    if (!library.isComplete()) {
        qCWarning(lcFacenet, "%s; the face networks cannot run", qPrintable(library.problem()));
        return library.problem();
    }
    functions.openblas_set_num_threads(1);
    // The pthread build starts a thread per core as it loads, and each spins for about a
    // tenth of a second before it sleeps: with one thread in use they only take cores from
    // the window. Stopping them is safe: one-thread calls never use them.
    using Shutdown = int (*)();
    if (const auto shutdown = reinterpret_cast<Shutdown>(library.find("blas_thread_shutdown_")))
        shutdown();
    return QString();
}

const platform::LoadedFunctions<Functions>& loaded()
{
    static const platform::LoadedFunctions<Functions> state(&fill);
    return state;
}

} // namespace

bool load(std::string* error)
{
    QString why;
    const bool loadedNow = loaded().load(&why);
    if (!loadedNow && error)
        *error = why.toStdString();
    return loadedNow;
}

const Functions& functions()
{
    return loaded().functions();
}

} // namespace facenet::blas
