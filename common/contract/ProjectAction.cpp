/*
 * Turns one list item into a project action record of three strings, read from the item's inner
 * dictionary.
 */
#include "common/contract/ProjectAction.h"

#include "common/contract/EntryPlistReading.h"

std::shared_ptr<ProjectAction> ProjectAction::initWithProjectAction(const QVariantMap& item)
{
    auto record = std::make_shared<ProjectAction>();
    const QVariantMap fields = entryplist::dictionary(item, QStringLiteral("ProjectAction"));
    record->m_actionType = entryplist::string(fields, QStringLiteral("ActionType"));
    record->m_actionInterface = entryplist::string(fields, QStringLiteral("ActionInterface"));
    record->m_actionClass = entryplist::string(fields, QStringLiteral("ActionClass"));
    // The result is never null; a missing inner dictionary shows only in the empty fields.
    return record;
}
