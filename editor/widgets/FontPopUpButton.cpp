/*
 * Fills a menu from one shared list of faces, each item carrying its QFont as data, and finds
 * items again by comparing that data or the title. A lookup by name becomes a lookup by font with
 * no style name, which the plain-style rule then matches. The menu must be filled before anything
 * can be selected, so the constructor does that first.
 */
#include "editor/widgets/FontPopUpButton.h"

#include "platform/graphics/FontLookup.h"

#include <QCollator>
#include <QFontDatabase>
#include <QLocale>

#include <mutex>

namespace {

// Styles that mean the family's plain face: the menu shows just the family for them.
bool isPlainStyle(const QString& style)
{
    static const QStringList plain { "Regular", "Normal", "Book", "Roman", "Plain" };
    return style.isEmpty() || plain.contains(style, Qt::CaseInsensitive);
}

bool sameFace(const QFont& a, const QFont& b)
{
    // Compares family and style name only; size and weight play no part, so a 12 point item
    // matches a request at another size.
    return a.family().compare(b.family(), Qt::CaseInsensitive) == 0
        && a.styleName().compare(b.styleName(), Qt::CaseInsensitive) == 0;
}

} // namespace

FontPopUpButton::FontPopUpButton(QWidget* parent)
    : GXHUDPopUpButton(parent)
{
    setupFontMenu();
    // The named family is tried only under a Japanese locale; the default user font is taken under
    // other locales, or when no item matches that family.
    const bool japanese = QLocale().language() == QLocale::Japanese;
    if (!japanese || !setSelectedFontByFontName(QStringLiteral("Hiragino Kaku Gothic Pro")))
        setSelectedFont(platform::FontLookup::defaultUserFont(12));
}

const QList<FontPopUpButton::FontInfo>& FontPopUpButton::fontInfoList()
{
    static QList<FontInfo> list;
    static std::once_flag built;
    // Built on the first call and then kept, so fonts installed while the program runs do not join
    // the list.
    std::call_once(built, [] {
        QStringList families = QFontDatabase::families();
        QCollator collator;
        collator.setCaseSensitivity(Qt::CaseInsensitive);
        std::sort(families.begin(), families.end(), collator);
        for (const QString& family : std::as_const(families)) {
            if (QFontDatabase::isPrivateFamily(family))
                continue;
            for (const QString& style : QFontDatabase::styles(family)) {
                if (QFontDatabase::bold(family, style) || QFontDatabase::italic(family, style))
                    continue;
                QFont font = QFontDatabase::font(family, style, 12);
                // setSelectedFont compares style names, so the item's font must carry the exact
                // style it was listed under.
                font.setStyleName(style);
                // A plain style shows as "Arial", another one as "Arial Narrow" when the style is
                // "Narrow".
                list.append({ font, isPlainStyle(style) ? family : family + QLatin1Char(' ') + style });
            }
        }
    });
    return list;
}

void FontPopUpButton::setupFontMenu()
{
    // Emptying the menu first lets a second call refill it without doubling the items.
    clear();
    for (const FontInfo& info : fontInfoList())
        addItem(info.displayName, info.font);
}

bool FontPopUpButton::setSelectedFont(const QFont& font)
{
    for (int i = 0; i < count(); ++i) {
        const QFont item = itemData(i).value<QFont>();
        // Plain styles count as equal to each other and to an empty style name: a request for
        // "arial" without a style finds the item "Arial" with style "Regular". The first match in
        // menu order wins.
        const bool bothPlain = isPlainStyle(font.styleName()) && isPlainStyle(item.styleName())
            && item.family().compare(font.family(), Qt::CaseInsensitive) == 0;
        if (bothPlain || sameFace(item, font)) {
            setCurrentIndex(i);
            return true;
        }
    }
    return false;
}

bool FontPopUpButton::setSelectedFontByFontName(const QString& name)
{
    QFont font(platform::FontLookup::familyForName(name));
    // With the style name emptied, the search accepts a plain face of the family.
    font.setStyleName(QString());
    return setSelectedFont(font);
}

bool FontPopUpButton::setSelectedFontByDisplayName(const QString& displayName)
{
    const int i = findText(displayName);
    if (i < 0)
        return false;
    setCurrentIndex(i);
    return true;
}

QFont FontPopUpButton::selectedFont() const
{
    // A variant that holds no font gives a default-constructed QFont.
    return currentData().value<QFont>();
}

bool FontPopUpButton::canConvertToBold(const QFont& font)
{
    // An upright bold is required: a family with just Regular and Bold Italic answers false here,
    // but true in canConvertToItalic.
    for (const QString& style : QFontDatabase::styles(font.family()))
        if (QFontDatabase::bold(font.family(), style) && !QFontDatabase::italic(font.family(), style))
            return true;
    return false;
}

bool FontPopUpButton::canConvertToItalic(const QFont& font)
{
    for (const QString& style : QFontDatabase::styles(font.family()))
        if (QFontDatabase::italic(font.family(), style))
            return true;
    return false;
}
