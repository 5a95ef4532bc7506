// Fixtures of the photo-correction wrapper tests: JPEGs whose EXIF tags exiftool writes,
// real pictures from opencv-doc's samples and the desktop wallpapers, a stored picture
// turned as an EXIF orientation says, and a direct run of the engine object for reference.
#pragma once

#include "platform/tqv/EngineRegistry.h"
#include "platform/tqv/TlbRecords.h"

#include <QImage>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace tqvwtest {

// Runs exiftool on the file with the arguments (no shell); an optional config file first.
bool exiftool(const QString& file, const QStringList& arguments, const QString& config = {});
// A small grey JPEG at the path.
bool writeJpeg(const QString& path, const QImage& image);

QString sampleFolder();
// A sample picture (RGBA8888), null when missing.
QImage sample(const QString& name);
// Frame `index` of a sample movie (RGBA8888).
QImage movieFrame(const QString& movie, int index);
// The largest picture of a wallpaper, reduced to at most `maxSide`.
QImage wallpaper(const QString& theme, int maxSide);
QImage scaled(const QImage& image, double factor);
// The picture stored so that EXIF orientation `o` shows it as `upright`.
QImage storedFor(const QImage& upright, int o);

// What the engine holds for a parameter record.
std::shared_ptr<tqv::ParamState> engineState(TLBParam* record);

// The faces the engine object finds in the bitmap through a sensing run and a final run,
// untouched by the sensing facade.
std::vector<TLBFacePosition> engineFaces(const QImage& rgba);

} // namespace tqvwtest
