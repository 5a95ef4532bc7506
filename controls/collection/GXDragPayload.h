// The drag-and-drop payload that grids, add-on views and the navigation tree exchange: a
// property-list dictionary ({"Source", "TypeInfoList", "AcceptTypeInfo"}) under the pasteboard
// type GXCollectionView::kPasteboardTypeGMenu.
#pragma once

#include <QVariantMap>

#include <optional>

class QMimeData;

class GXDragPayload {
public:
    // The dictionary on the pasteboard; none when the type is missing or holds no dictionary.
    static std::optional<QVariantMap> read(const QMimeData* pasteboard);
    // False when the dictionary cannot be written as a property list.
    static bool write(QMimeData* pasteboard, const QVariantMap& payload);
};
