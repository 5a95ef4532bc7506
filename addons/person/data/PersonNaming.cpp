/*
 * Turns a typed text or a picked person into a name or an id and writes it to the person records
 * through PersonViewDataManager. A picked id goes before the text throughout; typed text passes
 * through checkedName first. personChosen looks for a registered person of that name, and
 * resolveNameClash builds on it to offer a merge. nameFaces and namePerson do the writing.
 * Managers are made per call, so nothing is kept here in between.
 */
#include "addons/person/data/PersonNaming.h"

#include "addons/person/data/PersonRecords.h"
#include "addons/person/data/PersonViewDataManager.h"
#include "addons/person/support/PersonViewAlert.h"

#include "common/util/GXHelper.h"

QString PersonNaming::checkedName(const QString& text, qint32 maxLength)
{
    const QString name = GXHelper::correctPersonName(text);
    // The length counts after the correction, in UTF-16 units, and a name that is too long is
    // refused, not cut: with maxLength 5, six letters give an empty string. A maxLength of 0 means
    // no limit.
    if (name.isEmpty() || (maxLength > 0 && name.size() > maxLength))
        return QString();
    return name;
}

std::optional<qint64> PersonNaming::personChosen(const QString& text, std::optional<qint64> pickedPersonId,
                                                qint32 maxLength, qint64 except)
{
    if (pickedPersonId)
        return pickedPersonId;
    const QString name = checkedName(text, maxLength);
    if (name.isEmpty())
        return std::nullopt;
    PersonViewDataManager manager;
    // A failed load looks the same to the caller as no match.
    if (manager.personObjects() != 0)
        return std::nullopt;
    std::optional<qint64> found;
    for (const PersonViewDataItemPtr& item : manager.personDataWithPersonState(PersonRecords::kStateRegistered)) {
        const qint64 id = item->personId();
        if (id < 0 || id == except
            || PersonRecords::personNameOf(item->personObject()).compare(name, Qt::CaseInsensitive) != 0)
            continue;
        // The smallest id wins whatever the order of the list: matches 12, 7 and 9 give 7.
        if (!found || id < *found)
            found = id;
    }
    return found;
}

PersonNaming::Clash PersonNaming::resolveNameClash(qint64 personId, const QString& name, QWidget* parentWindow,
                                                   QString* mergedInto)
{
    // The person's own id is left out, so changing only the case of a name isn't a clash.
    const std::optional<qint64> other = personChosen(name, std::nullopt, 0, personId);
    if (!other)
        return Clash::Proceed;
    PersonViewDataManager manager;
    const CorvexObjectPtr person = manager.getPersonObjectById(personId);
    const CorvexObjectPtr into = manager.getPersonObjectById(*other);
    if (!person || !into)
        return Clash::Proceed;
    const QString intoName = PersonRecords::personNameOf(into);
    // Any answer but 1 keeps both persons as they are.
    if (PersonViewAlert::askToMergeInto(PersonRecords::personNameOf(person), intoName, parentWindow) != 1)
        return Clash::Kept;
    if (PersonViewDataManager::integratePersonsByIdFrom(personId, *other) != 0) {
        PersonViewAlert::showAlertDialog(6, parentWindow);
        return Clash::Failed;
    }
    // Filled in only after a merge that succeeded.
    if (mergedInto)
        *mergedInto = intoName;
    return Clash::Merged;
}

QString PersonNaming::nameGiven(const QString& text, std::optional<qint64> pickedPersonId, qint32 maxLength)
{
    if (!pickedPersonId)
        return checkedName(text, maxLength);
    const CorvexObjectPtr person = PersonViewDataManager().getPersonObjectById(*pickedPersonId);
    return person ? PersonRecords::personNameOf(person) : text;
}

PersonNaming::Result PersonNaming::nameFaces(const QList<qint64>& faceIds, const QString& text,
                                             std::optional<qint64> pickedPersonId, qint32 maxLength,
                                             const std::shared_ptr<SurveyWrapper>& survey)
{
    if (faceIds.isEmpty())
        return Result::Nothing;
    PersonViewDataManager manager;
    manager.setSurvey(survey);
    // A picked person gets the faces added. A typed name registers a new person without looking
    // for one of the same name; personChosen does that.
    if (pickedPersonId)
        return manager.addFaceById(faceIds, *pickedPersonId) ? Result::Written : Result::Refused;
    const QString name = checkedName(text, maxLength);
    if (name.isEmpty())
        return Result::Nothing;
    return manager.registNewPerson(name, faceIds, 0) ? Result::Written : Result::Refused;
}

PersonNaming::Result PersonNaming::namePerson(qint64 personId, const QString& text,
                                              std::optional<qint64> pickedPersonId, qint32 maxLength,
                                              const std::shared_ptr<SurveyWrapper>& survey)
{
    if (pickedPersonId) {
        // Picking the same person must stop here, or they would be merged into themselves.
        if (*pickedPersonId == personId)
            return Result::Nothing;
        // The merge reports success as 0, while setPersonName below reports it as true.
        return PersonViewDataManager::integratePersonsByIdFrom(personId, *pickedPersonId) == 0 ? Result::Written
                                                                                              : Result::Refused;
    }
    const QString name = checkedName(text, maxLength);
    if (name.isEmpty())
        return Result::Nothing;
    PersonViewDataManager manager;
    manager.setSurvey(survey);
    return manager.setPersonName(personId, name) ? Result::Written : Result::Refused;
}
