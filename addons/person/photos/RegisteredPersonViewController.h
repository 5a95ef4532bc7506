// The screen of one registered person's photos: the person's faces as face crops or whole
// photos, sorted by date, type or name in either order. The menu switches face and picture,
// sorts, rates and takes faces away from the person (they become an unnamed cluster); the
// catalog is asked first and the screen changes only after it took the change. Opening a
// face shows its photo in the detail viewer.
#pragma once

#include "addons/person/hub/PersonGridScreen.h"

class RegisteredPersonViewController : public PersonGridScreen {
    Q_OBJECT
public:
    explicit RegisteredPersonViewController(PersonViewController* hub);

    qint64 personId() const { return m_personId; }
    void setThumbnailMode(qint32 mode);
    void sortBy(qint32 sortKey, qint32 sortOrder);
    // Takes the selected faces away from the person; false when the catalog refused.
    bool removeSelectedFaces();

protected:
    QList<PersonFaceObjectPtr> loadObjects() override;
    QString titleText() override;
    QMap<qint32, QString> menuTitles() override;
    bool validateTag(qint32 tag) override;
    void performTag(qint32 tag) override;

private:
    qint64 m_personId = -1;
};
