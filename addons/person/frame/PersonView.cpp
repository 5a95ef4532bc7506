/*
 * Backs the host's view object with a PersonViewController that does the real work. The setters
 * merely store the group type and id, and createView hands them to a new controller, so a later
 * change takes effect at the next createView. Deleting, renaming and listing groups use static
 * functions of the controller class and need no view. The controller stays in place after
 * destroyView, until the next createView or the destructor replaces or frees it.
 */
#include "addons/person/frame/PersonView.h"

#include "addons/person/hub/PersonViewController.h"
#include "addons/person/hub/PersonViewMenuController.h"
#include "addons/person/support/PersonViewResource.h"

#include "common/contract/PlaceHolderView.h"

#include "platform/core/ClassRegistry.h"

LUMENO_REGISTER_CLASS(PersonView, AddOnView)

PersonView::PersonView()
    : m_resources(std::make_shared<PersonViewResource>())
{
}

PersonView::~PersonView() = default;

StatusCode PersonView::createView(QWidget* ownerWindow, QWidget** addOnView, QWidget** controlView, QMenu** menu)
{
    if (!addOnView || !controlView || !menu)
        return kStatusInvalidArgument;
    // Resources, group type and group id are set before the controller builds its view, so that
    // they are in place while it does.
    m_controller = std::make_unique<PersonViewController>(m_host);
    m_controller->setResources(m_resources);
    m_controller->setThumbnailView(this);
    m_controller->setGroupType(m_groupType);
    m_controller->setGroupId(m_groupId);
    QWidget* view = m_controller->createView();
    QMenu* addOnMenu = m_controller->menuController()->menu();
    QWidget* control = m_controller->controlPlaceHolderView();
    // The caller's pointers are written after this check, so a failure here leaves them as they
    // were.
    if (!view || !addOnMenu || !control)
        return kStatusViewCreationFailed;
    *addOnView = view;
    *menu = addOnMenu;
    *controlView = control;
    const StatusCode result = AddOnView::createView(ownerWindow, addOnView, controlView, menu);
    m_controller->setDestroyed(false);
    return result;
}

bool PersonView::canDestroyView()
{
    // The controller decides; the base class is called as well, but its answer is dropped. Without
    // a controller the view may go.
    const bool answer = m_controller ? m_controller->canDestroyView() : true;
    AddOnView::canDestroyView();
    return answer;
}

void PersonView::destroyView()
{
    if (m_controller) {
        // Marked destroyed before the teardown starts, so the controller already carries the flag
        // while its views are being taken down.
        m_controller->setDestroyed(true);
        m_controller->destroyView();
    }
    AddOnView::destroyView();
}

StatusCode PersonView::setExecParameters(const QString& launchOptions)
{
    if (initializeCounter() <= 0)
        return kStatusNotInitialized;
    m_execParameter = launchOptions;
    return kStatusOK;
}

StatusCode PersonView::setThumbnailGroupType(const QString& groupType)
{
    if (groupType.isEmpty())
        return kStatusInvalidArgument;
    // A refused type leaves the stored one unchanged.
    if (groupType != QLatin1String(PersonViewController::kRegisteredPersonGroup)
        && groupType != QLatin1String(PersonViewController::kUnregisteredPersonGroup)
        && groupType != QLatin1String(PersonViewController::kIgnoredPersonGroup))
        return kStatusGroupTypeUnsupported;
    m_groupType = groupType;
    return kStatusOK;
}

StatusCode PersonView::setThumbnailGroupId(const QString& groupId)
{
    // A null string is accepted and stored as having no id, while an empty but non-null one is
    // refused: QString() passes, QString("") does not.
    if (!groupId.isNull() && groupId.isEmpty())
        return kStatusInvalidArgument;
    m_groupId = groupId;
    return kStatusOK;
}

StatusCode PersonView::deleteThumbnailGroup(const QString& groupType, const QString& groupId)
{
    return PersonViewController::deleteThumbnailGroup(groupType, groupId);
}

StatusCode PersonView::renameThumbnailGroup(const QString& groupType, const QString& groupId,
                                            const QString& groupName, QString* resultName)
{
    return PersonViewController::renameThumbnailGroup(groupType, groupId, groupName, resultName, m_resources.get());
}

StatusCode PersonView::enumThumbnailGroups(QVariantList* groups)
{
    if (!groups)
        return kStatusInvalidArgument;
    *groups = PersonViewController::enumThumbnailGroups();
    return kStatusOK;
}

// Refused whatever the arguments, like the move and copy calls below.
StatusCode PersonView::addThumbnails(const QString&, const QString&, const QVariantList&)
{
    return kStatusFailure;
}

StatusCode PersonView::moveThumbnails(const QString&, const QString&, const QString&, const QString&,
                                      const QVariantList&, bool)
{
    return kStatusFailure;
}

StatusCode PersonView::moveThumbnailGroup(const QString&, const QString&, const QString&, const QString&, bool)
{
    return kStatusFailure;
}

StatusCode PersonView::copyThumbnails(const QString&, const QString&, const QString&, const QString&,
                                      const QVariantList&)
{
    return kStatusFailure;
}

StatusCode PersonView::notifyDataBaseEvent(const QString& state, const std::shared_ptr<UpdateCorvexObjects>& updates,
                                           platform::Object* view)
{
    // Before the first createView there is nothing to refresh, which counts as success.
    return m_controller ? m_controller->notifyDataBaseEvent(state, updates, view) : kStatusOK;
}
