// Face sensing and person matching: the sensing step of a registration pass. Images whose
// detail information is registered (state 20) are sensed in batches of ten; a face found
// again keeps its record and moves, faces no longer found go unless the user drew or named
// them, each new face is matched against the face dictionary and joins the matching person
// or a new unnamed one, and after the batch the unnamed persons it touched are regrouped.
// Each picture's records and state are stored in one transaction. The images the user is
// looking at are queued to be sensed first (the high-priority list, which the pass takes).
//
// What it needs of the other domains comes in two ways: the person service it writes faces
// and persons through, and `Domains` (the preferences' switches and precision, the face
// dictionary and its folders, the image information the detail registration stores, a
// transaction with the detail lock held, the registration's error and its next start), which
// the owner fills in.
//
// Threads: the sensing runs on the registration thread, which holds the write gate: it
// neither passes the gate nor waits for a pass. The pictures after the one it works on are
// opened and sensed (layout and faces, which depend on the file alone) side by side on
// workers of the pass meanwhile, into the next batch, as far as the workers and the memory
// for their pixels go, and so are their faces' features (they depend on the picture alone);
// the matching and the writes stay on the calling thread, one picture after the other in the
// files' order. Called on any other thread, it must be while
// no pass can run (the benches sense on their own thread with the timer stopped). The
// high-priority list, the installed step and the last sensing error are guarded for every
// thread.
#pragma once

#include "catalog/db/CatalogService.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QSet>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class CorvexFaceObject;
class CorvexFileObject;
class DetailInfoCorvexObject;
class FacePosition;
class MNLHelper;
class PersonService;

class SensingService : public CatalogService {
public:
    using CancelWord = std::atomic<quint32>;
    // The registration thread's state while a pass may go on; any other stops the sensing.
    static constexpr quint32 kPassRunning = 1;
    // Batch size of sensing.
    static constexpr int kSensingBatchCount = 10;
    // After a pass that the face dictionary stopped, the next one waits this many ticks.
    static constexpr qint32 kFaceDictionaryRetryTicks = 300;
    // Side of a face thumbnail, in pixels.
    static constexpr int kFaceThumbnailSize = 144;
    // Pictures above this many pixels are not opened for face analysis (a tiny file can
    // declare gigapixels); they count as sensed without faces.
    static constexpr qint64 kMaxSensingPixels = 100 * 1000 * 1000;
    // The most workers that sense pictures ahead of the pass, and the memory the decoded
    // pixels of the pictures they hold may take (one picture at least).
    static constexpr int kMostSensingWorkers = 8;
    static constexpr qint64 kAheadBytes = qint64(320) << 20;

    // A replacement of the built-in sensing step (images in state 20 and 30).
    using SensingStep = std::function<quint32(const CorvexObjectList& files, const CancelWord* cancel, bool sort)>;

    struct Domains {
        std::function<bool()> registerAnalysisInformationToDB;
        std::function<bool()> useFaceDetection;
        std::function<double()> personGroupingPrecision;
        std::function<std::shared_ptr<MNLHelper>()> mnlHelper;
        std::function<QString()> faceDicFolderPath;
        std::function<QString()> faceThumFolderPath;
        // Deletes a face thumbnail, but only a file of the face-thumbnail folder.
        std::function<bool(const QString& path)> deleteFaceThumbnailFile;
        // Stores a picture's layout-sensing data in its image information.
        std::function<quint32(const QString& path, const std::shared_ptr<DetailInfoCorvexObject>& detailInfo,
                              const QByteArray& sensingData, UpdateCorvexObjects* updates)>
            setImageInfoWithPath;
        // `body`'s writes as one transaction, with the detail-information lock held.
        std::function<quint32(const std::function<quint32()>& body)> writeTogether;
        // Notes that a write of `what` failed, with the catalog's own message.
        std::function<void(const QString& what)> setLastRegistrationError;
        // Sets the start delay of the next pass unless one is set already.
        std::function<void(qint32 ticks)> delayNextPass;
    };

    SensingService(CatalogContext& context, PersonService& persons, Domains domains);
    ~SensingService();

    // ---- The sensing step of a pass ----------------------------------------------------------
    // Images in batches of ten (the installed replacement when there is one).
    quint32 registSensingInfos(const CorvexObjectList& files, const CancelWord* cancel, bool sort);
    void setSensingStep(SensingStep step);
    // One batch: senses the images, brings their faces in step, matches new faces to persons
    // and writes everything with `updates`. 3 when the face dictionary failed (the batch's new
    // faces of the failing picture are taken back; the picture is sensed again later).
    quint32 detectFaceAndRegistPersonInfo(const CorvexObjectList& files, const CancelWord* cancel,
                                          UpdateCorvexObjects* updates);
    // The workers that sense pictures ahead of the pass: one fewer than the cores, at most
    // kMostSensingWorkers; none senses every picture on the pass's thread. Below 0: the
    // default again.
    static int defaultSensingWorkers();
    void setSensingWorkers(int workers);
    int sensingWorkers() const;
    // Called on the thread that senses a picture ahead of the pass, before it is opened
    // (`sensed` false) and once it is sensed (true); tests hold pictures back with it.
    using SensingObserver = std::function<void(const QString& path, bool sensed)>;
    void setSensingObserver(SensingObserver observer);
    // Why the last pass stopped its face work, for the user; empty when it did not.
    QString lastSensingError() const;

    // ---- The images to sense first -------------------------------------------------------------
    void addHighPrioritySensingFileObject(const CorvexObjectPtr& file);
    void addHighPrioritySensingFileObjects(const CorvexObjectList& files);
    CorvexObjectList highPrioritySensingFileObjects() const;
    void clearHighPrioritySensingFileObjects();

    // ---- Faces of a sensed picture -------------------------------------------------------------
    // Matches the detected positions with the file's faces: a face found again takes the new
    // position (and keeps its id); hands out the positions of new faces and the faces that
    // were not found again and may go (not drawn by hand, person not named). Positions are in
    // the stored picture's pixels, `image` at `imageScale` of them.
    void checkFacePositionList(const QImage* image, int orientation, const CorvexObjectPtr& file,
                               const QList<std::shared_ptr<FacePosition>>& positions, CorvexObjectList* updateFaces,
                               CorvexObjectList* updateFaceDetails,
                               QList<std::shared_ptr<FacePosition>>* newPositions, CorvexObjectList* notDetectFaces,
                               UpdateCorvexObjects* updates, double imageScale = 1);
    // True when the face's person is named; records a person whose primary face it is.
    bool checkNamedPersonWithFace(const CorvexObjectPtr& face, UpdateCorvexObjects* updates);
    // Stores the face's information (position, feature, manual mark) and, with an image, its
    // thumbnail; 5 when the thumbnail cannot be written.
    quint32 setFaceDetailInfoWithImage(const QImage* image, int orientation, const CorvexObjectPtr& face,
                                       const FacePosition* position, const QByteArray& feature, bool isManual,
                                       CorvexObjectList* updateFaces, CorvexObjectList* updateFaceDetails,
                                       UpdateCorvexObjects* updates);
    // `fresh`: the face is new, so information found under its id is a leftover and is
    // replaced, not kept. `position` is in the stored picture's pixels; `image` has
    // `imageScale` of its pixels to one of them (a large picture is sensed reduced).
    quint32 storeFaceDetailInfo(const QImage* image, int orientation, const CorvexObjectPtr& face,
                                const FacePosition* position, const QByteArray& feature, bool isManual, bool fresh,
                                CorvexObjectList* updateFaces, CorvexObjectList* updateFaceDetails,
                                UpdateCorvexObjects* updates, double imageScale = 1);
    // Orders two files by full path (plain string comparison): -1, 0 or 1.
    static int sortFullPathOrderFunction(const CorvexObjectPtr& a, const CorvexObjectPtr& b);

private:
    // The pictures opened and sensed ahead of the one being matched and written.
    class PicturesAhead;
    // The face thumbnails of the picture being written, written beside its next faces; set on
    // the pass's thread while it writes a picture.
    class ThumbnailWrites;
    static thread_local ThumbnailWrites* tThumbnailWrites;
    // The end of a pass's pictures ahead: after a stop its workers finish their pictures
    // without the pass waiting (kept until they are done and a later pass begins, or the
    // end), else they are waited for.
    void finishAhead(std::unique_ptr<PicturesAhead> ahead, const CancelWord* cancel);
    void dropFinishedAhead();
    std::mutex m_retiredLock;
    std::vector<std::unique_ptr<PicturesAhead>> m_retiredAhead;
    quint32 builtInSensing(const CorvexObjectList& files, const CancelWord* cancel, bool sort);
    SensingObserver sensingObserver() const;
    // One batch, `following` being the files of the next (whose first pictures are sensed
    // ahead while this batch ends).
    quint32 senseBatch(const CorvexObjectList& files, const CorvexObjectList& following, const CancelWord* cancel,
                       UpdateCorvexObjects* updates, PicturesAhead& ahead);
    void setLastSensingError(const QString& error);
    // After a sensing batch: the unnamed persons it gave faces to (`touched`, person ids)
    // compared with every other unnamed person by all their stored features on average and
    // joined where they are one person (PersonRegrouping), each join as the person view's
    // merge makes it. Named persons and the ignored faces' person take no part.
    quint32 regroupUnnamedPersons(const QSet<qint64>& touched, qint32 threshold, UpdateCorvexObjects* updates);
    // One detected face of a sensing batch made into a face record with a person.
    struct SensingBatch;
    quint32 registerNewFace(SensingBatch& batch, const QImage& image, int orientation,
                            const std::shared_ptr<CorvexFileObject>& file, const FacePosition& position);
    void takeBackNewFace(SensingBatch& batch, const CorvexObjectPtr& face);
    // The dictionary persons of the catalog persons that hold a face of the picture.
    QSet<qint64> dictionaryIdsOfPicture(const SensingBatch& picture, const CorvexObjectPtr& file);
    // One sensed picture's writes (sensing data, faces, face information, relations, primary
    // faces, persons, the file), each checked: the first failing code.
    quint32 writeSensedPicture(SensingBatch& picture, bool faceDetect);
    // After the catalog took a picture's writes back: its new faces' thumbnails and
    // dictionary features go too, and the reason is noted.
    void takeBackPicture(const SensingBatch& picture, quint32 result);

    // What the bodies reach of the other domains, under the names they use.
    bool registerAnalysisInformationToDB() const { return m_domains.registerAnalysisInformationToDB(); }
    bool useFaceDetection() const { return m_domains.useFaceDetection(); }
    double personGroupingPrecision() const { return m_domains.personGroupingPrecision(); }
    std::shared_ptr<MNLHelper> mnlHelper() const { return m_domains.mnlHelper(); }
    QString faceDicFolderPath() const { return m_domains.faceDicFolderPath(); }
    QString faceThumFolderPath() const { return m_domains.faceThumFolderPath(); }
    bool deleteFaceThumbnailFile(const QString& path) const { return m_domains.deleteFaceThumbnailFile(path); }
    quint32 setImageInfoWithPath(const QString& path, const std::shared_ptr<DetailInfoCorvexObject>& detailInfo,
                                 const QByteArray& sensingData, UpdateCorvexObjects* updates)
    {
        return m_domains.setImageInfoWithPath(path, detailInfo, sensingData, updates);
    }
    quint32 writeTogether(const std::function<quint32()>& body) { return m_domains.writeTogether(body); }
    void setLastRegistrationError(const QString& what) { m_domains.setLastRegistrationError(what); }
    static void setObjects(CorvexObjectDictionary* dictionary, int objectType, const CorvexObjectList& objects)
    {
        CatalogContext::setObjects(dictionary, objectType, objects);
    }
    static CorvexObjectPtr createFaceObject(UpdateCorvexObjects* updates)
    {
        return CatalogContext::createFaceObject(updates);
    }
    static CorvexObjectPtr createFaceObjectInfo(CorvexFaceObject* face, UpdateCorvexObjects* updates)
    {
        return CatalogContext::createFaceObjectInfo(face, updates);
    }
    static CorvexObjectPtr createPersonObject(UpdateCorvexObjects* updates)
    {
        return CatalogContext::createPersonObject(updates);
    }

    PersonService& m_persons;
    Domains m_domains;
    mutable std::mutex m_fieldLock;
    SensingStep m_sensingStep;
    QString m_lastSensingError;
    std::atomic<int> m_workers{-1};
    SensingObserver m_sensingObserver; // under m_fieldLock
    mutable std::mutex m_highPriorityLock;
    CorvexObjectList m_highPrioritySensingFileObjects;
};
