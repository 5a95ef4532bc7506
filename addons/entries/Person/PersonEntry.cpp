/*
 * Registers the person entry, whose actions get their control from a factory that makes a new
 * PersonActionControl per call.
 */
#include "addons/entries/Person/PersonEntry.h"

#include "addons/entries/Person/PersonActionControl.h"

#include "platform/core/ClassRegistry.h"

LUMENO_REGISTER_CLASS(PersonEntry, AddOnEntry)

QList<std::shared_ptr<ActionControl>> PersonEntry::getActionControls()
{
    return getActionControlsFromPlist(QStringLiteral("Person"), [] { return std::make_shared<PersonActionControl>(); });
}
