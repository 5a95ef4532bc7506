/*
 * Builds category objects from property-list dictionaries and reads their colours from text. The
 * factory checks the id first, then fills the object and calls itself for nested entries, so a
 * whole tree comes from one call. Sub-categories pass through one adder that keeps the ordered
 * list and the id lookup in step.
 */
#include "addons/calendar/model/CalendarEventCategory.h"

#include "addons/calendar/util/CalendarBundle.h"

#include <QStringList>

#include <climits>

CalendarEventCategoryPtr CalendarEventCategory::categoryWithDictionary(const QVariantMap& dictionary)
{
    const QVariant id = dictionary.value(QStringLiteral("CategoryId"));
    bool numeric = false;
    const qlonglong value = id.toLongLong(&numeric);
    // toLongLong() would also parse text such as "12", so strings are turned away by type. The
    // range test must precede the cast, which would turn 4294967297 into 1.
    if (!numeric || id.typeId() == QMetaType::QString || value < INT_MIN || value > INT_MAX)
        return nullptr;
    auto category = std::make_shared<CalendarEventCategory>();
    category->setCategoryId(qint32(value));
    category->setName(CalendarBundle::localizedString(dictionary.value(QStringLiteral("Name")).toString()));
    category->setColor(colorWithString(dictionary.value(QStringLiteral("Color")).toString()));
    category->setDefaultName(CalendarBundle::localizedString(dictionary.value(QStringLiteral("DefaultName")).toString()));
    category->setIsDefault(dictionary.value(QStringLiteral("Default")).toBool());
    // An entry that is no dictionary becomes an empty map, has no id and is skipped; its siblings
    // still load.
    for (const QVariant& sub : dictionary.value(QStringLiteral("SubCategory")).toList()) {
        if (CalendarEventCategoryPtr subCategory = categoryWithDictionary(sub.toMap()))
            category->addSubCategory(subCategory);
    }
    return category;
}

QColor CalendarEventCategory::colorWithString(const QString& text)
{
    // Empty parts are kept, so "10,,30" has three parts and fails in toInt() instead of shifting
    // the colours.
    const QStringList parts = text.split(QLatin1Char(','));
    if (parts.size() != 3)
        return QColor();
    float rgb[3] = {};
    for (int i = 0; i < 3; ++i) {
        bool ok = false;
        const int value = parts.at(i).trimmed().toInt(&ok);
        if (!ok || value < 0 || value > 255)
            return QColor();
        rgb[i] = float(value) / 255.0f;
    }
    return QColor::fromRgbF(rgb[0], rgb[1], rgb[2], 1.0f);
}

CalendarEventCategoryPtr CalendarEventCategory::subCategoryWithId(qint32 id) const
{
    return m_idAndSubCategory.value(id);
}

void CalendarEventCategory::addSubCategory(const CalendarEventCategoryPtr& category)
{
    if (!category)
        return;
    m_subCategories.append(category);
    m_idAndSubCategory.insert(category->categoryId(), category);
}
