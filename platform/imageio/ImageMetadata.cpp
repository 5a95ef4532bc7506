#include "platform/imageio/ImageMetadata.h"

#include "platform/imageio/ImageMetadataFunctions.h"

#include "platform/core/LoadedLibraries.h"
#include "platform/core/RegularFile.h"

#include <QLoggingCategory>


// The engine's file (the tests of a missing engine build this file naming another).
#ifndef LUMENO_IMAGE_METADATA_LIBRARY
#define LUMENO_IMAGE_METADATA_LIBRARY imagemetadata::kLibraryName
#endif

namespace platform {

namespace {

Q_LOGGING_CATEGORY(lcMetadata, "lumeno.imageio.metadata")

// The engine, loaded once; without it nothing is read (the reason goes to the log once) and
// nothing is written (each write says why).
QString fill(const imagemetadata::Functions*& functions)
{
    static LoadedLibraries library({ LUMENO_IMAGE_METADATA_LIBRARY }, QStringLiteral("the image metadata engine"));
    functions = library.entryTable<imagemetadata::Functions>(imagemetadata::kEntryPoint);
    QString problem = library.problem();
    if (!functions && problem.isEmpty())
        problem = QStringLiteral("the image metadata engine hands out no functions");
    if (!problem.isEmpty())
        qCWarning(lcMetadata).noquote() << problem;
    return problem;
}

const LoadedFunctions<const imagemetadata::Functions*>& engine()
{
    static const LoadedFunctions<const imagemetadata::Functions*> loaded(&fill);
    return loaded;
}

} // namespace

QVariantMap ImageMetadata::read(const QString& path)
{
    // The engine opens the path itself, and would wait at a FIFO for a writer.
    if (!RegularFile::is(path))
        return {};
    const imagemetadata::Functions* functions = engine().functions();
    return functions ? functions->read(path) : QVariantMap();
}

QVariantMap ImageMetadata::readData(const QByteArray& bytes)
{
    const imagemetadata::Functions* functions = engine().functions();
    return functions ? functions->readData(bytes) : QVariantMap();
}

bool ImageMetadata::write(QByteArray* encoded, const QVariantMap& properties, QString* error)
{
    const imagemetadata::Functions* functions = engine().functions();
    if (!functions) {
        if (error)
            *error = engine().problem();
        return false;
    }
    return functions->write(encoded, properties, error);
}

} // namespace platform
