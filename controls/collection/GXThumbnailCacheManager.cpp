/*
 * Stores encoded thumbnails under consecutive ids, first in one memory buffer and, from the first
 * that does not fit, in a single file. A read goes from id to encoded bytes to decoded picture,
 * and two memos under a lock of their own keep decoded and prepared pictures. One shared instance
 * serves the client on top of a stack; attaching a client empties it, so older ids mean nothing
 * afterwards. Each emptying raises an epoch, by which reads begun earlier find that their result
 * must be dropped. initialize() has to accept a folder before attachClient() gives out an
 * instance.
 */
#include "controls/collection/GXThumbnailCacheManager.h"

#include "common/image/NSImageUtility.h"
#include "platform/core/SecureFile.h"
#include "platform/core/TemporaryFolder.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QMetaObject>
#include <QPointer>
#include <QThread>
#include <QThreadPool>
#include <QUrl>

#include <algorithm>
#include <cstring>
#include <new>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

struct ClassState {
    // The last entry is the top, the one client that counts as attached.
    std::vector<IGXThumbnailCacheClient*> clientStack;
    QString cacheDirectoryPath;
    // -1 until initialize() has run; attachClient() refuses until then. Zero is a valid size and
    // sends all picture data to the file.
    qint64 memorySize = -1;
    std::unique_ptr<GXThumbnailCacheManager> instance;
};

ClassState& state()
{
    static ClassState s;
    return s;
}

QString registryKey(const QString& path)
{
    // Registering and looking up both build their key here, so the same path finds its entry
    // again.
    return QUrl::fromLocalFile(path).toString();
}

bool removeInsideTemporaryFolder(const QString& path)
{
    // Only ever inside our own private folder, and never through a link.
    if (!platform::TemporaryFolder::contains(path))
        return false;
    // The link test comes first because isDir() follows links: a link to a folder would otherwise
    // have the folder's contents removed, not just the link. Nothing at the path counts as
    // success.
    const QFileInfo info(path);
    if (info.isSymLink())
        return QFile::remove(path);
    if (info.isDir())
        return QDir(path).removeRecursively();
    if (info.exists())
        return QFile::remove(path);
    return true;
}

// Loops because pwrite may take only part of the data. An interrupted call is repeated; a result
// of zero ends as a failure, or the loop might never finish. Zero length succeeds without a write.
bool writeAll(int fd, const char* data, qint64 length, qint64 offset)
{
    while (length > 0) {
        const ssize_t n = ::pwrite(fd, data, size_t(length), off_t(offset));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        length -= n;
        offset += n;
    }
    return true;
}

// Here zero from pread means the file ends before the expected length, so a short picture is
// reported as a failure and not handed on in part.
bool readAll(int fd, char* data, qint64 length, qint64 offset)
{
    while (length > 0) {
        const ssize_t n = ::pread(fd, data, size_t(length), off_t(offset));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        length -= n;
        offset += n;
    }
    return true;
}

} // namespace

// --- Class level --------------------------------------------------------------------------------

void GXThumbnailCacheManager::initialize(const QString& folder, qint64 memorySize)
{
    ClassState& s = state();
    // Cleared first, so that an empty or refused folder leaves the cache switched off.
    s.cacheDirectoryPath.clear();
    s.memorySize = memorySize;
    if (folder.isEmpty())
        return;
    // Cleaned before the check below, so that ".." parts cannot make an outside path look like an
    // inside one.
    const QString common = QDir::cleanPath(QDir(folder).absolutePath() + QLatin1String("/Common"));
    if (!platform::TemporaryFolder::contains(common)) {
        qWarning("thumbnail cache: %s is not in the private temporary folder; no cache", qPrintable(common));
        return;
    }
    removeInsideTemporaryFolder(common);
    s.cacheDirectoryPath = common;
}

void GXThumbnailCacheManager::uninitialize()
{
    ClassState& s = state();
    // A copy, since detachClient() changes the stack. Going from the bottom up, no client is
    // attached again on the way: with A below B, A leaves without being top, then B leaves an
    // empty stack and the instance goes.
    const auto stack = s.clientStack;
    for (IGXThumbnailCacheClient* client : stack)
        detachClient(client);
    if (!s.cacheDirectoryPath.isEmpty()) {
        removeInsideTemporaryFolder(s.cacheDirectoryPath);
        s.cacheDirectoryPath.clear();
    }
    s.clientStack.clear();
    // Its readers' threads end now, not among the static objects at the program's exit, where
    // they would end after the libraries they drew with. The manager itself stays for the
    // views that still know it.
    if (s.instance) {
        // Reached when removeClient() emptied the stack earlier, which leaves the instance
        // standing. clear() drops the reads not yet started, so only running ones are waited for.
        s.instance->m_readers->clear();
        s.instance->m_readers->waitForDone();
    }
}

GXThumbnailCacheManager* GXThumbnailCacheManager::attachClient(IGXThumbnailCacheClient* client)
{
    ClassState& s = state();
    if (s.cacheDirectoryPath.isEmpty() || s.memorySize == -1 || !client)
        return nullptr;
    // Folder and size are taken only here; a later initialize() does not change an instance that
    // already exists.
    if (!s.instance)
        s.instance = std::make_unique<GXThumbnailCacheManager>(s.cacheDirectoryPath, s.memorySize);
    // The former top is told before the reset, while its ids can still be read.
    if (!s.clientStack.empty() && s.clientStack.back())
        s.clientStack.back()->thumbnailCacheManagerWillDetach(s.instance.get());
    s.instance->reset();
    // A client that comes back moves to the top; it never stands on the stack twice.
    s.clientStack.erase(std::remove(s.clientStack.begin(), s.clientStack.end(), client), s.clientStack.end());
    s.clientStack.push_back(client);
    client->thumbnailCacheManagerDidAttach(s.instance.get());
    return s.instance.get();
}

void GXThumbnailCacheManager::detachClient(IGXThumbnailCacheClient* client)
{
    ClassState& s = state();
    // Noted before the erase below, which would hide whether the leaving client was the attached
    // one. Only then does another client take over or the instance end.
    IGXThumbnailCacheClient* top = s.clientStack.empty() ? nullptr : s.clientStack.back();
    if (s.clientStack.empty())
        return;
    if (client)
        client->thumbnailCacheManagerWillDetach(s.instance.get());
    s.clientStack.erase(std::remove(s.clientStack.begin(), s.clientStack.end(), client), s.clientStack.end());
    if (client != top)
        return;
    if (!s.clientStack.empty()) {
        if (s.clientStack.back())
            s.clientStack.back()->thumbnailCacheManagerDidAttach(s.instance.get());
        return;
    }
    // The destructor waits for running reads and removes the cache file.
    s.instance.reset();
}

// Acts only on the top client. It calls neither that client nor the next one, and the instance
// stays even when the stack becomes empty.
void GXThumbnailCacheManager::removeClient(IGXThumbnailCacheClient* client)
{
    ClassState& s = state();
    if (!isAttached(client))
        return;
    s.clientStack.erase(std::remove(s.clientStack.begin(), s.clientStack.end(), client), s.clientStack.end());
}

bool GXThumbnailCacheManager::isAttached(const IGXThumbnailCacheClient* client)
{
    const ClassState& s = state();
    return client && !s.clientStack.empty() && s.clientStack.back() == client;
}

GXThumbnailCacheManager* GXThumbnailCacheManager::instance()
{
    return state().instance.get();
}

QString GXThumbnailCacheManager::cacheDirectoryPath()
{
    return state().cacheDirectoryPath;
}

// --- Instance -----------------------------------------------------------------------------------

GXThumbnailCacheManager::GXThumbnailCacheManager(const QString& folder, qint64 memorySize)
{
    const qint64 wanted = std::min(memorySize, kMaxMemorySize);
    if (wanted > 0) {
        // A failed allocation gives null instead of an exception; the buffer size is then 0 and
        // picture data goes to the file.
        m_cacheBuffer.reset(new (std::nothrow) char[size_t(wanted)]);
        m_bufferSize = m_cacheBuffer ? wanted : 0;
    }
    platform::SecureFile::makeFolders(folder);
    m_cacheFilePath = folder + QLatin1Char('/') + QLatin1String(kCacheFileName);
    // A few readers: enough to fill a row coming into view within a frame or two, few enough
    // to leave the cores to the load queue.
    m_readers = std::make_unique<QThreadPool>();
    // Half the cores, between one and four: 1 core gives 0, raised to 1; 6 give 3; 16 give 8, cut
    // to 4.
    m_readers->setMaxThreadCount(std::clamp(QThread::idealThreadCount() / 2, 1, 4));
    std::lock_guard guard(m_lock);
    recreateFileLocked();
}

GXThumbnailCacheManager::~GXThumbnailCacheManager()
{
    // The readers' tasks hold a plain `this`, so they must have ended before any member goes.
    m_readers->clear();
    m_readers->waitForDone();
    if (!m_cacheFilePath.isEmpty())
        removeInsideTemporaryFolder(m_cacheFilePath);
}

void GXThumbnailCacheManager::recreateFileLocked()
{
    if (m_cacheFilePath.isEmpty())
        return;
    removeInsideTemporaryFolder(m_cacheFilePath);
    // Closed at once: writes and reads each open the file by its path for themselves.
    const int fd = platform::SecureFile::createExclusive(m_cacheFilePath);
    if (fd >= 0)
        ::close(fd);
}

qint32 GXThumbnailCacheManager::addImage(const QImage& image, const QString& fileType)
{
    // Encoded before the lock is taken, so that readers are not held up. A null image gives no
    // data but still gets an id, which reads back as empty.
    const QByteArray data = image.isNull() ? QByteArray() : NSImageUtility::newEncodedData(image, fileType, {});
    const qint64 length = data.size();

    std::lock_guard guard(m_lock);
    GXThumbnailCacheHeader header;
    // Once one picture has overflowed, all later ones go to the file, even those that would fit,
    // so a single index separates the two stores. With a buffer of 100 and lengths 60, 30, 20 and
    // 5, ids 0 and 1 lie in memory at 0 and 60; ids 2 and 3 lie in the file at 0 and 20.
    if (m_overflowIndex == -1 && m_nextPtr + length <= m_bufferSize) {
        if (length > 0)
            std::memcpy(m_cacheBuffer.get() + m_nextPtr, data.constData(), size_t(length));
        header.cachePtr = m_nextPtr;
        header.cacheLength = length;
        m_nextPtr += length;
    } else {
        if (m_overflowIndex == -1) {
            m_overflowIndex = qint32(m_headers.size());
            // From here on the same counter holds file offsets, which start at 0 again.
            m_nextPtr = 0;
        }
        const int fd = ::open(QFile::encodeName(m_cacheFilePath).constData(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
        // A failed write still yields an id, but reads of it return nothing. The offset moves on
        // all the same, so later pictures do not depend on that stretch.
        header.stored = fd >= 0 && writeAll(fd, data.constData(), length, m_nextPtr);
        if (fd >= 0)
            ::close(fd);
        header.cacheFilePtr = quint64(m_nextPtr);
        header.cacheLength = length;
        m_nextPtr += length;
    }
    m_headers.push_back(header);
    return qint32(m_headers.size() - 1);
}

QByteArray GXThumbnailCacheManager::dataByCacheId(qint32 cacheId)
{
    std::lock_guard guard(m_lock);
    // As unsigned, -1 becomes 4294967295, so one comparison rejects negative ids as well as those
    // past the end.
    if (quint32(cacheId) >= quint32(m_headers.size()))
        return {};
    const GXThumbnailCacheHeader& header = m_headers[size_t(cacheId)];
    if (header.cacheLength <= 0 || !header.stored)
        return {};
    // This constructor copies the bytes, so the result stays valid when a reset lets the buffer be
    // overwritten.
    if (m_overflowIndex == -1 || cacheId < m_overflowIndex)
        return QByteArray(m_cacheBuffer.get() + header.cachePtr, qsizetype(header.cacheLength));
    const int fd = ::open(QFile::encodeName(m_cacheFilePath).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return {};
    QByteArray data(qsizetype(header.cacheLength), Qt::Uninitialized);
    const bool ok = readAll(fd, data.data(), header.cacheLength, qint64(header.cacheFilePtr));
    ::close(fd);
    return ok ? data : QByteArray();
}

QImage GXThumbnailCacheManager::newNSImageByCacheId(qint32 cacheId)
{
    QByteArray data = dataByCacheId(cacheId);
    if (data.isEmpty())
        return {};
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(false);
    QImage image = reader.read();
    // Only pictures with alpha are converted, to the premultiplied form QPainter draws fastest;
    // opaque ones keep the format they were decoded to.
    if (!image.isNull() && image.format() != QImage::Format_ARGB32_Premultiplied && image.hasAlphaChannel())
        image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    return image;
}

QImage GXThumbnailCacheManager::PictureMemo::find(quint64 key)
{
    auto it = index.find(key);
    if (it == index.end())
        return {};
    // Moves the entry to the front as the most recently used. splice keeps list iterators valid,
    // so the index needs no update. As this changes the list, even a lookup needs m_decodedLock.
    pictures.splice(pictures.begin(), pictures, it->second);
    return it->second->second;
}

void GXThumbnailCacheManager::PictureMemo::insert(quint64 key, const QImage& picture)
{
    // A key already present keeps its picture and its place; two threads that decoded the same id
    // at once therefore count its bytes only once.
    if (budget <= 0 || picture.isNull() || index.count(key))
        return;
    pictures.emplace_front(key, picture);
    index[key] = pictures.begin();
    bytes += picture.sizeInBytes();
    trim();
}

void GXThumbnailCacheManager::PictureMemo::trim()
{
    // The newest stays even alone over the budget.
    while (bytes > budget && pictures.size() > (budget > 0 ? 1u : 0u)) {
        // The least recently used entry. Its size and key are read through this reference, so
        // pop_back() has to come last. With a budget of 100, an older 60 and a new 70 make 130:
        // the 60 goes and 70 remain.
        auto& last = pictures.back();
        bytes -= last.second.sizeInBytes();
        index.erase(last.first);
        pictures.pop_back();
    }
}

void GXThumbnailCacheManager::PictureMemo::clear()
{
    pictures.clear();
    index.clear();
    bytes = 0;
}

quint64 GXThumbnailCacheManager::preparedKey(qint32 cacheId, const QSize& size)
{
    // Id in the upper 32 bits, then 16 bits each for width and height: id 3 at 200 x 150 gives (3
    // << 32) | (200 << 16) | 150. Keys stay distinct for sides up to 65535.
    return (quint64(quint32(cacheId)) << 32) | (quint64(quint16(size.width())) << 16) | quint16(size.height());
}

QImage GXThumbnailCacheManager::imageByCacheId(qint32 cacheId)
{
    quint64 epoch;
    {
        std::lock_guard guard(m_decodedLock);
        const QImage kept = m_decoded.find(quint32(cacheId));
        if (!kept.isNull())
            return kept;
        // Noted before decoding, which runs without this lock. If a reset comes in between, the id
        // may already stand for another picture, so the result is returned but not kept.
        epoch = m_epoch;
    }
    QImage image = newNSImageByCacheId(cacheId);
    if (image.isNull())
        return image;
    std::lock_guard guard(m_decodedLock);
    if (epoch == m_epoch)
        m_decoded.insert(quint32(cacheId), image);
    return image;
}

QImage GXThumbnailCacheManager::keptImageByCacheId(qint32 cacheId)
{
    std::lock_guard guard(m_decodedLock);
    // Looks only at what is already decoded; a null image means not kept, and nothing is read or
    // decoded for it.
    return m_decoded.find(quint32(cacheId));
}

QImage GXThumbnailCacheManager::keptPreparedImage(qint32 cacheId, const QSize& size)
{
    std::lock_guard guard(m_decodedLock);
    return m_prepared.find(preparedKey(cacheId, size));
}

void GXThumbnailCacheManager::readImageInBackground(qint32 cacheId, QObject* context, std::function<bool()> wanted,
                                                    Prepare prepare, ReadDone done)
{
    // Shared, because the call queued for the main thread may run after the manager is gone; it
    // uses this counter and never `this`.
    const std::shared_ptr<std::atomic<quint64>> generation = m_generation;
    const quint64 epoch = generation->load();
    QPointer<QObject> target(context);
    m_readers->start([this, cacheId, epoch, generation, target, wanted = std::move(wanted),
                      prepare = std::move(prepare), done = std::move(done)] {
        // Asked on the reader thread just before the costly part, so a picture no longer wanted is
        // neither read nor decoded. An empty `wanted` means yes.
        if ((wanted && !wanted()) || generation->load() != epoch)
            return;
        const QImage image = imageByCacheId(cacheId);
        const QImage prepared = prepare && !image.isNull() ? prepare(image) : QImage();
        {
            std::lock_guard guard(m_decodedLock);
            // Checked again under the lock that guards the epoch: after a reset, a picture of the
            // old ids must not enter the memo.
            if (m_epoch != epoch)
                return;
            // Filed under the size `prepare` produced, so keptPreparedImage() finds it only when
            // asked for exactly that size. A null picture is ignored by the memo.
            m_prepared.insert(preparedKey(cacheId, prepared.size()), prepared);
        }
        if (!QCoreApplication::instance())
            return;
        // Through the application object, which outlives every context: the context itself
        // is looked at only on the main thread.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [target, epoch, generation, image, prepared, done] {
                // A reset or the end of the context may come while the call is queued, hence the
                // second check. A failed read still reports, with null images.
                if (target && generation->load() == epoch)
                    done(image, prepared);
            },
            Qt::QueuedConnection);
    });
}

void GXThumbnailCacheManager::setDecodedBudget(qint64 bytes)
{
    std::lock_guard guard(m_decodedLock);
    m_decoded.budget = bytes;
    m_decoded.trim();
    // Comes on top of the decoded budget: 90 allows 90 decoded and 30 prepared. Zero or less
    // empties both memos.
    m_prepared.budget = bytes / 3;
    m_prepared.trim();
}

void GXThumbnailCacheManager::dropDecodedLocked()
{
    m_decoded.clear();
    m_prepared.clear();
    // The caller holds m_decodedLock. The plain epoch serves code under that lock, the atomic copy
    // code that looks without it; both must change together.
    ++m_epoch;
    m_generation->store(m_epoch);
}

bool GXThumbnailCacheManager::isDiskCache(qint32 cacheId) const
{
    std::lock_guard guard(m_lock);
    return m_overflowIndex != -1 && cacheId >= m_overflowIndex;
}

void GXThumbnailCacheManager::reset()
{
    std::lock_guard guard(m_lock);
    m_pathAndIsRalvoPDF.clear();
    m_headers.clear();
    m_overflowIndex = -1;
    // The buffer is not wiped; with the headers gone its old bytes are out of reach and get
    // overwritten.
    m_nextPtr = 0;
    recreateFileLocked();
    // Taken while m_lock is held. imageByCacheId() lets go of m_decodedLock before it reads the
    // bytes, so the two locks are never taken in the opposite order.
    std::lock_guard decodedGuard(m_decodedLock);
    dropDecodedLocked();
}

qint32 GXThumbnailCacheManager::count() const
{
    std::lock_guard guard(m_lock);
    return qint32(m_headers.size());
}

qint32 GXThumbnailCacheManager::overflowIndex() const
{
    std::lock_guard guard(m_lock);
    return m_overflowIndex;
}

qint64 GXThumbnailCacheManager::bufferSize() const
{
    // Needs no lock, as only the constructor sets it.
    return m_bufferSize;
}

void GXThumbnailCacheManager::registerRalvoPDFAtPath(const QString& path, bool isRalvoPDF)
{
    std::lock_guard guard(m_lock);
    m_pathAndIsRalvoPDF.insert(registryKey(path), isRalvoPDF);
}

bool GXThumbnailCacheManager::isRegisteredAtPath(const QString& path) const
{
    std::lock_guard guard(m_lock);
    return m_pathAndIsRalvoPDF.contains(registryKey(path));
}

bool GXThumbnailCacheManager::isRalvoPDFAtPath(const QString& path) const
{
    std::lock_guard guard(m_lock);
    // An unknown path also gives false; isRegisteredAtPath() tells the two cases apart.
    return m_pathAndIsRalvoPDF.value(registryKey(path), false);
}
