// Photographs for the editor's tests: JPEGs of a given size whose stored pixels carry an
// EXIF orientation tag, and a project made from a sample theme with such photos in it.
#pragma once

#include <QImage>
#include <QString>
#include <QStringList>

namespace edittest {

// The image saved as JPEG with an APP1 block that holds only the orientation tag.
bool writeJpeg(const QString& path, const QImage& stored, int orientation = 1, int quality = 92);
// A photo with a soft gradient of one hue, `count` of them in `folder` (every third portrait).
QStringList writePhotos(const QString& folder, int count, const QSize& landscapeSize = QSize(1200, 800));
// The work's image and layout information for photos in its srcimage folder, which the
// automatic flow reads.
void writePhotoInfo(const QString& srcimageFolder, const QStringList& paths);
// The first sample theme of an add-on, staged beside the program; empty when there is none.
QString sampleTheme(const QString& addOn);

} // namespace edittest
