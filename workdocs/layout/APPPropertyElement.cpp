/*
 * Turns the value attribute of a property into a typed QVariant and back, with the key choosing
 * the parser and the writer. The key must be known before the value can be read, so both
 * attributes are collected first. Parsers replace the held value, and writers check its type
 * before producing text. Style lists go through a pair of static converters that handle one name
 * at a time and share a table for the enumerated names.
 */
#include "workdocs/layout/APPPropertyElement.h"

#include "workdocs/format/WKXAttributeFormatter.h"
#include "workdocs/foundation/NSScanner.h"

#include <QColor>

namespace {

using F = WKXAttributeFormatter;

const QString kCalFont = QStringLiteral("calFont");
const QString kCalTextColor = QStringLiteral("calTextColor");
const QString kCalMatrixBasisWeek = QStringLiteral("calMatrixBasisWeek");
const QString kCalBasisMonth = QStringLiteral("calBasisMonth");
const QString kCalEntryType = QStringLiteral("calEntryType");
const QString kIsVariable = QStringLiteral("isVariable");
const QString kBasisWeek = QStringLiteral("basisWeek");

using EnumReader = int (*)(QStringView);
using EnumWriter = std::optional<QString> (*)(int);

// Ties a style name to its two converters, so reading and writing cannot disagree about which
// names are enumerated. A new enumerated style needs just one more row in the table.
struct EnumEntry {
    const char* name;
    EnumReader read;
    EnumWriter write;
};

const EnumEntry kEnums[] = {
    { "font-style", &F::fontStyleFromString, &F::stringFromFontStyle },
    { "font-variant", &F::fontVariantFromString, &F::stringFromFontVariant },
    { "font-weight", &F::fontWeightFromString, &F::stringFromFontWeight },
    { "font-stretch", &F::fontStretchFromString, &F::stringFromFontStretch },
    { "text-align", &F::textAlignFromString, &F::stringFromTextAlign },
    { "vertical-align", &F::textVerticalAlignFromString, &F::stringFromTextVerticalAlign },
};

// The result points into the static table, so callers need not free it; null means the name is not
// enumerated.
const EnumEntry* enumNamed(const QString& name)
{
    for (const auto& e : kEnums)
        if (name == QLatin1String(e.name))
            return &e;
    return nullptr;
}

} // namespace

void APPPropertyElement::deserializeXMLElement(platform::NSXMLElement& source, APPEntryTable*, bool)
{
    deserializeAttributes(source.attributes());
}

void APPPropertyElement::deserializeAttributes(const std::vector<platform::NSXMLAttribute>& attributes)
{
    // The attributes may come in either order, so the value waits here until the key is known.
    std::optional<QString> text;
    for (const auto& a : attributes) {
        if (a.name == QLatin1String("key"))
            m_key = a.value;
        else if (a.name == QLatin1String("value"))
            text = a.value;
    }
    if (!m_key)
        return;
    // A missing value is parsed as empty text, which for calFont gives an empty list. calEntryType
    // is stricter and takes a value only when the attribute is present.
    const QString t = text.value_or(QString());
    if (*m_key == kCalFont)
        calFontFromString(t);
    else if (*m_key == kCalTextColor)
        calColorFromString(t);
    else if (*m_key == kCalMatrixBasisWeek)
        calMatrixBasisWeekFromString(t);
    else if (*m_key == kCalBasisMonth)
        calBasisMonthFromString(t);
    else if (*m_key == kCalEntryType && text)
        m_value = *text;
}

void APPPropertyElement::serializeAttributes()
{
    if (!m_key)
        return;
    std::optional<QString> text;
    if (*m_key == kCalFont)
        text = stringFromCalFont();
    else if (*m_key == kCalTextColor)
        text = stringFromCalColor();
    else if (*m_key == kCalMatrixBasisWeek)
        text = stringFromCalMatrixBasisWeek();
    else if (*m_key == kCalEntryType && m_value.metaType().id() == QMetaType::QString)
        text = m_value.toString();
    // Without text the attributes stay as they were read. That is how calBasisMonth, unknown keys
    // and values of an unexpected type keep their original form on saving.
    if (!text)
        return;
    setAttributes({ { QStringLiteral("value"), *text }, { QStringLiteral("key"), *m_key } });
}

// Converts by name, not by the type held in the variant, so the value must be convertible to what
// the name calls for, such as a QColor for color.
std::optional<QString> APPPropertyElement::serializeFontStyle(const QVariant& value, const QString& name)
{
    if (name == QLatin1String("top") || name == QLatin1String("left") || name == QLatin1String("font-size")
        || name == QLatin1String("opacity"))
        return F::stringFromNumber(value.toFloat());
    if (name == QLatin1String("color") || name == QLatin1String("background-color"))
        return F::stringFromColor(value.value<QColor>());
    if (name == QLatin1String("font-family"))
        return F::stringFromStringArray(value.toStringList());
    if (const EnumEntry* e = enumNamed(name))
        return e->write(value.toInt());
    return std::nullopt;
}

std::optional<QVariant> APPPropertyElement::deserializeFontStyle(const QString& text, const QString& name)
{
    auto number = [](const std::optional<float>& n) -> std::optional<QVariant> {
        if (!n)
            return std::nullopt;
        return QVariant(*n);
    };
    // Positions go through the coordinate reader, while sizes and opacity below are read as plain
    // numbers.
    if (name == QLatin1String("top") || name == QLatin1String("left"))
        return number(F::coordinateFromString(text));
    if (name == QLatin1String("font-size") || name == QLatin1String("opacity"))
        return number(F::numberFromString(text));
    if (name == QLatin1String("color") || name == QLatin1String("background-color")) {
        const auto c = F::colorFromString(text);
        if (!c)
            return std::nullopt;
        return QVariant(*c);
    }
    if (name == QLatin1String("font-family"))
        return QVariant(F::stringArrayFromString(text));
    if (const EnumEntry* e = enumNamed(name))
        return QVariant(e->read(text));
    return std::nullopt;
}

// Reads brace groups into style maps: "{font-size:12;},{font-size:9;}" gives two maps with sizes
// 12 and 9. Broken text ends the scan, but the groups completed before it are kept, and the held
// value is replaced even when nothing was found.
void APPPropertyElement::calFontFromString(const QString& text)
{
    QVariantList list;
    NSScanner scanner(text);
    while (!scanner.isAtEnd()) {
        // Skips whatever stands before the next group, including the comma the writer puts between
        // groups.
        scanner.scanUpToString(QStringLiteral("{"), nullptr);
        if (!scanner.scanString(QStringLiteral("{")))
            break;
        QString item;
        if (!scanner.scanUpToString(QStringLiteral("}"), &item) || !scanner.scanString(QStringLiteral("}")))
            break;
        QVariantMap style;
        NSScanner pairs(item);
        while (!pairs.isAtEnd()) {
            QString name, value;
            // A pair lacking its colon or semicolon ends this group only. Pairs already read stay,
            // and the outer scan goes on to the next group.
            if (!pairs.scanUpToString(QStringLiteral(":"), &name) || !pairs.scanString(QStringLiteral(":")))
                break;
            if (!pairs.scanUpToString(QStringLiteral(";"), &value) || !pairs.scanString(QStringLiteral(";")))
                break;
            if (const auto v = deserializeFontStyle(value, name))
                style.insert(name, *v);
        }
        // A group with no usable style adds no entry, so positions in the list count usable groups
        // only.
        if (!style.isEmpty())
            list.append(style);
    }
    m_value = list;
}

// The inverse of calFontFromString. QVariantMap iterates in key order, so pairs come out sorted by
// name: a group read as "font-size:12;color:..." is written with color first.
std::optional<QString> APPPropertyElement::stringFromCalFont() const
{
    if (m_value.metaType().id() != QMetaType::QVariantList)
        return std::nullopt;
    QString s;
    for (const QVariant& item : m_value.toList()) {
        const QVariantMap style = item.toMap();
        s += u'{';
        for (auto it = style.begin(); it != style.end(); ++it)
            s += it.key() + u':' + serializeFontStyle(it.value(), it.key()).value_or(QString()) + u';';
        s += QLatin1String("},");
    }
    // Drops the comma after the last group; on an empty list there is nothing to drop and the
    // result is empty text, not none.
    s.chop(1);
    return s;
}

// Parts that do not read as a colour are left out, so the list can be shorter than the number of
// comma-separated parts.
void APPPropertyElement::calColorFromString(const QString& text)
{
    QVariantList list;
    for (const QString& part : text.split(u','))
        if (const auto c = F::colorFromString(part))
            list.append(*c);
    m_value = list;
}

std::optional<QString> APPPropertyElement::stringFromCalColor() const
{
    // A value of another type, for example one set through setValue, gives none and so leaves the
    // attributes alone.
    if (m_value.metaType().id() != QMetaType::QVariantList)
        return std::nullopt;
    QString s;
    for (const QVariant& c : m_value.toList())
        s += F::stringFromColor(c.value<QColor>()) + u',';
    s.chop(1);
    return s;
}

std::optional<QString> APPPropertyElement::stringFromCalMatrixBasisWeek() const
{
    if (m_value.metaType().id() != QMetaType::QVariantMap)
        return std::nullopt;
    const QVariantMap m = m_value.toMap();
    // An absent week counts as -1 and is written as none; an absent isVariable converts to 0 and
    // is written as fixed. The map {1, 1} becomes "variable:mon".
    const int week = m.value(kBasisWeek, -1).toInt();
    return QString::fromLatin1(m.value(kIsVariable).toInt() == 1 ? "variable" : "fixed") + u':'
           + QString::fromLatin1(week == 0 ? "sun" : week == 1 ? "mon" : "none");
}

void APPPropertyElement::calMatrixBasisWeekFromString(const QString& text)
{
    const QStringList parts = text.split(u':');
    // Text without exactly one colon leaves the held value as it was.
    if (parts.size() != 2)
        return;
    // Either order is read: each word tells what it is, so what the writer wrote (variability
    // first) and the week-first form both read back to the same values.
    std::optional<int> variable, week;
    for (const QString& raw : parts) {
        const QString w = raw.trimmed().toLower();
        if (w == QLatin1String("variable"))
            variable = 1;
        else if (w == QLatin1String("fixed"))
            variable = 0;
        else if (w == QLatin1String("sun"))
            week = 0;
        else if (w == QLatin1String("mon"))
            week = 1;
        else if (w == QLatin1String("none"))
            week = -1;
    }
    // One recognised word is enough. "fixed:abc" gives isVariable 0 and basisWeek -1, while two
    // unknown words change nothing.
    if (!variable && !week)
        return;
    QVariantMap m;
    m.insert(kIsVariable, variable.value_or(0));
    m.insert(kBasisWeek, week.value_or(-1));
    m_value = m;
}

// Expects a number, a sign and a number: "1+2" gives base 1 and offset 2, and "0-1" gives base 0
// and offset -1. The value is stored only after all three parts were read, so a failed scan keeps
// the old one.
void APPPropertyElement::calBasisMonthFromString(const QString& text)
{
    NSScanner scanner(text);
    int first = 0, second = 0;
    QString signs;
    if (!scanner.scanInt(&first))
        return;
    if (!scanner.scanCharactersFromSet(QStringLiteral("+-"), &signs))
        return;
    if (!scanner.scanInt(&second))
        return;
    if (signs == QLatin1String("-"))
        second = -second;
    QVariantMap m;
    m.insert(QStringLiteral("TransitionFromBase"), first);
    m.insert(QStringLiteral("OffsetFromBase"), second);
    m_value = m;
}
