/*
 * Holds the calendar settings as plain values, fills them from the map of earlier settings and
 * writes them to a result map after OK. initLocale has to come before initSettingDialog, since the
 * Japanese flag decides which formats exist. The handlers store a choice directly or go through a
 * setter that rebuilds the formats, and refreshControls copies the values to the widgets while
 * m_updating keeps the handlers quiet. The holiday button runs a dialog of its own and keeps the
 * list it returns. The window shows four folding sections, one of them open at a time.
 */
#include "addons/calendarprint/main/CalendarPrintSettingDialogController.h"

#include "addons/calendarprint/main/CalendarDialogLook.h"
#include "addons/calendarprint/main/CalendarPrintHolidaySettingDialogController.h"
#include "addons/calendarprint/main/CalendarPrintTexts.h"
#include "common/util/Localizations.h"

#include "controls/appearance/GXBasicWindowColors.h"
#include "controls/appearance/GXFontColors.h"
#include "controls/appearance/GXPartsImage.h"
#include "controls/hud/GXColorWell.h"
#include "controls/hud/GXHUDPopUpButton.h"
#include "editor/widgets/FontPopUpButton.h"
#include "platform/calendar/GregorianCalendar.h"
#include "platform/core/Bundle.h"

#include <QColorDialog>
#include <QDate>
#include <QDialog>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Indexed by month minus 1. The names are also text keys, used as they are and, for Japanese, with
// "JapaneseOnly" in front, as in "JapaneseOnlyMay".
const char* const kMonthNames[] = { "January", "February", "March",     "April",   "May",      "June",
                                    "July",    "August",   "September", "October", "November", "December" };

// Shared by the headers, the lines, the section bodies and the expand view, so their edges line
// up.
constexpr int kColumnWidth = 424;
constexpr int kHeaderHeight = 24;

// The fallback applies only to a missing value; one that is present but isn't a number reads as 0.
int intOf(const QVariantMap& map, const char* key, int fallback = 0)
{
    const QVariant v = map.value(QLatin1String(key));
    return v.isValid() ? v.toInt() : fallback;
}

} // namespace

// Six colours exist from the start, so indexing is valid before settings arrive: 0 year, 1 month,
// 2 weekdays, 3 Saturday, 4 Sunday, 5 holidays.
CalendarPrintSettingDialogController::CalendarPrintSettingDialogController()
    : m_colors(6, QColor(Qt::black))
{
}

CalendarPrintSettingDialogController::~CalendarPrintSettingDialogController() = default;

QString CalendarPrintSettingDialogController::text(const QString& key) const
{
    return CalendarPrintTexts::text(key);
}

// An empty language keeps the current locale. The flag set here decides how many year, month and
// weekday formats are offered, so a later change needs the format lists built again.
void CalendarPrintSettingDialogController::initLocale(const QString& language)
{
    if (language.isEmpty())
        return;
    m_bDomesticLocale = localizations::languageCode(language) == QLatin1String("ja");
    m_locale = language;
}

// Rebuilds the year formats with the new year in them. There is one plain number, and in Japanese
// two more: the year with its word, and the era year, so 2024 also appears as 6.
void CalendarPrintSettingDialogController::setNumBaseYear(int year)
{
    m_numBaseYear = year;
    m_yearFormats = { QString::number(year) };
    if (m_bDomesticLocale) {
        const QString format = text(QStringLiteral("Display_DateFormat_Year"));
        m_yearFormats.append(format.arg(year));
        // The era of 1 January, as the calendar pages write it.
        m_yearFormats.append(format.arg(platform::GregorianCalendar::japaneseEraYear(year)));
    }
    // Each change of the year goes back to the first format. A caller that wants another one, like
    // initSettingDialog, sets it after this call.
    m_yearFormat = 0;
    refreshControls();
}

void CalendarPrintSettingDialogController::setNumBaseMonth(int month)
{
    m_numBaseMonth = month;
    // Month 5 takes index 4, "May". Month 1 takes index 0, as does any number outside 1 to 12, so
    // the lookup stays within the array.
    const QString name = QLatin1String(kMonthNames[month >= 2 && month <= 12 ? month - 1 : 0]);
    m_monthFormats = { QString::number(month), text(name) };
    if (m_bDomesticLocale)
        m_monthFormats.append(text(QStringLiteral("JapaneseOnly") + name));
    // The chosen month format survives a change of month and is only limited to the list, which
    // has two entries, or three in Japanese.
    m_monthFormat = std::min(m_monthFormat, int(m_monthFormats.size()) - 1);
    refreshControls();
}

void CalendarPrintSettingDialogController::initSettingDialog()
{
    // The window has to exist first, because the font pop-ups supply the fallback fonts further
    // down.
    if (!window())
        buildWindow();
    const QVariantMap& given = m_dicPreSettingValue;
    // setNumBaseMonth and setNumBaseYear both end in refreshControls. With this set, those calls
    // return at once instead of showing half-filled state, and a single refresh follows at the
    // end.
    m_updating = true;
    const int givenYear = intOf(given, "baseYear", 0);
    // Reaches at least 2032, twenty years ahead of today and the given year, so a stored year
    // further ahead can still be chosen. In 2024 a stored 2050 gives the largest of 2032, 2044 and
    // 2050.
    const int lastYear = std::max({ 2032, QDate::currentDate().year() + 20, givenYear });
    m_years.clear();
    for (int y = kFirstYear; y <= lastYear; ++y)
        m_years.append(y);
    int month = std::clamp(intOf(given, "baseMonth", 1), 1, 12);
    int year = givenYear;
    // A missing year reads as 0 and, like one before kFirstYear, falls back to January of
    // kFirstYear; the given month is dropped along with it.
    if (!m_years.contains(year)) {
        year = kFirstYear;
        month = 1;
    }
    m_monthFormat = 0;
    setNumBaseMonth(month);
    const int monthMode = intOf(given, "monthDisplayMode");
    // Checked only now because setNumBaseMonth has just built the list. Mode 2 exists for Japanese
    // alone; elsewhere it becomes 0.
    m_monthFormat = (m_bDomesticLocale || monthMode < 2) && monthMode >= 0 && monthMode < m_monthFormats.size() ? monthMode : 0;
    setNumBaseYear(year);
    const int yearMode = intOf(given, "yearDisplayMode");
    // Has to follow setNumBaseYear, which resets the format to 0. Outside Japanese the list has
    // one entry, so only mode 0 passes.
    m_yearFormat = (m_bDomesticLocale || yearMode < 2) && yearMode >= 0 && yearMode < m_yearFormats.size() ? yearMode : 0;
    const int givenType = intOf(given, "calendarType");
    // The type is the step between the periods on offer, and an unknown one counts as 1. Type 6
    // offers 6 and 12 months, type 12 only 12.
    const int t = givenType == 1 || givenType == 2 || givenType == 6 || givenType == 12 ? givenType : 1;
    m_periods.clear();
    for (int p = t; p <= 12; p += t)
        m_periods.append(p);
    // Each accepted type divides 12, so the last period is 12, and that is the default when no
    // span is given.
    m_numPeriod = given.contains(QStringLiteral("span")) ? intOf(given, "span") : m_periods.back();
    m_aHolidayList = given.value(QStringLiteral("holidayList")).toList();
    // Index 0 is Sunday and 1 is Monday, in the order of the week start pop-up.
    m_basisWeek = intOf(given, "basisWeek") == 1 ? 1 : 0;
    m_weekdayFormat = m_bDomesticLocale ? std::clamp(intOf(given, "weekdayDisplayMode"), 0, 1) : 0;
    const QStringList fonts = given.value(QStringLiteral("calFont")).toStringList();
    m_fonts.clear();
    // The slots are 0 year, 1 month, 2 weekdays and 3 dates. A slot without a given font takes the
    // family its pop-up currently shows.
    for (int i = 0; i < 4; ++i)
        m_fonts.append(i < fonts.size() ? fonts[i] : (m_fontPopups[size_t(i)] ? m_fontPopups[size_t(i)]->selectedFont().family() : QString()));
    const QVariantList colors = given.value(QStringLiteral("calTextColor")).toList();
    // A missing or invalid colour leaves the slot as it was, which is black on first use.
    for (int i = 0; i < 6; ++i)
        if (i < colors.size() && colors[i].value<QColor>().isValid())
            m_colors[i] = colors[i].value<QColor>();
    // Must be cleared before the refresh, which returns at once while it is set.
    m_updating = false;
    refreshControls();
}

// Uses the same keys that initSettingDialog reads, so a result can serve as the earlier settings
// of the next run.
void CalendarPrintSettingDialogController::dialogInfo(QVariantMap* result) const
{
    if (!result)
        return;
    result->insert(QStringLiteral("baseYear"), m_numBaseYear);
    result->insert(QStringLiteral("baseMonth"), m_numBaseMonth);
    result->insert(QStringLiteral("span"), m_numPeriod);
    result->insert(QStringLiteral("basisWeek"), m_basisWeek);
    result->insert(QStringLiteral("weekdayDisplayMode"), m_weekdayFormat);
    // An empty list writes no key; initSettingDialog reads a missing key as an empty list.
    if (!m_aHolidayList.isEmpty())
        result->insert(QStringLiteral("holidayList"), m_aHolidayList);
    result->insert(QStringLiteral("calFont"), m_fonts);
    QVariantList colors;
    for (const QColor& c : m_colors)
        colors.append(c);
    result->insert(QStringLiteral("calTextColor"), colors);
    result->insert(QStringLiteral("yearDisplayMode"), m_yearFormat);
    result->insert(QStringLiteral("monthDisplayMode"), m_monthFormat);
    // The dialog offers no control for these two. They are passed on as given, and left out if
    // they weren't.
    for (const char* key : { "calendarType", "isVariable" })
        if (m_dicPreSettingValue.contains(QLatin1String(key)))
            result->insert(QLatin1String(key), m_dicPreSettingValue.value(QLatin1String(key)));
}

// Hands over the year, month and period chosen at this moment, so the holiday dialog splits its
// list by what the user sees here and not by the settings the dialog opened with.
void CalendarPrintSettingDialogController::actionHolidayButton()
{
    CalendarPrintHolidaySettingDialogController holidays;
    QVariantMap base { { QStringLiteral("holidayYear"), m_numBaseYear },
                       { QStringLiteral("holidayMonth"), m_numBaseMonth },
                       { QStringLiteral("holidaySpan"), m_numPeriod } };
    if (!m_aHolidayList.isEmpty())
        base.insert(QStringLiteral("holidayList"), m_aHolidayList);
    holidays.setHolidayBaseInfo(base);
    QVariantList out;
    // A runner, if set, takes the place of showing the dialog. Either way the old list is replaced
    // only on a true answer, so cancelling keeps it.
    const bool ok = m_holidayRunner ? m_holidayRunner(holidays, &out) : holidays.showPanel(&out, window());
    if (ok)
        m_aHolidayList = out;
}

bool CalendarPrintSettingDialogController::showPanel(QVariantMap* result, QWidget* parent)
{
    initSettingDialog();
    setParentWindow(parent);
    setCentering(true);
    showWindow();
    const bool ok = resultCode() == 1;
    if (ok)
        dialogInfo(result);
    // The colour dialog is shared and separate from this window, so it is hidden after OK and
    // Cancel alike.
    GXColorWell::sharedColorDialog()->hide();
    return ok;
}

// ---- The window ---------------------------------------------------------------------------------

void CalendarPrintSettingDialogController::buildWindow()
{
    QWidget* background = nullptr;
    auto dialog = CalendarDialogLook::makeDialog(text(QStringLiteral("CalendarSettingsTitle")), &background);
    auto* layout = new QVBoxLayout(background);
    layout->setContentsMargins(18, 14, 18, 14);
    layout->setSpacing(6);
    // The sections stack in an expand view: a header, its controls and a line under it.
    m_expandView = new GXExpandView(background);
    m_expandView->setObjectName(QStringLiteral("CalendarSettingSections"));
    layout->addWidget(m_expandView);
    // Creates one section: a header that folds, a body with a grid, and a separator line. The
    // caller fills the returned grid.
    auto section = [&](Section which, const char* key) {
        auto* expander = new GXExpander(m_expandView);
        expander->setObjectName(QLatin1String(key));
        expander->setGeometry(0, 0, kColumnWidth, kHeaderHeight);
        auto* title = new QLabel(text(QLatin1String(key)), expander);
        QFont bold = title->font();
        bold.setBold(true);
        title->setFont(bold);
        title->setGeometry(24, 4, kColumnWidth - 30, 16);
        expander->setTitleText(title);
        auto* target = new QWidget(m_expandView);
        auto* grid = new QGridLayout(target);
        grid->setContentsMargins(24, 2, 8, 8);
        grid->setColumnStretch(1, 1);
        expander->setTargetView(target);
        expander->setDelegate(m_expandView);
        auto* line = new QFrame(m_expandView);
        line->setFrameShape(QFrame::HLine);
        line->setGeometry(0, 0, kColumnWidth, 1);
        line->setStyleSheet(QStringLiteral("color: %1;").arg(GXBasicWindowColors::lineSeparatorColor().name()));
        // Header and line share the index of their section, which is how expandViewDidLayout pairs
        // them.
        m_expanders[size_t(which)] = expander;
        m_separators[size_t(which)] = line;
        return grid;
    };
    auto label = [&](const char* key) { return new QLabel(text(QLatin1String(key)), background); };
    // Each control of a section is read by the label at the start of its row.
    const auto labelRows = [](QGridLayout* grid) {
        // Skips rows without a label in the first column, such as the holiday button's, and labels
        // that already have a buddy.
        for (int row = 0; row < grid->rowCount(); ++row) {
            QLayoutItem* first = grid->itemAtPosition(row, 0);
            QLayoutItem* second = grid->itemAtPosition(row, 1);
            auto* title = first ? qobject_cast<QLabel*>(first->widget()) : nullptr;
            if (title && second && second->widget() && !title->buddy())
                title->setBuddy(second->widget());
        }
    };
    auto colorWell = [&](int index) {
        auto* well = new GXColorWell(background);
        well->setAccessibleName(text(QStringLiteral("SettingDialog_FontColor")));
        m_colorWells[size_t(index)] = well;
        QObject::connect(well, &GXColorWell::colorChanged, dialog.get(), [this, index](const QColor& c) {
            // The test keeps a colour set by refreshControls from being stored as if the user had
            // picked it.
            if (!m_updating)
                m_colors[index] = c;
        });
        return well;
    };
    auto fontPopup = [&](int index) {
        auto* popup = new FontPopUpButton(background);
        m_fontPopups[size_t(index)] = popup;
        QObject::connect(popup, &QComboBox::activated, dialog.get(), [this, index, popup] {
            // Stores the family name only. The size test covers the time before initSettingDialog
            // has filled m_fonts.
            if (!m_updating && index < m_fonts.size())
                m_fonts[index] = popup->selectedFont().family();
        });
        return popup;
    };

    QGridLayout* base = section(BaseSetting, "SettingDialog_BaseSetting");
    m_yearPopup = new GXHUDPopUpButton(background);
    m_monthPopup = new GXHUDPopUpButton(background);
    m_periodPopup = new GXHUDPopUpButton(background);
    m_weekStartPopup = new GXHUDPopUpButton(background);
    // The year and month words after the pop-ups belong to the Japanese layout only.
    m_baseYearText = label("SettingDialog_YearSuffix");
    m_baseMonthText = label("SettingDialog_MonthSuffix");
    base->addWidget(label("SettingDialog_StartYear"), 0, 0);
    base->addWidget(m_yearPopup, 0, 1);
    base->addWidget(m_baseYearText, 0, 2);
    base->addWidget(label("SettingDialog_StartMonth"), 1, 0);
    base->addWidget(m_monthPopup, 1, 1);
    base->addWidget(m_baseMonthText, 1, 2);
    base->addWidget(label("SettingDialog_Period"), 2, 0);
    base->addWidget(m_periodPopup, 2, 1);
    base->addWidget(label("SettingDialog_WeekStartsOn"), 3, 0);
    base->addWidget(m_weekStartPopup, 3, 1);
    auto* holidayButton = new QPushButton(text(QStringLiteral("SettingDialog_HolidayButton")), background);
    base->addWidget(holidayButton, 4, 1, Qt::AlignLeft);

    // A style section of a format pop-up, a font and a colour; answers the format pop-up.
    auto styleSection = [&](Section which, const char* titleKey, int index) {
        // The index picks both the font and the colour slot: 0 for the year, 1 for the month.
        QGridLayout* grid = section(which, titleKey);
        auto* formatPopup = new GXHUDPopUpButton(background);
        grid->addWidget(label("SettingDialog_Format"), 0, 0);
        grid->addWidget(formatPopup, 0, 1);
        grid->addWidget(label("SettingDialog_Font"), 1, 0);
        grid->addWidget(fontPopup(index), 1, 1);
        grid->addWidget(colorWell(index), 1, 2);
        labelRows(grid);
        return formatPopup;
    };
    m_yearFormatPopup = styleSection(YearStyle, "SettingDialog_YearStyle", 0);
    m_monthFormatPopup = styleSection(MonthStyle, "SettingDialog_MonthStyle", 1);

    // Here the font and colour slots part ways: font 2 is for weekdays and font 3 for dates, while
    // colour 2 is for weekdays and colours 3 to 5 are for Saturday, Sunday and holidays.
    QGridLayout* week = section(DayOfTheWeekStyle, "SettingDialog_DayOfTheWeekStyle");
    m_weekFormatText = label("SettingDialog_WeekdayFormat");
    m_weekFormatPopup = new GXHUDPopUpButton(background);
    m_weekFormatPopup->addItems({ text(QStringLiteral("SettingDialog_Holiday_Week_Sunday")),
                                  text(QStringLiteral("JapaneseOnlySunday")) });
    week->addWidget(m_weekFormatText, 0, 0);
    week->addWidget(m_weekFormatPopup, 0, 1);
    week->addWidget(label("SettingDialog_Font"), 1, 0);
    week->addWidget(fontPopup(2), 1, 1);
    week->addWidget(colorWell(2), 1, 2);
    week->addWidget(label("SettingDialog_DateFont"), 2, 0);
    week->addWidget(fontPopup(3), 2, 1);
    auto* dayColors = new QHBoxLayout;
    for (const auto& [key, index] : { std::pair { "SettingDialog_Saturday", 3 }, std::pair { "SettingDialog_Sunday", 4 },
                                      std::pair { "SettingDialog_Holiday", 5 } }) {
        QLabel* day = label(key);
        GXColorWell* well = colorWell(index);
        // Read by the day's name, not as a font's colour.
        well->setAccessibleName(QString());
        day->setBuddy(well);
        dayColors->addWidget(day);
        dayColors->addWidget(well);
    }
    // Run once the rows are in place, as only rows present at this point get their label tied to a
    // control.
    labelRows(base);
    labelRows(week);
    dayColors->addStretch();
    week->addLayout(dayColors, 3, 0, 1, 3);

    // Room for the headers, the folded sections' lines and the tallest open section.
    int tallest = 0;
    for (GXExpander* expander : m_expanders) {
        QWidget* target = expander->targetView();
        // The width is fixed first and the height follows from the content; the largest height
        // then sets the room kept for the open section.
        target->resize(kColumnWidth, target->sizeHint().height());
        tallest = std::max(tallest, target->height());
        expander->awakeFromNib();
    }
    // With four sections this is 4 x 25 - 1 = 99 plus the tallest body: four headers of 24 and the
    // lines of the three folded sections. The size therefore doesn't change when another section
    // opens.
    m_expandView->setFixedSize(kColumnWidth, int(m_expanders.size()) * (kHeaderHeight + 1) - 1 + tallest);
    m_expandView->awakeFromNib();
    // Together with the next call this keeps one section open, neither more nor fewer, which the
    // fixed height above assumes.
    m_expandView->setBMultipleExpand(false);
    m_expandView->setBEnableAllClose(false);
    m_expandView->setLayoutedDelegate(this);
    setExpanderImages();
    // Opened before the others are folded, so that there is an open section throughout.
    sectionExpander(BaseSetting)->setExpand(true);
    for (Section folded : { YearStyle, MonthStyle, DayOfTheWeekStyle })
        sectionExpander(folded)->setExpand(false);

    layout->addStretch();
    CalendarDialogLook::addClosingButtons(layout, background, this);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Year and month go through their setters because the format pop-ups spell out the chosen year
    // and month and need refilling. The other pop-ups only store their value, as no other control
    // depends on it.
    QObject::connect(m_yearPopup, &QComboBox::activated, dialog.get(), [this](int i) { setNumBaseYear(m_years.value(i, kFirstYear)); });
    QObject::connect(m_monthPopup, &QComboBox::activated, dialog.get(), [this](int i) { setNumBaseMonth(i + 1); });
    QObject::connect(m_periodPopup, &QComboBox::activated, dialog.get(), [this](int i) { m_numPeriod = m_periods.value(i, 12); });
    QObject::connect(m_weekStartPopup, &QComboBox::activated, dialog.get(), [this](int i) { m_basisWeek = i; });
    QObject::connect(m_yearFormatPopup, &QComboBox::activated, dialog.get(), [this](int i) { m_yearFormat = i; });
    QObject::connect(m_monthFormatPopup, &QComboBox::activated, dialog.get(), [this](int i) { m_monthFormat = i; });
    QObject::connect(m_weekFormatPopup, &QComboBox::activated, dialog.get(), [this](int i) { m_weekdayFormat = i; });
    QObject::connect(holidayButton, &QPushButton::clicked, dialog.get(), [this] { actionHolidayButton(); });
    // Moved last, since the connections above still need dialog.get().
    setWindow(std::move(dialog));
}

void CalendarPrintSettingDialogController::refreshControls()
{
    // Also returns when called during another update, so setters can call this freely while
    // initSettingDialog is at work.
    if (!window() || !m_yearPopup || m_updating)
        return;
    m_updating = true;
    auto fill = [](GXHUDPopUpButton* popup, const QStringList& items, int current) {
        popup->clear();
        popup->addItems(items);
        // A value that isn't in the list has index -1 and shows the first entry. The list must not
        // be empty, as std::clamp needs an upper bound of at least 0.
        popup->setCurrentIndex(std::clamp(current, 0, int(items.size()) - 1));
    };
    QStringList years, months, periods;
    for (int y : std::as_const(m_years))
        years.append(QString::number(y));
    for (int m = 1; m <= 12; ++m)
        months.append(QString::number(m));
    for (int p : std::as_const(m_periods))
        periods.append(QString::number(p));
    fill(m_yearPopup, years, int(m_years.indexOf(m_numBaseYear)));
    fill(m_monthPopup, months, m_numBaseMonth - 1);
    // For a period that isn't on offer the last entry is shown, and m_numPeriod itself stays
    // unchanged.
    fill(m_periodPopup, periods, m_periods.contains(m_numPeriod) ? int(m_periods.indexOf(m_numPeriod)) : int(m_periods.size()) - 1);
    fill(m_weekStartPopup, { text(QStringLiteral("SettingDialog_Holiday_Week_Sunday")),
                             text(QStringLiteral("SettingDialog_Holiday_Week_Monday")) },
         m_basisWeek);
    fill(m_yearFormatPopup, m_yearFormats, m_yearFormat);
    fill(m_monthFormatPopup, m_monthFormats, m_monthFormat);
    // Only the index is set: this pop-up's two entries don't depend on the settings and were added
    // in buildWindow.
    m_weekFormatPopup->setCurrentIndex(m_weekdayFormat);
    // The Japanese-only choices and the year and month labels.
    m_weekFormatPopup->setVisible(m_bDomesticLocale);
    m_weekFormatText->setVisible(m_bDomesticLocale);
    m_baseYearText->setVisible(m_bDomesticLocale);
    m_baseMonthText->setVisible(m_bDomesticLocale);
    // A stored font that is not installed keeps its name in the result.
    for (int i = 0; i < 4; ++i)
        if (m_fontPopups[size_t(i)] && i < m_fonts.size() && !m_fonts[i].isEmpty())
            m_fontPopups[size_t(i)]->setSelectedFontByFontName(m_fonts[i]);
    for (int i = 0; i < 6; ++i)
        if (m_colorWells[size_t(i)])
            m_colorWells[size_t(i)]->setColor(m_colors[i]);
    m_updating = false;
}

void CalendarPrintSettingDialogController::setExpanderImages()
{
    const auto bundle = platform::Bundle::bundleForClass(QStringLiteral("CalendarPrintMain"));
    if (!bundle)
        return;
    const auto open = GXPartsImage::partsImageWithBaseFileName(QStringLiteral("PrintOrder_SettingItemsExpander_Expanded"),
                                                               QStringLiteral("png"), bundle);
    const auto folded = GXPartsImage::partsImageWithBaseFileName(QStringLiteral("PrintOrder_SettingItemsExpander_Folded"),
                                                                 QStringLiteral("png"), bundle);
    // Both images are needed; if either is missing, the headers all keep their default look
    // instead of mixing two styles.
    if (open->normal().isNull() || folded->normal().isNull())
        return;
    // Places the image 4 pixels above the lower edge of its header: a height of 24 and an image of
    // 12 give a top of 24 - 12 - 4 = 8.
    for (GXExpander* expander : m_expandView->expanders())
        expander->setDisclosurePartsImage(open, folded, QPointF(2.0, expander->height() - open->normal().height() - 4.0));
}

void CalendarPrintSettingDialogController::expandViewDidLayout(GXExpandView* view)
{
    // The line under a section shows only while it is folded; a change needs a second layout.
    bool changed = false;
    for (size_t i = 0; i < m_expanders.size(); ++i) {
        if (!m_expanders[i] || !m_separators[i])
            continue;
        const bool hide = m_expanders[i]->expand();
        // isHidden() reports the line's own flag, even before the window is shown, whereas
        // isVisible() would be false for every line until then.
        changed = changed || m_separators[i]->isHidden() != hide;
        m_separators[i]->setHidden(hide);
    }
    // Laying out again only after a change lets this end: on a further call with the same sections
    // open, the lines already match and no new layout is asked for.
    if (changed)
        view->layout();
}
