/*
 * Implements a mutex-guarded record whose copying, accessors and archiving are all expanded from
 * FILE_INFORMATION_FIELDS, so a field added to that list reaches each of them. The helpers
 * toArchive and fromArchive map missing values to absent keys and back, and the two static methods
 * wrap a whole record as bytes.
 */
#include "catalog/db/FileInformation.h"

#include "catalog/db/CatalogArchive.h"
#include "platform/core/ClassRegistry.h"

LUMENO_REGISTER_CLASS(FileInformation, platform::Object)

namespace {

// A null string or invalid date becomes an invalid QVariant, which encodeWithCoder leaves out. An
// empty string that is not null is still written.
template <class T>
QVariant toArchive(const T& value)
{
    if constexpr (std::is_same_v<T, QString>)
        return value.isNull() ? QVariant() : QVariant(value);
    else if constexpr (std::is_same_v<T, QDateTime>)
        return value.isValid() ? QVariant(value) : QVariant();
    else
        return value;
}

template <class T>
T fromArchive(const platform::KeyedUnarchiver& coder, const QString& key)
{
    if (!coder.containsValue(key))
        return T();
    if constexpr (std::is_same_v<T, QString>)
        return coder.decodeString(key);
    else if constexpr (std::is_same_v<T, QDateTime>)
        return coder.decodeDate(key);
    else
        return coder.decodeValue(key);
}

} // namespace

FileInformation::FileInformation(const FileInformation& other)
    : platform::Object(other)
    , platform::Archivable(other)
{
    // Only the source needs locking, as no other thread can reach the object under construction.
    // One lock over all fields makes the copy a single snapshot, which separate getter calls would
    // not give.
    std::lock_guard guard(other.m_lock);
#define FI_COPY(Type, name, setter) m_##name = other.m_##name;
    FILE_INFORMATION_FIELDS(FI_COPY)
#undef FI_COPY
}

#define FI_DEFINE(Type, name, setter)                        \
    Type FileInformation::name() const                       \
    {                                                        \
        std::lock_guard guard(m_lock);                       \
        return m_##name;                                     \
    }                                                        \
    void FileInformation::setter(const Type& value)          \
    {                                                        \
        std::lock_guard guard(m_lock);                       \
        m_##name = value;                                    \
    }
FILE_INFORMATION_FIELDS(FI_DEFINE)
#undef FI_DEFINE

void FileInformation::encodeWithCoder(platform::KeyedArchiver& coder) const
{
    // Held for the whole walk, so the archive shows one state. The mutex is not recursive: the
    // macro must read the members directly, since calling a getter here would deadlock.
    std::lock_guard guard(m_lock);
    // A missing field is left out; reading it back gives none again.
#define FI_ENCODE(Type, name, setter)                       \
    {                                                       \
        const QVariant v = toArchive(m_##name);             \
        if (v.isValid())                                    \
            coder.encodeValue(QStringLiteral(#name), v);    \
    }
    FILE_INFORMATION_FIELDS(FI_ENCODE)
#undef FI_ENCODE
}

bool FileInformation::initWithCoder(const platform::KeyedUnarchiver& coder)
{
    std::lock_guard guard(m_lock);
// The key is the field's own name, such as "author", so renaming a field in the list makes older
// archives read as lacking it. Fields without a key are reset to T(), not kept.
#define FI_DECODE(Type, name, setter) m_##name = fromArchive<Type>(coder, QStringLiteral(#name));
    FILE_INFORMATION_FIELDS(FI_DECODE)
#undef FI_DECODE
    return true;
}

QByteArray FileInformation::encodeFileInfo(const FileInformation* info)
{
    return info ? catalogarchive::encode(*info, QStringLiteral("FileInfo")) : QByteArray();
}

std::unique_ptr<FileInformation> FileInformation::decodeFileInfo(const QByteArray& data)
{
    std::unique_ptr<platform::Object> object =
        catalogarchive::decode(data, QStringLiteral("FileInfo"), QStringLiteral("FileInformation"));
    if (auto* info = dynamic_cast<FileInformation*>(object.get())) {
        // Ownership is given up only once the cast has succeeded; an object of another type stays
        // with the first pointer and is destroyed on return.
        object.release();
        return std::unique_ptr<FileInformation>(info);
    }
    return nullptr;
}
