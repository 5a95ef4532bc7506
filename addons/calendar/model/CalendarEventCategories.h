// The fixed table of event categories, read from the add-on bundle's "EventCategory.plist"
// ({"Categories": [category dictionaries]}) each time it is asked for. A missing file or
// array gives an empty table.
#pragma once

#include "addons/calendar/model/CalendarEventCategory.h"

#include <QHash>
#include <QList>

class CalendarEventCategories {
public:
    // The shipped table.
    static std::shared_ptr<CalendarEventCategories> categories();
    // The table of a dictionary such as the file holds.
    static std::shared_ptr<CalendarEventCategories> categoriesWithDictionary(const QVariantMap& dictionary);

    // In file order.
    QList<CalendarEventCategoryPtr> objects() const { return m_objects; }
    CalendarEventCategoryPtr categoryWithId(qint32 id) const { return m_idAndCategory.value(id); }

private:
    QList<CalendarEventCategoryPtr> m_objects;
    QHash<qint32, CalendarEventCategoryPtr> m_idAndCategory;
};
