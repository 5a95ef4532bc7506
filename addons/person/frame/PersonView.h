// The view object the host creates for the person add-on: it keeps the node the host asked
// for (group type and id), creates the hub on createView and answers the navigation tree's
// questions about registered persons.
#pragma once

#include "common/contract/AddOnView.h"
#include "common/contract/IThumbnailGroupView.h"

#include <QString>

#include <memory>

class IDiraVudeInterface;
class PersonViewController;
class PersonViewResource;
class UpdateCorvexObjects;

class PersonView : public AddOnView, public IThumbnailGroupView {
public:
    // The controller could not make one of its views.
    static constexpr StatusCode kStatusViewCreationFailed = 0x80030002;

    PersonView();
    ~PersonView() override;

    void setDiraVudeIF(IDiraVudeInterface* host) { m_host = host; }
    IDiraVudeInterface* diraVudeIF() const { return m_host; }
    PersonViewController* personViewController() const { return m_controller.get(); }
    std::shared_ptr<PersonViewResource> resources() const { return m_resources; }
    QString execParameter() const { return m_execParameter; }

    // IAddOnView
    StatusCode createView(QWidget* ownerWindow, QWidget** addOnView, QWidget** controlView, QMenu** menu) override;
    bool canDestroyView() override;
    void destroyView() override;
    // IExecParameter
    StatusCode setExecParameters(const QString& launchOptions) override;
    // IThumbnailGroupView
    StatusCode setThumbnailGroupType(const QString& groupType) override;
    QString getThumbnailGroupType() override { return m_groupType; }
    StatusCode setThumbnailGroupId(const QString& groupId) override;
    QString getThumbnailGroupId() override { return m_groupId; }
    // IThumbnailGroup
    StatusCode deleteThumbnailGroup(const QString& groupType, const QString& groupId) override;
    StatusCode renameThumbnailGroup(const QString& groupType, const QString& groupId, const QString& groupName,
                                    QString* resultName) override;
    StatusCode enumThumbnailGroups(QVariantList* groups) override;
    StatusCode addThumbnails(const QString&, const QString&, const QVariantList&) override;
    StatusCode moveThumbnails(const QString&, const QString&, const QString&, const QString&, const QVariantList&,
                              bool) override;
    StatusCode moveThumbnailGroup(const QString&, const QString&, const QString&, const QString&, bool) override;
    bool canAssistRename(const QString&, const QString&) override { return false; }
    StatusCode createThumbnaimlGroup(const QString&, const QString&) override { return kStatusOK; }
    StatusCode copyThumbnails(const QString&, const QString&, const QString&, const QString&,
                              const QVariantList&) override;

    // A catalog change, on the thread that made it.
    StatusCode notifyDataBaseEvent(const QString& state, const std::shared_ptr<UpdateCorvexObjects>& updates,
                                   platform::Object* view);

private:
    IDiraVudeInterface* m_host = nullptr;
    std::unique_ptr<PersonViewController> m_controller;
    std::shared_ptr<PersonViewResource> m_resources;
    QString m_execParameter;
    QString m_groupType;
    QString m_groupId;
};
