// The hub of the calendar add-on, one per calendar view object. It loads the library's dated
// files and the user's events from the catalog into caches keyed by day, month and event,
// gives every event period its label row, owns the settings, the resources and the usage
// counters, and switches the right pane between the four display modes (1 month view, 2 day
// view, 3 an event's detail, 4 the event list), each shown by its own controller. It applies
// catalog changes to its caches piece by piece, feeds the information panel, and sends the
// selected files to other add-ons (liaisons) and to the print dialogs.
//
// Threads: the main thread, except the entry of catalog changes, which hops to the main
// thread for everything that touches the caches and the views while the changing thread
// waits. Dates are local; days are calendar days (CalendarDays).
#pragma once

#include "addons/calendar/catalog/CalendarDBManager.h"
#include "addons/calendar/controller/CalendarControlBar.h"
#include "addons/calendar/controller/CalendarFunctionPanel.h"
#include "addons/calendar/controller/CalendarMenuController.h"
#include "addons/calendar/controller/CalendarModeViewController.h"
#include "addons/calendar/model/CalendarViewResource.h"
#include "addons/calendar/model/CalendarViewSettings.h"

#include "catalog/db/UpdateCorvexObjects.h"
#include "common/contract/IAddOnLiaisonSrc.h"
#include "common/contract/StatusCode.h"

#include "platform/core/NotificationCenter.h"
#include "platform/core/Object.h"

#include <QDate>
#include <QHash>
#include <QMap>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <memory>

class CalendarView;
class ICalendarFileSelectable;
class IDiraVudeInterface;
class PlaceHolderView;
class QAction;
class QMenu;
class QWidget;
class SurveyWrapper;

class CalendarViewController : public platform::Object, public IAddOnLiaisonSrc {
public:
    enum DisplayMode { kModeNone = 0, kModeMonth = 1, kModeDay = 2, kModeEventDetail = 3, kModeEventList = 4 };

    // Group types and the group ids the tree stores on the calendar's nodes.
    static constexpr const char* kCalendarGroup = "CalendarGroup";
    static constexpr const char* kCalendarDetail = "CalendarDetail";
    static constexpr const char* kEventGroup = "EventGroup";
    // The row of a period for which every one of the four label rows is taken.
    static constexpr qint32 kNoEventRow = 2147483647;
    static constexpr int kEventRows = 4;

    // Creates the view, the panels, the settings (loaded), the resources, the usage counters
    // and the caches; display mode 0 until createView().
    explicit CalendarViewController(IDiraVudeInterface* diraVudeIF);
    ~CalendarViewController() override;
    CalendarViewController(const CalendarViewController&) = delete;
    CalendarViewController& operator=(const CalendarViewController&) = delete;

    void releaseActiveViewController();
    // Saves the settings; yes.
    bool canDestroyView();

    // ---- Caches ----------------------------------------------------------------------------
    CalendarFileObjectList fileObjectsAtYear(int year, int month, int day) const;
    CalendarFileObjectList fileObjectsAtDay(const QDate& day) const;
    CalendarFileObjectPtr fileObjectAtFileId(quint32 fileId) const;
    CalendarEventMasterObjectList eventMasterObjectsWithYear(int year, int month) const;
    CalendarEventMasterObjectPtr eventMasterObjectFromId(quint32 masterId) const;
    CalendarEventSubObjectList eventSubObjectsAtDate(const QDateTime& day) const;
    CalendarEventSubObjectList eventSubObjectsAtDay(const QDate& day) const;
    // 0 for a period without a row.
    qint32 eventOrderWithMasterId(quint32 masterId, qint32 subId) const;
    // Every cached period, by start date, then by master id.
    CalendarEventSubObjectList subEventObjects() const;
    QStringList filePathArrayWithFileObjects(const CalendarFileObjectList& files) const;
    // The latest day with files; today without files.
    QDateTime defaultDisplayDate() const;
    // Clamped to the earliest shooting day (the range start without files) and the range end.
    QDateTime dateCorrectByCalendarRange(const QDateTime& date) const;
    // The catalog files shot on or before the range end, in their order.
    CorvexObjectList dateWithinLimitsObjects(const CorvexObjectList& files) const;
    // The days that have files, ascending.
    QList<QDate> cachedDays() const { return m_cacheFileObjects.keys(); }
    qsizetype cachedFileCount() const { return m_fileIndex.size(); }

    void createCacheFileObjects();
    void createCacheEventObjects();
    void createEventOrderTable();
    // Adds the record to its day and the day's key to `keys` unless there.
    void insertCacheFileObject(const CalendarFileObjectPtr& file, QList<QDate>* keys);
    void removeCacheFileObject(const CalendarFileObjectPtr& file);
    void setStartTakenDate(const QDateTime& date);
    void setEndTakenDate(const QDateTime& date);

    // ---- Display and navigation ------------------------------------------------------------
    // Prepares the slider, shows the first mode, answers the view.
    QWidget* createView();
    QWidget* view() const;
    PlaceHolderView* calendarPlaceHolderView() const;
    PlaceHolderView* bottomPlaceHolderView() const;
    PlaceHolderView* controlPlaceHolderView() const;
    static int displayModeFromGroupType(const QString& groupType, const QString& groupId);
    void updateView(int mode);
    void updateMainView(int mode);
    void changeCurrentView(const QString& groupType, const QString& groupId);
    StatusCode setThumbnailGroupId(const QString& groupId);
    void showGroupView();
    void showGroupViewAt(int year, int month);
    void showGroupViewAt(int year, int month, bool select);
    void showGroupViewAt(int year, int month, int day);
    void showDetailViewAt(int year, int month, int day);
    void showEventViewAt(quint32 masterId);
    void setJumpYear(int year, int month, int day);
    void jumpStopWhenTextDidEndEditing(bool stop);
    void showThumbnailMode();
    void showDetailMode();
    void setControlView(QWidget* view);
    void showActionButton(bool show);
    bool isActionButtonShown() const { return m_actionButtonShown; }
    // A logical slider value (slider units / SliderLogicConvertValue).
    void sliderValueChanged(double value);
    void saveSettings();
    CalendarModeViewController* activeViewController() const { return m_activeController; }
    QWidget* activeView() const;
    void writeSurveyItem();

    // ---- Catalog changes -------------------------------------------------------------------
    StatusCode notifyDataBaseEvent(const QString& state, const UpdateCorvexObjectsPtr& updates,
                                   platform::Object* displayingView);
    // Main thread.
    void updateCacheObjectsAndNotify(const QString& state, const UpdateCorvexObjectsPtr& updates);
    CorvexObjectList corvexFileObjects(const QString& state, const CorvexObjectList& files) const;
    static bool isFileInformationModifiedByDatabaseNotification(const QString& state, const QString& subState,
                                                                const UpdateCorvexObjectsPtr& updates);

    // ---- Actions -----------------------------------------------------------------------------
    StatusCode performMendra();
    StatusCode performFilter();
    StatusCode performOCR();
    StatusCode moveToPdfEdit();
    StatusCode moveToMovieCapture();
    StatusCode performWorkshop(const QString& actionName);
    StatusCode liaisonWorkshop(const QString& actionName, const QStringList& paths);
    StatusCode performAsyncLiaison(const QString& actionName, const QVariantList& parameters);
    StatusCode performSyncLiaison(const QString& actionName, const QVariantList& parameters);
    StatusCode performMoveLiaison(const QString& actionName, const QVariantList& parameters);
    StatusCode responseLiaisonResult(const QVariant& result) override;
    void print();
    void showPrintDialog(const QStringList& paths);
    void registerEvent();
    void personSettings();
    void selectFolderNodeAtPath(const QString& path);

    // ---- Information panel and menus -------------------------------------------------------
    void clearInfoView();
    void updateInfoViewForExpandView(const QString& path);
    // The visible rows as the host's row dictionaries.
    static QVariantList infoViewRows(const FileInformation& info);
    QMenu* addOnMenu() const;
    void performMenuEventForMenu(QAction* item);
    bool validateMenuItem(QAction* item);
    void itemDidSelectionChange();

    // ---- Fields ------------------------------------------------------------------------------
    int displayMode() const { return m_displayMode; }
    IDiraVudeInterface* diraVudeIF() const { return m_diraVudeIF; }
    platform::Object* addOnView() const { return m_addOnView; }
    void setAddOnView(platform::Object* view) { m_addOnView = view; }
    CalendarControlBar* calendarControlViewController() const { return m_controlBar; }
    CalendarFunctionPanel* calendarFuncViewController() const { return m_functionPanel; }
    CalendarMenuController* calendarMenuController() const { return m_menuController; }
    QStringList liaisonFilePathArray() const { return m_liaisonFilePathArray; }
    void setLiaisonFilePathArray(const QStringList& paths) { m_liaisonFilePathArray = paths; }
    QString performingLiaisonType() const { return m_performingLiaisonType; }
    void setPerformingLiaisonType(const QString& type) { m_performingLiaisonType = type; }
    QString groupType() const { return m_groupType; }
    void setGroupType(const QString& type) { m_groupType = type; }
    QString groupId() const { return m_groupId; }
    void setGroupId(const QString& id) { m_groupId = id; }
    QStringList supportGroupTypes() const { return supportedGroupTypes(); }
    static QStringList supportedGroupTypes();
    bool fileNameDisplay() const { return m_fileNameDisplay; }
    // The day and event detail views show or hide the file names.
    void setFileNameDisplay(bool display);
    int thumbnailMode() const { return m_thumbnailMode; }
    void setThumbnailMode(int mode) { m_thumbnailMode = mode; }
    CalendarViewSettings* settings() const { return m_settings.get(); }
    const CalendarViewResource* resources() const { return m_resources.get(); }
    void setResources(std::unique_ptr<CalendarViewResource> resources);
    SurveyWrapper* survey() const { return m_survey.get(); }
    QString counterFileName() const { return m_counterFileName; }
    bool destroyed() const { return m_destroyed; }
    void setDestroyed(bool destroyed) { m_destroyed = destroyed; }

    quint32 startTakenYear() const { return m_startTaken.year; }
    quint32 startTakenMonth() const { return m_startTaken.month; }
    quint32 startTakenDay() const { return m_startTaken.day; }
    quint32 endTakenYear() const { return m_endTaken.year; }
    quint32 endTakenMonth() const { return m_endTaken.month; }
    quint32 endTakenDay() const { return m_endTaken.day; }
    quint32 calStartYear() const { return m_calStart.year; }
    quint32 calStartMonth() const { return m_calStart.month; }
    quint32 calStartDay() const { return m_calStart.day; }
    quint32 calEndYear() const { return m_calEnd.year; }
    quint32 calEndMonth() const { return m_calEnd.month; }
    quint32 calEndDay() const { return m_calEnd.day; }
    QDate calendarStart() const { return m_calStart.date(); }
    QDate calendarEnd() const { return m_calEnd.date(); }

private:
    struct Ymd {
        quint32 year = 0;
        quint32 month = 0;
        quint32 day = 0;
        QDate date() const { return QDate(int(year), int(month), int(day)); }
        void set(const QDate& d);
        bool isZero() const { return year == 0 && month == 0 && day == 0; }
    };
    struct RowKey {
        quint32 masterId = 0;
        qint32 subId = 0;
        bool operator==(const RowKey& other) const = default;
    };
    friend size_t qHash(const RowKey& key, size_t seed) { return qHashMulti(seed, key.masterId, key.subId); }

    template <class T>
    T* makeByName(const char* className, std::unique_ptr<platform::Object>* holder);
    void computeCalendarRangeEnd();
    ICalendarFileSelectable* activeSelectable() const;
    void recomputeTakenBounds();
    QStringList activeSelection(bool redundant) const;
    StatusCode requestLiaison(const QString& actionName, const QString& flowType, bool withDelegate,
                              const QVariantList& parameters);
    void requestDestroySelf();
    void applyModeSettings(int mode);
    void sendToActiveController(const CalendarFileObjectList& removed, const CalendarFileObjectList& added,
                                const CalendarFileObjectList& updated);
    void sortDay(const QDate& day);

    int m_displayMode = kModeNone;
    std::unique_ptr<CalendarView> m_view;
    std::unique_ptr<PlaceHolderView> m_controlPlaceHolderView;
    std::unique_ptr<platform::Object> m_controlBarObject;
    std::unique_ptr<platform::Object> m_functionPanelObject;
    std::unique_ptr<platform::Object> m_menuControllerObject;
    CalendarControlBar* m_controlBar = nullptr;
    CalendarFunctionPanel* m_functionPanel = nullptr;
    CalendarMenuController* m_menuController = nullptr;
    // The menu handed to the host while no menu controller is loaded.
    std::unique_ptr<QMenu> m_fallbackMenu;
    QString m_groupType;
    QString m_groupId;
    IDiraVudeInterface* m_diraVudeIF = nullptr;
    std::unique_ptr<platform::Object> m_activeControllerObject;
    CalendarModeViewController* m_activeController = nullptr;
    platform::Object* m_addOnView = nullptr;
    QStringList m_liaisonFilePathArray;
    QString m_performingLiaisonType;

    CalendarMonthEventTable m_ymCacheEventObjects;
    CalendarDayEventTable m_ymdCacheSubEventObjects;
    CalendarIdEventTable m_idCacheEventObjects;
    QMap<QDate, CalendarFileObjectList> m_cacheFileObjects;
    // File id to its cached record, so that a change finds a file without walking every day.
    QHash<quint32, CalendarFileObjectPtr> m_fileIndex;
    QHash<RowKey, qint32> m_eventOrderTable;

    Ymd m_startTaken;
    Ymd m_endTaken;
    Ymd m_calStart;
    Ymd m_calEnd;

    std::unique_ptr<CalendarViewSettings> m_settings;
    std::unique_ptr<CalendarViewResource> m_resources;
    bool m_fileNameDisplay = false;
    int m_thumbnailMode = 0;
    bool m_viewChanging = false;
    bool m_actionButtonShown = true;
    double m_sliderLogicalValue = 0;
    QString m_counterFileName;
    std::unique_ptr<SurveyWrapper> m_survey;
    bool m_destroyed = true;
    platform::ObserverId m_liaisonObserver = 0;
};
