// Photographs for the editor's tests: JPEGs of a given size whose stored pixels carry an
// EXIF orientation tag, and a project made from a sample theme with such photos in it.
#pragma once

#include "editor/model/EditDataManagerBase.h"
#include "editor/view/EditViewBase.h"

#include <QImage>
#include <QString>
#include <QStringList>

namespace edittest {

// The photo layout add-on's model as far as the editor sees it: its category and the flow
// that uses up every photo.
class PhotoLayoutData : public EditDataManagerBase {
public:
    int category() const override { return 3; }
    bool isUseUpImages() const override { return true; }
};

class PhotoLayoutView : public EditViewBase {
public:
    std::unique_ptr<EditDataManagerBase> newAddOnDataManager() override { return std::make_unique<PhotoLayoutData>(); }
};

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
