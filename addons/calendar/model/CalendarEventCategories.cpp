/*
 * Builds the table of event categories from the bundled property list, holding each category both
 * in file order and under its id.
 */
#include "addons/calendar/model/CalendarEventCategories.h"

#include "addons/calendar/util/CalendarBundle.h"

#include "platform/core/PropertyList.h"

std::shared_ptr<CalendarEventCategories> CalendarEventCategories::categories()
{
    const QString path = CalendarBundle::pathForResource(QStringLiteral("EventCategory"), QStringLiteral("plist"));
    // A missing or unreadable file gives an empty table, not a null pointer.
    return categoriesWithDictionary(path.isEmpty() ? QVariantMap()
                                                   : platform::PropertyList::readDictionaryFile(path).value_or(QVariantMap()));
}

std::shared_ptr<CalendarEventCategories> CalendarEventCategories::categoriesWithDictionary(const QVariantMap& dictionary)
{
    auto table = std::make_shared<CalendarEventCategories>();
    for (const QVariant& entry : dictionary.value(QStringLiteral("Categories")).toList()) {
        CalendarEventCategoryPtr category = CalendarEventCategory::categoryWithDictionary(entry.toMap());
        // An entry that yields no category is skipped, so one bad entry does not cost the others.
        if (!category)
            continue;
        table->m_objects.append(category);
        table->m_idAndCategory.insert(category->categoryId(), category);
    }
    return table;
}
