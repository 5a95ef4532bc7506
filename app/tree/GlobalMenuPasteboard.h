// The pasteboard formats of the navigation tree. Drags that may end on a tree node carry the
// drag-and-drop payload, a property list ({"Source", "TypeInfoList", "AcceptTypeInfo"}), under
// the private type application/x-lumeno-gmenu (the grids write the same type); the marker
// type application/x-lumeno-pasteboard carries nothing and marks the system's own drags and
// copies. Files dragged from other
// programs arrive as text/uri-list. The tree's and the folder view's clipboard copies are
// typed path lists: a property-list array of absolute paths, checked when read.
//
// The private types are trusted only from drags of this process: another program can offer
// them too, so a drag from outside is seen through foreignView(), which keeps only its files.
#pragma once

#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <memory>
#include <optional>

class QMimeData;

class GlobalMenuPasteboard {
public:
    GlobalMenuPasteboard() = delete;

    static const QString kPasteboardType;
    static const QString kGMenuType;
    static const QString kGlobalMenuClipType;
    static const QString kFolderViewClipType;
    static const QString kFileNamesType;

    // Payload keys and values.
    static constexpr const char* kSource = "Source";
    static constexpr const char* kTypeInfoList = "TypeInfoList";
    static constexpr const char* kAcceptTypeInfo = "AcceptTypeInfo";
    static constexpr const char* kType = "Type";
    static constexpr const char* kContent = "Content";
    static constexpr const char* kOperation = "Operation";
    static constexpr const char* kSourceGlobalMenu = "GLOBALMENU";
    static constexpr const char* kSourceFinder = "FINDER";
    static constexpr const char* kTypePathList = "PathList";
    static constexpr const char* kOperationCopyOrMove = "CopyOrMove";

    enum class AvailableType { None, Payload, FileNames };
    // The first of the payload and the file names that the data hold.
    static AvailableType firstAvailableType(const QMimeData* data);

    // None when there is no payload or it is no dictionary with a "Source" text.
    static std::optional<QVariantMap> readPayload(const QMimeData* data);
    static void writePayload(QMimeData* data, const QVariantMap& payload);

    // The local files of the uri list, absolute; none when it names none.
    static std::optional<QStringList> fileNames(const QMimeData* data);
    static void setFileNames(QMimeData* data, const QStringList& paths);
    // {"Source": "FINDER", "TypeInfoList": [{"Type": "PathList", "Content": paths,
    // "Operation": "CopyOrMove"}]} as the only content of a new pasteboard; none without files.
    static std::unique_ptr<QMimeData> changeGMenuPboardWithFilenamesPboard(const QMimeData* data);

    // A path list under a clipboard type; reading refuses anything but absolute paths.
    static void writePathList(QMimeData* data, const QString& type, const QStringList& paths);
    static std::optional<QStringList> readPathList(const QMimeData* data, const QString& type);

    // A copy with only what another program may hand over: its local files.
    static std::unique_ptr<QMimeData> foreignView(const QMimeData* data);
};
