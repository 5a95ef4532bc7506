// The preview information of a sheet: its paper, printable, imageable and guaranteed areas in
// points with y measured from the top edge, and the printer's resolution, as the dictionary
// of the preview information item. Margins are in hundredths of a millimetre, for the sheet
// upright; a landscape sheet is the upright one turned a quarter.
#pragma once

#include <QVariantMap>

struct OMRAMargins {
    int bottom = 0;
    int left = 0;
    int right = 0;
    int top = 0;
};

class OMRAPreviewGeometry {
public:
    OMRAPreviewGeometry() = delete;

    // `printable`: the smallest margins the printer reaches on this sheet; `guaranteed`: its
    // ordinary margins; `imageable`: the margins of the current setting.
    static QVariantMap previewInfo(int width, int height, const OMRAMargins& printable, const OMRAMargins& guaranteed,
                                   const OMRAMargins& imageable, int resolutionX, int resolutionY, bool landscape);
    // Hundredths of a millimetre to points.
    static double points(int hundredthsOfMillimetre);
};
