/*
 * Resolves a requested font name to a family, checks that family against the installed ones and
 * builds a QFont from it. Separately, traitMask turns style numbers into bits that convertTraits
 * applies to a copy of a font.
 */
#include "platform/graphics/FontLookup.h"

#include <QFontDatabase>
#include <QHash>
#include <QMutex>
#include <QSet>

namespace platform {

namespace {

constexpr qreal kDefaultSize = 12;

bool familyExists(const QString& family)
{
    // The family list is read once, on the first call, and kept in lower case for case-insensitive
    // lookups; families installed later are not seen. The lock covers both the loading and the
    // lookup.
    static QMutex lock;
    static QSet<QString> known;
    static bool loaded = false;
    QMutexLocker guard(&lock);
    if (!loaded) {
        for (const QString& f : QFontDatabase::families())
            known.insert(f.toLower());
        loaded = true;
    }
    return known.contains(family.toLower());
}

} // namespace

QString FontLookup::familyForName(const QString& name)
{
    const QString n = name.trimmed();
    const QString lower = n.toLower();
    // Plain "arial" must match exactly, so that "Arial Narrow" reaches its own test below, while
    // "Helvetica Neue" is caught by the prefix.
    if (lower == QLatin1String("arial") || lower.startsWith(QLatin1String("helvetica")))
        return QStringLiteral("Liberation Sans");
    if (lower.startsWith(QLatin1String("arial narrow")))
        return QStringLiteral("Liberation Sans Narrow");
    if (lower.startsWith(QLatin1String("lucida grande")))
        return QStringLiteral("DejaVu Sans");
    if (lower.startsWith(QLatin1String("hiragino")))
        return QStringLiteral("Noto Sans CJK JP");
    if (lower == QLatin1String("times") || lower == QLatin1String("times new roman"))
        return QStringLiteral("Liberation Serif");
    if (lower == QLatin1String("courier") || lower == QLatin1String("courier new"))
        return QStringLiteral("Liberation Mono");
    return n;
}

std::optional<QFont> FontLookup::fontWithName(const QString& name, qreal size)
{
    const QString family = familyForName(name);
    // A name of only spaces is trimmed to nothing and gives no font.
    if (family.isEmpty() || !familyExists(family))
        return std::nullopt;
    QFont font(family);
    font.setPointSizeF(size > 0 ? size : kDefaultSize);
    font.setKerning(true);
    return font;
}

QFont FontLookup::defaultUserFont(qreal size)
{
    // Unlike fontWithName, this does not check that the family is installed; Qt's font matching
    // picks a substitute if it is absent.
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPointSizeF(size > 0 ? size : kDefaultSize);
    return font;
}

quint32 FontLookup::traitMask(int style, int variant, int weight, int stretch)
{
    // Italic, bold and condensed (2, 0, 2, 3) give 1 | 2 | 64 = 67. Numbers without a test here
    // add no bit.
    quint32 m = 0;
    if (style == 2) m |= kItalic;
    if (style == 1) m |= kUnitalic;
    if (variant == 2) m |= kSmallCaps;
    if (weight == 2) m |= kBold;
    if (weight == 1) m |= kUnbold;
    if (stretch == 2) m |= kNarrow;
    if (stretch == 3) m |= kCondensed;
    if (stretch == 4) m |= kExpanded;
    return m;
}

QFont FontLookup::convertTraits(const QFont& font, quint32 traits)
{
    // Attributes without a bit in the mask keep the font's own values. Where bits conflict the
    // later test wins: italic with unitalic ends upright, narrow with expanded ends expanded.
    QFont f = font;
    if (traits & kItalic)
        f.setItalic(true);
    if (traits & kUnitalic)
        f.setItalic(false);
    if (traits & kBold)
        f.setWeight(QFont::Bold);
    if (traits & kUnbold)
        f.setWeight(QFont::Normal);
    if (traits & kSmallCaps)
        f.setCapitalization(QFont::SmallCaps);
    if (traits & kNarrow)
        f.setStretch(QFont::SemiCondensed);
    if (traits & kCondensed)
        f.setStretch(QFont::Condensed);
    if (traits & kExpanded)
        f.setStretch(QFont::Expanded);
    return f;
}

} // namespace platform
