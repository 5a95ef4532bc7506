/*
 * Builds the relationship choices from the bundled property list, turning each usable element into
 * an id, a localised name and a default flag.
 */
#include "addons/person/profile/PersonRegisterRelationship.h"

#include "addons/person/support/PersonBundle.h"

QList<PersonRegisterRelationship> PersonRegisterRelationship::loadRelationships()
{
    QList<PersonRegisterRelationship> list;
    const std::optional<QVariantMap> file = PersonBundle::propertyList(QStringLiteral("PersonRelationship"));
    if (!file)
        return list;
    for (const QVariant& value : file->value(QStringLiteral("Relationships")).toList()) {
        const QVariantMap element = value.toMap();
        bool ok = false;
        const qint32 id = element.value(QStringLiteral("RelationshipId")).toInt(&ok);
        // An id that is missing or not a number drops the element; an id of 0 is accepted.
        if (!ok)
            continue;
        PersonRegisterRelationship choice;
        choice.setCategoryId(id);
        const QString key = element.value(QStringLiteral("Name")).toString();
        // The file holds a string key, not display text; without one the choice stays in the list
        // with an empty name.
        if (!key.isEmpty())
            choice.setName(PersonBundle::localizedString(key.toLatin1().constData()));
        choice.setIsDefault(element.value(QStringLiteral("Default")).toInt() != 0);
        list.append(choice);
    }
    return list;
}
