// The calendar project's model: the calendar settings of the project
// ("CalendarPrintDetailSettings.plist" in its work folder), the holiday list shared by every
// calendar project ("CalendarPrintHolidaySettings.plist" in the add-on's work folder), a new
// work built as a calendar, and the pages following the settings when the user changes them
// (pages added or removed, the calendar texts rebuilt, all undone in one step). The calendar
// texts themselves are the work manager's, loaded from its plug-in beside the main bundle.
#pragma once

#include "addons/calendarprint/ICalendarPrintWorkManager.h"
#include "editor/model/EditDataManagerBase.h"

#include <QDate>
#include <QString>

class CalendarPrintDataManager : public EditDataManagerBase, public ICalendarHolidaySource {
public:
    static inline const QString kDetailSettingsFile = QStringLiteral("CalendarPrintDetailSettings.plist");
    static inline const QString kHolidaySettingsFile = QStringLiteral("CalendarPrintHolidaySettings.plist");
    static inline const QString kWorkManagerPlugin = QStringLiteral("kslmqcalendarprintworkmanager.plugin");

    CalendarPrintDataManager();

    int category() const override { return 2; }
    // The pages follow the calendar settings: no page buttons.
    quint32 actionButtonVisibility() const override { return 0x030; }
    // Automatic flow and a layout change bring in the photos no other month shows.
    QStringList imageListForAutoflow() const override { return unusedImagesInOtherPage(true); }
    std::unique_ptr<WorkManager> createAddOnWorkManager() override;
    QStringList optionalEvacuateItems() const override { return { kDetailSettingsFile }; }
    bool createWorkInfo(int situation, bool autoLayout) override;
    // The detail settings dialog, and the pages following its result; whether the calendar
    // settings changed.
    bool showDetailSettingsDialog() override;

    // The work manager when it is the calendar's own (not a subclass), else none.
    ICalendarPrintWorkManager* calWorkManager() const;
    QVariantList currentHolidayList() const override;

    // The project folder's settings file; the add-on's holiday file. Empty without a project.
    QString settingsFilePathForCalendarPrint() const;
    QString settingsFilePathForHolidaySettings() const;
    // {"LayoutWKXFileName", "BGFileName"} of the project's theme and paper; none when the
    // theme cannot be read.
    std::optional<QVariantMap> defaultTemplateInfo() const;

    // Settings of a new work: the template's calendar style, the first month from `today`.
    QVariantMap createSettings(const QDate& today = QDate::currentDate());
    // The stored settings with the shared holidays; only the holidays for a missing file.
    QVariantMap loadSettings() const;
    bool saveDetailSettings(const QVariantMap& settings) const;
    // None removes the file.
    bool saveHolidaySettings(const std::optional<QVariantList>& holidays) const;
    // The settings as stored: colours as archives, no holidays.
    static QVariantMap serializeCalendarInfo(const QVariantMap& settings);
    static QVariantMap deserializeCalendarInfo(const QVariantMap& stored);

    static bool isChangedCalendarInfo(const QVariantMap& now, const QVariantMap& before);
    // Colours that are no RGB colour take the previous one at their position; a position
    // without a previous colour keeps the new one.
    static QVariantList checkColorInfo(const QVariantList& now, const QVariantList& before);
    // The first month of a new calendar for the date `today`.
    static void firstMonthOfNewCalendar(const QDate& today, int* year, int* month);

    // Applies a result of the detail settings dialog over the loaded settings; whether the
    // calendar settings changed.
    bool applyDetailSettings(QVariantMap result, const QVariantMap& loaded);
    void refreshPreviewAndThumbnail(bool registerUndo);
    void registerRefreshPreviewAndThumbnail();
    void restoreDetailSettingsInfoForUndo(const QVariantMap& settings, const QVariantMap& previous);

    const QString& subCategoly() const { return m_subCategoly; }

protected:
    // The work manager's plug-in: beside the bundle that holds this class.
    virtual QString workManagerPluginPath() const;

private:
    void registerUndoStep(std::function<void()> action);

    QString m_subCategoly;
};
