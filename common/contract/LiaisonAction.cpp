/*
 * Builds a liaison action record from one list item by unwrapping the item's inner dictionary and
 * copying four strings out of it.
 */
#include "common/contract/LiaisonAction.h"

#include "common/contract/EntryPlistReading.h"

std::shared_ptr<LiaisonAction> LiaisonAction::initWithLiaisonAction(const QVariantMap& item)
{
    auto record = std::make_shared<LiaisonAction>();
    const QVariantMap fields = entryplist::dictionary(item, QStringLiteral("LiaisonAction"));
    // The strings come from the inner dictionary, so the same keys placed directly on the item are
    // not seen.
    record->m_actionType = entryplist::string(fields, QStringLiteral("ActionType"));
    record->m_flowType = entryplist::string(fields, QStringLiteral("FlowType"));
    record->m_actionInterface = entryplist::string(fields, QStringLiteral("ActionInterface"));
    record->m_actionClass = entryplist::string(fields, QStringLiteral("ActionClass"));
    return record;
}
