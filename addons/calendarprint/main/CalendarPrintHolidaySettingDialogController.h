// The holiday dialog: the holidays that fall into the calendar's months, in a table sorted
// by the holiday rules, added, changed and deleted by the user; holidays of other months are
// carried through untouched and handed back after the shown ones. A holiday is a day or an
// ordinal weekday, of one month of the period or of every month, with a name of at most 32
// characters.
#pragma once

#include "addons/calendarprint/main/HolidayItem.h"

#include "common/ui/ModalWindowController.h"

#include <QList>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

class GXHUDPopUpButton;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class GXTableView;

class CalendarPrintHolidaySettingDialogController : public ModalWindowController {
public:
    struct Choice {
        QString dispString;
        QVariantMap dateComps;
    };

    CalendarPrintHolidaySettingDialogController();
    ~CalendarPrintHolidaySettingDialogController() override;

    // {"holidayYear", "holidayMonth", "holidaySpan", "holidayList"}.
    void setHolidayBaseInfo(const QVariantMap& info);
    // Builds the controls from the base information.
    void initSettingDialog();
    // Runs the dialog over `parent`; on OK `out` receives the shown holidays in table order,
    // then those outside the period.
    bool showPanel(QVariantList* out, QWidget* parent);

    // ---- What the controls do (also driven by tests) -------------------------------------------
    void chooseMonth(int index);
    void chooseDay(int index);
    void setSpecifyTheDay(bool day);
    void chooseOrdinal(int index);
    void chooseWeekday(int index);
    void setHolidayName(const QString& name);
    void actionAddButton();
    void actionEditButton();
    // Asks first when `ask`; answers whether rows were removed.
    bool actionDeleteButton(bool ask = true);
    void selectRow(int row);
    bool isEditEnabled() const;
    bool isAddEnabled() const { return !m_name.isEmpty(); }

    QString strPeriod() const { return m_strPeriod; }
    const QList<Choice>& monthChoices() const { return m_months; }
    const QList<Choice>& dayChoices() const { return m_days; }
    const QList<HolidayItem>& holidays() const { return m_aHolidays; }
    const QList<HolidayItem>& outsideHolidays() const { return m_outside; }
    int selectedRow() const { return m_selectedRow; }
    // The table and the name field (once the window is built).
    GXTableView* table() const { return m_table; }
    QLineEdit* nameField() const { return m_nameField; }

private:
    QString text(const QString& key) const;
    QString initStrPeriod(int period, int year, int month) const;
    void updateDayPopup(const QVariantMap& month);
    // The entry the controls describe: its display text, components and name.
    HolidayItem itemFromControls() const;
    void setAHolidays(QList<HolidayItem> items, bool fromAdd);
    void refreshControls();
    void buildWindow();

    int m_iBaseYear = 0;
    int m_iBaseMonth = 1;
    int m_iBasePeriod = 1;
    QVariantList m_aPreviousSetting;
    QString m_strPeriod;
    QList<Choice> m_months;
    QList<Choice> m_days;
    int m_month = 0;
    int m_day = 0;
    bool m_bSpecifyTheDay = true;
    int m_ordinal = 0;
    int m_weekday = 0;
    QString m_name;
    QList<HolidayItem> m_aHolidays;
    QList<HolidayItem> m_outside;
    int m_selectedRow = -1;
    bool m_bInitializing = true;
    bool m_updating = false;

    QLabel* m_periodLabel = nullptr;
    GXHUDPopUpButton* m_monthPopup = nullptr;
    QRadioButton* m_dayRadio = nullptr;
    QRadioButton* m_weekRadio = nullptr;
    GXHUDPopUpButton* m_dayPopup = nullptr;
    GXHUDPopUpButton* m_ordinalPopup = nullptr;
    GXHUDPopUpButton* m_weekdayPopup = nullptr;
    QLineEdit* m_nameField = nullptr;
    QPushButton* m_addButton = nullptr;
    QPushButton* m_editButton = nullptr;
    QPushButton* m_deleteButton = nullptr;
    GXTableView* m_table = nullptr;
};
