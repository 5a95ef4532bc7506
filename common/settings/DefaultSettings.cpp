/*
 * Parses the shipped defaults plist and hands out dictionaries nested inside it, keeping the last
 * result until the file on disk changes. Lookups form a chain: part() narrows
 * preferenceSettings(), which narrows defaults(), and a level missing at one step becomes nullopt
 * for the rest. The kept result and its stamp are function statics shared by all threads under one
 * mutex.
 */
#include "common/settings/DefaultSettings.h"

#include "common/settings/GXFolderPath.h"

#include "platform/core/PropertyList.h"

#include <QFile>

#include <mutex>

#include <sys/stat.h>

namespace defaultsettings {

namespace {

std::optional<QVariantMap> dictionaryIn(const std::optional<QVariantMap>& parent, const QString& key)
{
    if (!parent)
        return std::nullopt;
    const QVariant v = parent->value(key);
    // A missing key gives an invalid QVariant, so this one test covers both an absent entry and
    // one of another type.
    if (v.metaType().id() != QMetaType::QVariantMap)
        return std::nullopt;
    return v.toMap();
}

bool isNumber(const QVariant& v)
{
    const int id = v.metaType().id();
    // Bool counts as a number, so true reads as 1.0 through realValue(), while the string "1" is
    // refused and reads as 0.0.
    return id == QMetaType::LongLong || id == QMetaType::Int || id == QMetaType::Double || id == QMetaType::Bool;
}

// What a file was when it was read: the shipped defaults are read again only when it changed.
struct FileStamp {
    QString path;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = -1;
    timespec modified {};

    static FileStamp of(const QString& path)
    {
        FileStamp stamp;
        stamp.path = path;
        struct stat status {};
        if (::stat(QFile::encodeName(path).constData(), &status) == 0) {
            stamp.device = status.st_dev;
            stamp.inode = status.st_ino;
            stamp.size = status.st_size;
            stamp.modified = status.st_mtim;
        }
        return stamp;
    }
    bool operator==(const FileStamp& other) const
    {
        return path == other.path && device == other.device && inode == other.inode && size == other.size
            && modified.tv_sec == other.modified.tv_sec && modified.tv_nsec == other.modified.tv_nsec;
    }
};

} // namespace

std::optional<QVariantMap> defaults()
{
    const QString path = GXFolderPath::appDefaultSettingsPlistFilePath();
    if (path.isEmpty())
        return std::nullopt;
    // Every settings object asks for the defaults, some for each value; the file is parsed
    // once per version of it (it was read 160 times in a run, 20 of them before the window).
    static std::mutex lock;
    static FileStamp readStamp;
    static std::optional<QVariantMap> read;
    const FileStamp stamp = FileStamp::of(path);
    {
        std::lock_guard guard(lock);
        // A failed stat leaves size at -1, which is ruled out here, so a missing file is tried
        // again on each call.
        if (stamp.size >= 0 && stamp == readStamp)
            return read;
    }
    // Parsing runs outside the lock, so two threads may both parse. The stamp was taken before the
    // read: if the file changes in between, the stored stamp is the older one and a later call
    // sees the mismatch.
    std::optional<QVariantMap> fresh = dictionaryIn(platform::PropertyList::readDictionaryFile(path),
                                                    QStringLiteral("DefaultSettings"));
    std::lock_guard guard(lock);
    readStamp = stamp;
    // A file that gave no dictionary is remembered as nullopt too, until its stamp changes.
    read = fresh;
    return fresh;
}

std::optional<QVariantMap> preferenceSettings()
{
    return dictionaryIn(defaults(), QStringLiteral("PreferenceSettings"));
}

std::optional<QVariantMap> part(const QString& name)
{
    return dictionaryIn(preferenceSettings(), name);
}

bool boolValue(const QVariantMap& dictionary, const QString& key)
{
    const QVariant v = dictionary.value(key);
    return isNumber(v) && v.toBool();
}

double realValue(const QVariantMap& dictionary, const QString& key)
{
    const QVariant v = dictionary.value(key);
    return isNumber(v) ? v.toDouble() : 0.0;
}

} // namespace defaultsettings
