/*
 * Keeps the pages of a calendar in step with a map of settings. The settings are copied into
 * members, the page count is fitted to the requested span, and updateWorks then writes fonts,
 * colours and week start into the pages and fills their typed entries with text. The month an
 * entry shows depends on its page's position in the stored page order, so that order has to be in
 * place before a refresh. The solve functions share the current entry, month, styles and
 * separators as members, which are meaningful only while a page is being refreshed. Undo replays
 * an earlier settings map or refreshes the texts again.
 */
#include "addons/calendarprint/workmanager/CalendarPrintWorkManager.h"

#include "platform/core/Bundle.h"
#include "platform/core/ClassRegistry.h"
#include "platform/core/StringsFile.h"
#include "platform/undo/UndoManager.h"
#include "platform/xml/NSXMLDocument.h"
#include "platform/xml/XPath.h"
#include "workdocs/format/WKXPageDocument.h"
#include "workdocs/layout/APPEntryElement.h"
#include "workdocs/layout/APPFCellElement.h"
#include "workdocs/layout/APPFSTextElement.h"
#include "workdocs/layout/APPPropertyElement.h"
#include "workdocs/layout/WKXFigureElement.h"

#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>

#include <array>

// The class name here is also passed as a string to bundleForClass in localized(), so a rename has
// to change both or the bundle's texts are no longer found.
LUMENO_REGISTER_CLASS(CalendarPrintWorkManager, WorkManager)

using platform::DateComponents;
using platform::GregorianCalendar;
using platform::NSXMLElement;
using platform::NSXMLNode;

namespace {

// The path stops at the param directly under app, so it finds the page's own properties and not
// those of entries nested deeper.
const QString kPageProperties = QStringLiteral("/wkx/child::*/page/app/param/property");
const QString kTimeslices
    = QStringLiteral("/wkx/child::*/page/tqv:tqvPage/tqv:entry/tqv:order/tqv:timesliceList/tqv:timeslice");

// These names double as keys of the strings tables, plain or with "JapaneseOnly" in front.
// Changing a spelling here breaks the lookup in solveMonth; the weekday names below serve
// setWeekdayInfo in the same way.
constexpr std::array<const char*, 12> kMonthNames = { "January", "February", "March",     "April",   "May",      "June",
                                                      "July",    "August",   "September", "October", "November", "December" };
// Index = weekday number mod 7: 0 Saturday, 1 Sunday ... 6 Friday.
constexpr std::array<const char*, 7> kWeekdayNames = { "Saturday", "Sunday",   "Monday", "Tuesday",
                                                       "Wednesday", "Thursday", "Friday" };
// Ordered from Sunday, unlike the weekday names above. They are lower case because updateWorks
// stores separator types lower-cased, and "thr" is the spelling the entry types use.
constexpr std::array<const char*, 7> kSeparators = { "msep-sun", "msep-mon", "msep-tue", "msep-wed",
                                                     "msep-thr", "msep-fri", "msep-sat" };

// A missing key or a value that is no number gives 0. Callers rely on that: an absent month offset
// means no shift, and an absent display mode means plain digits.
int intValue(const QVariantMap& map, const char* key)
{
    return map.value(QLatin1String(key)).toInt();
}

// The page's or the entry's property elements: "param/property" children.
std::vector<APPPropertyElement*> propertiesOf(const NSXMLElement& element)
{
    std::vector<APPPropertyElement*> found;
    for (NSXMLElement* param : element.elementsForName(QStringLiteral("param")))
        for (NSXMLElement* child : param->childElements())
            if (auto* property = dynamic_cast<APPPropertyElement*>(child))
                found.push_back(property);
    return found;
}

std::vector<APPPropertyElement*> pagePropertiesOf(WKXPageDocument& page)
{
    std::vector<APPPropertyElement*> found;
    for (NSXMLNode* node : platform::XPath::nodesForXPath(page.document(), kPageProperties))
        if (auto* property = dynamic_cast<APPPropertyElement*>(node))
            found.push_back(property);
    return found;
}

// A property without a key matches nothing. Letter case is ignored, so differently cased keys in
// templates are still recognised.
bool keyIs(const APPPropertyElement& property, const char* key)
{
    return property.key() && property.key()->compare(QLatin1String(key), Qt::CaseInsensitive) == 0;
}

// The fixed texts below an element (fstext and stext, not text boxes), in document order.
std::vector<APPFSTextElement*> textsBelow(const NSXMLNode& node)
{
    std::vector<APPFSTextElement*> texts;
    // An explicit stack replaces recursion. Document order matters because solveDayCell takes the
    // first text for the upper day and the second for the day a week later.
    std::vector<const NSXMLNode*> stack { &node };
    while (!stack.empty()) {
        const NSXMLNode* n = stack.back();
        stack.pop_back();
        // The starting node itself is left out, even when it is a text element.
        if (n != &node && n->isElement()) {
            const auto* e = static_cast<const NSXMLElement*>(n);
            if (e->name() == QLatin1String("fstext") || e->name() == QLatin1String("stext"))
                if (auto* text = dynamic_cast<APPFSTextElement*>(const_cast<NSXMLNode*>(n)))
                    texts.push_back(text);
        }
        // Children are pushed last to first, so that the first child is popped next and the walk
        // stays in document order.
        for (int i = n->childCount() - 1; i >= 0; --i)
            stack.push_back(n->childAt(i));
    }
    return texts;
}

// Only direct children count: these are the alternative layouts of one entry, between which
// solveDayCell switches. Cells nested deeper are not alternatives.
std::vector<APPFCellElement*> alternativesOf(const APPEntryElement& entry)
{
    std::vector<APPFCellElement*> cells;
    for (NSXMLElement* child : entry.childElements())
        if (child->name() == QLatin1String("fcell") || child->name() == QLatin1String("cell"))
            if (auto* cell = dynamic_cast<APPFCellElement*>(child))
                cells.push_back(cell);
    return cells;
}

// Gives an empty string for an entry without a calendar type, which then fails the separator
// prefix test in updateWorks.
QString entryTypeOf(const APPEntryElement& entry)
{
    for (APPPropertyElement* property : propertiesOf(entry))
        if (keyIs(*property, "calEntryType"))
            return property->value().toString();
    return {};
}

bool startsWithNoCase(const QString& type, const char* prefix)
{
    return type.startsWith(QLatin1String(prefix), Qt::CaseInsensitive);
}

} // namespace

CalendarPrintWorkManager::CalendarPrintWorkManager() = default;

// ---- Settings ---------------------------------------------------------------------------------

void CalendarPrintWorkManager::setCalendarInfo(const QVariantMap& settings)
{
    // Apart from isVariable and pageOrder, a key that is absent resets its member to 0 or an empty
    // list instead of keeping the old value. Callers therefore have to pass a complete map, as
    // stateForUndo builds it.
    m_fontList = settings.value(QStringLiteral("calFont")).toStringList();
    m_colorList = settings.value(QStringLiteral("calTextColor")).toList();
    m_basisWeek = intValue(settings, "basisWeek");
    m_baseYear = intValue(settings, "baseYear");
    m_baseMonth = intValue(settings, "baseMonth");
    m_yearDisplayMode = intValue(settings, "yearDisplayMode");
    m_monthDisplayMode = intValue(settings, "monthDisplayMode");
    m_weekdayDisplayMode = intValue(settings, "weekdayDisplayMode");
    m_calendarType = intValue(settings, "calendarType");
    // Settings that don't mention isVariable keep the value read from the template by
    // calendarInfo.
    if (settings.contains(QStringLiteral("isVariable")))
        m_isVariableOfBasisWeek = intValue(settings, "isVariable");
    const QStringList order = settings.value(QStringLiteral("pageOrder")).toStringList();
    // Without an explicit order the current page list is used. updateWorks derives the months from
    // this order, so pages added later get no calendar texts until it is set again.
    m_pageOrderAtCalendarCreated = order.isEmpty() ? pageIdList() : order;
}

// The keys have to match those read by setCalendarInfo, since undo feeds this map straight back
// into it. A new setting belongs in both places, or undoing would reset it to 0.
QVariantMap CalendarPrintWorkManager::stateForUndo() const
{
    QVariantMap state { { QStringLiteral("basisWeek"), m_basisWeek },
                        { QStringLiteral("baseYear"), m_baseYear },
                        { QStringLiteral("baseMonth"), m_baseMonth },
                        { QStringLiteral("yearDisplayMode"), m_yearDisplayMode },
                        { QStringLiteral("monthDisplayMode"), m_monthDisplayMode },
                        { QStringLiteral("weekdayDisplayMode"), m_weekdayDisplayMode },
                        { QStringLiteral("calendarType"), m_calendarType },
                        { QStringLiteral("isVariable"), m_isVariableOfBasisWeek } };
    // An empty list can be left out without loss, because setCalendarInfo reads a missing key as
    // an empty list.
    if (!m_fontList.isEmpty())
        state.insert(QStringLiteral("calFont"), m_fontList);
    if (!m_colorList.isEmpty())
        state.insert(QStringLiteral("calTextColor"), m_colorList);
    state.insert(QStringLiteral("pageOrder"),
                 m_pageOrderAtCalendarCreated.isEmpty() ? pageIdList() : m_pageOrderAtCalendarCreated);
    return state;
}

void CalendarPrintWorkManager::updateCalendar(const QVariantMap& settings, bool registUndo)
{
    if (registUndo && undoManager()) {
        // The snapshot has to be taken before setCalendarInfo overwrites the members.
        const QVariantMap before = stateForUndo();
        // The undo action passes true again, so that running it registers the opposite step and
        // the change can be redone.
        undoManager()->registerUndo(this, [this, before] { updateCalendar(before, true); });
    }
    setCalendarInfo(settings);
    updateWorks(m_pageOrderAtCalendarCreated, m_pageOrderAtCalendarCreated);
}

// The settings map is both input and output: when the number of pages changes, the resulting
// pageOrder is written back into it for the caller. Missing settings or an empty template leave
// everything as it was.
void CalendarPrintWorkManager::createCalendar(QVariantMap* settings, const QVariantMap& templateInfo, bool registUndo)
{
    if (!settings || templateInfo.isEmpty())
        return;
    // The type is the number of months on one page and the divisor below, so zero and negative
    // values are turned away. With a span of 12 and type 2 the calendar gets 6 pages; a remainder
    // is dropped, so 12 months with type 5 give 2.
    const int type = intValue(*settings, "calendarType");
    if (type <= 0)
        return;
    // A calendar keeps at least one page, whatever span it is given.
    const int pages = std::max(1, intValue(*settings, "span") / type);
    const int current = int(pageIdList().size());
    const int diff = pages - current;
    if (diff != 0) {
        QStringList order = settings->value(QStringLiteral("pageOrder")).toStringList();
        // The fallback order is read before addPages runs. Read afterwards, it would already hold
        // the new pages, and the append below would enter them twice.
        if (order.isEmpty())
            order = pageIdList();
        if (diff > 0) {
            addPages(templateInfo.value(QStringLiteral("LayoutWKXFileName")).toString(),
                     templateInfo.value(QStringLiteral("BGFileName")).toMap(), diff);
            // Takes the ids past the old count as the new ones, which relies on addPages putting
            // its pages at the end of the list.
            order.append(pageIdList().mid(current));
        } else {
            order = order.mid(0, pages);
        }
        settings->insert(QStringLiteral("pageOrder"), order);
    }
    // Runs after the order is stored in the settings, because updateCalendar takes its page order
    // from there.
    updateCalendar(*settings, registUndo);
    // Removed only now, so that the pages that stay were refreshed first.
    if (diff < 0)
        removePages(pageIdList().mid(pages));
}

// Besides returning the settings found on the first page, this stores them in the members, so a
// later refresh uses them. Without pages there is no result at all; a first page without a loaded
// tree gives an empty map. Year, month and display modes are not read from the page.
std::optional<QVariantMap> CalendarPrintWorkManager::calendarInfo()
{
    if (pageIdList().isEmpty())
        return std::nullopt;
    const WKXPageRecordPtr first = pageInfos().value(pageIdList().front());
    QVariantMap result;
    if (!first || !first->tree)
        return result;
    const QStringList families = QFontDatabase::families();
    for (APPPropertyElement* property : pagePropertiesOf(*first->tree)) {
        if (keyIs(*property, "calFont")) {
            QStringList fonts;
            // One font is appended per style, with the application font standing in when none of
            // the listed families is installed. Skipping a style would shift the later ones, and
            // setCalendarInfoToPropertyElement matches fonts to styles by index.
            for (const QVariant& style : property->value().toList()) {
                QString chosen;
                for (const QString& family : style.toMap().value(QStringLiteral("font-family")).toStringList())
                    if (families.contains(family)) {
                        chosen = family;
                        break;
                    }
                fonts.append(chosen.isEmpty() ? QGuiApplication::font().family() : chosen);
            }
            if (!fonts.isEmpty()) {
                m_fontList = fonts;
                result.insert(QStringLiteral("calFont"), fonts);
            }
        } else if (keyIs(*property, "calTextColor")) {
            if (const QVariantList colors = property->value().toList(); !colors.isEmpty()) {
                m_colorList = colors;
                result.insert(QStringLiteral("calTextColor"), colors);
            }
        } else if (keyIs(*property, "calMatrixBasisWeek")) {
            const QVariantMap value = property->value().toMap();
            // A template that names no week start ("none") starts on Sunday.
            m_basisWeek = intValue(value, "basisWeek") == 1 ? 1 : 0;
            m_isVariableOfBasisWeek = intValue(value, "isVariable");
            result.insert(QStringLiteral("basisWeek"), m_basisWeek);
            result.insert(QStringLiteral("isVariable"), m_isVariableOfBasisWeek);
        }
    }
    return result;
}

// ---- Refreshing pages -------------------------------------------------------------------------

void CalendarPrintWorkManager::updateWorks(const QStringList& pages, const QStringList& order)
{
    // Holidays are fetched once per refresh, so that all pages are coloured from the same list.
    // Without a source the list is empty and only weekends get their own colours.
    m_holidayList = m_holidaySource ? m_holidaySource->currentHolidayList() : QVariantList();
    for (const QString& pageId : pages) {
        const qsizetype position = order.indexOf(pageId);
        const WKXPageRecordPtr record = pageInfos().value(pageId);
        if (position < 0 || !record || !record->tree)
            continue;
        WKXPageDocument& page = *record->tree;
        // Comes before the style list is read, so that the styles picked up below already carry
        // the chosen fonts.
        setCalendarInfoToPropertyElement(page);
        for (APPPropertyElement* property : pagePropertiesOf(page))
            if (keyIs(*property, "calFont")) {
                m_currentStyleList = property->value().toList();
                break;
            }
        m_separatorInfo.clear();
        const APPEntryTable& entries = record->entryElementInfo();
        // Separators are gathered in a pass of their own, because a double cell may stand before
        // its separator entry in the table. The stored value is an expression that finds the entry
        // by name; solveDayCell sets it as the source of a figure.
        for (APPEntryElement* entry : entries) {
            const QString type = entryTypeOf(*entry);
            // The name goes into an expression: one that could end its quotes is left out.
            if (startsWithNoCase(type, "msep-") && entry->attrName() && !entry->attrName()->contains(u'\''))
                m_separatorInfo.insert(type.toLower(),
                                       QStringLiteral("./ancestor::page/app//entry[@name='%1']").arg(*entry->attrName()));
        }
        // The position in the order gives the first month of the page: with two months per page,
        // the third page (position 2) starts 4 months after the base month.
        for (APPEntryElement* entry : entries)
            solveEntry(*entry, m_calendarType * int(position));
        // Entries belong to the page, so the pointer is dropped after the pass. setDisplayString
        // then does nothing if it is reached without a current entry.
        m_currentEntry = nullptr;
        m_separatorInfo.clear();
    }
}

void CalendarPrintWorkManager::setCalendarInfoToPropertyElement(WKXPageDocument& page)
{
    for (APPPropertyElement* property : pagePropertiesOf(page)) {
        if (keyIs(*property, "calFont")) {
            QVariantList styles = property->value().toList();
            // Four styles are used, in the order of the style types given to setDisplayString: 0
            // year, 1 month, 2 weekday, 3 day. Missing styles or fonts end the loop early.
            for (int i = 0; i < 4 && i < styles.size() && i < m_fontList.size(); ++i) {
                QVariantMap style = styles[i].toMap();
                QStringList families = style.value(QStringLiteral("font-family")).toStringList();
                // Removing the family before putting it first avoids duplicates and keeps the
                // others as fallbacks: choosing B in the list A, B gives B, A.
                families.removeAll(m_fontList[i]);
                families.prepend(m_fontList[i]);
                style.insert(QStringLiteral("font-family"), families);
                styles[i] = style;
            }
            // The list was changed as a copy, so it has to be written back to take effect.
            property->setValue(styles);
        } else if (keyIs(*property, "calTextColor")) {
            // An empty list would wipe the template's colours.
            if (!m_colorList.isEmpty())
                property->setValue(m_colorList);
        } else if (keyIs(*property, "calMatrixBasisWeek")) {
            property->setValue(QVariantMap { { QStringLiteral("basisWeek"), m_basisWeek },
                                             { QStringLiteral("isVariable"), m_isVariableOfBasisWeek } });
        }
    }
}

void CalendarPrintWorkManager::normalizeMonth(int baseYear, int baseMonth, int offset, int* year, int* month)
{
    int m = baseMonth + offset;
    int y = baseYear;
    // Subtracting 1 before dividing keeps December in its own year. Base 2023/11 with offset 3
    // gives m = 14, hence 2024/2; m = 24 gives month 12 of the following year, not month 0 of the
    // one after.
    if (m >= 13) {
        y += (m - 1) / 12;
        m = (m - 1) % 12 + 1;
    } else if (m <= 0) {
        // C++ division truncates towards zero, hence the extra year and the added 12. From 2024/1,
        // offset -1 gives m = 0 and so 2023/12; offset -13 gives m = -12 and so 2022/12.
        y += m / 12 - 1;
        m = m % 12 + 12;
    }
    *year = y;
    *month = m;
}

void CalendarPrintWorkManager::solveEntry(APPEntryElement& entry, int monthOffset)
{
    int transition = 0, offset = 0;
    QString type;
    for (APPPropertyElement* property : propertiesOf(entry)) {
        if (keyIs(*property, "calBasisMonth")) {
            const QVariantMap value = property->value().toMap();
            transition = intValue(value, "TransitionFromBase");
            offset = intValue(value, "OffsetFromBase");
        } else if (keyIs(*property, "calEntryType")) {
            type = property->value().toString();
        }
    }
    // Entries without a calendar type are ordinary content and keep their text.
    if (type.isEmpty())
        return;
    m_currentEntry = &entry;
    // The month of an entry is the page's offset plus both of its own shifts. With base 2024/12,
    // the first page and a transition of 1, the entry shows 2025/1.
    normalizeMonth(m_baseYear, m_baseMonth, monthOffset + transition + offset, &m_currentYear, &m_currentMonth);
    const QString t = type.toLower();
    // The index plus 1 is the weekday number used throughout, 1 for Sunday to 7 for Saturday.
    static const QStringList weekdays { "sun", "mon", "tue", "wed", "thr", "fri", "sat" };
    // The prefixes don't overlap: "wcell3" starts with neither "cell" nor "week", and "wed"
    // doesn't start with "week". A new type has to keep this so, or an earlier branch takes it.
    // Types that match no branch, such as the separators, leave the entry untouched.
    if (t.startsWith(QLatin1String("cell")))
        solveDayCell(t);
    else if (t.startsWith(QLatin1String("day")))
        solveDay(t);
    else if (t.startsWith(QLatin1String("week")))
        solveWeekday(t);
    else if (t.startsWith(QLatin1String("wcell")))
        solveWeekdayCell(t);
    else if (t == QLatin1String("year"))
        solveYear();
    else if (t == QLatin1String("month"))
        solveMonth();
    else if (const qsizetype n = weekdays.indexOf(t); n >= 0)
        setWeekdayInfo(int(n) + 1);
}

QString CalendarPrintWorkManager::localized(const QString& key) const
{
    // The bundle's table, else the same table built in (outside the bundle, in tests).
    static const QHash<QString, QString> builtIn = [] {
        QFile file(QStringLiteral(":/calendarprintworkmanager/Localizable.strings"));
        return file.open(QIODevice::ReadOnly) ? platform::StringsFile::parse(file.readAll()).value_or(QHash<QString, QString>())
                                              : QHash<QString, QString>();
    }();
    // Bundles stay loaded: the one holding this class is looked up once.
    static const auto bundle = platform::Bundle::bundleForClass(QStringLiteral("CalendarPrintWorkManager"));
    // A lookup that returns the key itself counts as not found, and the built-in table is tried
    // next. If that fails too, the key is shown, which for month and weekday names is the English
    // name.
    if (bundle)
        if (const QString found = bundle->localizedString(key); !found.isEmpty() && found != key)
            return found;
    return builtIn.value(key, key);
}

void CalendarPrintWorkManager::solveYear()
{
    QString text;
    // The localized format needs a %1 marker, where arg() puts the year. In this mode it is the
    // year of the Japanese era, otherwise the Gregorian one.
    if (m_yearDisplayMode == 2)
        text = localized(QStringLiteral("Display_DateFormat_Year")).arg(GregorianCalendar::japaneseEraYear(m_currentYear));
    else if (m_yearDisplayMode == 1)
        text = localized(QStringLiteral("Display_DateFormat_Year")).arg(m_currentYear);
    else
        text = QString::number(m_currentYear);
    setDisplayString(text, 0, 0);
}

void CalendarPrintWorkManager::solveMonth()
{
    if (m_currentMonth < 1 || m_currentMonth > 12)
        return;
    const QString name = QLatin1String(kMonthNames[size_t(m_currentMonth - 1)]);
    QString text;
    if (m_monthDisplayMode == 1)
        text = localized(name);
    else if (m_monthDisplayMode == 2)
        text = localized(QStringLiteral("JapaneseOnly") + name);
    else
        text = QString::number(m_currentMonth);
    setDisplayString(text, 1, 1);
}

// Takes 1 for Sunday up to 7 for Saturday, and also 8, which wraps round to Sunday. A negative
// number blanks the text.
void CalendarPrintWorkManager::setWeekdayInfo(int weekday)
{
    const int w = weekday % 7;
    if (w < 0) {
        setDisplayString(QString(), 2, 2);
        return;
    }
    // After the modulo Saturday is 0, not 7. Holidays play no part here, because a weekday heading
    // may stand for no particular date.
    const int color = w == 1 ? 4 : w == 0 ? 3 : 2;
    const QString name = QLatin1String(kWeekdayNames[size_t(w)]);
    setDisplayString(localized(m_weekdayDisplayMode == 1 ? QStringLiteral("JapaneseOnly") + name : name), color, 2);
}

void CalendarPrintWorkManager::solveWeekday(const QString& type)
{
    const int day = type.mid(4).toInt();
    // Normalizing moves a day past the month's end into the next month: day 30 of February lands
    // in March, the months differ, and the entry is blanked.
    const DateComponents date = GregorianCalendar::normalized(m_currentYear, m_currentMonth, day);
    setWeekdayInfo(date.month == m_currentMonth && day >= 1 ? date.weekday : -1);
}

void CalendarPrintWorkManager::solveWeekdayCell(const QString& type)
{
    const int column = type.mid(5).toInt();
    // With a Monday start each column moves on by one: column 1 is weekday 2, Monday, and column 7
    // becomes 8, which setWeekdayInfo wraps to Sunday.
    setWeekdayInfo(m_basisWeek == 1 ? column + 1 : column);
}

void CalendarPrintWorkManager::solveDay(const QString& type)
{
    if (type.size() <= 3 || !m_currentEntry || textsBelow(*m_currentEntry).empty())
        return;
    const int day = type.mid(3).toInt();
    const DateComponents date = GregorianCalendar::normalized(m_currentYear, m_currentMonth, day);
    const bool inMonth = date.month == m_currentMonth && date.year == m_currentYear;
    // A day the month doesn't have is blanked instead of left alone, since the entry may still
    // hold a number from an earlier month: "day31" shows nothing in April.
    setDisplayString(inMonth ? QString::number(day) : QString(), colorIndexOfDate(date, m_holidayList), 3);
}

int CalendarPrintWorkManager::dayOfGridCell(int year, int month, int row, int column, int basisWeek)
{
    // Rows and columns count from 1, weekdays from 1 for Sunday. If the month starts on a
    // Wednesday (4) and weeks on Sunday, row 1 column 4 gives 7 + 4 - 4 - 6 = 1, and column 3
    // gives 0, the last day of the month before.
    const int first = GregorianCalendar::weekday(year, month, 1);
    // In a Monday-start grid a month that begins on Sunday has its first day in the last column of
    // row 1. The formula alone would put day 2 in column 1; one row less gives 0 + 7 - 1 - 6 + 1 =
    // 1 for column 7.
    if (first == 1 && basisWeek == 1)
        row -= 1;
    return 7 * row + column - first - 6 + (basisWeek == 1 ? 1 : 0);
}

void CalendarPrintWorkManager::solveDayCell(const QString& type)
{
    // The type holds one digit for the row and one for the column right after "cell": "cell53-m"
    // is row 5, column 3. Characters that are no digits give -1 and end the method below.
    if (type.size() < 6 || !m_currentEntry)
        return;
    const int row = type.at(4).digitValue();
    const int column = type.at(5).digitValue();
    if (row < 0 || column < 0)
        return;
    const QVariantMap style = m_currentStyleList.value(3).toMap();
    const int d = dayOfGridCell(m_currentYear, m_currentMonth, row, column, m_basisWeek);
    const DateComponents date = GregorianCalendar::normalized(m_currentYear, m_currentMonth, d);
    const bool inMonth = date.month == m_currentMonth;
    // Without the "-m" suffix the cell shows one day at most, and all its texts get the same
    // string.
    if (!type.endsWith(QLatin1String("-m"))) {
        setDisplayString(inMonth ? QString::number(d) : QString(), colorIndexOfDate(date, m_holidayList), 3);
        return;
    }
    auto write = [&](APPFSTextElement* text, const QString& string, const DateComponents& of) {
        text->setStringValue(string);
        text->setTextInfoFromDictionary(style);
        text->setColor(colorAt(colorIndexOfDate(of, m_holidayList)));
    };
    // A double cell shares its place with the day one week later. In a 31-day month that starts on
    // Saturday, with weeks from Sunday, row 5 column 1 is 23 and 30 is still in the month, so both
    // are shown; column 3 is 25, and 32 is not, so it stays single.
    const int d2 = d + 7;
    const DateComponents second = GregorianCalendar::normalized(m_currentYear, m_currentMonth, d2);
    const bool doubled = second.month == m_currentMonth;
    // The entry holds a one-text layout and a two-text layout, and the display flags are set on
    // each pass. Both have to be switched every time, because the same entry may change between
    // single and double when the month changes.
    for (APPFCellElement* cell : alternativesOf(*m_currentEntry)) {
        const std::vector<APPFSTextElement*> texts = textsBelow(*cell);
        const bool single = texts.size() == 1;
        if (doubled) {
            cell->setDisplay(!single);
            if (single)
                continue;
            // An alternative with fewer than two texts shows what it can.
            if (!texts.empty())
                write(texts[0], QString::number(d), date);
            if (texts.size() > 1)
                write(texts[1], QString::number(d2), second);
            // Only the first figure among the cell's children is the separator line, so the loop
            // stops there whether or not the page has a matching entry.
            for (NSXMLElement* child : cell->childElements())
                if (auto* figure = dynamic_cast<WKXFigureElement*>(child)) {
                    // Turns weekday 1 to 7 into an index from Sunday: Sunday gives (1 + 6) % 7 =
                    // 0, Saturday gives 13 % 7 = 6.
                    const QString key = QLatin1String(kSeparators[size_t((date.weekday + 6) % 7)]);
                    if (m_separatorInfo.contains(key))
                        figure->setSrc(m_separatorInfo.value(key));
                    break;
                }
        } else {
            cell->setDisplay(single);
            if (single)
                write(texts[0], inMonth ? QString::number(d) : QString(), date);
        }
    }
}

void CalendarPrintWorkManager::setDisplayString(const QString& text, int colorIndex, int styleType)
{
    // Every text below the entry gets the same string, so an entry with several texts repeats it.
    if (!m_currentEntry)
        return;
    const QVariantMap style = m_currentStyleList.value(styleType).toMap();
    const QColor color = colorAt(colorIndex);
    for (APPFSTextElement* element : textsBelow(*m_currentEntry)) {
        element->setStringValue(text);
        if (!style.isEmpty())
            element->setTextInfoFromDictionary(style);
        // The colour is set after the style, so that the calendar's colour is the one that stays.
        element->setColor(color);
    }
}

QColor CalendarPrintWorkManager::colorAt(int index) const
{
    // A template with fewer colours than the six the calendar uses draws the rest in black.
    const QColor color = m_colorList.value(index).value<QColor>();
    return color.isValid() ? color : QColor(Qt::black);
}

bool CalendarPrintWorkManager::isHoliday(const DateComponents& date, const QVariantList& holidays)
{
    // Month 0 marks a date that was never filled in; it would otherwise be compared with the
    // records as if it were real.
    if (date.month == 0)
        return false;
    for (const QVariant& record : holidays) {
        const QVariantMap h = record.toMap().value(QStringLiteral("holidayDateComp")).toMap();
        const int year = intValue(h, "year"), month = intValue(h, "month");
        if (year != 0 && month != 0 && (date.year != year || date.month != month))
            continue;
        const int day = intValue(h, "day");
        // A record names either a day of the month or, with day 0, the nth weekday: weekday 2 with
        // ordinal 2 is the second Monday.
        if ((day != 0 && date.day == day)
            || (day == 0 && intValue(h, "weekday") == date.weekday && intValue(h, "weekdayOrdinal") == date.weekdayOrdinal))
            return true;
    }
    return false;
}

int CalendarPrintWorkManager::colorIndexOfDate(const DateComponents& date, const QVariantList& holidays)
{
    // Tested first, so that a holiday falling on a weekend gets the holiday colour.
    if (isHoliday(date, holidays))
        return 5;
    return date.weekday == 1 ? 4 : date.weekday == 7 ? 3 : 2;
}

// ---- Work hooks -------------------------------------------------------------------------------

quint32 CalendarPrintWorkManager::calculatePageNumber(const QString&, const QString& subCategory, const QStringList&,
                                                      bool, bool)
{
    // In the listed cases the subcategory number times the page count makes 12 months. Any other
    // number gives a single page; it is not worked out by division.
    switch (calendarSubCategoryNumber(subCategory)) {
    case 1:
        return 12;
    case 2:
        return 6;
    case 6:
        return 2;
    default:
        return 1;
    }
}

std::optional<QString> CalendarPrintWorkManager::createLayoutInfo(const QStringList& designList, const QStringList& images)
{
    // The file is only read. The changed document is returned as text, and an unreadable or empty
    // one gives no result.
    auto document = platform::NSXMLDocument::fromFile(
        QDir(projectFolderPath()).filePath(QStringLiteral("work/layoutinfo.xml")));
    if (!document || !document->rootElement())
        return std::nullopt;
    if (!designList.isEmpty() && !images.isEmpty()) {
        QStringList names;
        // Only the first design is examined, and the images matter just by being present.
        if (const auto design = platform::NSXMLDocument::fromData(designList.front().toUtf8()))
            for (const platform::XPathNode& node : platform::XPath::evaluate(design.get(), kTimeslices).nodes) {
                if (!node.node->isElement())
                    continue;
                QString base = static_cast<const NSXMLElement*>(node.node)->attribute(QStringLiteral("base"));
                // "default" is folded into the empty name, so that it shares one timescale without
                // an id with slices whose base is empty.
                if (base.compare(QLatin1String("default"), Qt::CaseInsensitive) == 0)
                    base.clear();
                if (!names.contains(base))
                    names.append(base);
            }
        if (!names.isEmpty()) {
            NSXMLElement* root = document->rootElement();
            // The old lists are taken out first, so that the document ends up with only the one
            // built here. If the design names no slices, they stay as they are.
            for (NSXMLElement* old : root->elementsForName(QStringLiteral("timescaleList")))
                old->detach();
            auto list = std::make_unique<NSXMLElement>(QStringLiteral("timescaleList"));
            for (const QString& name : std::as_const(names)) {
                auto scale = std::make_unique<NSXMLElement>(QStringLiteral("timescale"));
                if (!name.isEmpty())
                    scale->setAttribute(QStringLiteral("id"), name);
                auto basetime = std::make_unique<NSXMLElement>(QStringLiteral("basetime"));
                auto start = std::make_unique<NSXMLElement>(QStringLiteral("dateTime"));
                // The scale starts on the first day of the base month and advances by one month
                // per slice. Base year and month come from the members, so the settings have to be
                // in place by now.
                start->setAttribute(QStringLiteral("year"), QString::number(m_baseYear));
                start->setAttribute(QStringLiteral("month"), QString::number(m_baseMonth));
                start->setAttribute(QStringLiteral("day"), QStringLiteral("1"));
                // Each child is completed before it is moved into its parent, because the local
                // pointer is empty after the move.
                basetime->addChild(std::move(start));
                auto slice = std::make_unique<NSXMLElement>(QStringLiteral("slice"));
                auto step = std::make_unique<NSXMLElement>(QStringLiteral("dateTime"));
                step->setAttribute(QStringLiteral("month"), QStringLiteral("1"));
                slice->addChild(std::move(step));
                scale->addChild(std::move(basetime));
                scale->addChild(std::move(slice));
                list->addChild(std::move(scale));
            }
            root->addChild(std::move(list));
        }
    }
    return document->xmlString();
}

// Does nothing to the pages now; it only registers a refresh to run on undo. Together with
// refleshCalendar, which registers this method in turn, it forms a pair that swaps roles with
// every undo and redo.
void CalendarPrintWorkManager::parepareRefleshCalendar(const QStringList& pages)
{
    if (undoManager())
        undoManager()->registerUndo(this, [this, pages] { refleshCalendar(pages); });
}

void CalendarPrintWorkManager::refleshCalendar(const QStringList& pages)
{
    if (undoManager())
        undoManager()->registerUndo(this, [this, pages] { parepareRefleshCalendar(pages); });
    // Pages missing from the stored order are skipped by updateWorks, and before any settings were
    // given that order is empty and nothing is refreshed.
    updateWorks(pages, m_pageOrderAtCalendarCreated);
}

void CalendarPrintWorkManager::changeLayout(const QString& design, const QStringList& pageIds, const QStringList& images,
                                            qint32 category, qint32 flowType)
{
    // Undo actions run last to first. This one is registered before the layout change, so on undo
    // it runs after the old layout is back and fills in its calendar texts. The refresh at the end
    // does the same for the new layout, both now and on redo, so the order of the three calls must
    // stay.
    parepareRefleshCalendar(pageIds);
    WorkManager::changeLayout(design, pageIds, images, category, flowType);
    refleshCalendar(pageIds);
}
