/*
 * Lists one person's faces in the stored sort order and carries out the menu's commands on them.
 * loadObjects turns the group id into m_personId, which the title then uses, and reads thumbnail
 * mode, sort key and sort order from the hub's settings. The commands therefore write the settings
 * or the catalog first and call refresh afterwards. Tags not handled here go on to
 * PersonGridScreen.
 */
#include "addons/person/photos/RegisteredPersonViewController.h"

#include "addons/person/data/PersonRecords.h"
#include "addons/person/data/PersonViewDataManager.h"
#include "addons/person/hub/PersonViewController.h"
#include "addons/person/support/PersonBundle.h"
#include "addons/person/support/PersonViewSettings.h"

#include "controls/collection/GXCollectionView.h"

#include <algorithm>

RegisteredPersonViewController::RegisteredPersonViewController(PersonViewController* hub)
    : PersonGridScreen(hub)
{
}

QList<PersonFaceObjectPtr> RegisteredPersonViewController::loadObjects()
{
    bool ok = false;
    const qint64 id = m_groupId.toLongLong(&ok);
    // Text that is not a number, an empty group id included, gives -1, the same value the member
    // starts with. Until the first load personId() also returns -1.
    m_personId = ok ? id : -1;
    QList<PersonFaceObjectPtr> objects;
    const qint32 mode = m_hub->settings()->registeredThumbnailMode();
    for (const CorvexObjectPtr& face :
         PersonViewDataManager::getFaceObjectsByPersonId(m_personId).value_or(CorvexObjectList())) {
        // Any stored mode other than 1 counts as 2, so an unset or odd setting still gives a
        // usable picture.
        if (PersonFaceObjectPtr object = PersonFaceObject::fromFace(face, mode == 1 ? 1 : 2))
            objects.append(object);
    }
    const qint32 key = m_hub->settings()->sortType();
    const qint32 order = m_hub->settings()->sortMode();
    // Faces that compare equal keep the order in which the data manager gave them.
    std::stable_sort(objects.begin(), objects.end(), [&](const PersonFaceObjectPtr& a, const PersonFaceObjectPtr& b) {
        return PersonFaceObject::compare(*a, *b, key, order) < 0;
    });
    return objects;
}

QString RegisteredPersonViewController::titleText()
{
    const CorvexObjectPtr person = PersonViewDataManager().getPersonObjectById(m_personId);
    const qint64 count = collectionView() ? collectionView()->count() : 0;
    // The text for a single face takes just the name; the general one takes the name and then the
    // count.
    if (count == 1)
        return PersonBundle::localizedString("Person_00035_One").arg(PersonRecords::personNameOf(person));
    return PersonBundle::localizedString("Person_00035").arg(PersonRecords::personNameOf(person)).arg(count);
}

QMap<qint32, QString> RegisteredPersonViewController::menuTitles()
{
    return {{GXContextMenu::kTagRemove, PersonBundle::localizedString("Person_00036")},
            {GXContextMenu::kTagPerson, PersonBundle::localizedString("Person_00069")},
            {GXContextMenu::kTagPersonFace, PersonBundle::localizedString("Person_00070")},
            {GXContextMenu::kTagPersonPicture, PersonBundle::localizedString("Person_00071")},
            {GXContextMenu::kTagSort, PersonBundle::localizedString("Person_00072")},
            {GXContextMenu::kTagSortDate, PersonBundle::localizedString("Person_00073")},
            {GXContextMenu::kTagSortType, PersonBundle::localizedString("Person_00074")},
            {GXContextMenu::kTagSortName, PersonBundle::localizedString("Person_00075")},
            {GXContextMenu::kTagSortAsc, PersonBundle::localizedString("Person_00076")},
            {GXContextMenu::kTagSortDesc, PersonBundle::localizedString("Person_00077")}};
}

bool RegisteredPersonViewController::validateTag(qint32 tag)
{
    // These entries concern the grid as a whole, so they need a filled grid but no selection. The
    // range test relies on the sort tags lying together, from kTagSortDate up to kTagSortDesc.
    if (tag == GXContextMenu::kTagPerson || tag == GXContextMenu::kTagPersonFace
        || tag == GXContextMenu::kTagPersonPicture || tag == GXContextMenu::kTagSort
        || (tag >= GXContextMenu::kTagSortDate && tag <= GXContextMenu::kTagSortDesc))
        return collectionView() && collectionView()->count() > 0;
    return PersonGridScreen::validateTag(tag);
}

void RegisteredPersonViewController::performTag(qint32 tag)
{
    PersonViewSettings* settings = m_hub->settings();
    switch (tag) {
    case GXContextMenu::kTagRemove:
        removeSelectedFaces();
        break;
    case GXContextMenu::kTagPersonFace:
        setThumbnailMode(1);
        break;
    case GXContextMenu::kTagPersonPicture:
        setThumbnailMode(2);
        break;
    case GXContextMenu::kTagSortDate:
    case GXContextMenu::kTagSortType:
    case GXContextMenu::kTagSortName:
        // The key is the tag's distance from kTagSortDate plus 1: the date tag itself gives 0 + 1
        // = 1, and the tag numbered one higher gives 2. Renumbering the tags would change the
        // stored keys. The order in use is kept.
        sortBy(tag - GXContextMenu::kTagSortDate + 1, settings->sortMode());
        break;
    case GXContextMenu::kTagSortAsc:
        // A change of direction keeps the current key; 1 is stored for ascending and 2 for
        // descending.
        sortBy(settings->sortType(), 1);
        break;
    case GXContextMenu::kTagSortDesc:
        sortBy(settings->sortType(), 2);
        break;
    default:
        PersonGridScreen::performTag(tag);
    }
}

void RegisteredPersonViewController::setThumbnailMode(qint32 mode)
{
    if (mode == m_hub->settings()->registeredThumbnailMode())
        return;
    m_hub->settings()->setRegisteredThumbnailMode(mode);
    refresh();
}

void RegisteredPersonViewController::sortBy(qint32 sortKey, qint32 sortOrder)
{
    // Both values must be stored before refresh, because loadObjects sorts by what the settings
    // hold.
    m_hub->settings()->setSortType(sortKey);
    m_hub->settings()->setSortMode(sortOrder);
    refresh();
}

bool RegisteredPersonViewController::removeSelectedFaces()
{
    const QList<qint64> faces = selectedIdArray();
    if (faces.isEmpty())
        return false;
    // Zero means success. On a refusal there is no refresh, so the grid stays as it was.
    if (PersonViewDataManager::deleteRegisteredFace(faces) != 0) {
        reportFailure();
        return false;
    }
    refresh();
    return true;
}
