// Face sensing and person matching on the registration thread. Images whose detail
// information is registered (state 20) are sensed in batches of ten: the photo engine gives
// the layout-sensing data and the faces; a face found again keeps its record (and id) and
// moves to the new position, faces no longer found go unless the user drew or named them,
// and each new face gets a record, a thumbnail and face information, is matched against the
// face dictionary and joins the matching person or a new unnamed one. Each batch is written
// with one change set and announced with "sensing info update"; each picture's records and
// state are stored in one transaction, so that no face is ever left without its file.
//
// The face dictionary is written before a new face's person is: when the dictionary fails,
// the new face is taken back (nothing is left half made), the pass stops with 3 and reports
// why, and the next pass waits a while instead of failing again every second. When the
// catalog refuses a picture's writes, the picture keeps its stored state, its new faces'
// thumbnails and features go, and the pass stops with the catalog's code.
#include "catalog/db/SensingService.h"

#include "catalog/db/CorvexFaceObjectExtension.h"
#include "catalog/db/CorvexFaceObjectInfoExtension.h"
#include "catalog/db/CorvexFileObjectExtension.h"
#include "catalog/db/CorvexPersonObjectExtension.h"
#include "catalog/db/CorvexUtilWrapper.h"
#include "catalog/db/FaceInfo.h"
#include "catalog/db/FacadeSupport.h"
#include "catalog/db/PersonFaceTable.h"
#include "catalog/db/PersonService.h"
#include "catalog/db/SensingPicture.h"
#include "catalog/objects/CorvexFaceObject.h"
#include "catalog/objects/CorvexFaceObjectInfo.h"
#include "catalog/objects/CorvexFileObject.h"
#include "catalog/objects/CorvexFileObjectInfo.h"
#include "catalog/objects/CorvexPersonObject.h"
#include "catalog/objects/DetailInfoCorvexObject.h"
#include "common/image/FaceImageUtility.h"
#include "common/image/ImageMemory.h"
#include "platform/core/AddressSpace.h"
#include "platform/core/RegularFile.h"
#include "platform/imageio/ImageSource.h"
#include "wrappers/mnl/MNLHelper.h"
#include "wrappers/mnl/PersonRegrouping.h"
#include "wrappers/tqv/TQVHelper.h"

#include <QFileInfo>
#include <QHash>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <new>
#include <pthread.h>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

using facade::as;
using facade::intOf;
using FaceExt = CorvexFaceObjectExtension;
using PersonExt = CorvexPersonObjectExtension;

namespace {

// Whether the picture at `path` is there to be read but no reader takes its content (its
// header or its data): not even a small copy decodes. One that cannot be opened now (gone,
// not readable) is not refused for its content, nor one whose decode may have failed for want
// of memory (an address-space limit, a busy machine): that is no verdict on the picture, which
// waits for a later pass. Want of memory is told by asking for more than the decoders need
// (16 bytes a pixel: a progressive JPEG's coefficients and the picture), and not unless the
// file could hold that many pixels (a damaged header may claim billions).
bool refusedByReadersOrThrow(const QString& path)
{
    const auto file = platform::RegularFile::open(path);
    if (!file)
        return false;
    const auto source = platform::ImageSource::open(path);
    if (!source)
        return true;
    const QSize size = source->size();
    QSize small = size;
    if (small.isValid() && !small.isEmpty())
        small = small.scaled(QSize(64, 64), Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
    if (!source->decode(small).isNull())
        return false;
    const double pixels = size.isValid() ? double(size.width()) * double(size.height()) : 0;
    if (pixels <= 0 || pixels > double(file->size()) * 1024)
        return true;
    void* trial = std::malloc(std::size_t(pixels * 16));
    std::free(trial);
    return trial != nullptr;
}

// Every step of the trial can run short of memory itself (opening the file, reading its
// header, the small decode): that too is no verdict.
bool refusedByReaders(const QString& path)
{
    try {
        return refusedByReadersOrThrow(path);
    } catch (const std::bad_alloc&) {
        return false;
    }
}

bool stopped(const SensingService::CancelWord* cancel)
{
    return cancel && cancel->load() != SensingService::kPassRunning;
}

// The face box the pass matches a detected face at: the detector's position taken to the stored
// picture's pixels, as the face is stored, and back to the sensed picture's.
std::shared_ptr<FacePosition> matchedPosition(const FacePosition& detected, double imageScale)
{
    return scaledFacePosition(*scaledFacePosition(detected, 1 / imageScale), imageScale);
}

bool sameCorners(const FacePosition& a, const FacePosition& b)
{
    // Exactly, not QPointF's fuzzy equality: the feature is of these very corners.
    auto same = [](QPointF p, QPointF q) { return p.x() == q.x() && p.y() == q.y(); };
    return same(a.leftTop(), b.leftTop()) && same(a.rightTop(), b.rightTop()) && same(a.leftBottom(), b.leftBottom())
        && same(a.rightBottom(), b.rightBottom());
}

// A detected face's feature, made where the picture was sensed: the face's box in the sensed
// picture (the corners the feature depends on) and the feature.
struct FeatureAhead {
    std::shared_ptr<FacePosition> position;
    QByteArray feature;
};

// One picture opened and sensed (its layout and faces) off the pass's thread. It depends on
// the file alone: what it found is matched with the catalog on the pass's thread.
struct SensedPicture {
    SensingPicture picture;
    bool unopened = false;    // not openable now: waits for a later pass
    bool undecodable = false; // no reader takes its content
    bool stopped = false;     // the pass was told to stop before its sensing
    bool sensed = false;      // the engine ran and gave its layout data
    QByteArray blob;
    std::optional<TQVHelper::FacePositionList> positions;
    // The detected faces' features as far as they could be made with the picture (none when the
    // face library scores faces only): they depend on the picture alone, so they are made
    // beside the pass, which matches them in its order.
    std::vector<FeatureAhead> features;
};

// The features of the picture's detected faces, each made as the pass's matching would make
// it; a face whose feature is not made here is described by the matching itself.
void describeFacesAhead(SensedPicture& out, const SensingService::CancelWord* cancel, const std::atomic<bool>* dropped)
{
    if (!out.positions)
        return;
    for (const auto& detected : *out.positions) {
        if (stopped(cancel) || (dropped && dropped->load()))
            break;
        if (!detected)
            continue;
        FeatureAhead f;
        f.position = matchedPosition(*detected, out.picture.scale);
        const uint32_t rc = MNLHelper::featureAhead(&out.picture.image, f.position.get(), &f.feature);
        if (rc == MNL_E_UNSUPPORTED)
            break;
        if (rc == 0)
            out.features.push_back(std::move(f));
    }
    MNLHelper::releasePreparedPicture();
}

SensedPicture sensePicture(const QString& path, SensingPicture opened, bool faceDetect,
                           const SensingService::CancelWord* cancel, const std::atomic<bool>* dropped = nullptr)
{
    SensedPicture out;
    out.picture = std::move(opened);
    // A picture whose content no reader takes is given up as unsupported, as one whose
    // properties cannot be read, rather than opened again at every pass.
    if (out.picture.image.isNull()) {
        out.undecodable = refusedByReaders(path);
        out.unopened = !out.undecodable;
        return out;
    }
    if (stopped(cancel)) {
        out.stopped = true;
        return out;
    }
    void* exif = TQVHelper::openExifInfoWithPath(path);
    uint32_t size = 0;
    out.sensed = TQVHelper::executeSensingWithImage(&out.picture.image, exif, faceDetect, &out.blob, &size,
                                                    &out.positions)
            == 0
        && !out.blob.isNull();
    TQVHelper::closeExifInfo(exif);
    if (out.sensed && faceDetect)
        describeFacesAhead(out, cancel, dropped);
    return out;
}

std::unique_ptr<FaceInfo> storedFaceInfo(const CorvexFaceObject& face)
{
    const auto info = face.faceObjectInfo();
    return info ? FaceInfo::decodeFaceInfo(info->faceSensingData().toByteArray()) : nullptr;
}

bool libraryIdsHold(const CorvexPersonObject& person, qint64 id)
{
    for (const QVariant& v : person.libraryIds().toList()) {
        qint64 n = 0;
        if (corvexkey::toInt64(v, &n) && n == id)
            return true;
    }
    return false;
}

} // namespace

// The pictures after the one on the pass's thread, opened and sensed side by side on workers
// of the pass while it matches and writes the faces of the one before. The engines behind the
// sensing share no state with the face dictionary's (their caches and detector sets are
// guarded and lent per run), and each worker keeps its run on its own thread. The pictures
// are taken in the pass's order whatever order they end in: a worker takes the first one
// waiting, each result stays with its own picture.
//
// Held ahead: as many pictures as the workers and the memory for their decoded pixels allow
// (kAheadBytes, less under an address-space limit), one at least. Every worker checks the
// stop before it opens a picture and again before it senses it, so a stop waits for one
// picture's sensing at most (the workers' pictures run at once). Workers wait on condition
// variables, never in a spin.
class SensingService::PicturesAhead {
public:
    // A picture the pass will want, and the memory its decoded pixels take.
    struct Wanted {
        QString path;
        qint64 bytes = 0;
    };

    PicturesAhead(bool faceDetect, const CancelWord* cancel, int workers, SensingObserver observer)
        : m_faceDetect(faceDetect), m_cancel(cancel), m_observer(std::move(observer))
    {
        m_budget = kAheadBytes;
        if (const auto room = platform::AddressSpace::room()) {
            // Under a limit, a quarter of what is left for the pictures and a thread for each
            // 256 MB of it (each costs its stack, a malloc arena and a matrix buffer).
            m_budget = std::min<qint64>(m_budget, *room / 4);
            workers = std::min<qint64>(workers, *room / (qint64(256) << 20));
        }
        for (int i = 0; i < workers; ++i) {
            try {
                m_threads.emplace_back([this] { work(); });
            } catch (const std::system_error&) {
                break; // without a thread to spare the pass's thread senses its pictures itself
            }
        }
    }
    ~PicturesAhead()
    {
        if (!m_retired)
            drain();
        {
            std::lock_guard hold(m_lock);
            m_ending = true;
        }
        m_queued.notify_all();
        for (std::thread& t : m_threads)
            t.join();
    }
    // After a stop: the work ahead is dropped and the workers end as soon as their pictures
    // are done, without the pass waiting for them (they touch no catalog data); the object
    // is destroyed later, which waits for them.
    void retire()
    {
        {
            std::lock_guard hold(m_lock);
            for (const std::shared_ptr<Job>& job : m_jobs)
                abandon(job);
            m_jobs.clear();
            m_ending = true;
            m_retired = true;
        }
        // Their pictures are wanted no more: the sensing runs give up at their next step.
        m_dropped.store(true);
        m_queued.notify_all();
    }
    PicturesAhead(const PicturesAhead&) = delete;
    PicturesAhead& operator=(const PicturesAhead&) = delete;

    int workers() const { return int(m_threads.size()); }
    // Retired and done: destroying it waits for nothing.
    bool finished()
    {
        std::lock_guard hold(m_lock);
        return m_retired && m_running == 0;
    }

    // The picture `picture`, opened and sensed; `upcoming` are the pictures the pass will want
    // after it, in its order, which are started meanwhile as far as the workers and the memory
    // go. Work ahead for a picture that is no longer wanted is dropped. With workers, the pass's
    // thread only waits: a stop ends the wait at once, the worker's picture is left to it.
    SensedPicture take(const Wanted& picture, const std::vector<Wanted>& upcoming)
    {
        std::unique_lock hold(m_lock);
        QSet<QString> wanted;
        for (const Wanted& w : upcoming)
            wanted.insert(w.path);
        std::shared_ptr<Job> mine;
        for (auto it = m_jobs.begin(); it != m_jobs.end();) {
            if ((*it)->path == picture.path && !mine) {
                mine = *it;
                ++it;
            } else if (!wanted.contains((*it)->path)) {
                abandon(*it);
                it = m_jobs.erase(it);
            } else {
                ++it;
            }
        }
        if (!mine && !m_threads.empty()) {
            // Not ahead (the first of the pass, or the files went another way): the first
            // picture a worker takes.
            mine = newJob(picture);
            m_jobs.push_front(mine);
            m_queued.notify_all();
        }
        schedule(upcoming);
        SensedPicture found;
        if (mine) {
            // The stopper sets the cancel word alone, so it is looked at now and then.
            while (mine->state != Job::Done) {
                if (stopped(m_cancel)) {
                    m_jobs.erase(std::find(m_jobs.begin(), m_jobs.end(), mine));
                    abandon(mine);
                    found.stopped = true;
                    return found;
                }
                m_done.wait_for(hold, std::chrono::milliseconds(10));
            }
            m_jobs.erase(std::find(m_jobs.begin(), m_jobs.end(), mine));
            found = std::move(mine->result);
            m_heldBytes -= mine->bytes;
        } else {
            // Without a worker the pass's thread senses its pictures itself.
            const bool faceDetect = m_faceDetect;
            hold.unlock();
            found = sensePicture(picture.path, SensingPicture::open(picture.path), faceDetect, m_cancel);
            hold.lock();
        }
        // Room freed: the next ones may start.
        schedule(upcoming);
        return found;
    }
    // Whether the pictures are sensed with face detection; changing it drops the work ahead.
    void setFaceDetect(bool faceDetect)
    {
        if (faceDetect == m_faceDetect)
            return;
        drain();
        std::lock_guard hold(m_lock);
        m_faceDetect = faceDetect;
    }
    // Drops the work ahead, which nothing takes any more, and waits for the pictures being
    // opened or sensed.
    void drain()
    {
        std::unique_lock hold(m_lock);
        for (const std::shared_ptr<Job>& job : m_jobs)
            abandon(job);
        m_jobs.clear();
        m_dropped.store(true);
        m_done.wait(hold, [&] { return m_running == 0; });
        m_dropped.store(false);
    }

private:
    struct Job {
        enum State { Waiting, Running, Done };
        QString path;
        qint64 bytes = 0;
        bool faceDetect = false;
        State state = Waiting;
        bool abandoned = false;
        SensedPicture result;
    };

    // Under m_lock: starts the wanted pictures in order, as far as the memory goes; a later
    // one never before an earlier one.
    void schedule(const std::vector<Wanted>& upcoming)
    {
        if (m_threads.empty())
            return;
        bool added = false;
        for (const Wanted& w : upcoming) {
            if (std::any_of(m_jobs.begin(), m_jobs.end(), [&](const auto& j) { return j->path == w.path; }))
                continue;
            if (m_heldBytes > 0 && m_heldBytes + w.bytes > m_budget)
                break;
            m_jobs.push_back(newJob(w));
            added = true;
        }
        if (added)
            m_queued.notify_all();
    }
    // Under m_lock: a job for the picture, its memory counted.
    std::shared_ptr<Job> newJob(const Wanted& w)
    {
        auto job = std::make_shared<Job>();
        job->path = w.path;
        job->bytes = w.bytes;
        job->faceDetect = m_faceDetect;
        m_heldBytes += w.bytes;
        return job;
    }
    // Under m_lock: a waiting job goes at once; a running one's result is dropped when it ends.
    void abandon(const std::shared_ptr<Job>& job)
    {
        job->abandoned = true;
        if (job->state != Job::Running)
            m_heldBytes -= job->bytes;
    }
    void work()
    {
        pthread_setname_np(pthread_self(), "sensing");
        TQVHelper::setSensingOnCallingThread(true);
        TQVHelper::setSensingStopOnCallingThread(&m_dropped);
        std::unique_lock hold(m_lock);
        for (;;) {
            std::shared_ptr<Job> job;
            m_queued.wait(hold, [&] {
                if (m_ending)
                    return true;
                for (const std::shared_ptr<Job>& j : m_jobs)
                    if (j->state == Job::Waiting) {
                        job = j;
                        return true;
                    }
                return false;
            });
            if (!job)
                return;
            job->state = Job::Running;
            ++m_running;
            hold.unlock();
            SensedPicture result;
            try {
                if (m_observer)
                    m_observer(job->path, false);
                if (stopped(m_cancel))
                    result.stopped = true;
                else
                    result = sensePicture(job->path, SensingPicture::open(job->path), job->faceDetect, m_cancel,
                                          &m_dropped);
                if (m_observer)
                    m_observer(job->path, true);
            } catch (...) {
                // Nothing may leave a worker: the picture waits for a later pass.
                result = SensedPicture();
                result.unopened = true;
            }
            hold.lock();
            --m_running;
            job->state = Job::Done;
            if (job->abandoned)
                m_heldBytes -= job->bytes;
            else
                job->result = std::move(result);
            m_done.notify_all();
        }
    }

    bool m_faceDetect;
    const CancelWord* const m_cancel;
    const SensingObserver m_observer;
    qint64 m_budget = 0;
    std::vector<std::thread> m_threads;
    std::mutex m_lock;
    std::condition_variable m_queued; // a picture waits for a worker, or the workers end
    std::condition_variable m_done;   // a picture is done
    std::deque<std::shared_ptr<Job>> m_jobs; // the pass's order
    qint64 m_heldBytes = 0; // pictures started and not taken
    int m_running = 0;
    bool m_ending = false;
    bool m_retired = false;
    std::atomic<bool> m_dropped{false}; // the pictures under way are wanted no more
};

void SensingService::finishAhead(std::unique_ptr<PicturesAhead> ahead, const CancelWord* cancel)
{
    if (!ahead)
        return;
    if (!stopped(cancel))
        return; // waits for what is under way, which nothing takes any more
    ahead->retire();
    std::lock_guard guard(m_retiredLock);
    m_retiredAhead.push_back(std::move(ahead));
}

void SensingService::dropFinishedAhead()
{
    std::vector<std::unique_ptr<PicturesAhead>> finished;
    std::lock_guard guard(m_retiredLock);
    for (auto it = m_retiredAhead.begin(); it != m_retiredAhead.end();) {
        if ((*it)->finished()) {
            finished.push_back(std::move(*it));
            it = m_retiredAhead.erase(it);
        } else {
            ++it;
        }
    }
}

// The face thumbnails of the picture being written, drawn and written (each to disk) on a
// thread of their own while the pass's thread matches the picture's next faces; the picture's
// writes wait for them before they are committed, and a thumbnail that could not be written
// fails the picture as it would have at once (its writes taken back, sensed again later).
// Without a thread to spare they are written at once.
class SensingService::ThumbnailWrites {
public:
    ThumbnailWrites()
    {
        try {
            m_thread = std::thread([this] { work(); });
        } catch (const std::system_error&) {
        }
    }
    ~ThumbnailWrites()
    {
        {
            std::lock_guard hold(m_lock);
            m_ending = true;
        }
        m_changed.notify_all();
        if (m_thread.joinable())
            m_thread.join();
    }
    ThumbnailWrites(const ThumbnailWrites&) = delete;
    ThumbnailWrites& operator=(const ThumbnailWrites&) = delete;

    // The thumbnail at `path`, made as createFaceThumbnail makes it.
    void add(const QImage& image, int faceId, std::shared_ptr<FacePosition> position, int orientation, int size,
             const QString& folder, bool manual, const QString& path)
    {
        Write w{image, faceId, std::move(position), orientation, size, folder, manual, path};
        if (!m_thread.joinable()) {
            m_failed = m_failed || !run(w);
            return;
        }
        {
            std::lock_guard hold(m_lock);
            m_queue.push_back(std::move(w));
        }
        m_changed.notify_all();
    }
    // A picture's thumbnails begin.
    void begin()
    {
        std::lock_guard hold(m_lock);
        m_failed = false;
    }
    // Waits for the thumbnails given since begin: true when every one was written.
    bool wait()
    {
        std::unique_lock hold(m_lock);
        m_changed.wait(hold, [&] { return m_queue.empty() && !m_writing; });
        return !m_failed;
    }

private:
    struct Write {
        QImage image;
        int faceId;
        std::shared_ptr<FacePosition> position;
        int orientation, size;
        QString folder;
        bool manual;
        QString path;
    };
    static bool run(const Write& w)
    {
        try {
            const QString made = FaceImageUtility::createFaceThumbnail(w.image, w.faceId, w.position.get(), w.orientation,
                                                                       w.size, w.folder, w.manual);
            return !made.isEmpty() && made == w.path && QFileInfo::exists(made);
        } catch (...) {
            return false;
        }
    }
    void work()
    {
        pthread_setname_np(pthread_self(), "face thumbnails");
        std::unique_lock hold(m_lock);
        for (;;) {
            m_changed.wait(hold, [&] { return m_ending || !m_queue.empty(); });
            if (m_queue.empty())
                return;
            Write w = std::move(m_queue.front());
            m_queue.pop_front();
            m_writing = true;
            hold.unlock();
            const bool written = run(w);
            w = Write();
            hold.lock();
            m_writing = false;
            m_failed = m_failed || !written;
            m_changed.notify_all();
        }
    }

    std::thread m_thread;
    std::mutex m_lock;
    std::condition_variable m_changed;
    std::deque<Write> m_queue;
    bool m_writing = false;
    bool m_failed = false;
    bool m_ending = false;
};

thread_local SensingService::ThumbnailWrites* SensingService::tThumbnailWrites = nullptr;

// The working lists of one batch.
struct SensingService::SensingBatch {
    UpdateCorvexObjects* updates = nullptr;
    CorvexObjectList updatedFiles;
    CorvexObjectList imageInfos;
    CorvexObjectDictionary facesToWrite;
    CorvexObjectList updatedFaces;
    CorvexObjectList updatedFaceInfos;
    CorvexObjectDictionary personsToWrite;
    PersonFaceRelationDictionary personFaces;
    FileFaceRelationDictionary fileFaces;
    PersonFaceTableDictionary firstFaces;
    CorvexObjectList touchedPersons; // the persons given a face
    qint32 threshold = 0;
    double imageScale = 1; // the sensed picture's pixels per stored pixel
    const std::vector<FeatureAhead>* featuresAhead = nullptr; // the picture's, made where it was sensed
};

SensingService::SensingService(CatalogContext& context, PersonService& persons, Domains domains)
    : CatalogService(context)
    , m_persons(persons)
    , m_domains(std::move(domains))
{
}

SensingService::~SensingService()
{
    std::lock_guard guard(m_retiredLock);
    m_retiredAhead.clear();
}

int SensingService::defaultSensingWorkers()
{
    // The pass's own thread matches and writes beside them.
    static const int workers = std::clamp(int(std::thread::hardware_concurrency()) - 1, 1, kMostSensingWorkers);
    return workers;
}

void SensingService::setSensingWorkers(int workers)
{
    m_workers.store(workers < 0 ? defaultSensingWorkers() : std::min(workers, kMostSensingWorkers));
}

int SensingService::sensingWorkers() const
{
    const int workers = m_workers.load();
    return workers < 0 ? defaultSensingWorkers() : workers;
}

void SensingService::setSensingObserver(SensingObserver observer)
{
    std::lock_guard guard(m_fieldLock);
    m_sensingObserver = std::move(observer);
}

SensingService::SensingObserver SensingService::sensingObserver() const
{
    std::lock_guard guard(m_fieldLock);
    return m_sensingObserver;
}

void SensingService::setSensingStep(SensingStep step)
{
    std::lock_guard guard(m_fieldLock);
    m_sensingStep = std::move(step);
}

void SensingService::addHighPrioritySensingFileObject(const CorvexObjectPtr& file)
{
    if (!file)
        return;
    std::lock_guard guard(m_highPriorityLock);
    m_highPrioritySensingFileObjects.push_back(file);
}

void SensingService::addHighPrioritySensingFileObjects(const CorvexObjectList& files)
{
    std::lock_guard guard(m_highPriorityLock);
    for (const CorvexObjectPtr& f : files) {
        if (f)
            m_highPrioritySensingFileObjects.push_back(f);
    }
}

CorvexObjectList SensingService::highPrioritySensingFileObjects() const
{
    std::lock_guard guard(m_highPriorityLock);
    return m_highPrioritySensingFileObjects;
}

void SensingService::clearHighPrioritySensingFileObjects()
{
    std::lock_guard guard(m_highPriorityLock);
    m_highPrioritySensingFileObjects.clear();
}

void SensingService::setLastSensingError(const QString& error)
{
    std::lock_guard guard(m_fieldLock);
    m_lastSensingError = error;
}

QString SensingService::lastSensingError() const
{
    std::lock_guard guard(m_fieldLock);
    return m_lastSensingError;
}

int SensingService::sortFullPathOrderFunction(const CorvexObjectPtr& a, const CorvexObjectPtr& b)
{
    const auto fa = as<CorvexFileObject>(a), fb = as<CorvexFileObject>(b);
    if (!fa || !fb)
        return 0;
    auto full = [](const CorvexFileObject& f) { return DBHelperUtility::filePathInFolder(f.folderPath(), f.fileName()); };
    const QString pa = full(*fa), pb = full(*fb);
    if (pa.isNull() || pb.isNull())
        return 0;
    const int c = pa.compare(pb);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

quint32 SensingService::registSensingInfos(const CorvexObjectList& files, const CancelWord* cancel, bool sort)
{
    SensingStep step;
    {
        std::lock_guard guard(m_fieldLock);
        step = m_sensingStep;
    }
    if (step)
        return files.empty() ? kCatalogSuccess : step(files, cancel, sort);
    return builtInSensing(files, cancel, sort);
}

quint32 SensingService::builtInSensing(const CorvexObjectList& files, const CancelWord* cancel, bool sort)
{
    if (files.empty())
        return kCatalogSuccess;
    const bool faces = useFaceDetection();
    CorvexObjectList candidates;
    for (const CorvexObjectPtr& o : files) {
        const auto file = as<CorvexFileObject>(o);
        if (!file || intOf(file->fileType()) != 1)
            continue;
        const qint64 state = intOf(file->fileState());
        if (state == 20 || (faces && state == 30))
            candidates.push_back(o);
    }
    if (sort) {
        // Each path is made once: made at every comparison they took most of a pass's start over
        // a large library, and a writer waited for that. A file without a path goes last.
        std::vector<std::pair<QString, CorvexObjectPtr>> keyed;
        keyed.reserve(candidates.size());
        for (CorvexObjectPtr& o : candidates) {
            const auto file = as<CorvexFileObject>(o);
            keyed.emplace_back(file ? DBHelperUtility::filePathInFolder(file->folderPath(), file->fileName()) : QString(),
                               std::move(o));
        }
        std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
            return !a.first.isNull() && (b.first.isNull() || a.first < b.first);
        });
        for (std::size_t i = 0; i < keyed.size(); ++i)
            candidates[i] = std::move(keyed[i].second);
    }
    if (candidates.empty())
        return kCatalogSuccess;
    setLastSensingError(QString());
    const QString name = QString::fromLatin1(UpdateCorvexObjects::kSensingInfoUpdate);
    const QString key = QString::fromLatin1(UpdateCorvexObjects::kSensingInfoUpdateState);
    const std::size_t batchSize = kSensingBatchCount;
    // The next batch's first pictures are sensed while a batch ends (its last faces, the
    // regrouping).
    // The workers of passes that were stopped and have ended since (those still at a picture
    // are not waited for: a stop may come meanwhile).
    dropFinishedAhead();
    auto ahead = std::make_unique<PicturesAhead>(faces, cancel, sensingWorkers(), sensingObserver());
    auto slice = [&](std::size_t start) {
        return CorvexObjectList(candidates.begin() + qsizetype(std::min(candidates.size(), start)),
                                candidates.begin() + qsizetype(std::min(candidates.size(), start + batchSize)));
    };
    for (std::size_t start = 0; start < candidates.size(); start += batchSize) {
        const CorvexObjectList batch = slice(start);
        auto updates = std::make_shared<UpdateCorvexObjects>();
        const quint32 result = senseBatch(batch, slice(start + batchSize), cancel, updates.get(), *ahead);
        if (result != kCatalogSuccess || stopped(cancel)) {
            finishAhead(std::move(ahead), cancel);
            UpdateCorvexObjects::dbUpdateNotification(
                name, key, QString::fromLatin1(UpdateCorvexObjects::kSensingInfoUpdateStop), updates);
            if (result == kCatalogFaceDictionaryError || result == kCatalogFaceEngineError) {
                // Not again every second: the next pass waits (a pause or a user's delay wins).
                m_domains.delayNextPass(kFaceDictionaryRetryTicks);
            }
            // A failing batch's own code tells the pass why it ended.
            return result != kCatalogSuccess ? result : cancel->load();
        }
        UpdateCorvexObjects::dbUpdateNotification(
            name, key, QString::fromLatin1(UpdateCorvexObjects::kSensingInfoUpdateUpdate), updates);
    }
    return kCatalogSuccess;
}

quint32 SensingService::detectFaceAndRegistPersonInfo(const CorvexObjectList& files, const CancelWord* cancel,
                                                    UpdateCorvexObjects* updates)
{
    auto ahead = std::make_unique<PicturesAhead>(useFaceDetection(), cancel, sensingWorkers(), sensingObserver());
    const quint32 result = senseBatch(files, {}, cancel, updates, *ahead);
    finishAhead(std::move(ahead), cancel);
    return result;
}

quint32 SensingService::senseBatch(const CorvexObjectList& files, const CorvexObjectList& following,
                                   const CancelWord* cancel, UpdateCorvexObjects* updates, PicturesAhead& ahead)
{
    if (files.empty())
        return kCatalogSuccess;
    const facade::ChangeSet set(updates);
    SensingBatch batch;
    batch.updates = set.get();
    batch.threshold = qint32(std::trunc(personGroupingPrecision()));
    const bool faceDetect = useFaceDetection();
    // A face engine that cannot start would find no faces, or find faces it cannot tell
    // apart, and the pictures would count as sensed: the pass ends with the reason instead,
    // and the pictures wait for the engines. So it does when the photo engine cannot be
    // loaded at all, rather than open every picture to fail it.
    if (registerAnalysisInformationToDB()) {
        QString why = TQVHelper::sensingError();
        if (why.isEmpty() && faceDetect)
            why = TQVHelper::faceDetectionError();
        // Without faces the face dictionary is not needed: it is not opened for the pass.
        if (why.isEmpty() && faceDetect)
            if (const auto helper = mnlHelper())
                why = helper->engineStartError();
        if (!why.isEmpty()) {
            setLastSensingError(why);
            return kCatalogFaceEngineError;
        }
    }
    m_persons.setNoFacePersons({});
    loadDetailInfoObjects(&files, kCorvexFileObjectType);
    // The following files' sizes tell which of them may be opened ahead.
    loadDetailInfoObjects(&following, kCorvexFileObjectType);
    quint32 result = kCatalogSuccess;

    // Pictures too large to open, or of a shape the detector cannot take (a strip thousands of
    // times as long as it is high, which would wait for a later pass for good), count as
    // sensed without faces.
    const auto neverOpened = [](const CorvexFileObject& file) {
        const auto info = file.fileObjectInfo();
        const double width = info ? info->pixelWidth().toDouble() : 0;
        const double height = info ? info->pixelHeight().toDouble() : 0;
        return width * height > double(kMaxSensingPixels) || (width > 0 && height > 0 && !SensingPicture::fits(width, height));
    };
    // The path of the picture a file needs opened for its sensing, or none.
    const bool analysis = registerAnalysisInformationToDB();
    auto pictureToOpen = [&](const CorvexObjectPtr& object) -> QString {
        const auto file = as<CorvexFileObject>(object);
        if (!file || !analysis)
            return {};
        const qint64 state = intOf(file->fileState());
        if (state != 20 && state != 30)
            return {};
        if (neverOpened(*file))
            return {};
        const QString path = getFilePathWithObject(file.get());
        return QFileInfo::exists(path) ? path : QString();
    };
    // The memory a picture's decoded pixels take as it is opened for sensing (a large one at a
    // half, a quarter, ... of its sides); a size not known counts as 12 megapixels.
    const auto pictureBytes = [](const CorvexFileObject& file) -> qint64 {
        const auto info = file.fileObjectInfo();
        const qint64 width = info ? qint64(info->pixelWidth().toDouble()) : 0;
        const qint64 height = info ? qint64(info->pixelHeight().toDouble()) : 0;
        if (width <= 0 || height <= 0)
            return qint64(12) * 1000 * 1000 * 4;
        qint64 divisor = 1;
        while (double(width / divisor) * double(height / divisor) > SensingPicture::kPixels)
            divisor *= 2;
        return (width / divisor) * (height / divisor) * 4;
    };
    // The next files' pictures are opened and sensed on workers while this one's faces are
    // matched and written: the sensing depends on the picture alone, the rest on the catalog.
    ahead.setFaceDetect(faceDetect);
    ThumbnailWrites thumbnails;
    // The persons the written pictures gave faces to, regrouped at the end.
    QSet<qint64> touched;

    for (std::size_t index = 0; index < files.size(); ++index) {
        const CorvexObjectPtr& object = files[index];
        const auto file = as<CorvexFileObject>(object);
        if (!file)
            continue;
        if (stopped(cancel)) {
            result = cancel->load();
            break;
        }
        const QString path = getFilePathWithObject(file.get());
        qint64 state = intOf(file->fileState());
        if (path.isEmpty() || !QFileInfo::exists(path) || state >= 40)
            continue;

        QImage image;
        int orientation = 1;
        double imageScale = 1;
        std::optional<TQVHelper::FacePositionList> positions;
        std::vector<FeatureAhead> featuresAhead;
        bool sensed = false;
        bool tooLarge = false;
        bool undecodable = false;
        if (registerAnalysisInformationToDB() && (state == 20 || state == 30)) {
            tooLarge = neverOpened(*file);
            if (!tooLarge) {
                // The pictures after it, in the pass's order, into the next batch.
                std::vector<PicturesAhead::Wanted> upcoming;
                const std::size_t known = files.size() + following.size();
                const std::size_t window = std::size_t(std::max(2, 2 * ahead.workers()));
                for (std::size_t later = index + 1; later < known && upcoming.size() < window; ++later) {
                    const CorvexObjectPtr& o = later < files.size() ? files[later] : following[later - files.size()];
                    const QString open = pictureToOpen(o);
                    if (!open.isEmpty())
                        upcoming.push_back({open, pictureBytes(*as<CorvexFileObject>(o))});
                }
                SensedPicture found = ahead.take({path, pictureBytes(*file)}, upcoming);
                // A stop taken back since the worker saw it: the picture is sensed now.
                if (found.stopped && !stopped(cancel))
                    found = sensePicture(path, found.picture.image.isNull() ? SensingPicture::open(path) : std::move(found.picture),
                                         faceDetect, cancel);
                image = std::move(found.picture.image);
                orientation = found.picture.orientation;
                imageScale = found.picture.scale;
                featuresAhead = std::move(found.features);
                if (found.unopened)
                    continue;
                undecodable = found.undecodable;
                if (found.stopped) {
                    result = cancel->load();
                    break;
                }
                if (!undecodable) {
                    if (!found.sensed)
                        continue;
                    if (const auto detail = file->fileDetailInfoObject())
                        setImageInfoWithPath(path, detail, found.blob, batch.updates);
                    positions = std::move(found.positions);
                    sensed = true;
                    state = 30;
                }
            }
        }
        if (stopped(cancel)) {
            result = cancel->load();
            break;
        }
        // The picture's faces, their persons, its sensing data and its state are written as
        // one: neither a failing write nor the end of the program leaves a face without its
        // file, or a picture done without its faces.
        SensingBatch picture;
        picture.updates = batch.updates;
        picture.threshold = batch.threshold;
        picture.imageScale = imageScale;
        picture.featuresAhead = &featuresAhead;
        const quint32 pictureResult = writeTogether([&]() -> quint32 {
            // The picture's thumbnails are written beside its next faces, and waited for
            // before anything of it is committed, whatever the outcome.
            struct Deferred {
                ThumbnailWrites& writes;
                explicit Deferred(ThumbnailWrites& w) : writes(w)
                {
                    w.begin();
                    tThumbnailWrites = &w;
                }
                ~Deferred()
                {
                    tThumbnailWrites = nullptr;
                    writes.wait();
                }
            } deferred(thumbnails);
            qint64 newState = -1;
            quint32 rc = kCatalogSuccess;
            if (tooLarge) {
                newState = 40; // never opened: counts as sensed without faces
            } else if (undecodable) {
                newState = 40;
                CorvexFileObjectExtension::setFileTypeEx(*file, QVariant::fromValue(qint64(0)), picture.updates);
            } else if (faceDetect && state == 30 && sensed) {
                QList<std::shared_ptr<FacePosition>> detected, fresh;
                // Faces are stored in the stored picture's pixels.
                if (positions)
                    for (const auto& p : *positions)
                        detected.append(scaledFacePosition(*p, 1 / imageScale));
                CorvexObjectList lost;
                checkFacePositionList(&image, orientation, file, detected, &picture.updatedFaces,
                                      &picture.updatedFaceInfos, &fresh, &lost, picture.updates, imageScale);
                // Faces that could not be removed keep the picture unsensed, to be tried again.
                rc = lost.empty() ? kCatalogSuccess : m_persons.removeFaces(lost, picture.updates);
                for (const auto& position : fresh) {
                    if (rc != kCatalogSuccess)
                        break;
                    // Each face costs its own feature: a stop (a quit) does not wait for a
                    // crowd. The picture is taken back whole and sensed again.
                    if (stopped(cancel)) {
                        rc = kCatalogCancelled;
                        break;
                    }
                    rc = registerNewFace(picture, image, orientation, file, *position);
                }
                MNLHelper::releasePreparedPicture();
                if (rc == kCatalogSuccess)
                    newState = 40;
            } else if (faceDetect && state == 30) {
                // Sensed before, but not openable now: wait for the next pass.
            } else {
                newState = faceDetect ? 40 : 30;
            }
            if (rc != kCatalogSuccess)
                return rc;
            if (sensed) {
                if (const auto detail = file->fileDetailInfoObject())
                    picture.imageInfos.push_back(detail);
            }
            if (newState >= 0) {
                CorvexFileObjectExtension::setFileStateEx(*file, QVariant::fromValue(newState), picture.updates);
                picture.updatedFiles.push_back(file);
            }
            // A thumbnail that could not be written fails the picture, as it would have at once.
            if (!thumbnails.wait())
                return kCatalogFailure;
            return writeSensedPicture(picture, faceDetect);
        });
        if (pictureResult != kCatalogSuccess) {
            takeBackPicture(picture, pictureResult);
            // The picture keeps its stored state and is sensed again at the next pass; the
            // pass ends here, as nothing more can be stored now.
            result = pictureResult;
            break;
        }
        for (const CorvexObjectPtr& p : picture.touchedPersons)
            touched.insert(intOf(as<CorvexPersonObject>(p)->personId()));
        // Giving a picture's pages back to the system (the unmapping, the other processors'
        // address caches flushed) took a fifth of this thread, and nothing waits for it.
        imagememory::releaseOnWorker(std::move(image));
    }
    m_persons.setNoFacePersons({});
    // The faces written are grouped again, also when the pass was told to stop: the persons
    // they went to are not touched again by a later batch.
    if (!touched.isEmpty() && (result == kCatalogSuccess || stopped(cancel))) {
        const quint32 regrouped = regroupUnnamedPersons(touched, batch.threshold, batch.updates);
        if (regrouped != kCatalogSuccess)
            result = regrouped;
    }
    releaseDetailInfoObjects(&following, kCorvexFileObjectType);
    releaseDetailInfoObjects(&files, kCorvexFileObjectType);
    return result;
}

quint32 SensingService::regroupUnnamedPersons(const QSet<qint64>& touched, qint32 threshold,
                                            UpdateCorvexObjects* updates)
{
    if (!mnlHelper())
        return kCatalogFaceDictionaryError;
    OptionalCorvexObjectList unnamed;
    quint32 result = CorvexUtilWrapper::getObjectsWithQuery(kCorvexPersonObjectType, QStringLiteral("personState"),
                                                            QStringLiteral("=="), QVariant::fromValue(1),
                                                            CorvexUtilWrapper::kPropInt, &unnamed);
    if (result != kCatalogSuccess || !unnamed)
        return result;
    std::vector<std::shared_ptr<CorvexPersonObject>> persons;
    for (const CorvexObjectPtr& p : *unnamed) {
        const auto person = as<CorvexPersonObject>(p);
        if (person && !PersonService::isIgnorePerson(p) && !person->libraryIds().toList().isEmpty())
            persons.push_back(person);
    }
    // The older person takes the younger one in.
    std::sort(persons.begin(), persons.end(),
              [](const auto& a, const auto& b) { return intOf(a->personId()) < intOf(b->personId()); });
    std::vector<PersonRegrouping::Person> candidates;
    QHash<qint64, std::shared_ptr<CorvexPersonObject>> byKey;
    bool anyTouched = false;
    for (const auto& person : persons) {
        PersonRegrouping::Person c;
        c.key = intOf(person->personId());
        c.touched = touched.contains(c.key);
        for (const QVariant& v : person->libraryIds().toList()) {
            qint64 id = 0;
            if (!corvexkey::toInt64(v, &id))
                continue;
            const auto features = MNLHelper::getFeatures(id);
            if (!features) {
                setLastSensingError(QStringLiteral("The face dictionary in %1 cannot be read; face sensing stopped "
                                                   "and will try again later.")
                                        .arg(faceDicFolderPath()));
                return kCatalogFaceDictionaryError;
            }
            c.features += *features;
        }
        anyTouched = anyTouched || (c.touched && !c.features.isEmpty());
        byKey.insert(c.key, person);
        candidates.push_back(std::move(c));
    }
    if (!anyTouched)
        return kCatalogSuccess;
    auto pictures = [&](int64_t key) -> std::optional<QSet<int64_t>> {
        OptionalCorvexObjectList faces;
        if (PersonExt::getFaceObjectsEx(*byKey.value(key), &faces) != kCatalogSuccess)
            return std::nullopt;
        QSet<int64_t> files;
        for (const CorvexObjectPtr& f : faces ? *faces : CorvexObjectList()) {
            CorvexObjectPtr file;
            if (const auto face = as<CorvexFaceObject>(f); face && FaceExt::getFileObjectEx(*face, &file) == 0 && file)
                files.insert(intOf(as<CorvexFileObject>(file)->fileId()));
        }
        return files;
    };
    std::vector<PersonRegrouping::Join> joins;
    const PersonRegrouping::Bars bars = MNLHelper::regroupingBars(threshold);
    const uint32_t rc = PersonRegrouping::regroup(candidates, bars, MNLHelper::featureSimilarity, pictures, &joins);
    // A library that compares faces only (the device's) leaves the persons as they came.
    if (rc == MNL_E_UNSUPPORTED)
        return kCatalogSuccess;
    if (!joins.empty()) {
        result = writeTogether([&]() -> quint32 {
            for (const PersonRegrouping::Join& j : joins) {
                const quint32 joined = m_persons.joinPersons(byKey.value(j.into), {byKey.value(j.from)}, updates);
                if (joined != kCatalogSuccess)
                    return joined;
            }
            return kCatalogSuccess;
        });
        if (result != kCatalogSuccess) {
            setLastRegistrationError(QStringLiteral("The persons found to be one person could not be joined"));
            return result;
        }
    }
    if (rc == 0)
        return kCatalogSuccess;
    if (rc == 1)
        return kCatalogFailure; // a person's pictures could not be read
    setLastSensingError(QStringLiteral("The face dictionary in %1 could not compare faces; face sensing stopped and "
                                       "will try again later.")
                            .arg(faceDicFolderPath()));
    return kCatalogFaceDictionaryError;
}

quint32 SensingService::writeSensedPicture(SensingBatch& picture, bool faceDetect)
{
    UpdateCorvexObjects* updates = picture.updates;
    auto write = [&](const CorvexObjectList& objects, int type) {
        return objects.empty() ? kCatalogSuccess : CorvexUtilWrapper::updateObjects(objects, type, updates);
    };
    quint32 rc = kCatalogSuccess;
    if (!picture.imageInfos.empty()) {
        rc = CorvexUtilWrapper::addObjects(picture.imageInfos, kCorvexImageInfoObjectType, updates);
        if (rc == kCatalogSuccess)
            rc = write(picture.imageInfos, kCorvexImageInfoObjectType);
    }
    if (faceDetect) {
        if (rc == kCatalogSuccess)
            rc = write(facade::valuesOf(picture.facesToWrite), kCorvexFaceObjectType);
        if (rc == kCatalogSuccess)
            rc = write(picture.updatedFaces, kCorvexFaceObjectType);
        if (rc == kCatalogSuccess)
            rc = write(picture.updatedFaceInfos, kCorvexFaceInfoObjectType);
        if (rc == kCatalogSuccess && (!picture.fileFaces.isEmpty() || !picture.personFaces.isEmpty()))
            rc = m_persons.registFaceRelationSync(&picture.fileFaces, &picture.personFaces, updates);
        for (const auto& entry : picture.firstFaces) {
            if (rc != kCatalogSuccess)
                break;
            if (const auto person = as<CorvexPersonObject>(entry->person()))
                rc = PersonExt::registerPrimaryFaceObjectEx(*person, entry->face(), updates);
        }
        if (rc == kCatalogSuccess)
            rc = write(facade::valuesOf(picture.personsToWrite), kCorvexPersonObjectType);
    }
    if (rc == kCatalogSuccess)
        rc = write(picture.updatedFiles, kCorvexFileObjectType);
    return rc;
}

void SensingService::takeBackPicture(const SensingBatch& picture, quint32 result)
{
    // The catalog took the picture's writes back; its new faces' thumbnails and features
    // are taken back here, so that nothing refers to faces that are not there.
    QList<std::pair<int64_t, int32_t>> features;
    for (const auto& entry : picture.fileFaces) {
        for (const CorvexObjectPtr& f : entry->faces()) {
            const auto face = as<CorvexFaceObject>(f);
            if (!face)
                continue;
            deleteFaceThumbnailFile(FaceImageUtility::faceThumbnailPath(faceThumFolderPath(), int(intOf(face->faceId()))));
            if (FaceExt::featureIdOf(*face) != -1)
                features.append({FaceExt::externalPersonIdOf(*face), FaceExt::featureIdOf(*face)});
        }
    }
    if (!features.isEmpty() && mnlHelper())
        PersonService::dropFromDictionary({}, features);
    if (result != kCatalogFaceDictionaryError && result != kCatalogCancelled)
        setLastRegistrationError(QStringLiteral("The faces found in a picture could not be stored"));
}

quint32 SensingService::registerNewFace(SensingBatch& batch, const QImage& image, int orientation,
                                      const std::shared_ptr<CorvexFileObject>& file, const FacePosition& position)
{
    if (!mnlHelper()) {
        setLastSensingError(QStringLiteral("The face dictionary in %1 cannot be opened; faces are not matched "
                                           "until it can.")
                                .arg(faceDicFolderPath()));
        return kCatalogFaceDictionaryError;
    }
    QList<MNLWSimilarity> similarities;
    QByteArray feature;
    int32_t personCount = 0;
    const auto box = scaledFacePosition(position, batch.imageScale);
    // The feature made where the picture was sensed, when it is of this very box; else (or
    // with a library that scores faces only) the face is described here.
    uint32_t described = MNL_E_UNSUPPORTED;
    if (batch.featuresAhead) {
        for (const FeatureAhead& ahead : *batch.featuresAhead) {
            if (!sameCorners(*ahead.position, *box))
                continue;
            described = MNLHelper::mnlInfoWithFeature(ahead.feature, &similarities, &personCount);
            if (described == 0)
                feature = ahead.feature;
            break;
        }
    }
    if (described == MNL_E_UNSUPPORTED)
        described = MNLHelper::mnlInfo(&image, box.get(), &similarities, &feature, &personCount);
    if (described != 0)
        return kCatalogSuccess; // a face that cannot be analysed is not made
    UpdateCorvexObjects* updates = batch.updates;
    const CorvexObjectPtr faceObject = createFaceObject(updates);
    const auto face = as<CorvexFaceObject>(faceObject);
    quint32 result = CorvexUtilWrapper::addObjects({faceObject}, kCorvexFaceObjectType, updates);
    if (result != kCatalogSuccess)
        return result;
    result = storeFaceDetailInfo(&image, orientation, faceObject, &position, feature, false, true,
                                 &batch.updatedFaces, &batch.updatedFaceInfos, updates, batch.imageScale);
    if (result != kCatalogSuccess) {
        takeBackNewFace(batch, faceObject);
        return result;
    }

    // The person: a registered one that owns the matching dictionary person, or a new
    // unnamed one. A dictionary person that no catalog person owns (its faces went) is
    // taken over by the new person rather than leaving the face without one.
    std::shared_ptr<CorvexPersonObject> person;
    bool newPerson = false;
    // Two faces of one picture are two people: a person that holds another face of this
    // picture is no candidate, and the best of the others is asked instead.
    const QSet<qint64> taken = dictionaryIdsOfPicture(batch, file);
    similarities.removeIf([&](const MNLWSimilarity& s) { return taken.contains(s.personalId()); });
    const qint64 matched = MNLHelper::checkRegisteredPerson(&similarities, batch.threshold, feature);
    if (matched > 0 && matched != MNLHelper::kNoPerson) {
        OptionalCorvexObjectList persons;
        if (CorvexUtilWrapper::getObjects(&persons, kCorvexPersonObjectType) != kCatalogSuccess) {
            takeBackNewFace(batch, faceObject);
            return kCatalogFailure;
        }
        if (persons) {
            for (const CorvexObjectPtr& p : *persons) {
                const auto candidate = as<CorvexPersonObject>(p);
                if (candidate && libraryIdsHold(*candidate, matched)) {
                    person = candidate;
                    break;
                }
            }
        }
        if (!person) {
            person = as<CorvexPersonObject>(createPersonObject(updates));
            newPerson = true;
            PersonExt::setLibraryIdsEx(*person, QVariantList{QVariant::fromValue(matched)}, updates);
        }
        PersonService::setFaceLibraryIds(*face, FaceExt::featureIdOf(*face), matched, updates);
    } else {
        person = as<CorvexPersonObject>(createPersonObject(updates));
        newPerson = true;
    }

    bool room = false;
    CorvexObjectList deletedPersons, deletedFaces;
    result = m_persons.deleteNoNamedPersonId(&room, &deletedPersons, &deletedFaces, updates);
    // An evicted person's links changed already: they are written whatever follows.
    setObjects(&batch.facesToWrite, kCorvexFaceObjectType, deletedFaces);
    setObjects(&batch.personsToWrite, kCorvexPersonObjectType, deletedPersons);
    if (result == kCatalogSuccess && room)
        result = m_persons.registerFeature(person, faceObject, feature, updates);
    if (result != kCatalogSuccess) {
        setLastSensingError(QStringLiteral("The face dictionary in %1 could not be written; face sensing stopped "
                                           "and will try again later.")
                                .arg(faceDicFolderPath()));
        takeBackNewFace(batch, faceObject);
        return result;
    }
    if (newPerson) {
        m_persons.addNoFacePerson(person);
        result = CorvexUtilWrapper::addObjects({person}, kCorvexPersonObjectType, updates);
        if (result != kCatalogSuccess) {
            if (FaceExt::featureIdOf(*face) != -1)
                m_persons.removeFeature(faceObject, updates);
            takeBackNewFace(batch, faceObject);
            return result;
        }
        PersonFaceTable::addFace(&batch.firstFaces, person, faceObject);
    }
    setObjects(&batch.facesToWrite, kCorvexFaceObjectType, {faceObject});
    setObjects(&batch.personsToWrite, kCorvexPersonObjectType, {person});
    batch.touchedPersons.push_back(person);
    PersonFaceRelation::addFace(&batch.personFaces, person, faceObject);
    FileFaceRelation::addFace(&batch.fileFaces, file, faceObject);
    return kCatalogSuccess;
}

QSet<qint64> SensingService::dictionaryIdsOfPicture(const SensingBatch& picture, const CorvexObjectPtr& file)
{
    QSet<qint64> ids;
    auto add = [&](const CorvexObjectPtr& object) {
        if (const auto person = as<CorvexPersonObject>(object)) {
            for (const QVariant& v : person->libraryIds().toList()) {
                qint64 id = 0;
                if (corvexkey::toInt64(v, &id))
                    ids.insert(id);
            }
        }
    };
    OptionalCorvexObjectList faces;
    if (m_persons.getFaceObjectsWithFile(file, &faces) == kCatalogSuccess && faces) {
        for (const CorvexObjectPtr& f : *faces) {
            CorvexObjectPtr person;
            if (const auto face = as<CorvexFaceObject>(f); face && FaceExt::getPersonObjectEx(*face, &person) == 0)
                add(person);
        }
    }
    // The picture's new faces are not related to it until it is written.
    for (const auto& entry : picture.personFaces)
        add(entry->person());
    return ids;
}

void SensingService::takeBackNewFace(SensingBatch& batch, const CorvexObjectPtr& faceObject)
{
    const auto face = as<CorvexFaceObject>(faceObject);
    if (!face)
        return;
    // Its thumbnail may still be on its way to the disk: deleted once it is there.
    if (tThumbnailWrites)
        tThumbnailWrites->wait();
    const CorvexObjectList one{faceObject};
    loadDetailInfoObjects(&one, kCorvexFaceObjectType);
    const auto info = face->faceObjectInfo();
    if (info)
        CorvexUtilWrapper::removeObjects({info}, kCorvexFaceInfoObjectType, batch.updates);
    releaseDetailInfoObjects(&one, kCorvexFaceObjectType);
    // The thumbnail's path is not stored yet; it is the one made from the face's id.
    deleteFaceThumbnailFile(FaceImageUtility::faceThumbnailPath(faceThumFolderPath(), int(intOf(face->faceId()))));
    CorvexUtilWrapper::removeObjects({faceObject}, kCorvexFaceObjectType, batch.updates);
    // Nothing of it is written at the end of the batch.
    auto drop = [](CorvexObjectList& list, const CorvexObject* object) {
        list.erase(std::remove_if(list.begin(), list.end(),
                                  [object](const CorvexObjectPtr& o) { return o.get() == object; }),
                   list.end());
    };
    drop(batch.updatedFaces, face.get());
    if (info)
        drop(batch.updatedFaceInfos, info.get());
}

void SensingService::checkFacePositionList(const QImage* image, int orientation, const CorvexObjectPtr& fileObject,
                                         const QList<std::shared_ptr<FacePosition>>& positions,
                                         CorvexObjectList* updateFaces, CorvexObjectList* updateFaceDetails,
                                         QList<std::shared_ptr<FacePosition>>* newPositions,
                                         CorvexObjectList* notDetectFaces, UpdateCorvexObjects* updates,
                                         double imageScale)
{
    if (!as<CorvexFileObject>(fileObject))
        return;
    OptionalCorvexObjectList faces;
    m_persons.getFaceObjectsWithFile(fileObject, &faces);
    if (!faces || faces->empty()) {
        if (newPositions)
            *newPositions = positions;
        return;
    }
    loadDetailInfoObjects(&*faces, kCorvexFaceObjectType);
    struct Known {
        CorvexObjectPtr face;
        std::unique_ptr<FaceInfo> info;
        std::shared_ptr<FacePosition> position;
        bool matched = false;
    };
    std::vector<Known> known;
    for (const CorvexObjectPtr& f : *faces) {
        Known k;
        k.face = f;
        k.info = storedFaceInfo(*as<CorvexFaceObject>(f));
        if (k.info)
            k.position = k.info->facePosition();
        known.push_back(std::move(k));
    }
    QList<std::shared_ptr<FacePosition>> fresh;
    for (const auto& detected : positions) {
        Known* hit = nullptr;
        for (Known& k : known) {
            // A face already found again does not take a second position.
            if (k.info && !k.info->isManual() && !k.matched
                && TQVHelper::judgeFacePosOverlapWithPosOld(k.position.get(), detected.get())) {
                hit = &k;
                break;
            }
        }
        if (!hit) {
            fresh.append(detected);
            continue;
        }
        hit->matched = true;
        const bool named = checkNamedPersonWithFace(hit->face, updates);
        // A named person's face keeps the thumbnail the user knows it by.
        storeFaceDetailInfo(named ? nullptr : image, orientation, hit->face, detected.get(), hit->info->feature(),
                            false, false, updateFaces, updateFaceDetails, updates, imageScale);
    }
    for (const Known& k : known) {
        if (!k.info)
            continue; // information that cannot be read: the face stays as it is
        bool stays = k.matched;
        for (const auto& detected : positions) {
            if (stays)
                break;
            stays = TQVHelper::judgeFacePosOverlapWithPosOld(k.position.get(), detected.get());
        }
        if (!stays && !k.info->isManual() && !checkNamedPersonWithFace(k.face, nullptr) && notDetectFaces)
            notDetectFaces->push_back(k.face);
    }
    releaseDetailInfoObjects(&*faces, kCorvexFaceObjectType);
    if (newPositions)
        *newPositions = fresh;
}

bool SensingService::checkNamedPersonWithFace(const CorvexObjectPtr& faceObject, UpdateCorvexObjects* updates)
{
    const auto face = as<CorvexFaceObject>(faceObject);
    if (!face)
        return false;
    CorvexObjectPtr personObject;
    FaceExt::getPersonObjectEx(*face, &personObject);
    const auto person = as<CorvexPersonObject>(personObject);
    if (!person)
        return false;
    if (intOf(person->personState()) == 2)
        return true;
    CorvexObjectPtr primary;
    PersonExt::getPrimaryFaceObjectEx(*person, &primary);
    if (updates && primary && facade::sameRecord(primary.get(), face.get())) {
        updates->edit([&](UpdateCorvexObjects::Fields& f) {
            CorvexUtilWrapper::addObjectToArray(f.updatePersons, person, f.updatePersonsDictionary);
        });
        updates->setRegisteredPersonPrimFace(person.get(), faceObject);
    }
    return false;
}

quint32 SensingService::setFaceDetailInfoWithImage(const QImage* image, int orientation, const CorvexObjectPtr& face,
                                                 const FacePosition* position, const QByteArray& feature,
                                                 bool isManual, CorvexObjectList* updateFaces,
                                                 CorvexObjectList* updateFaceDetails, UpdateCorvexObjects* updates)
{
    return storeFaceDetailInfo(image, orientation, face, position, feature, isManual, false, updateFaces,
                               updateFaceDetails, updates);
}

quint32 SensingService::storeFaceDetailInfo(const QImage* image, int orientation, const CorvexObjectPtr& faceObject,
                                          const FacePosition* position, const QByteArray& feature, bool isManual,
                                          bool fresh, CorvexObjectList* updateFaces,
                                          CorvexObjectList* updateFaceDetails, UpdateCorvexObjects* updates,
                                          double imageScale)
{
    const auto face = as<CorvexFaceObject>(faceObject);
    if (!face || !position)
        return kCatalogSuccess;
    const CorvexObjectList one{faceObject};
    loadDetailInfoObjects(&one, kCorvexFaceObjectType);
    std::shared_ptr<CorvexFaceObjectInfo> info = face->faceObjectInfo();
    if (!info) {
        auto made = as<CorvexFaceObjectInfo>(createFaceObjectInfo(face.get(), updates));
        if (made) {
            CorvexUtilWrapper::addObjects({made}, kCorvexFaceInfoObjectType, updates);
            CorvexUtilWrapper::updateObjects({made}, kCorvexFaceInfoObjectType, updates);
        }
        releaseDetailInfoObjects(&one, kCorvexFaceObjectType);
        loadDetailInfoObjects(&one, kCorvexFaceObjectType);
        info = face->faceObjectInfo();
        if (!info && made) {
            // The catalog could not give it back; go on with the one made here.
            face->setFaceObjectInfo(made);
            info = made;
        }
    }
    if (!info) {
        releaseDetailInfoObjects(&one, kCorvexFaceObjectType);
        return kCatalogFailure;
    }
    std::unique_ptr<FaceInfo> stored = fresh ? nullptr : FaceInfo::decodeFaceInfo(info->faceSensingData().toByteArray());
    if (stored) {
        stored->setFacePosition(position);
        stored->setFeature(feature);
    } else {
        stored = FaceInfo::initWithPosition(isManual, position, feature);
    }
    CorvexFaceObjectInfoExtension::setFaceSensingDataEx(*info, FaceInfo::encodeFaceInfo(stored.get()), updates);
    quint32 result = kCatalogSuccess;
    if (image && tThumbnailWrites) {
        // Written beside the pass's next steps; the picture's commit waits for it.
        const int faceId = int(intOf(face->faceId()));
        const QString path = FaceImageUtility::faceThumbnailPath(faceThumFolderPath(), faceId);
        tThumbnailWrites->add(*image, faceId, scaledFacePosition(*position, imageScale), orientation, kFaceThumbnailSize,
                              faceThumFolderPath(), stored->isManual(), path);
        CorvexFaceObjectInfoExtension::setFaceThumbnailFilePathEx(*info, path, updates);
    } else if (image) {
        const QString path = FaceImageUtility::createFaceThumbnail(*image, int(intOf(face->faceId())),
                                                                   scaledFacePosition(*position, imageScale).get(),
                                                                   orientation, kFaceThumbnailSize,
                                                                   faceThumFolderPath(), stored->isManual());
        if (path.isEmpty() || !QFileInfo::exists(path))
            result = kCatalogFailure;
        else
            CorvexFaceObjectInfoExtension::setFaceThumbnailFilePathEx(*info, path, updates);
    }
    if (updateFaceDetails)
        updateFaceDetails->push_back(info);
    if (updateFaces)
        updateFaces->push_back(faceObject);
    releaseDetailInfoObjects(&one, kCorvexFaceObjectType);
    return result;
}
