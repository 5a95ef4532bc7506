// What one printer advertises, read once from its IPP attributes: the media sizes with their
// margin variants, media types and sources, qualities, sides, colour modes, orientations,
// the default resolution and the copies limit. Sizes are in hundredths of a millimetre.
#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace platform::print {

struct MediaSizeVariant {
    QString name;   // the PWG size name, without a "_borderless" suffix
    int width = 0;  // hundredths of a millimetre
    int length = 0;
    int bottom = 0;
    int left = 0;
    int right = 0;
    int top = 0;

    bool isBorderless() const { return bottom == 0 && left == 0 && right == 0 && top == 0; }
};

struct PrinterCapabilities {
    QList<MediaSizeVariant> media; // every size and margin variant, in the printer's order
    QString defaultMedia;          // PWG size name of the default media
    QStringList mediaTypes;        // media-type keywords
    QString defaultMediaType;
    QStringList mediaSources;      // media-source keywords
    QString defaultMediaSource;
    QList<int> qualities;          // print-quality enums: 3 draft, 4 normal, 5 high
    int defaultQuality = 0;
    QStringList sides;             // "one-sided", "two-sided-long-edge", ...
    QString defaultSides;
    QStringList colorModes;        // "color", "monochrome", ...
    QString defaultColorMode;
    QList<int> orientations;       // orientation-requested enums: 3 portrait, 4 landscape
    int defaultOrientation = 0;
    int resolutionX = 0;           // dots per inch of printer-resolution-default
    int resolutionY = 0;
    int copiesMax = 1;
    bool mediaColSupported = false;
    // Names the printer or libcups gives: sizes by PWG name, values by "attribute/keyword".
    QHash<QString, QString> mediaNames;
    QHash<QString, QString> valueNames;

    bool hasBorderless() const
    {
        for (const MediaSizeVariant& m : media) {
            if (m.isBorderless())
                return true;
        }
        return false;
    }
};

} // namespace platform::print
