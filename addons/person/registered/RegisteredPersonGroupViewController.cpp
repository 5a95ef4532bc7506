/*
 * Lists the persons whose state is registered, one grid cell each, and turns the user's rename,
 * merge, unname and profile actions into catalog writes. loadObjects builds the cells; the menu,
 * the Return key and the name field then act on the grid's selection, not on a cell handed to
 * them. Text from the name field enters at named, which decides between a merge and a rename. The
 * three writes share one pattern: work out the ids, write, report a refusal, and call refresh only
 * after a success so that the grid is rebuilt from the catalog.
 */
#include "addons/person/registered/RegisteredPersonGroupViewController.h"

#include "addons/person/data/PersonNaming.h"
#include "addons/person/data/PersonRecords.h"
#include "addons/person/data/PersonViewDataManager.h"
#include "addons/person/hub/PersonViewController.h"
#include "addons/person/support/PersonBundle.h"
#include "addons/person/support/PersonNameField.h"
#include "addons/person/support/PersonViewAlert.h"
#include "addons/person/support/PersonViewResource.h"

#include "catalog/db/CORVEXHelper.h"
#include "controls/collection/GXCollectionView.h"

#include <QCollator>

#include <algorithm>

RegisteredPersonGroupViewController::RegisteredPersonGroupViewController(PersonViewController* hub)
    : PersonGridScreen(hub)
{
}

QList<PersonFaceObjectPtr> RegisteredPersonGroupViewController::loadObjects()
{
    QList<PersonFaceObjectPtr> objects;
    CORVEXHelper* helper = CORVEXHelper::instance();
    OptionalCorvexObjectList persons;
    // A failed query and an absent list both end as an empty grid; no alert is shown from here.
    if (helper->getPersonObjects(&persons) != kCatalogSuccess || !persons)
        return objects;
    for (const CorvexObjectPtr& person : *persons) {
        if (PersonRecords::personStateOf(person) != PersonRecords::kStateRegistered)
            continue;
        const qint64 id = PersonRecords::personIdOf(person);
        const CorvexObjectPtr primary = helper->getPrimaryFaceObject(person);
        // Mode 1 draws the crop of the face, not the whole photo. fromFace also gives null when
        // the face has no photo record, so that case gets the empty picture below as well.
        PersonFaceObjectPtr object = primary ? PersonFaceObject::fromFace(primary, 1) : nullptr;
        // A person without faces still shows, with an empty picture.
        if (!object)
            object = std::make_shared<PersonFaceObject>(QString(), -1, id);
        // Set on both paths, so the cell carries the id of the person being listed, whatever
        // person fromFace found for the face.
        object->setPersonId(id);
        object->setLabel(PersonRecords::personNameOf(person));
        objects.append(object);
    }
    // Numeric mode puts "Guest 2" before "Guest 10", and case is ignored. Names that compare equal
    // fall back to the person id, which keeps their order the same from one load to the next.
    QCollator collator;
    collator.setNumericMode(true);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(objects.begin(), objects.end(), [&](const PersonFaceObjectPtr& a, const PersonFaceObjectPtr& b) {
        const int order = collator.compare(a->label(), b->label());
        return order != 0 ? order < 0 : a->personId() < b->personId();
    });
    return objects;
}

QString RegisteredPersonGroupViewController::titleText()
{
    return PersonBundle::localizedString("Person_00031").arg(collectionView() ? collectionView()->count() : 0);
}

QString RegisteredPersonGroupViewController::nameFieldPlaceholder()
{
    return PersonBundle::localizedString("Person_00032");
}

QMap<qint32, QString> RegisteredPersonGroupViewController::menuTitles()
{
    return {{GXContextMenu::kTagRename, PersonBundle::localizedString("Person_00033")},
            {GXContextMenu::kTagRemove, PersonBundle::localizedString("Person_00034")},
            {GXContextMenu::kTagRegistProfile, PersonBundle::localizedString("Person_00011")}};
}

std::optional<qint64> RegisteredPersonGroupViewController::focusedPersonId()
{
    GXCollectionView* grid = collectionView();
    if (!grid)
        return std::nullopt;
    // Focus can rest on a cell that is not selected, and such a cell does not count: the first
    // selected person answers instead. With nothing selected there is no focused person at all.
    if (auto focused = std::dynamic_pointer_cast<PersonFaceObject>(grid->focusedObject()); focused && focused->selected())
        return focused->personId();
    const QList<PersonFaceObjectPtr> selected = selectedObjects();
    if (selected.isEmpty())
        return std::nullopt;
    return selected.first()->personId();
}

QStringList RegisteredPersonGroupViewController::selectedFilePathRedundantArray()
{
    QStringList paths;
    CORVEXHelper* helper = CORVEXHelper::instance();
    for (const PersonFaceObjectPtr& object : selectedObjects()) {
        // A person whose faces cannot be read adds no paths while the others still do. Faces
        // without a file path are left out, so the result holds no empty strings.
        for (const CorvexObjectPtr& face :
             PersonViewDataManager::getFaceObjectsByPersonId(object->personId()).value_or(CorvexObjectList())) {
            const QString path = PersonRecords::filePathOf(helper->getFaceFileObject(face));
            if (!path.isEmpty())
                paths.append(path);
        }
    }
    return paths;
}

bool RegisteredPersonGroupViewController::validateTag(qint32 tag)
{
    // Both commands work on a single person: with 0 or 2 cells selected they are refused. Other
    // tags, removal included, follow the base class.
    if (tag == GXContextMenu::kTagRename || tag == GXContextMenu::kTagRegistProfile)
        return selectedObjects().size() == 1;
    return PersonGridScreen::validateTag(tag);
}

void RegisteredPersonGroupViewController::performTag(qint32 tag)
{
    if (tag == GXContextMenu::kTagRename) {
        // This only prepares the field with the present name, selected so that typing replaces it.
        // Nothing is written until the field hands its text to named.
        if (nameField()) {
            const QList<PersonFaceObjectPtr> selected = selectedObjects();
            nameField()->setText(selected.isEmpty() ? QString() : selected.first()->label());
            nameField()->setFocus();
            nameField()->selectAll();
        }
    } else if (tag == GXContextMenu::kTagRemove) {
        unnameSelection();
    } else if (tag == GXContextMenu::kTagRegistProfile) {
        m_hub->registerProfile(nullptr);
    } else {
        PersonGridScreen::performTag(tag);
    }
}

bool RegisteredPersonGroupViewController::collectionViewRenameItem(GXCollectionView*,
                                                                   const GXCollectionViewItemObjectPtr&)
{
    // The item passed in is ignored; the selection decides, so Return does nothing here unless
    // exactly one person is selected.
    if (!validateTag(GXContextMenu::kTagRename))
        return false;
    performTag(GXContextMenu::kTagRename);
    return true;
}

void RegisteredPersonGroupViewController::open(const PersonFaceObjectPtr& object)
{
    m_hub->selectPersonNode(object->personId());
    m_hub->changeCurrentView(QLatin1String(PersonViewController::kRegisteredPersonGroup),
                             PersonRecords::idString(object->personId()));
}

void RegisteredPersonGroupViewController::named(const QString& text, std::optional<qint64> pickedPersonId)
{
    // Another person's name, typed, would join that person as picking it does (two rows of one
    // name could not be told apart); a join is not undone, so a typed name asks first.
    const qint32 limit = m_hub->resources() ? m_hub->resources()->personNameMaxLength() : 0;
    const std::optional<qint64> focused = focusedPersonId();
    // A result means the selection joins that person; no result means the text is to be written as
    // a name. The focused id goes in as well, or -1 when there is none.
    const std::optional<qint64> into = PersonNaming::personChosen(text, pickedPersonId, limit, focused.value_or(-1));
    // A pick from the list skips the question. Any answer but 1 ends the method with the field
    // cleared, and neither the merge nor the rename runs.
    if (into && !pickedPersonId && focused) {
        PersonViewDataManager manager;
        const CorvexObjectPtr person = manager.getPersonObjectById(*focused);
        const CorvexObjectPtr other = manager.getPersonObjectById(*into);
        if (person && other
            && PersonViewAlert::askToMergeInto(PersonRecords::personNameOf(person), PersonRecords::personNameOf(other),
                                               collectionView() ? collectionView()->window() : nullptr)
                != 1) {
            if (nameField())
                nameField()->clear();
            return;
        }
    }
    // The two branches differ in reach: a merge moves every selected person, a rename touches only
    // the focused one.
    if (into)
        mergeSelectionInto(*into);
    else
        renameFocusedPerson(text);
    if (nameField())
        nameField()->clear();
}

bool RegisteredPersonGroupViewController::renameFocusedPerson(const QString& text)
{
    const std::optional<qint64> id = focusedPersonId();
    if (!id)
        return false;
    const qint32 limit = m_hub->resources() ? m_hub->resources()->personNameMaxLength() : 0;
    // Refused shows the alert and Written refreshes the grid. Any other result returns false
    // quietly and leaves the grid as it is.
    const PersonNaming::Result result = PersonNaming::namePerson(*id, text, std::nullopt, limit, m_hub->survey());
    if (result == PersonNaming::Result::Refused)
        reportFailure();
    if (result != PersonNaming::Result::Written)
        return false;
    refresh();
    return true;
}

bool RegisteredPersonGroupViewController::mergeSelectionInto(qint64 personId)
{
    QList<qint64> sources = selectedIdArray();
    // The target may be part of the selection and must not be merged into itself. With 3, 5 and 8
    // selected and 5 as the target, 3 and 8 are passed on. With 5 alone selected the list is
    // empty, so nothing is written and no alert appears.
    sources.removeAll(personId);
    if (sources.isEmpty())
        return false;
    if (PersonViewDataManager::integratePersonsByIdFromArray(sources, personId) != 0) {
        reportFailure();
        return false;
    }
    refresh();
    return true;
}

bool RegisteredPersonGroupViewController::unnameSelection()
{
    const QList<qint64> ids = selectedIdArray();
    // The selection is tested first, so the question never appears for an empty one. Any answer
    // but 1 leaves the catalog untouched.
    if (ids.isEmpty() || PersonViewAlert::showAlertDialog(9) != 1)
        return false;
    if (!PersonViewDataManager::deleteRegisteredPersonGroup(ids)) {
        reportFailure();
        return false;
    }
    refresh();
    return true;
}
