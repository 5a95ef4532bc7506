/*
 * Assembles one record from a dictionary that holds several lists: units, batting units, project
 * actions, liaison actions and drop types. Each list is read under its own key, and units and
 * actions are appended in source order after their own classes have parsed them.
 */
#include "common/contract/UnitAssociation.h"

#include "common/contract/EntryPlistReading.h"

std::shared_ptr<UnitAssociation> UnitAssociation::initWithUnitAssociation(const QVariantMap& dictionary)
{
    auto record = std::make_shared<UnitAssociation>();
    // A "UnitList" item without its inner dictionary is skipped, unlike the action lists below,
    // which keep such an item as a record with empty fields.
    for (const QVariant& item : entryplist::list(dictionary, QStringLiteral("UnitList"))) {
        const QVariantMap map = entryplist::item(item);
        // Three items of which the second lacks "Unit" give two units, so an index here need not
        // match the source list.
        if (entryplist::hasDictionary(map, QStringLiteral("Unit")))
            record->m_unitList.append(Unit::initWithUnit(entryplist::dictionary(map, QStringLiteral("Unit"))));
    }
    record->m_battingUnit = entryplist::stringsOfItems(entryplist::list(dictionary, QStringLiteral("BattingUnit")),
                                                       QStringLiteral("Name"));
    // Each item adds one record, so here the indexes do match.
    for (const QVariant& item : entryplist::list(dictionary, QStringLiteral("ProjectActionList")))
        record->m_projectActionList.append(ProjectAction::initWithProjectAction(entryplist::item(item)));
    for (const QVariant& item : entryplist::list(dictionary, QStringLiteral("LiaisonActionList")))
        record->m_liaisonActionList.append(LiaisonAction::initWithLiaisonAction(entryplist::item(item)));
    record->m_dropOKList = entryplist::stringsOfItems(entryplist::list(dictionary, QStringLiteral("DropOKList")),
                                                      QStringLiteral("DragItemType"));
    return record;
}
