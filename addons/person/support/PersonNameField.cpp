#include "addons/person/support/PersonNameField.h"

#include "addons/person/data/PersonRecords.h"

#include "catalog/db/CORVEXHelper.h"
#include "common/image/NSImageUtility.h"

#include <QTimer>

#include <utility>

PersonNameField::PersonNameField(QWidget* parent)
    : GXComplementTextField(parent)
{
    setDelegate(this);
}

QList<std::shared_ptr<GXComplementItem>> PersonNameField::registeredCandidates()
{
    QList<std::shared_ptr<GXComplementItem>> items;
    CORVEXHelper* helper = CORVEXHelper::instance();
    OptionalCorvexObjectList persons;
    if (helper->getPersonObjects(&persons) == kCatalogSuccess && persons) {
        for (const CorvexObjectPtr& person : *persons) {
            if (PersonRecords::personStateOf(person) != PersonRecords::kStateRegistered)
                continue;
            QImage face;
            if (const CorvexObjectPtr primary = helper->getPrimaryFaceObject(person))
                face = NSImageUtility::newNSImageAtPath(helper->getFaceThumbnailFilePath(primary), 20);
            items.append(std::make_shared<GXComplementItem>(PersonRecords::personNameOf(person), face,
                                                            QVariant::fromValue(PersonRecords::personIdOf(person))));
        }
    }
    return items;
}

void PersonNameField::commit()
{
    const QString typed = text();
    const std::optional<qint64> picked = std::exchange(m_picked, std::nullopt);
    if (!m_onNamed || (!picked && typed.trimmed().isEmpty()))
        return;
    // Handed over once the field's own key or focus handling is done: naming can remove the
    // stack or the cell that holds the field.
    QTimer::singleShot(0, this, [handler = m_onNamed, typed, picked] { handler(typed, picked); });
}

void PersonNameField::complementTextFieldDidItemSelect(GXComplementTextField*, const std::shared_ptr<GXComplementItem>& item)
{
    if (!item)
        return;
    bool ok = false;
    const qint64 id = item->object().toLongLong(&ok);
    if (!ok)
        return;
    m_picked = id;
    setText(item->name());
    commit();
}

void PersonNameField::complementTextFieldDidEndEditing(GXComplementTextField*, const QString&)
{
    // Return, Tab or leaving the field with a name typed names with it (the field's own
    // Return handling ends the edit; it never reaches QLineEdit's returnPressed).
    m_picked.reset();
    commit();
}
