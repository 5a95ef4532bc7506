/*
 * Holds one paper size and looks its shown name up in the bundle at each call, so a name set later
 * takes effect at once.
 */
#include "printplugin/paper/GXPaperSize.h"

#include "printplugin/base/PrintHelperBundle.h"

GXPaperSize::GXPaperSize(const LengthUnitConverter& width, const LengthUnitConverter& height, const QString& paperName,
                         quint32 itemID)
    : m_width(width)
    , m_height(height)
    , m_paperName(paperName)
    , m_itemID(itemID)
{
}

QString GXPaperSize::displayName() const
{
    // Passed as the lookup's fallback, so a missing entry can be told from a found one: "A4" asks
    // for "PaperSizeA4", and getting this text back gives an empty name.
    static const QString notFound = QStringLiteral("NotFound");
    const QString text = PrintHelperBundle::localizedString(QStringLiteral("PaperSize") + m_paperName, notFound);
    return text == notFound ? QString() : text;
}

QString GXPaperSize::description() const
{
    return QStringLiteral("GXPaperSize(0x%1){ width=%2, height=%3, paperName=%4, itemID=%5 }")
        .arg(quintptr(this), 0, 16)
        .arg(m_width.description(), m_height.description(), m_paperName)
        .arg(m_itemID);
}
