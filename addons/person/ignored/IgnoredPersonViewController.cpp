/*
 * Fills the grid with the ignored faces and turns a typed or picked name into a registered person
 * for the selected ones. The base class calls the overrides here; loadObjects reads the thumbnail
 * mode from the hub's settings, so a menu choice is stored there first and refresh follows. A name
 * travels from named through nameSelection to PersonNaming, and the grid is refreshed once the
 * faces have been written.
 */
#include "addons/person/ignored/IgnoredPersonViewController.h"

#include "addons/person/data/PersonNaming.h"
#include "addons/person/hub/PersonViewController.h"
#include "addons/person/support/PersonBundle.h"
#include "addons/person/support/PersonNameField.h"
#include "addons/person/support/PersonViewAlert.h"
#include "addons/person/support/PersonViewResource.h"
#include "addons/person/support/PersonViewSettings.h"

#include "catalog/db/CORVEXHelper.h"
#include "controls/collection/GXCollectionView.h"

#include <algorithm>

IgnoredPersonViewController::IgnoredPersonViewController(PersonViewController* hub)
    : PersonGridScreen(hub)
{
    enableFaceNameFields();
}

QList<PersonFaceObjectPtr> IgnoredPersonViewController::loadObjects()
{
    QList<PersonFaceObjectPtr> objects;
    OptionalCorvexObjectList faces;
    // A failed call and an unset list end the same way, as an empty screen without an alert.
    if (CORVEXHelper::instance()->getIgnoreFaces(&faces) != kCatalogSuccess || !faces)
        return objects;
    const qint32 mode = m_hub->settings()->ignoredThumbnailMode();
    for (const CorvexObjectPtr& face : *faces) {
        // A face for which no object can be made is left out of the grid.
        if (PersonFaceObjectPtr object = PersonFaceObject::fromFace(face, mode)) {
            object->setPlaceHolderString(PersonBundle::localizedString("Person_00038"));
            objects.append(object);
        }
    }
    // Key and order are fixed at 1 here, not taken from the sort settings; the stable sort keeps
    // the catalog's sequence among equal faces.
    std::stable_sort(objects.begin(), objects.end(), [](const PersonFaceObjectPtr& a, const PersonFaceObjectPtr& b) {
        return PersonFaceObject::compare(*a, *b, 1, 1) < 0;
    });
    return objects;
}

QString IgnoredPersonViewController::titleText()
{
    return PersonBundle::localizedString("Person_00039").arg(collectionView() ? collectionView()->count() : 0);
}

QString IgnoredPersonViewController::nameFieldPlaceholder()
{
    return PersonBundle::localizedString("Person_00038");
}

QMap<qint32, QString> IgnoredPersonViewController::menuTitles()
{
    return {{GXContextMenu::kTagPerson, PersonBundle::localizedString("Person_00069")},
            {GXContextMenu::kTagPersonFace, PersonBundle::localizedString("Person_00070")},
            {GXContextMenu::kTagPersonPicture, PersonBundle::localizedString("Person_00071")}};
}

void IgnoredPersonViewController::performTag(qint32 tag)
{
    if (tag == GXContextMenu::kTagPersonFace)
        setThumbnailMode(1);
    else if (tag == GXContextMenu::kTagPersonPicture)
        setThumbnailMode(2);
    else
        PersonGridScreen::performTag(tag);
}

void IgnoredPersonViewController::setThumbnailMode(qint32 mode)
{
    // Choosing the mode already in use must not cost a reload.
    if (mode == m_hub->settings()->ignoredThumbnailMode())
        return;
    m_hub->settings()->setIgnoredThumbnailMode(mode);
    refresh();
}

void IgnoredPersonViewController::named(const QString& text, std::optional<qint64> pickedPersonId)
{
    // The field is emptied only after a successful naming, so a refused name stays there to be
    // corrected or tried again.
    if (nameSelection(text, pickedPersonId) && nameField())
        nameField()->clear();
}

bool IgnoredPersonViewController::nameSelection(const QString& text, std::optional<qint64> pickedPersonId)
{
    const qint32 limit = m_hub->resources() ? m_hub->resources()->personNameMaxLength() : 0;
    if (selectedIdArray().isEmpty())
        return false;
    // The answer replaces the caller's pick, so the writing below and the name shown in the
    // message rest on the same choice.
    pickedPersonId = PersonNaming::personChosen(text, pickedPersonId, limit);
    const PersonNaming::Result result
        = PersonNaming::nameFaces(selectedIdArray(), text, pickedPersonId, limit, m_hub->survey());
    // Refused alone is reported here; other results short of Written return false without a
    // message.
    if (result == PersonNaming::Result::Refused)
        reportFailure();
    if (result != PersonNaming::Result::Written)
        return false;
    refresh();
    PersonViewAlert::showInformationDialog(1, PersonNaming::nameGiven(text, pickedPersonId, limit),
                                           view() ? view()->window() : nullptr);
    return true;
}
