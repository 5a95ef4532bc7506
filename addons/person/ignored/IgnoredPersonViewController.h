// The screen of the ignored faces: every face in the catalog's pool of ignored faces, as face
// crops or whole photos. Naming the selected faces in the name field (a new name, or a
// registered person picked from its list) brings them back as a registered person's faces.
#pragma once

#include "addons/person/hub/PersonGridScreen.h"

class IgnoredPersonViewController : public PersonGridScreen {
    Q_OBJECT
public:
    explicit IgnoredPersonViewController(PersonViewController* hub);

    void setThumbnailMode(qint32 mode);
    // Names the selected faces; false when nothing was written.
    bool nameSelection(const QString& text, std::optional<qint64> pickedPersonId);

protected:
    QList<PersonFaceObjectPtr> loadObjects() override;
    QString titleText() override;
    QString nameFieldPlaceholder() override;
    QMap<qint32, QString> menuTitles() override;
    void performTag(qint32 tag) override;
    void named(const QString& text, std::optional<qint64> pickedPersonId) override;
};
