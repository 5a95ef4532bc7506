// The screen of the registered person list: one thumbnail per registered person (its
// primary face, its name under it), in name order. Double-click opens the person's photos;
// the name field renames the focused person, or, when a registered person is picked from
// its list, merges the selected persons into that one (typed, another person's name asks
// first; Return keeps the two apart); the menu unnames (after asking),
// rates every photo of the selected persons and opens the profile.
#pragma once

#include "addons/person/hub/PersonGridScreen.h"

class RegisteredPersonGroupViewController : public PersonGridScreen {
    Q_OBJECT
public:
    explicit RegisteredPersonGroupViewController(PersonViewController* hub);

    std::optional<qint64> focusedPersonId() override;
    // Every photo of the selected persons (a photo of two of them once per person).
    QStringList selectedFilePathRedundantArray() override;

    // The writes of the screen; false when the catalog refused (the alert was shown).
    bool renameFocusedPerson(const QString& text);
    bool mergeSelectionInto(qint64 personId);
    bool unnameSelection();

    // Return on the active person renames it: the name field takes the keyboard.
    bool collectionViewRenameItem(GXCollectionView* view, const GXCollectionViewItemObjectPtr& object) override;

protected:
    QList<PersonFaceObjectPtr> loadObjects() override;
    QString titleText() override;
    QString nameFieldPlaceholder() override;
    QMap<qint32, QString> menuTitles() override;
    bool validateTag(qint32 tag) override;
    void performTag(qint32 tag) override;
    void open(const PersonFaceObjectPtr& object) override;
    void named(const QString& text, std::optional<qint64> pickedPersonId) override;
};
