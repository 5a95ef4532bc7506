#include "platform/imageio/ImageMetadata.h"

#include "platform/imageio/ImageMetadataFunctions.h"

#include "platform/core/LoadedLibraries.h"

#include <QLoggingCategory>

#include <mutex>

// The engine's file (the tests of a missing engine build this file naming another).
#ifndef LUMENO_IMAGE_METADATA_LIBRARY
#define LUMENO_IMAGE_METADATA_LIBRARY imagemetadata::kLibraryName
#endif

namespace platform {

namespace {

Q_LOGGING_CATEGORY(lcMetadata, "lumeno.imageio.metadata")

struct Engine {
    const imagemetadata::Functions* functions = nullptr;
    QString problem;
};

// The engine, loaded once; without it nothing is read (the reason goes to the log once) and
// nothing is written (each write says why).
const Engine& engine()
{
    static Engine state;
    static std::once_flag once;
    std::call_once(once, [] {
        static LoadedLibraries library({ LUMENO_IMAGE_METADATA_LIBRARY }, QStringLiteral("the image metadata engine"));
        state.functions = library.entryTable<imagemetadata::Functions>(imagemetadata::kEntryPoint);
        state.problem = library.problem();
        if (!state.functions && state.problem.isEmpty())
            state.problem = QStringLiteral("the image metadata engine hands out no functions");
        if (!state.problem.isEmpty()) {
            state.functions = nullptr;
            qCWarning(lcMetadata).noquote() << state.problem;
        }
    });
    return state;
}

} // namespace

QVariantMap ImageMetadata::read(const QString& path)
{
    const Engine& e = engine();
    return e.functions ? e.functions->read(path) : QVariantMap();
}

QVariantMap ImageMetadata::readData(const QByteArray& bytes)
{
    const Engine& e = engine();
    return e.functions ? e.functions->readData(bytes) : QVariantMap();
}

bool ImageMetadata::write(QByteArray* encoded, const QVariantMap& properties, QString* error)
{
    const Engine& e = engine();
    if (!e.functions) {
        if (error)
            *error = e.problem;
        return false;
    }
    return e.functions->write(encoded, properties, error);
}

} // namespace platform
