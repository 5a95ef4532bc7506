// The attribute dictionary of a file-system item, with the keys the rest of the system reads.
// Times are local QDateTimes; the creation date is left out where the file system keeps none.
#pragma once

#include <QString>
#include <QVariantMap>

#include <optional>

namespace fileattr {

inline constexpr const char* kSize = "NSFileSize";                       // qint64
inline constexpr const char* kType = "NSFileType";                       // one of the types below
inline constexpr const char* kModificationDate = "NSFileModificationDate";
inline constexpr const char* kCreationDate = "NSFileCreationDate";
inline constexpr const char* kPosixPermissions = "NSFilePosixPermissions"; // int, the 07777 bits
inline constexpr const char* kOwnerAccountID = "NSFileOwnerAccountID";   // uint
inline constexpr const char* kGroupOwnerAccountID = "NSFileGroupOwnerAccountID";
inline constexpr const char* kImmutable = "NSFileImmutable";             // bool

inline constexpr const char* kTypeDirectory = "NSFileTypeDirectory";
inline constexpr const char* kTypeRegular = "NSFileTypeRegular";
inline constexpr const char* kTypeSymbolicLink = "NSFileTypeSymbolicLink";
inline constexpr const char* kTypeUnknown = "NSFileTypeUnknown";

// The attributes of the item at `path` (of the link itself unless `followLinks`); none when
// it cannot be read.
std::optional<QVariantMap> read(const QString& path, bool followLinks, int* error = nullptr);

// True when the item's immutable flag is set (false when it cannot be read).
bool isImmutable(const QString& path);

} // namespace fileattr
