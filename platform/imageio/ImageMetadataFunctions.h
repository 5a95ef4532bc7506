// The metadata engine's functions as one table, which its library hands out by a C entry
// point. exiv2 is a large C++ library whose loading and relocation every start paid for
// though a start reads no metadata: ImageMetadata.cpp loads the engine (and exiv2 with it)
// at the first metadata read or written instead of linking it.
#pragma once

#include <QByteArray>
#include <QString>
#include <QVariantMap>

namespace platform::imagemetadata {

// As ImageMetadata::read, readData and write.
struct Functions {
    QVariantMap (*read)(const QString& path) = nullptr;
    QVariantMap (*readData)(const QByteArray& bytes) = nullptr;
    bool (*write)(QByteArray* encoded, const QVariantMap& properties, QString* error) = nullptr;
};

// The library file and the entry point that answers the table.
constexpr const char* kLibraryName = "libLumenoPlatformImageMetadata.so";
constexpr const char* kEntryPoint = "lumenoImageMetadataFunctions";

} // namespace platform::imagemetadata

extern "C" const platform::imagemetadata::Functions* lumenoImageMetadataFunctions();
