// The calendar settings dialog behind the edit screen's Calendar Settings: the first year and
// month, the number of months, the week start, the formats of the year, month and weekday
// names (the era year, the Japanese month and weekday names only in the Japanese interface),
// four fonts and six colours, and the holiday dialog. It answers the edited settings; the
// data manager decides what they mean for the pages.
#pragma once

#include "common/ui/ModalWindowController.h"
#include "controls/hud/GXExpandView.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <array>
#include <functional>

class GXColorWell;
class GXHUDPopUpButton;
class FontPopUpButton;
class QFrame;
class QLabel;
class CalendarPrintHolidaySettingDialogController;

class CalendarPrintSettingDialogController : public ModalWindowController, public GXExpandViewDelegate {
public:
    static constexpr int kFirstYear = 2012;

    CalendarPrintSettingDialogController();
    ~CalendarPrintSettingDialogController() override;

    void initLocale(const QString& language);
    void setPreSettingValue(const QVariantMap& settings) { m_dicPreSettingValue = settings; }
    // Builds the window and sets every control from the given settings.
    void initSettingDialog();
    bool showPanel(QVariantMap* result, QWidget* parent);
    // The result of the controls as they stand.
    void dialogInfo(QVariantMap* result) const;
    // Runs the holiday dialog over this one; its OK replaces the holidays being edited.
    void actionHolidayButton();
    // Replaces how the holiday dialog is run (tests answer it themselves).
    void setHolidayDialogRunner(std::function<bool(CalendarPrintHolidaySettingDialogController&, QVariantList*)> runner)
    {
        m_holidayRunner = std::move(runner);
    }

    // ---- The choices (what the pop-ups show) --------------------------------------------------
    void setNumBaseYear(int year);
    void setNumBaseMonth(int month);
    void setNumPeriod(int months) { m_numPeriod = months; }
    void setYearFormat(int index) { m_yearFormat = index; }
    void setMonthFormat(int index) { m_monthFormat = index; }
    int numBaseYear() const { return m_numBaseYear; }
    int numBaseMonth() const { return m_numBaseMonth; }
    int numPeriod() const { return m_numPeriod; }
    const QList<int>& yearChoices() const { return m_years; }
    const QList<int>& periodChoices() const { return m_periods; }
    const QStringList& yearFormats() const { return m_yearFormats; }
    const QStringList& monthFormats() const { return m_monthFormats; }
    int yearFormat() const { return m_yearFormat; }
    int monthFormat() const { return m_monthFormat; }
    bool isDomesticLocale() const { return m_bDomesticLocale; }
    const QVariantList& holidayList() const { return m_aHolidayList; }
    // Whether the weekday-format choice and the year and month labels are shown.
    bool showsJapaneseOnlyControls() const { return m_bDomesticLocale; }

    // ---- The sections and the fonts (once the window is built) --------------------------------
    // The base setting, year, month and weekday sections, in that order; one open at a time.
    enum Section { BaseSetting, YearStyle, MonthStyle, DayOfTheWeekStyle };
    GXExpandView* expandView() const { return m_expandView; }
    GXExpander* sectionExpander(Section section) const { return m_expanders[size_t(section)]; }
    // The line under a section, shown while the section is folded.
    QFrame* sectionSeparator(Section section) const { return m_separators[size_t(section)]; }
    // The year, month, weekday-name and date fonts.
    FontPopUpButton* fontPopup(int index) const { return m_fontPopups[size_t(index)]; }
    const QStringList& fonts() const { return m_fonts; }
    void expandViewDidLayout(GXExpandView* view) override;

private:
    QString text(const QString& key) const;
    void buildWindow();
    void refreshControls();
    void setExpanderImages();

    QVariantMap m_dicPreSettingValue;
    bool m_bDomesticLocale = false;
    QString m_locale;
    int m_numBaseYear = kFirstYear;
    int m_numBaseMonth = 1;
    int m_numPeriod = 12;
    QList<int> m_years;
    QList<int> m_periods;
    QStringList m_yearFormats;
    QStringList m_monthFormats;
    int m_yearFormat = 0;
    int m_monthFormat = 0;
    int m_basisWeek = 0;
    int m_weekdayFormat = 0;
    QStringList m_fonts;
    QList<QColor> m_colors;
    QVariantList m_aHolidayList;
    std::function<bool(CalendarPrintHolidaySettingDialogController&, QVariantList*)> m_holidayRunner;
    bool m_updating = false;

    GXHUDPopUpButton* m_yearPopup = nullptr;
    GXHUDPopUpButton* m_monthPopup = nullptr;
    GXHUDPopUpButton* m_periodPopup = nullptr;
    GXHUDPopUpButton* m_weekStartPopup = nullptr;
    GXHUDPopUpButton* m_yearFormatPopup = nullptr;
    GXHUDPopUpButton* m_monthFormatPopup = nullptr;
    GXHUDPopUpButton* m_weekFormatPopup = nullptr;
    QLabel* m_weekFormatText = nullptr;
    QLabel* m_baseYearText = nullptr;
    QLabel* m_baseMonthText = nullptr;
    std::array<FontPopUpButton*, 4> m_fontPopups {};
    GXExpandView* m_expandView = nullptr;
    std::array<GXExpander*, 4> m_expanders {};
    std::array<QFrame*, 4> m_separators {};
    std::array<GXColorWell*, 6> m_colorWells {};
};
