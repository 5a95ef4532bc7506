// Detail information registration: files with only their base record are cut into units,
// checked for read access, given their common and kind-specific records, and moved on to
// state 10 or 20 (or 40 when there is nothing more to do, or nothing could be read); and
// sensed images sent back to be sensed again.
#include "catalog/db/RegistrationService.h"

#include "catalog/db/CorvexFileObjectExtension.h"
#include "catalog/db/CorvexImageObjectInfoExtension.h"
#include "catalog/db/CorvexMovieObjectInfoExtension.h"
#include "catalog/db/CorvexPdfObjectInfoExtension.h"
#include "catalog/db/CorvexTemplateObjectInfoExtension.h"
#include "catalog/db/CorvexUtilWrapper.h"
#include "catalog/db/DBHelperUtility.h"
#include "catalog/db/ImageProperties.h"
#include "common/util/MovieUtility.h"
#include "pdfutility/reading/VWNWUtility.h"
#include "catalog/objects/AdvancedCorvexObject.h"
#include "catalog/objects/CorvexFileObject.h"
#include "catalog/objects/CorvexFileObjectInfo.h"
#include "catalog/objects/DetailInfoCorvexObject.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

namespace {

bool stopped(const RegistrationService::CancelWord* cancel)
{
    return cancel && cancel->load() != CatalogContext::kThreadRunning;
}

// The owning file of a detail record, for the key of its recorded changes.
std::shared_ptr<CorvexFileObject> parentFileOf(const std::shared_ptr<DetailInfoCorvexObject>& detail)
{
    return detail ? std::dynamic_pointer_cast<CorvexFileObject>(detail->parentCorvexObject()) : nullptr;
}

// Whether a file's detail information comes from reading its picture.
bool isPicture(const CorvexFileObject& file, const QString& path)
{
    return !path.isEmpty() && file.detailInfoType() == kCorvexImageInfoObjectType;
}

constexpr std::size_t kNoPicture = std::size_t(-1);

} // namespace

// The pictures' properties of a pass, read on a few threads ahead of the records, which are
// made one after another on the calling thread: while it makes a unit's records and writes
// them, the next pictures are read. Reading is only file access and parsing. The calling
// thread takes every picture in order (the ones it does not register too, so that their
// room is given back) and reads one itself when no thread has taken it yet, so that it
// never waits for a thread that is not there and reads everything when none can start.
// At most kWindow pictures are held, in a ring; a slot's tag tells which picture it holds
// and how far it is: 3j free for picture j, 3j+1 being read, 3j+2 read.
class RegistrationService::PictureReadAhead {
public:
    static constexpr int kMostThreads = 4;
    static constexpr std::size_t kWindow = 256;
    static constexpr std::size_t kWakeBatch = 32;

    PictureReadAhead(std::vector<QString> paths, const CancelWord* cancel)
        : m_paths(std::move(paths))
        , m_cancel(cancel)
    {
        for (std::size_t s = 0; s < kWindow; ++s)
            m_slots[s].tag.store(3 * s, std::memory_order_relaxed);
        static const int cores = int(std::thread::hardware_concurrency());
        const int threads = int(std::min<std::size_t>(std::clamp(cores - 1, 0, kMostThreads),
                                                      m_paths.size() > 1 ? m_paths.size() - 1 : 0));
        for (int i = 0; i < threads; ++i) {
            try {
                m_threads.emplace_back([this] { work(); });
            } catch (const std::system_error&) {
                break;
            }
        }
    }

    ~PictureReadAhead()
    {
        m_quit.store(true);
        // Room beyond every picture wakes the threads waiting for it; no slot is free for them.
        for (std::size_t s = 0; s < kWindow; ++s)
            m_slots[s].tag.store(std::uint64_t(-1));
        m_taken.store(std::size_t(-1) / 2);
        m_taken.notify_all();
        for (std::thread& thread : m_threads)
            thread.join();
    }

    PictureReadAhead(const PictureReadAhead&) = delete;
    PictureReadAhead& operator=(const PictureReadAhead&) = delete;

    // The properties of picture `index`, the pictures being taken in order; with `use` false
    // the picture is passed over, read only if a thread has it already.
    PictureRead take(std::size_t index, bool use = true)
    {
        Slot& slot = m_slots[index % kWindow];
        const std::uint64_t base = 3 * std::uint64_t(index);
        PictureRead props;
        for (;;) {
            std::uint64_t tag = slot.tag.load(std::memory_order_acquire);
            if (tag == base + 2) {
                props = std::move(slot.props);
                break;
            }
            if (tag == base && slot.tag.compare_exchange_strong(tag, base + 1)) {
                if (use)
                    props = readAhead(m_paths[index]);
                break;
            }
            slot.tag.wait(tag); // being read
        }
        slot.props = PictureRead();
        slot.tag.store(base + 3 * kWindow, std::memory_order_release);
        // The threads waiting for room are woken a batch at a time: one wake for each
        // picture cost as much as reading it.
        m_taken.store(index + 1);
        if ((index + 1) % kWakeBatch == 0)
            m_taken.notify_all();
        return props;
    }

    const QString& pathOf(std::size_t index) const { return m_paths[index]; }

private:
    // The status first, so that a file changed after it is not taken for the one read.
    static PictureRead readAhead(const QString& path)
    {
        std::optional<FileStat> stat = DBHelperUtility::getFileStat(path);
        PictureRead read = readPicture(path);
        read.stat = std::move(stat);
        return read;
    }

    struct Slot {
        std::atomic<std::uint64_t> tag {0};
        PictureRead props;
    };

    void work()
    {
        while (!m_quit.load(std::memory_order_relaxed) && !stopped(m_cancel)) {
            const std::size_t index = m_next.fetch_add(1);
            if (index >= m_paths.size())
                return;
            // Until the picture kWindow before has been taken.
            for (std::size_t taken = m_taken.load(); taken + kWindow <= index; taken = m_taken.load())
                m_taken.wait(taken);
            Slot& slot = m_slots[index % kWindow];
            const std::uint64_t base = 3 * std::uint64_t(index);
            std::uint64_t tag = base;
            if (!slot.tag.compare_exchange_strong(tag, base + 1))
                continue; // taken by the calling thread, or the end
            try {
                slot.props = readAhead(m_paths[index]);
            } catch (...) {
                // Left to the calling thread, where a failure is met as it was.
                slot.tag.store(base, std::memory_order_release);
                slot.tag.notify_all();
                return;
            }
            slot.tag.store(base + 2, std::memory_order_release);
            slot.tag.notify_all();
        }
    }

    const std::vector<QString> m_paths;
    const CancelWord* m_cancel;
    const std::unique_ptr<Slot[]> m_slots = std::make_unique<Slot[]>(kWindow);
    std::atomic<std::size_t> m_next {0};
    std::atomic<std::size_t> m_taken {0}; // pictures the calling thread has taken
    std::atomic<bool> m_quit {false};
    std::vector<std::thread> m_threads;
};

quint32 RegistrationService::registDetailInfos(const CorvexObjectList& files, int unitCount, const CancelWord* cancel,
                                        UpdateCorvexObjects* updates)
{
    if (!m_domains.registerAnalysisInformationToDB() || files.empty())
        return kCatalogSuccess;
    CorvexObjectList candidates;
    for (const CorvexObjectPtr& f : files) {
        if (f && stateOf(f.get()) < 10)
            candidates.push_back(f);
    }
    if (candidates.empty())
        return kCatalogSuccess;
    std::vector<std::size_t> pictureOf;
    std::vector<QString> pictures;
    pictureList(candidates, &pictureOf, &pictures);
    PictureReadAhead ahead(std::move(pictures), cancel);
    const std::size_t unit = std::size_t(std::max(1, unitCount));
    const QString name = QString::fromLatin1(UpdateCorvexObjects::kDetailInfoUpdate);
    const QString key = QString::fromLatin1(UpdateCorvexObjects::kDetailInfoUpdateState);
    for (std::size_t start = 0; start < candidates.size(); start += unit) {
        const std::size_t end = std::min(candidates.size(), start + unit);
        const CorvexObjectList part(candidates.begin() + qsizetype(start), candidates.begin() + qsizetype(end));
        const std::vector<std::size_t> partPictures(pictureOf.begin() + qsizetype(start),
                                                    pictureOf.begin() + qsizetype(end));
        UpdateCorvexObjectsPtr own = updates ? nullptr : std::make_shared<UpdateCorvexObjects>();
        UpdateCorvexObjects* set = updates ? updates : own.get();
        const quint32 result = registDetailInfoUnit(part, partPictures, ahead, cancel, set);
        const bool ends = result != kCatalogSuccess || stopped(cancel);
        if (own)
            UpdateCorvexObjects::dbUpdateNotification(
                name, key,
                QString::fromLatin1(ends ? UpdateCorvexObjects::kDetailInfoUpdateStop
                                         : UpdateCorvexObjects::kDetailInfoUpdateUpdate),
                own);
        // A failed unit tells why; a stopped one gives the cancel word's value.
        if (ends)
            return result != kCatalogSuccess || !cancel ? result : cancel->load();
    }
    return kCatalogSuccess;
}

void RegistrationService::pictureList(const CorvexObjectList& files, std::vector<std::size_t>* pictureOf,
                                      std::vector<QString>* pictures)
{
    pictureOf->reserve(files.size());
    pictures->reserve(files.size());
    for (const CorvexObjectPtr& object : files) {
        const auto* file = dynamic_cast<const CorvexFileObject*>(object.get());
        const QString path = file ? getFilePathWithObject(file) : QString();
        if (file && isPicture(*file, path)) {
            pictureOf->push_back(pictures->size());
            pictures->push_back(path);
        } else {
            pictureOf->push_back(kNoPicture);
        }
    }
}

quint32 RegistrationService::registDetailInfoUnits(const CorvexObjectList& files, const CancelWord* cancel,
                                            UpdateCorvexObjects* updates)
{
    if (files.empty())
        return kCatalogSuccess;
    std::vector<std::size_t> pictureOf;
    std::vector<QString> pictures;
    pictureList(files, &pictureOf, &pictures);
    PictureReadAhead ahead(std::move(pictures), cancel);
    return registDetailInfoUnit(files, pictureOf, ahead, cancel, updates);
}

quint32 RegistrationService::registDetailInfoUnit(const CorvexObjectList& files,
                                                  const std::vector<std::size_t>& pictureOf, PictureReadAhead& ahead,
                                                  const CancelWord* cancel, UpdateCorvexObjects* updates)
{
    if (files.empty())
        return kCatalogSuccess;
    CorvexObjectList fileInfos, imageInfos, movieInfos, pdfInfos, tempInfos;
    // The files' stored detail records are not loaded: the unit makes new ones and reads none
    // of those, and a reader elsewhere loads its own. The look-up of every key was a tenth of
    // a unit's instructions.
    quint32 result = kCatalogSuccess;
    AttributeTable attributes;
    {
        std::shared_lock guard(m_tableLock);
        attributes = m_attrHashTable; // shared copy: the table is not copied unless written meanwhile
    }
    for (std::size_t i = 0; i < files.size(); ++i) {
        auto file = std::dynamic_pointer_cast<CorvexFileObject>(files[i]);
        if (!file)
            continue;
        if (stopped(cancel)) {
            result = cancel->load();
            break;
        }
        const std::size_t picture = pictureOf[i];
        const QString path = getFilePathWithObject(file.get());
        std::optional<PictureRead> read;
        if (!path.isEmpty()) {
            // A missing file (an unplugged disk, a file moved away) stays a candidate rather than
            // being given up; a file changed since the scan waits for the next scan. A picture
            // read ahead brings its status from the reader thread (the stat was a twentieth of
            // the calling thread's time).
            const QString hash = DBHelperUtility::createFileHashString(path, file->updateDateTime(), file->fileSize());
            const auto entry = attributes.constFind(hash);
            bool kept = entry != attributes.constEnd()
                && DBHelperUtility::checkFileAccessAuthority(&*entry, DBHelperUtility::kAccessRead);
            if (kept) {
                std::optional<FileStat> now;
                if (picture != kNoPicture && ahead.pathOf(picture) == path) {
                    read = ahead.take(picture);
                    now = read->stat;
                } else {
                    now = DBHelperUtility::getFileStat(path);
                }
                kept = now && DBHelperUtility::createFileHashString(path, *now) == hash;
            }
            if (!kept) {
                if (picture != kNoPicture && !read)
                    ahead.take(picture, false);
                continue;
            }
        }
        if (picture != kNoPicture && !read)
            read = ahead.take(picture);
        addDetailInfo(file, &fileInfos, &imageInfos, &movieInfos, &pdfInfos, &tempInfos, read ? &*read : nullptr,
                      updates);
    }
    const std::pair<CorvexObjectList*, int> lists[] = {{&fileInfos, kCorvexFileInfoObjectType},
                                                       {&imageInfos, kCorvexImageInfoObjectType},
                                                       {&movieInfos, kCorvexMovieInfoObjectType},
                                                       {&pdfInfos, kCorvexPdfInfoObjectType},
                                                       {&tempInfos, kCorvexTemplateInfoObjectType}};
    // The unit's records and its files' states as one write: when the catalog refuses any
    // of it, nothing is stored, the files keep their stored states and the next pass takes
    // them up again. Waiting for the disk at each unit's commit took a quarter of the pass.
    const quint32 written = writeTogether([&]() -> quint32 {
        bool wrote = false;
        for (const auto& [list, type] : lists) {
            if (list->empty())
                continue;
            // A record that has a row already (left by an earlier pass) is rewritten; a new
            // one is written once.
            if (const quint32 rc = CorvexUtilWrapper::addOrUpdateDetailObjects(*list, type, updates); rc != kCatalogSuccess)
                return rc;
            wrote = true;
        }
        return wrote ? CorvexUtilWrapper::updateObjects(files, kCorvexFileObjectType, updates) : kCatalogSuccess;
    }, true); // a unit lost with the power is registered again by the next pass
    if (written != kCatalogSuccess) {
        setLastRegistrationError(QStringLiteral("The detail information of %1 files could not be stored").arg(files.size()));
        return written;
    }
    return result;
}

void RegistrationService::addDetailInfo(const std::shared_ptr<CorvexFileObject>& file, CorvexObjectList* fileInfos,
                                 CorvexObjectList* imageInfos, CorvexObjectList* movieInfos,
                                 CorvexObjectList* pdfInfos, CorvexObjectList* tempInfos, UpdateCorvexObjects* updates)
{
    addDetailInfo(file, fileInfos, imageInfos, movieInfos, pdfInfos, tempInfos, nullptr, updates);
}

void RegistrationService::addDetailInfo(const std::shared_ptr<CorvexFileObject>& file, CorvexObjectList* fileInfos,
                                 CorvexObjectList* imageInfos, CorvexObjectList* movieInfos,
                                 CorvexObjectList* pdfInfos, CorvexObjectList* tempInfos,
                                 const PictureRead* read, UpdateCorvexObjects* updates)
{
    if (!file || !updates || !fileInfos || !imageInfos || !movieInfos || !pdfInfos)
        return;
    using Ext = CorvexFileObjectExtension;
    const QString path = getFilePathWithObject(file.get());
    // No movie opens while the movie libraries cannot be loaded: that is no verdict on the
    // file, which stays a candidate for a later pass, and the pass says why.
    if (file->detailInfoType() == kCorvexMovieInfoObjectType) {
        const QString problem = MovieUtility::movieEngineProblem();
        if (!problem.isEmpty()) {
            setLastRegistrationError(QStringLiteral("Movies cannot be registered: %1").arg(problem));
            return;
        }
    }
    const std::shared_ptr<CorvexFileObjectInfo> info = Ext::createFileObjectInfoEx(*file, updates);
    const std::shared_ptr<DetailInfoCorvexObject> detail = Ext::createDetailInfoCorvexObjectEx(*file, updates);
    auto giveUp = [&] {
        Ext::setFileStateEx(*file, QVariant::fromValue(qint64(40)), updates);
        Ext::setFileTypeEx(*file, QVariant::fromValue(qint64(0)), updates);
    };
    if (!info || setFileInfo(*file, info.get(), detail.get(), true, read, updates) != kCatalogSuccess) {
        giveUp();
        return;
    }
    fileInfos->push_back(info);
    const int type = detail ? detail->detailInfoType() : 0;
    quint32 step = kCatalogSuccess;
    switch (type) {
    case kCorvexImageInfoObjectType:
        imageInfos->push_back(detail);
        return;
    case kCorvexMovieInfoObjectType:
        movieInfos->push_back(detail);
        step = setMovieInfoWithPath(path, detail, updates);
        break;
    case kCorvexPdfInfoObjectType:
        pdfInfos->push_back(detail);
        step = setPdfInfoWithPath(path, detail, updates);
        break;
    case kCorvexTemplateInfoObjectType:
        if (tempInfos)
            tempInfos->push_back(detail);
        step = setTemplateInfoWithPath(path, detail, updates);
        break;
    default:
        giveUp();
        return;
    }
    Ext::setFileStateEx(*file, QVariant::fromValue(qint64(40)), updates);
    if (step != kCatalogSuccess)
        Ext::setFileTypeEx(*file, QVariant::fromValue(qint64(0)), updates);
}

quint32 RegistrationService::setImageInfoWithPath(const QString& path, const std::shared_ptr<DetailInfoCorvexObject>& detail,
                                           const QByteArray& sensingData, UpdateCorvexObjects* updates)
{
    auto image = std::dynamic_pointer_cast<CorvexImageObjectInfo>(detail);
    if (path.isEmpty() || !image || sensingData.isNull())
        return kCatalogFailure;
    const auto file = parentFileOf(detail);
    CorvexImageObjectInfoExtension::setSensingDataEx(*image, file.get(), QByteArray(sensingData.constData(),
                                                                                      sensingData.size()),
                                                     updates);
    return kCatalogSuccess;
}

quint32 RegistrationService::setMovieInfoWithPath(const QString& path, const std::shared_ptr<DetailInfoCorvexObject>& detail,
                                           UpdateCorvexObjects* updates)
{
    auto movie = std::dynamic_pointer_cast<CorvexMovieObjectInfo>(detail);
    if (path.isEmpty() || !movie)
        return kCatalogFailure;
    // A file under a movie's name that the movie libraries do not open as a movie (a text, an
    // empty file) is no movie: the step fails, and the file is kept as unsupported, as a
    // picture that does not decode is, rather than stored as a movie that was done.
    MovieUtility::QTMoviePtr opened = MovieUtility::createQTMovieAtPath(path);
    if (!opened)
        return kCatalogFailure;
    const double seconds = opened->duration();
    if (seconds > 0) {
        const auto file = parentFileOf(detail);
        CorvexMovieObjectInfoExtension::setPlayTimeEx(*movie, file.get(), seconds, updates);
    }
    MovieUtility::releaseQTMovie(std::move(opened));
    return kCatalogSuccess;
}

quint32 RegistrationService::setPdfInfoWithPath(const QString& path, const std::shared_ptr<DetailInfoCorvexObject>& detail,
                                         UpdateCorvexObjects* updates)
{
    auto pdf = std::dynamic_pointer_cast<CorvexPdfObjectInfo>(detail);
    if (path.isEmpty() || !pdf)
        return kCatalogFailure;
    const int pages = VWNWUtility::pdfPageNum(path);
    const int password = VWNWUtility::pdfPasswordType(path);
    const auto file = parentFileOf(detail);
    CorvexPdfObjectInfoExtension::setPageCountEx(*pdf, file.get(), QVariant::fromValue(qint64(pages == -1 ? 0 : pages)),
                                                 updates);
    CorvexPdfObjectInfoExtension::setPasswordTypeEx(
        *pdf, file.get(), QVariant::fromValue(qint64(password != -1 && password != 0 ? 1 : 0)), updates);
    // A file that opens only with its password keeps its pages behind it: a PDF with the
    // password mark, not an undecodable file.
    return password == -1 || (pages == -1 && password == 0) ? kCatalogFailure : kCatalogSuccess;
}

quint32 RegistrationService::setTemplateInfoWithPath(const QString& path,
                                              const std::shared_ptr<DetailInfoCorvexObject>& detail,
                                              UpdateCorvexObjects* updates)
{
    auto templ = std::dynamic_pointer_cast<CorvexTemplateObjectInfo>(detail);
    if (path.isEmpty() || !templ)
        return kCatalogFailure;
    CorvexTemplateObjectInfoExtension::setCustomDataEx(*templ, parentFileOf(detail).get(), QVariant(), updates);
    return kCatalogSuccess;
}

// ---- Database version -------------------------------------------------------------------

bool RegistrationService::setResensingState()
{
    OptionalCorvexObjectList files;
    if (CorvexUtilWrapper::getObjects(&files, kCorvexFileObjectType) != kCatalogSuccess || !files || files->empty())
        return false;
    CorvexObjectList selected;
    for (const CorvexObjectPtr& object : *files) {
        auto* file = dynamic_cast<CorvexFileObject*>(object.get());
        qint64 type = 0, state = 0;
        if (!file || !corvexkey::toInt64(file->fileType(), &type) || !corvexkey::toInt64(file->fileState(), &state))
            continue;
        if (type == 1 && state >= 30) {
            CorvexFileObjectExtension::setFileStateEx(*file, QVariant::fromValue(qint64(20)), nullptr);
            selected.push_back(object);
        }
    }
    // A failed write is reported, so that the version is not recorded and the step runs again.
    return selected.empty()
        || CorvexUtilWrapper::updateObjects(selected, kCorvexFileObjectType, nullptr) == kCatalogSuccess;
}
