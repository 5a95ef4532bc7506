// What the data model asks of the page manager of the page on screen (the one or two pages
// shown together, with their page objects).
#pragma once

#include <QString>
#include <QStringList>

class EditDataManagerBase;

class IEditPageManager {
public:
    virtual ~IEditPageManager() = default;
    // 0-based number of the (first) page shown.
    virtual quint32 pageNumber() const = 0;
    virtual QString pageID() const = 0;
    // The ids of the pages shown together.
    virtual QStringList pageList() const = 0;
    // Deselects every object; an object being edited hands in its pending change first.
    virtual void deselectAllObjects() = 0;
    // Rebuilds the page objects with these ids from the records.
    virtual void refleshObjects(const QStringList& objectIds) = 0;
    // Not owned; null when the data manager goes away.
    virtual void setDataManager(EditDataManagerBase* dataManager) = 0;
};
