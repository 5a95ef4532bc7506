// The pictures of the movie capture screens' controls (transport and capture buttons, slider
// knobs, the seesaw's track and knob, the control bar's buttons), drawn in code by name as
// five-state parts images, so that the add-on needs no image files.
#pragma once

#include <QImage>
#include <QString>

#include <memory>

class GXPartsImage;

class MovieCaptureArtwork {
public:
    MovieCaptureArtwork() = delete;

    // The set for a name such as "McapRemoCon_Button_Play"; an unknown name draws a plain
    // rounded button.
    static std::shared_ptr<GXPartsImage> partsImage(const QString& name);
    // The normal-state picture of a name.
    static QImage image(const QString& name);
};
