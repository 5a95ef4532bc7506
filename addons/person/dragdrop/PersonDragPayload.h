// The drag payload of the person add-on: a property list under the navigation tree's drag
// type, {"Source", "TypeInfoList": [id entry, path entry], "AcceptTypeInfo"}. Every field is
// checked when read: a payload or entry of the wrong shape reads as none, so that a drag that
// names itself wrongly cannot make the add-on change persons it does not name.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <optional>

class QMimeData;

class PersonDragPayload {
public:
    PersonDragPayload() = delete;

    // The navigation tree's drag type, and the marker of the system's own drags.
    static const QString kMimeType;
    static const QString kMarkerType;

    // Sources, spelled so.
    static constexpr const char* kSourceRegisteredPerson = "REGISTERDPERSON";
    static constexpr const char* kSourceRegisteredPersonGroup = "REGISTERDPERSON_GROUP";
    static constexpr const char* kSourceUnregisteredPerson = "UNREGISTERDPERSON";
    static constexpr const char* kSourceIgnoredPerson = "IGNOREDPERSON";
    // Entry types and operations.
    static constexpr const char* kTypeFaceIds = "MienList";
    static constexpr const char* kTypePersonIds = "PersonIDList";
    static constexpr const char* kTypePaths = "PathList";
    static constexpr const char* kOperationMove = "Move";
    static constexpr const char* kOperationCopy = "Copy";
    // Keys.
    static constexpr const char* kSource = "Source";
    static constexpr const char* kTypeInfoList = "TypeInfoList";
    static constexpr const char* kAcceptTypeInfo = "AcceptTypeInfo";
    static constexpr const char* kType = "Type";
    static constexpr const char* kContent = "Content";
    static constexpr const char* kOperation = "Operation";
    // More ids or paths than this in one entry are refused.
    static constexpr int kMaxEntries = 200000;

    // One entry of "TypeInfoList" (or the accepted one).
    struct Entry {
        QString type;
        QList<qint64> ids;     // MienList, PersonIDList
        QStringList paths;     // PathList
        QString operation;     // empty when the entry has none
        QVariantMap toMap() const;
    };

    // The payload of a drag of ids: the id entry, then the path entry.
    static QVariantMap make(const char* source, const char* idType, const QList<qint64>& ids, const QStringList& paths);
    static void write(QMimeData* data, const QVariantMap& payload);
    // The payload, or none when the data hold none or it is not of the documented shape.
    static std::optional<QVariantMap> read(const QMimeData* data);
    // A checked entry; none for one of the wrong shape.
    static std::optional<Entry> entryOf(const QVariant& value);
    // The first entry of "TypeInfoList" whose type is MienList or PersonIDList.
    static std::optional<Entry> firstIdEntry(const QVariantMap& payload);
    static QString sourceOf(const QVariantMap& payload);
    static std::optional<Entry> acceptedEntry(const QVariantMap& payload);
};
