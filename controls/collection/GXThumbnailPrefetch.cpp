#include "controls/collection/GXThumbnailPrefetch.h"

#include "controls/collection/GXOperation.h"

#include <QFile>
#include <QHash>

#include <future>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include <sys/stat.h>

namespace GXThumbnailPrefetch {

namespace {

// The file as it was when its decode began: a picture of another version is not handed out.
struct Version {
    bool known = false;
    qint64 modified = 0;
    qint64 modifiedNanoseconds = 0;
    qint64 size = 0;

    static Version of(const QString& path)
    {
        Version v;
        struct stat st;
        if (::stat(QFile::encodeName(path).constData(), &st) == 0) {
            v.known = true;
            v.modified = qint64(st.st_mtim.tv_sec);
            v.modifiedNanoseconds = qint64(st.st_mtim.tv_nsec);
            v.size = qint64(st.st_size);
        }
        return v;
    }
    bool operator==(const Version& o) const
    {
        return known && o.known && modified == o.modified && modifiedNanoseconds == o.modifiedNanoseconds && size == o.size;
    }
};

struct Entry {
    Version version;
    std::shared_future<QImage> picture;
};

struct Store {
    std::mutex lock;
    QHash<QString, Entry> entries;
    std::vector<std::future<void>> choices;
};

Store& store()
{
    // Never let go: a decode whose read does not return would hold the program's end.
    static Store* s = new Store;
    return *s;
}

void startDecodes(const QStringList& paths, const std::function<QImage(const QString&)>& decode)
{
    Store& s = store();
    std::lock_guard guard(s.lock);
    for (const QString& path : paths) {
        if (path.isEmpty() || s.entries.contains(path))
            continue;
        Entry entry;
        entry.version = Version::of(path);
        if (!entry.version.known)
            continue;
        try {
            entry.picture = std::async(std::launch::async, decode, path).share();
        } catch (const std::system_error&) {
            return; // no thread to spare: the grid decodes them itself
        }
        s.entries.insert(path, std::move(entry));
    }
}

} // namespace

void start(std::function<QStringList()> choose, std::function<QImage(const QString&)> decode)
{
    if (!choose || !decode)
        return;
    Store& s = store();
    std::lock_guard guard(s.lock);
    try {
        s.choices.push_back(std::async(std::launch::async, [choose = std::move(choose), decode = std::move(decode)] {
            startDecodes(choose(), decode);
        }));
    } catch (const std::system_error&) {
    }
}

std::optional<QImage> take(const QString& path)
{
    Entry entry;
    {
        Store& s = store();
        std::lock_guard guard(s.lock);
        const auto it = s.entries.find(path);
        if (it == s.entries.end())
            return std::nullopt;
        entry = std::move(it.value());
        s.entries.erase(it);
    }
    QImage picture = entry.picture.get();
    if (picture.isNull() || !(Version::of(path) == entry.version))
        return std::nullopt;
    return picture;
}

namespace {

void clearNow(std::vector<std::future<void>> choices)
{
    Store& s = store();
    for (std::future<void>& choice : choices)
        choice.wait();
    QHash<QString, Entry> left;
    {
        std::lock_guard guard(s.lock);
        left.swap(s.entries);
    }
    for (const Entry& entry : std::as_const(left))
        entry.picture.wait();
}

} // namespace

void clear()
{
    Store& s = store();
    std::vector<std::future<void>> choices;
    {
        std::lock_guard guard(s.lock);
        choices.swap(s.choices);
    }
    // Waited for a bounded time: a decode whose read does not return (the last folder on a
    // share that went away) is let go by the thread that waits for it, when it ends.
    auto finished = std::make_shared<std::promise<void>>();
    std::future<void> ended = finished->get_future();
    try {
        std::thread([choices = std::move(choices), finished]() mutable {
            clearNow(std::move(choices));
            finished->set_value();
        }).detach();
    } catch (const std::system_error&) {
        return;
    }
    ended.wait_for(GXOperation::kWaitBound);
}

} // namespace GXThumbnailPrefetch
