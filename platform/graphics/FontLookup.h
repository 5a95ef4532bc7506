// Fonts by the names documents give them. Names of the original system's fonts map to the
// Debian fonts that stand in for them (Arial and Helvetica to Liberation Sans, Lucida Grande
// to DejaVu Sans, Hiragino to Noto Sans CJK JP); a name is a font when the font database has
// its family. The default user font is the stand-in of Helvetica. Traits follow the platform's
// font-trait mask (italic, bold, small capitals, narrow, condensed, expanded and their
// opposites). Needs a running QGuiApplication.
#pragma once

#include <QFont>
#include <QString>

#include <optional>

namespace platform {

class FontLookup {
public:
    FontLookup() = delete;

    static constexpr quint32 kItalic = 1u << 0;
    static constexpr quint32 kBold = 1u << 1;
    static constexpr quint32 kUnbold = 1u << 2;
    static constexpr quint32 kNarrow = 1u << 4;
    static constexpr quint32 kExpanded = 1u << 5;
    static constexpr quint32 kCondensed = 1u << 6;
    static constexpr quint32 kSmallCaps = 1u << 7;
    static constexpr quint32 kUnitalic = 1u << 24;

    // The family that stands in for a name, or the name itself.
    static QString familyForName(const QString& name);
    // The font of that name at the size in points, none when no such font exists. A size of
    // 0 or less gives the default size (12).
    static std::optional<QFont> fontWithName(const QString& name, qreal size);
    static QFont defaultUserFont(qreal size);
    // The mask the text enumerations ask for: style 1 normal, 2 italic; variant 2 small caps;
    // weight 1 normal, 2 bold; stretch 2 narrower, 3 condensed, 4 expanded; 0 asks nothing.
    static quint32 traitMask(int style, int variant, int weight, int stretch);
    // The font converted to carry the traits of the mask.
    static QFont convertTraits(const QFont& font, quint32 traits);
};

} // namespace platform
