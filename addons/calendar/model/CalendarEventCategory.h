// One event category (a kind of occasion) or sub-category (a finer kind) of the shipped
// "EventCategory.plist": its id (stored in an event as its type or sub-type), its localised
// name, its colour, the localised default name proposed for a new event and whether the
// registration dialog chooses it first.
#pragma once

#include <QColor>
#include <QHash>
#include <QList>
#include <QString>
#include <QVariantMap>

#include <memory>

class CalendarEventCategory;
using CalendarEventCategoryPtr = std::shared_ptr<CalendarEventCategory>;

class CalendarEventCategory {
public:
    // Null when the dictionary is no category (no whole-number "CategoryId").
    static CalendarEventCategoryPtr categoryWithDictionary(const QVariantMap& dictionary);
    // "r,g,b" with three decimal numbers 0 to 255; an invalid colour for anything else.
    static QColor colorWithString(const QString& text);

    qint32 categoryId() const { return m_categoryId; }
    void setCategoryId(qint32 id) { m_categoryId = id; }
    QString name() const { return m_name; }
    void setName(const QString& name) { m_name = name; }
    QColor color() const { return m_color; }
    void setColor(const QColor& color) { m_color = color; }
    QString defaultName() const { return m_defaultName; }
    void setDefaultName(const QString& name) { m_defaultName = name; }
    bool isDefault() const { return m_isDefault; }
    void setIsDefault(bool isDefault) { m_isDefault = isDefault; }
    QList<CalendarEventCategoryPtr> subCategories() const { return m_subCategories; }
    QHash<qint32, CalendarEventCategoryPtr> idAndSubCategory() const { return m_idAndSubCategory; }

    CalendarEventCategoryPtr subCategoryWithId(qint32 id) const;
    // A later duplicate id replaces the earlier in the lookup; both stay in the list.
    void addSubCategory(const CalendarEventCategoryPtr& category);

private:
    qint32 m_categoryId = 0;
    QString m_name;
    QColor m_color;
    QString m_defaultName;
    bool m_isDefault = false;
    QList<CalendarEventCategoryPtr> m_subCategories;
    QHash<qint32, CalendarEventCategoryPtr> m_idAndSubCategory;
};
