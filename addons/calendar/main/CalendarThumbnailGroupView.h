// The calendar's view interface object: through it the host creates and destroys the calendar
// view, tells it which tree group it shows, lists the user's events as group nodes, deletes and
// renames them and hands over launch options. The behaviour lives in the hub
// (CalendarViewController), which this object creates on its first initialize().
#pragma once

#include "common/contract/AddOnView.h"
#include "common/contract/IAddOnLiaisonSrc.h"
#include "common/contract/IThumbnailGroupView.h"

#include "platform/core/NotificationCenter.h"

#include <QVariantMap>

#include <memory>

class CalendarViewController;
class IDiraVudeInterface;

class CalendarThumbnailGroupView : public AddOnView, public virtual IThumbnailGroupView, public IAddOnLiaisonSrc {
public:
    CalendarThumbnailGroupView() = default;
    ~CalendarThumbnailGroupView() override;

    void initialize() override;
    void unInitialize() override;
    StatusCode createView(QWidget* ownerWindow, QWidget** addOnView, QWidget** controlView, QMenu** menu) override;
    bool canDestroyView() override;
    void destroyView() override;
    void notifyPreferencesChanged() override;
    void notifyViewAdded() override;

    StatusCode setThumbnailGroupType(const QString& groupType) override;
    QString getThumbnailGroupType() override;
    StatusCode setThumbnailGroupId(const QString& groupId) override;
    QString getThumbnailGroupId() override;

    StatusCode deleteThumbnailGroup(const QString& groupType, const QString& groupId) override;
    StatusCode renameThumbnailGroup(const QString& groupType, const QString& groupId, const QString& groupName,
                                    QString* resultName) override;
    StatusCode enumThumbnailGroups(QVariantList* groups) override;
    StatusCode addThumbnails(const QString& groupType, const QString& groupId, const QVariantList& objects) override;
    StatusCode moveThumbnails(const QString& srcGroupType, const QString& srcGroupId, const QString& dstGroupType,
                              const QString& dstGroupId, const QVariantList& objects, bool isDelete) override;
    StatusCode moveThumbnailGroup(const QString& srcGroupType, const QString& srcGroupId, const QString& dstGroupType,
                                  const QString& dstGroupId, bool isDelete) override;
    bool canAssistRename(const QString& groupType, const QString& groupId) override;
    StatusCode createThumbnaimlGroup(const QString& groupType, const QString& groupName) override;
    StatusCode copyThumbnails(const QString& srcGroupType, const QString& srcGroupId, const QString& dstGroupType,
                              const QString& dstGroupId, const QVariantList& objects) override;

    StatusCode setExecParameters(const QString& launchOptions) override;
    StatusCode responseLiaisonResult(const QVariant& result) override;

    // The group node of one event master, with its four framed icons.
    static QVariantMap eventGroupNode(quint32 masterId, const QString& name, const QString& iconPath);
    // The user's file-name display preference; false when the host offers no preferences.
    bool fileNameDisplay() const;
    // Asks before an event is deleted; tests answer for the user.
    void setConfirmDelete(std::function<bool()> confirm) { m_confirmDelete = std::move(confirm); }

    IDiraVudeInterface* diraVudeIF() const { return m_diraVudeIF; }
    void setDiraVudeIF(IDiraVudeInterface* host) { m_diraVudeIF = host; }
    CalendarViewController* controller() const { return m_controller.get(); }
    QString execOption() const { return m_execOption; }
    QString execOptionFilePath() const { return m_execOptionFilePath; }

private:
    QString m_execOption;
    QString m_execOptionFilePath;
    IDiraVudeInterface* m_diraVudeIF = nullptr;
    std::unique_ptr<CalendarViewController> m_controller;
    platform::ObserverId m_liaisonObserver = 0;
    std::function<bool()> m_confirmDelete;
};
