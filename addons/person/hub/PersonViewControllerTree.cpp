// The hub's class operations behind the thumbnail-group interface: the registered persons as
// navigation-tree nodes with their icons, and renaming and deleting a person from the tree.
#include "addons/person/hub/PersonViewController.h"

#include "addons/person/data/PersonNaming.h"
#include "addons/person/data/PersonRecords.h"
#include "addons/person/data/PersonViewDataManager.h"
#include "addons/person/support/PersonViewAlert.h"
#include "addons/person/support/PersonViewResource.h"

#include "catalog/db/CORVEXHelper.h"
#include "common/image/NSImageUtility.h"
#include "common/util/GXHelper.h"
#include "controls/appearance/GXBasicWindowColors.h"
#include "controls/appearance/GXGlobalMenuColors.h"

#include <QPainter>

namespace {

QString str(const char* text)
{
    return QString::fromLatin1(text);
}

} // namespace

QVariantList PersonViewController::enumThumbnailGroups()
{
    QVariantList groups;
    // The order of the nodes is the order of this array; the loop neither sorts nor filters.
    for (const QVariant& value : PersonViewDataManager::makeEnumDictionaryArrayWithSort(true)) {
        const QVariantMap record = value.toMap();
        const QString image = record.value(str(PersonViewDataManager::kImageKey)).toString();
        QVariantMap group;
        group.insert(QStringLiteral("Type"), record.value(str(PersonViewDataManager::kTypeKey)));
        group.insert(QStringLiteral("Identifier"), record.value(str(PersonViewDataManager::kIdentifierKey)));
        group.insert(QStringLiteral("Name"), record.value(str(PersonViewDataManager::kNameKey)));
        // The four icons show the same picture and differ only in the frame colour, one for each
        // state of the node.
        group.insert(QStringLiteral("Image"), thumbnailNodeIcon(image, GXGlobalMenuColors::thumbnailFrameColor()));
        group.insert(QStringLiteral("ImageButtonDown"), thumbnailNodeIcon(image, GXGlobalMenuColors::thumbnailFrameClickColor()));
        group.insert(QStringLiteral("ImageMouseOver"),
                     thumbnailNodeIcon(image, GXGlobalMenuColors::thumbnailFrameMouseOverColor()));
        group.insert(QStringLiteral("ImageHold"), thumbnailNodeIcon(image, GXGlobalMenuColors::thumbnailFrameSelectionColor()));
        groups.append(group);
    }
    return groups;
}

StatusCode PersonViewController::deleteThumbnailGroup(const QString& groupType, const QString& groupId)
{
    // Type and id are tested before the alert, so that the user is not asked about a node that
    // cannot be deleted. The fixed nodes for unregistered and ignored faces end here.
    if (groupType != QLatin1String(kRegisteredPersonGroup))
        return kStatusGroupTypeUnknown;
    if (groupId.isEmpty())
        return kStatusGroupIdMissing;
    if (PersonViewAlert::showAlertDialog(9) != 1)
        return kStatusDeleteDeclined;
    bool numeric = false;
    // Ids are read as unsigned 32-bit numbers: "12" gives 12, while "-1", "abc" and 4294967296 are
    // refused.
    const quint32 id = groupId.toUInt(&numeric);
    if (!numeric)
        return kStatusFailure;
    return PersonViewDataManager::deleteRegisteredPersonGroup({qint64(id)}) ? kStatusOK : kStatusFailure;
}

StatusCode PersonViewController::renameThumbnailGroup(const QString& groupType, const QString& groupId,
                                                      const QString& groupName, QString* resultName,
                                                      const PersonViewResource* resources)
{
    // Emptied first, so that the caller finds an empty name after every failure below.
    if (resultName)
        *resultName = QString();
    if (groupName.isEmpty())
        return kStatusInvalidArgument;
    if (groupType != QLatin1String(kRegisteredPersonGroup))
        return kStatusGroupTypeUnknown;
    if (groupId.isEmpty())
        return kStatusGroupIdMissing;
    // The limit applies to the name as it is stored, without the blanks around it.
    const QString name = GXHelper::correctPersonName(groupName);
    // Without resources the limit is 0 and every name is refused. With a limit of 20, a name of 20
    // UTF-16 units passes and one of 21 does not.
    const qint32 limit = resources ? resources->personNameMaxLength() : 0;
    if (name.isEmpty() || name.size() > limit)
        return kStatusInvalidArgument;
    bool numeric = false;
    const qint64 id = qint64(groupId.toUInt(&numeric));
    CorvexObjectList persons;
    // The person must exist, and the stored name is needed below to see whether anything changes.
    if (!numeric || !PersonViewDataManager::getPersonObjectsFromIds({id}, &persons) || persons.empty())
        return kStatusFailure;
    const QString current = PersonRecords::personNameOf(persons.front());
    // An unchanged name skips both the clash question and the write. The comparison is
    // case-sensitive, so "anna" for "Anna" counts as a change.
    if (current != name) {
        // Another person's name: asked first; merged, the node goes and the other's stays.
        QString into;
        switch (PersonNaming::resolveNameClash(id, name, nullptr, &into)) {
        case PersonNaming::Clash::Merged:
            if (resultName)
                *resultName = into;
            return kStatusOK;
        case PersonNaming::Clash::Kept:
            // The person keeps the old name and the status is still OK, so a caller has to read
            // resultName to learn which name the node bears.
            if (resultName)
                *resultName = current;
            return kStatusOK;
        case PersonNaming::Clash::Failed:
            return kStatusFailure;
        case PersonNaming::Clash::Proceed:
            break;
        }
        // Reached only for Proceed, the one outcome that leaves the naming to this method.
        if (PersonViewDataManager::namePersonGroup(id, name) != kCatalogSuccess)
            return kStatusFailure;
    }
    if (resultName)
        *resultName = name;
    return kStatusOK;
}

QImage PersonViewController::thumbnailNodeIcon(const QString& imagePath, const QColor& frameColor)
{
    QImage icon(16, 16, QImage::Format_ARGB32_Premultiplied);
    icon.fill(Qt::transparent);
    QPainter painter(&icon);
    painter.fillRect(icon.rect(), frameColor);
    // Leaves a frame one pixel wide and fills the inner 14 x 14. The picture then covers pixels 2
    // to 13, so a ring of the base colour one pixel wide separates it from the frame. Without a
    // readable picture the framed base square is the icon.
    painter.fillRect(QRect(1, 1, icon.width() - 2, icon.height() - 2), GXBasicWindowColors::baseColor());
    if (!imagePath.isEmpty()) {
        const QImage picture = NSImageUtility::newNSImageAtPath(imagePath, 12);
        if (!picture.isNull()) {
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            // The whole picture is fitted into the 12 x 12 square, whatever size the loader
            // returned.
            painter.drawImage(QRectF(2, 2, 12, 12), picture, QRectF(picture.rect()));
        }
    }
    painter.end();
    return icon;
}
