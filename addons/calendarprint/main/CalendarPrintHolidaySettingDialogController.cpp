/*
 * Keeps the holidays being edited and the state of the controls as plain values, and mirrors both
 * in a window. setHolidayBaseInfo has to come before showPanel, whose initSettingDialog splits the
 * given records into those inside the period and those outside it. Control signals lead to the
 * choose, set and action methods, which change the values and then call refreshControls to rewrite
 * the widgets. itemFromControls turns the control values into a holiday, and selectRow does the
 * reverse. Without a window refreshControls does nothing, so the logic also runs on its own.
 */
#include "addons/calendarprint/main/CalendarPrintHolidaySettingDialogController.h"

#include "addons/calendarprint/main/CalendarDateComponentsArchive.h"
#include "addons/calendarprint/main/CalendarDialogLook.h"
#include "addons/calendarprint/main/CalendarHolidayRules.h"
#include "addons/calendarprint/main/CalendarPrintTexts.h"

#include "common/ui/MessageUtility.h"
#include "controls/appearance/GXBasicWindowColors.h"
#include "controls/appearance/GXFontColors.h"
#include "controls/hud/GXHUDPopUpButton.h"
#include "controls/hud/GXTableView.h"
#include "platform/calendar/GregorianCalendar.h"

#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedLayout>
#include <QTableWidgetItem>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Used for the line edit and again in setHolidayName, so a name set by code is cut just like a
// typed one.
constexpr int kNameLimit = 32;

// A missing key reads as 0, the value this dialog uses for "not set".
int field(const QVariantMap& c, const char* name)
{
    return c.value(QLatin1String(name)).toInt();
}

// Compares the five numbers instead of the maps, so a missing key equals a stored 0 and extra keys
// make no difference.
bool sameComponents(const QVariantMap& a, const QVariantMap& b)
{
    for (const char* f : { "year", "month", "day", "weekdayOrdinal", "weekday" })
        if (field(a, f) != field(b, f))
            return false;
    return true;
}

} // namespace

CalendarPrintHolidaySettingDialogController::CalendarPrintHolidaySettingDialogController() = default;
CalendarPrintHolidaySettingDialogController::~CalendarPrintHolidaySettingDialogController() = default;

QString CalendarPrintHolidaySettingDialogController::text(const QString& key) const
{
    return CalendarPrintTexts::text(key);
}

// Only stores the values; initSettingDialog puts them to use. A missing number replaces the
// member's default with 0.
void CalendarPrintHolidaySettingDialogController::setHolidayBaseInfo(const QVariantMap& info)
{
    m_iBaseYear = info.value(QStringLiteral("holidayYear")).toInt();
    m_iBaseMonth = info.value(QStringLiteral("holidayMonth")).toInt();
    m_iBasePeriod = info.value(QStringLiteral("holidaySpan")).toInt();
    m_aPreviousSetting = info.value(QStringLiteral("holidayList")).toList();
}

QString CalendarPrintHolidaySettingDialogController::initStrPeriod(int period, int year, int month) const
{
    // Counts the last month from January of the first year, and the loop then carries whole years
    // over. November 2024 with a period of 6 gives 11 + 6 - 1 = 16, which becomes month 4 of 2025.
    int lastYear = year, lastMonth = month + period - 1;
    while (lastMonth > 12) {
        lastMonth -= 12;
        ++lastYear;
    }
    const QString range = period == 1 ? text(QStringLiteral("Display_DateFormat_YearMonth")).arg(year).arg(month)
                                      : text(QStringLiteral("LOCAL0450")).arg(year).arg(month).arg(lastYear).arg(lastMonth);
    return text(QStringLiteral("LOCAL0449")) + range;
}

void CalendarPrintHolidaySettingDialogController::initSettingDialog()
{
    // While this is set, selectRow leaves the selection and the control values as they are.
    m_bInitializing = true;
    m_strPeriod = initStrPeriod(m_iBasePeriod, m_iBaseYear, m_iBaseMonth);
    m_months.clear();
    int y = m_iBaseYear, m = m_iBaseMonth;
    // One entry for each month of the period, wrapping after December: November 2024 with a period
    // of 3 gives 2024/11, 2024/12 and 2025/1 at indexes 0 to 2.
    for (int i = 0; i < m_iBasePeriod; ++i) {
        m_months.append({ text(QStringLiteral("Display_DateFormat_YearMonth")).arg(y).arg(m),
                          CalendarDateComponentsArchive::components(y, m, 0, 0, 0) });
        if (++m > 12) {
            m = 1;
            ++y;
        }
    }
    // The entry with all fields 0 stands for every month. It comes last and is present even for a
    // period of 0, so front() below has an element to return.
    m_months.append({ text(QStringLiteral("HolidayPeriod_EveryMonth")), CalendarDateComponentsArchive::components(0, 0, 0, 0, 0) });
    m_month = 0;
    updateDayPopup(m_months.front().dateComps);
    m_bSpecifyTheDay = true;
    m_ordinal = 0;
    m_weekday = 0;
    QList<HolidayItem> inside;
    m_outside.clear();
    // Walks the given list from its end, so m_outside holds its records in reverse order, and
    // records that compare equal reach the stable sort reversed too.
    for (auto it = m_aPreviousSetting.crbegin(); it != m_aPreviousSetting.crend(); ++it) {
        const QVariantMap record = it->toMap();
        HolidayItem item;
        item.strHolidayName = record.value(QStringLiteral("holidayName")).toString();
        item.datecmpHoliday = record.value(QStringLiteral("holidayDateComp")).toMap();
        // The display text is made anew from the components; the record's own fields supply just
        // the name and the date.
        item.strHolidayDate = CalendarHolidayRules::displayText(item.datecmpHoliday, &CalendarPrintTexts::text);
        if (CalendarHolidayRules::isDateIncludedPeriod(field(item.datecmpHoliday, "year"), field(item.datecmpHoliday, "month"),
                                                       m_iBaseYear, m_iBaseMonth, m_iBasePeriod))
            inside.append(item);
        else
            m_outside.append(item);
    }
    m_aHolidays.clear();
    setAHolidays(inside, false);
    m_selectedRow = -1;
    m_bInitializing = false;
    if (window())
        refreshControls();
}

void CalendarPrintHolidaySettingDialogController::updateDayPopup(const QVariantMap& month)
{
    const int year = field(month, "year"), m = field(month, "month");
    // The every-month entry offers 31 days; a real month offers its own length, such as 29 for
    // February 2024.
    const int count = year != 0 || m != 0 ? platform::GregorianCalendar::daysInMonth(year, m) : 31;
    m_days.clear();
    for (int d = 1; d <= count; ++d)
        m_days.append({ text(QStringLiteral("Display_DateFormat_Day")).arg(d), CalendarDateComponentsArchive::components(0, 0, d, 0, 0) });
    // The old index may not exist in the new list: index 30, the 31st, is past the end for a month
    // of 30 days. Callers that want another day must set m_day after this call.
    m_day = 0;
}

// Fills either the day or the ordinal and weekday pair and leaves the other at 0. selectRow relies
// on this, as it tells the two kinds apart by whether the day is 0.
HolidayItem CalendarPrintHolidaySettingDialogController::itemFromControls() const
{
    const QVariantMap chosen = m_months.value(m_month).dateComps;
    int year = 0, month = 0, day = 0, ordinal = 0, weekday = 0;
    // Year 0 marks the every-month entry, for which year and month both stay 0.
    if (field(chosen, "year") != 0) {
        year = field(chosen, "year");
        month = field(chosen, "month");
    }
    if (m_bSpecifyTheDay) {
        day = field(m_days.value(m_day).dateComps, "day");
    } else {
        // The pop-ups count from 0 and the stored components from 1, so the third ordinal, index
        // 2, is stored as 3. selectRow subtracts the 1 again.
        ordinal = m_ordinal + 1;
        weekday = m_weekday + 1;
    }
    HolidayItem item;
    item.datecmpHoliday = CalendarDateComponentsArchive::components(year, month, day, ordinal, weekday);
    item.strHolidayDate = CalendarHolidayRules::displayText(item.datecmpHoliday, &CalendarPrintTexts::text);
    item.strHolidayName = m_name;
    return item;
}

// Sorts the new list and puts it in place of the old one. The sort can move rows, and
// m_selectedRow isn't adjusted here, so callers have to find or clear the selection themselves.
void CalendarPrintHolidaySettingDialogController::setAHolidays(QList<HolidayItem> items, bool fromAdd)
{
    // No holiday without a name.
    if (fromAdd && m_name.isEmpty() && items.size() > m_aHolidays.size())
        return;
    // The sort must be stable: an item appended at the end then stays behind those that compare
    // equal to it, which actionAddButton counts on.
    std::stable_sort(items.begin(), items.end(), [](const HolidayItem& a, const HolidayItem& b) {
        return CalendarHolidayRules::compareHoliday(a.record(), b.record()) < 0;
    });
    m_aHolidays = items;
}

void CalendarPrintHolidaySettingDialogController::chooseMonth(int index)
{
    // An index outside the list changes nothing, and the month and day stay as they were.
    if (index < 0 || index >= m_months.size())
        return;
    m_month = index;
    // Every change of the month starts the day list again at day 1.
    updateDayPopup(m_months[index].dateComps);
    refreshControls();
}

void CalendarPrintHolidaySettingDialogController::chooseDay(int index)
{
    // A bad index keeps the current day, but the refresh still runs and puts the pop-up back on
    // that day.
    if (index >= 0 && index < m_days.size())
        m_day = index;
    refreshControls();
}

void CalendarPrintHolidaySettingDialogController::setSpecifyTheDay(bool day)
{
    // Only the kind changes. The day, ordinal and weekday choices are all kept, so switching back
    // brings the earlier choice up again.
    m_bSpecifyTheDay = day;
    refreshControls();
}

void CalendarPrintHolidaySettingDialogController::chooseOrdinal(int index)
{
    // Five ordinals, index 0 to 4, which itemFromControls stores as 1 to 5.
    m_ordinal = std::clamp(index, 0, 4);
    refreshControls();
}

void CalendarPrintHolidaySettingDialogController::chooseWeekday(int index)
{
    // Seven weekdays, index 0 to 6, stored as 1 to 7.
    m_weekday = std::clamp(index, 0, 6);
    refreshControls();
}

void CalendarPrintHolidaySettingDialogController::setHolidayName(const QString& name)
{
    m_name = name.left(kNameLimit);
    // The refresh is needed even for typed text, because the Add and Edit buttons depend on the
    // name.
    refreshControls();
}

void CalendarPrintHolidaySettingDialogController::actionAddButton()
{
    // The button is already disabled for an empty name; this covers direct calls.
    if (m_name.isEmpty())
        return;
    const HolidayItem added = itemFromControls();
    QList<HolidayItem> items = m_aHolidays;
    items.append(added);
    setAHolidays(items, true);
    // The new row: the last item equal to the one added (sorting is stable).
    m_selectedRow = -1;
    // Searches from the end because an identical holiday may already be listed. If rows 1 and 2
    // are both equal to the new item, row 2 is the one just added.
    for (int i = int(m_aHolidays.size()) - 1; i >= 0; --i)
        if (m_aHolidays[i].strHolidayName == added.strHolidayName && sameComponents(m_aHolidays[i].datecmpHoliday, added.datecmpHoliday)) {
            m_selectedRow = i;
            break;
        }
    refreshControls();
}

void CalendarPrintHolidaySettingDialogController::actionEditButton()
{
    if (m_selectedRow < 0 || m_selectedRow >= m_aHolidays.size())
        return;
    // Works on a copy and installs it through setAHolidays, so the changed entry is sorted into
    // its new place.
    QList<HolidayItem> items = m_aHolidays;
    items[m_selectedRow] = itemFromControls();
    const HolidayItem changed = items[m_selectedRow];
    setAHolidays(items, false);
    // The sort may have moved the entry, so it is found again by its content. If several rows are
    // equal the first one is selected, which shows the same name and components.
    for (int i = 0; i < m_aHolidays.size(); ++i)
        if (m_aHolidays[i].strHolidayName == changed.strHolidayName && sameComponents(m_aHolidays[i].datecmpHoliday, changed.datecmpHoliday)) {
            m_selectedRow = i;
            break;
        }
    refreshControls();
}

bool CalendarPrintHolidaySettingDialogController::actionDeleteButton(bool ask)
{
    if (m_selectedRow < 0 || m_selectedRow >= m_aHolidays.size())
        return false;
    // Any answer other than 1 keeps the row. With ask set to false the question is skipped.
    if (ask
        && MessageUtility::showMessage(text(QStringLiteral("WantToDelete")), text(QStringLiteral("ButtonTitleYes")),
                                       text(QStringLiteral("ButtonTitleNo")), QString(), MessageUtility::kIconWarning,
                                       nullptr)
               != 1) {
        refreshControls();
        return false;
    }
    m_aHolidays.removeAt(m_selectedRow);
    // After the removal the old index would point at the following row, so the selection is
    // cleared. The control values stay, and the deleted holiday can be put back with Add.
    m_selectedRow = -1;
    refreshControls();
    return true;
}

// Copies the holiday of a row into the control values, so that an edit starts from what the row
// holds.
void CalendarPrintHolidaySettingDialogController::selectRow(int row)
{
    if (m_bInitializing || row < 0 || row >= m_aHolidays.size()) {
        // A row outside the table clears the selection, as the table's handler asks for with -1.
        // During initialization the selection is left alone.
        m_selectedRow = m_bInitializing ? m_selectedRow : -1;
        refreshControls();
        return;
    }
    m_selectedRow = row;
    const HolidayItem& item = m_aHolidays[row];
    const QVariantMap& c = item.datecmpHoliday;
    // Keeps only year and month, since the entries of m_months have 0 in the other fields. A
    // holiday on 5 May 2024 looks for 2024/5; an every-month holiday looks for all zeros and finds
    // the last entry.
    const QVariantMap wanted = CalendarDateComponentsArchive::components(field(c, "year"), field(c, "month"), 0, 0, 0);
    for (int i = 0; i < m_months.size(); ++i)
        if (sameComponents(m_months[i].dateComps, wanted)) {
            m_month = i;
            // Has to run before m_day is set below: it resets m_day to 0 and builds the list whose
            // size limits the day.
            updateDayPopup(m_months[i].dateComps);
            break;
        }
    if (field(c, "day") != 0) {
        m_bSpecifyTheDay = true;
        // Day 31 becomes index 30, or the last index if the list is shorter.
        m_day = std::clamp(field(c, "day") - 1, 0, int(m_days.size()) - 1);
    } else {
        m_bSpecifyTheDay = false;
        m_ordinal = std::clamp(field(c, "weekdayOrdinal") - 1, 0, 4);
        m_weekday = std::clamp(field(c, "weekday") - 1, 0, 6);
    }
    m_name = item.strHolidayName;
    refreshControls();
}

// Compares the entry the controls would produce with the stored one, so Edit is offered only when
// it would change something and the name isn't empty.
bool CalendarPrintHolidaySettingDialogController::isEditEnabled() const
{
    if (m_selectedRow < 0 || m_selectedRow >= m_aHolidays.size() || m_name.isEmpty())
        return false;
    const HolidayItem now = itemFromControls();
    const HolidayItem& old = m_aHolidays[m_selectedRow];
    return now.strHolidayDate != old.strHolidayDate || now.strHolidayName != old.strHolidayName
        || !sameComponents(now.datecmpHoliday, old.datecmpHoliday);
}

// ---- The window ---------------------------------------------------------------------------------

void CalendarPrintHolidaySettingDialogController::buildWindow()
{
    QWidget* background = nullptr;
    auto dialog = CalendarDialogLook::makeDialog(text(QStringLiteral("HolidaySettingsTitle")), &background);
    auto* layout = new QVBoxLayout(background);
    layout->setContentsMargins(18, 16, 18, 14);

    m_periodLabel = new QLabel(background);
    layout->addWidget(m_periodLabel);
    auto* grid = new QGridLayout;
    m_monthPopup = new GXHUDPopUpButton(background);
    m_dayRadio = new QRadioButton(text(QStringLiteral("SettingDialog_Holiday_Day")), background);
    m_weekRadio = new QRadioButton(text(QStringLiteral("SettingDialog_Holiday_Weekday")), background);
    m_dayPopup = new GXHUDPopUpButton(background);
    m_ordinalPopup = new GXHUDPopUpButton(background);
    m_weekdayPopup = new GXHUDPopUpButton(background);
    // These two lists are filled once, here. Their order has to match the stored numbers, because
    // itemFromControls saves the index plus 1.
    for (const char* key : CalendarHolidayRules::ordinalKeys())
        m_ordinalPopup->addItem(text(QLatin1String(key)));
    for (const char* key : CalendarHolidayRules::weekdayKeys())
        m_weekdayPopup->addItem(text(QLatin1String(key)));
    m_nameField = new QLineEdit(background);
    m_nameField->setMaxLength(kNameLimit);
    m_nameField->setPlaceholderText(text(QStringLiteral("SettingDialog_Holiday_Name")));
    m_nameField->setStyleSheet(CalendarDialogLook::fieldStyle(QStringLiteral("QLineEdit")));
    grid->addWidget(m_monthPopup, 0, 0, 1, 3);
    grid->addWidget(m_dayRadio, 1, 0);
    grid->addWidget(m_dayPopup, 1, 1, 1, 2);
    grid->addWidget(m_weekRadio, 2, 0);
    grid->addWidget(m_ordinalPopup, 2, 1);
    grid->addWidget(m_weekdayPopup, 2, 2);
    grid->addWidget(m_nameField, 3, 0, 1, 3);
    layout->addLayout(grid);
    auto* buttons = new QHBoxLayout;
    m_addButton = new QPushButton(text(QStringLiteral("SettingDialog_Holiday_Add")), background);
    m_editButton = new QPushButton(text(QStringLiteral("SettingDialog_Holiday_Edit")), background);
    m_deleteButton = new QPushButton(text(QStringLiteral("SettingDialog_Holiday_Delete")), background);
    buttons->addWidget(m_addButton);
    buttons->addWidget(m_editButton);
    buttons->addStretch();
    buttons->addWidget(m_deleteButton);
    layout->addLayout(buttons);
    m_table = new GXTableView(0, 2, background);
    m_table->setHorizontalHeaderLabels({ text(QStringLiteral("SettingDialog_Holiday_Date")),
                                         text(QStringLiteral("SettingDialog_Holiday_Name")) });
    m_table->setColumnWidth(0, 200);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    // The table only displays; changes go through the fields and buttons, so the list and its sort
    // order stay in step with what is shown.
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setMinimumHeight(150);
    layout->addWidget(m_table);
    CalendarDialogLook::addClosingButtons(layout, background, this);
    dialog->resize(420, 420);

    // activated, clicked and textEdited come only from the user, not from refreshControls setting
    // an index or a text, so these handlers need no guard. The dialog is the context object, which
    // ends the connections along with it.
    QObject::connect(m_monthPopup, &QComboBox::activated, dialog.get(), [this](int i) { chooseMonth(i); });
    QObject::connect(m_dayPopup, &QComboBox::activated, dialog.get(), [this](int i) { chooseDay(i); });
    QObject::connect(m_ordinalPopup, &QComboBox::activated, dialog.get(), [this](int i) { chooseOrdinal(i); });
    QObject::connect(m_weekdayPopup, &QComboBox::activated, dialog.get(), [this](int i) { chooseWeekday(i); });
    QObject::connect(m_dayRadio, &QRadioButton::clicked, dialog.get(), [this] { setSpecifyTheDay(true); });
    QObject::connect(m_weekRadio, &QRadioButton::clicked, dialog.get(), [this] { setSpecifyTheDay(false); });
    QObject::connect(m_nameField, &QLineEdit::textEdited, dialog.get(), [this](const QString& t) { setHolidayName(t); });
    QObject::connect(m_addButton, &QPushButton::clicked, dialog.get(), [this] { actionAddButton(); });
    QObject::connect(m_editButton, &QPushButton::clicked, dialog.get(), [this] { actionEditButton(); });
    QObject::connect(m_deleteButton, &QPushButton::clicked, dialog.get(), [this] { actionDeleteButton(); });
    QObject::connect(m_table, &QTableWidget::itemSelectionChanged, dialog.get(), [this] {
        // Unlike the signals above, this one is also sent when the program changes the selection.
        // Without the test, refreshControls would lead to selectRow and from there back into
        // refreshControls.
        if (m_updating)
            return;
        const auto rows = m_table->selectionModel()->selectedRows();
        selectRow(rows.isEmpty() ? -1 : rows.front().row());
    });
    // Comes last, because dialog.get() above would return null once the pointer has been moved
    // away.
    setWindow(std::move(dialog));
}

// Writes the stored state into the widgets and takes nothing back from them. Any method that
// changes the state can end with this call, whether or not the window exists.
void CalendarPrintHolidaySettingDialogController::refreshControls()
{
    if (!window() || !m_table)
        return;
    m_updating = true;
    m_periodLabel->setText(m_strPeriod);
    m_monthPopup->clear();
    for (const Choice& c : std::as_const(m_months))
        m_monthPopup->addItem(c.dispString);
    // Must follow the refill, since clear() loses the current index.
    m_monthPopup->setCurrentIndex(m_month);
    m_dayPopup->clear();
    for (const Choice& c : std::as_const(m_days))
        m_dayPopup->addItem(c.dispString);
    m_dayPopup->setCurrentIndex(m_day);
    m_dayRadio->setChecked(m_bSpecifyTheDay);
    m_weekRadio->setChecked(!m_bSpecifyTheDay);
    // Only the controls of the chosen kind can be used; the others keep showing their stored
    // choice.
    m_dayPopup->setEnabled(m_bSpecifyTheDay);
    m_ordinalPopup->setEnabled(!m_bSpecifyTheDay);
    m_weekdayPopup->setEnabled(!m_bSpecifyTheDay);
    m_ordinalPopup->setCurrentIndex(m_ordinal);
    m_weekdayPopup->setCurrentIndex(m_weekday);
    // setText moves the cursor to the end, so writing an unchanged name would disturb typing in
    // the middle of it.
    if (m_nameField->text() != m_name)
        m_nameField->setText(m_name);
    m_addButton->setEnabled(isAddEnabled());
    m_editButton->setEnabled(isEditEnabled());
    m_deleteButton->setEnabled(m_selectedRow >= 0);
    m_table->setRowCount(int(m_aHolidays.size()));
    for (int i = 0; i < m_aHolidays.size(); ++i) {
        // The table owns its items and deletes the old one when a cell gets a new one.
        m_table->setItem(i, 0, new QTableWidgetItem(m_aHolidays[i].strHolidayDate));
        m_table->setItem(i, 1, new QTableWidgetItem(m_aHolidays[i].strHolidayName));
    }
    if (m_selectedRow >= 0)
        m_table->selectRow(m_selectedRow);
    else
        m_table->clearSelection();
    m_updating = false;
}

// The window is built on the first call and reused afterwards, while initSettingDialog resets the
// lists and choices each time.
bool CalendarPrintHolidaySettingDialogController::showPanel(QVariantList* out, QWidget* parent)
{
    if (!window())
        buildWindow();
    initSettingDialog();
    setParentWindow(parent);
    setCentering(true);
    showWindow();
    // Anything but OK leaves out untouched, and so does a null out, for which the answer is false
    // even after OK.
    if (resultCode() != 1 || !out)
        return false;
    // The records are appended to what out already holds, so callers pass an empty list. Three
    // shown and two outside holidays give five records, the shown ones first.
    for (const HolidayItem& item : std::as_const(m_aHolidays))
        out->append(item.record());
    for (const HolidayItem& item : std::as_const(m_outside))
        out->append(item.record());
    return true;
}
