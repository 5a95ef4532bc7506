// The process-wide thumbnail cache: encoded thumbnails in one fixed memory block and, once
// that is full, in the overflow file "GXTHUMB.cache" in the private temporary folder. Views
// register as clients on a stack; only the client on top holds entries, and the cache is
// emptied for each new top. Entries are found by a dense cache id that is valid until the
// next reset. Offsets and sizes are 64-bit, so the file may pass 4 GiB.
//
// Besides the encoded entries the cache keeps a bounded set of decoded pictures by cache
// id, and of pictures scaled for a cell by cache id and size, so that a grid scrolling back
// and forth neither decodes nor scales the same entry again.
//
// Pictures can also be decoded on the cache's own reader threads and handed to the main
// thread, so that a grid scrolling into rows it has not shown yet never decodes there.
//
// Class functions run on the main thread; addImage, newNSImageByCacheId, imageByCacheId,
// the background read and the PDF registry may be called from any thread (one lock per
// instance).
#pragma once

#include <QHash>
#include <QImage>
#include <QString>

#include <atomic>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

class GXThumbnailCacheManager;
class QObject;
class QThreadPool;

// The callbacks of a cache client; each may be left as it is.
class IGXThumbnailCacheClient {
public:
    virtual ~IGXThumbnailCacheClient() = default;
    // Stop using the cache: stop loads and forget every cache id.
    virtual void thumbnailCacheManagerWillDetach(GXThumbnailCacheManager*) {}
    // This client owns the cache now: rebuild its thumbnails.
    virtual void thumbnailCacheManagerDidAttach(GXThumbnailCacheManager*) {}
};

// Where one entry lies.
struct GXThumbnailCacheHeader {
    qint64 cachePtr = -1;      // offset in the memory block; -1 for file entries
    quint64 cacheFilePtr = 0;  // offset in the overflow file
    qint64 cacheLength = 0;
    bool stored = true;        // false when writing the file failed
};

class GXThumbnailCacheManager {
public:
    // Largest memory block the cache allocates, whatever the preference says.
    static constexpr qint64 kMaxMemorySize = qint64(4) << 30;
    static constexpr const char* kCacheFileName = "GXTHUMB.cache";

    // --- Class level (main thread) ---
    // `folder` must lie in the private temporary folder (or be it); "Common" below it is
    // removed and becomes the cache folder. Anything else leaves the service without cache.
    static void initialize(const QString& folder, qint64 memorySize);
    static void uninitialize();
    static GXThumbnailCacheManager* attachClient(IGXThumbnailCacheClient* client);
    static void detachClient(IGXThumbnailCacheClient* client);
    static void removeClient(IGXThumbnailCacheClient* client);
    static bool isAttached(const IGXThumbnailCacheClient* client);
    static GXThumbnailCacheManager* instance();
    static QString cacheDirectoryPath();

    GXThumbnailCacheManager(const QString& folder, qint64 memorySize);
    ~GXThumbnailCacheManager();
    GXThumbnailCacheManager(const GXThumbnailCacheManager&) = delete;
    GXThumbnailCacheManager& operator=(const GXThumbnailCacheManager&) = delete;

    // --- Entries (any thread) ---
    // `fileType`: platform::imageprops::kTypeJPEG, kTypePNG or kTypeTIFF.
    qint32 addImage(const QImage& image, const QString& fileType);
    // Encoded bytes as stored; empty when the entry is missing or unreadable.
    QByteArray dataByCacheId(qint32 cacheId);
    // A fresh decode of the entry; null when none.
    QImage newNSImageByCacheId(qint32 cacheId);
    // The decoded picture, kept for later calls while the decoded budget allows.
    QImage imageByCacheId(qint32 cacheId);
    // The decoded picture when it is kept already; null otherwise. Never decodes.
    QImage keptImageByCacheId(qint32 cacheId);
    // The entry's picture as `prepare` of a background read made it at that size, when kept.
    QImage keptPreparedImage(qint32 cacheId, const QSize& size);
    // Decodes the entry (as imageByCacheId) on a reader thread, passes the picture through
    // `prepare` there (when given) and calls `done` with both on the thread of `context`.
    // Nothing is decoded when `wanted` answers false by the time a reader takes the request,
    // and nothing is called when the context has gone or the cache was reset meanwhile.
    using Prepare = std::function<QImage(const QImage&)>;
    using ReadDone = std::function<void(const QImage& image, const QImage& prepared)>;
    void readImageInBackground(qint32 cacheId, QObject* context, std::function<bool()> wanted, Prepare prepare,
                               ReadDone done);
    bool isDiskCache(qint32 cacheId) const;
    void reset();
    qint32 count() const;
    qint32 overflowIndex() const;
    qint64 bufferSize() const;
    QString cacheFilePath() const { return m_cacheFilePath; }
    // Bytes of decoded pictures kept (default 96 MiB; a third as much again for prepared
    // ones); 0 keeps none.
    void setDecodedBudget(qint64 bytes);

    // --- PDF registry ---
    void registerRalvoPDFAtPath(const QString& path, bool isRalvoPDF);
    bool isRegisteredAtPath(const QString& path) const;
    bool isRalvoPDFAtPath(const QString& path) const;

private:
    void recreateFileLocked();
    void dropDecodedLocked();

    mutable std::mutex m_lock;
    std::vector<GXThumbnailCacheHeader> m_headers;
    QHash<QString, bool> m_pathAndIsRalvoPDF;
    std::unique_ptr<char[]> m_cacheBuffer;
    qint64 m_bufferSize = 0;
    qint64 m_nextPtr = 0;
    qint32 m_overflowIndex = -1;
    QString m_cacheFilePath;

    // Pictures by key, most recently used first, within a budget of bytes.
    struct PictureMemo {
        std::list<std::pair<quint64, QImage>> pictures;
        std::unordered_map<quint64, std::list<std::pair<quint64, QImage>>::iterator> index;
        qint64 bytes = 0;
        qint64 budget = 0;
        QImage find(quint64 key);
        void insert(quint64 key, const QImage& picture);
        void trim();
        void clear();
    };
    static quint64 preparedKey(qint32 cacheId, const QSize& size);

    mutable std::mutex m_decodedLock;
    PictureMemo m_decoded { {}, {}, 0, qint64(96) << 20 };
    PictureMemo m_prepared { {}, {}, 0, qint64(32) << 20 };
    quint64 m_epoch = 0;
    // m_epoch for the background reads, whose answers may arrive after the cache has gone.
    std::shared_ptr<std::atomic<quint64>> m_generation = std::make_shared<std::atomic<quint64>>(0);

    // Last, so that it is stopped before the entries go.
    std::unique_ptr<QThreadPool> m_readers;
};
