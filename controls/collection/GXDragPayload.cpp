/*
 * Stores a QVariantMap on the pasteboard as property-list data under one format and reads it back,
 * reporting failure by nullopt or false.
 */
#include "controls/collection/GXDragPayload.h"

#include "controls/collection/GXCollectionView.h"
#include "platform/core/PropertyList.h"

#include <QMimeData>

std::optional<QVariantMap> GXDragPayload::read(const QMimeData* pasteboard)
{
    if (!pasteboard || !pasteboard->hasFormat(GXCollectionView::kPasteboardTypeGMenu))
        return std::nullopt;
    const std::optional<QVariant> root = platform::PropertyList::fromData(pasteboard->data(GXCollectionView::kPasteboardTypeGMenu));
    // Checked because toMap turns an array root into an empty map, which would pass for an empty
    // payload.
    if (!root || root->typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    return root->toMap();
}

bool GXDragPayload::write(QMimeData* pasteboard, const QVariantMap& payload)
{
    if (!pasteboard)
        return false;
    // Serialised before the pasteboard is touched, so a failure leaves its contents as they were.
    const std::optional<QByteArray> data = platform::PropertyList::toData(payload);
    if (!data)
        return false;
    pasteboard->setData(GXCollectionView::kPasteboardTypeGMenu, *data);
    return true;
}
