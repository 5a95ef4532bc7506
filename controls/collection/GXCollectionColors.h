// The colours the thumbnail engine draws with, looked up at drawing time: the HUD font
// tables of the two label colour types and the thumbnail frame colours.
#pragma once

#include <QColor>

class GXCollectionColors {
public:
    GXCollectionColors() = delete;

    enum class FontTable { None, Type0, Type1 };

    static QColor normalFontColor(FontTable table);
    static QColor selectFontColor(FontTable table);
    static QColor mouseOverFontColor(FontTable table);

    static QColor windowBaseColor();
    static QColor thumbnailSelectInnerFrameColor();
    static QColor thumbnailOuterFrameColor();
    static QColor thumbnailGhostOuterFrameColor();
    static QColor thumbnailSelectFrameColor();
    static QColor thumbnailMouseOverFrameColor();
};
