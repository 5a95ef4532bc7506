// The face identification API of the catalog. The library holds one face dictionary at a
// time (at most 200 persons of at most 5 features); the store "MNL.dat" keeps any number
// of them (at most 150) as numbered records. MNLHelper keeps the two in step: the record
// whose dictionary the library holds is the active one, others are loaded on demand, and
// every change is written back to its record before the call returns. Persons are named
// across records by external ids, (record index << 32) | person id.
//
// Beside the store lies "MNLInfo.plist" with the version of the face model the stored
// features were made with. When the model changes, or when a damaged store had to be set
// aside, featureRebuildNeeded() says so until the catalog has re-extracted and
// re-registered its faces' features and called recordFeaturesRebuilt(). The catalog asks
// right after opening the helper; to rebuild it pauses registration, terminates the
// helper, calls removeFaceDictionaryData() and opens a new one (the version record stays,
// so an interrupted rebuild is asked for again at the next start), clears every face's
// link and every person's dictionary persons, gives each face not drawn by hand a new
// feature (featureWithImage() on its picture at its stored position; for
// DictionaryReplaced the stored feature bytes will do), registers it as moving faces
// to a person does, and finally calls recordFeaturesRebuilt().
//
// Nearly everything is class-wide; the one instance made by instance() opens the store
// and holds the shared MNLWrapper. Nothing here locks: callers serialise their calls, but
// for featureAhead, which runs on any thread beside them.
#pragma once

#include "common/image/FacePosition.h"
#include "facematch/api/MNL.h"
#include "wrappers/mnl/MNLIndexPerson.h"
#include "wrappers/mnl/PersonRegrouping.h"
#include "wrappers/mnl/MNLWSimilarity.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QPointF>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>

class MNLWrapper;
class MNLDataHeaderEntity;

class MNLHelper {
public:
    static constexpr int64_t kNoPerson = INT64_MIN;   // external id of no person
    static constexpr int32_t kNoCount = INT32_MIN;    // a count that could not be read
    static constexpr int32_t kNoIndex = INT32_MIN;    // a record index that could not be had
    static constexpr int32_t kFullFeatureId = INT32_MIN; // feature id of a registration refused for a full person
    static constexpr int32_t kMaxPersonsPerRecord = 200;
    static constexpr int32_t kMaxRecords = 150;
    static constexpr int32_t kMaxFeaturesPerPerson = 5;
    static constexpr const char* kStoreName = "MNL.dat";
    static constexpr const char* kInfoName = "MNLInfo.plist";

    // Why the catalog must rebuild the features it keeps.
    enum class FeatureRebuild {
        None = 0,
        ModelVersionChanged = 1, // stored features come from another face model: extract them again
        DictionaryReplaced = 2,  // the store was damaged and set aside: register the features again
    };

    ~MNLHelper();
    MNLHelper(const MNLHelper&) = delete;
    MNLHelper& operator=(const MNLHelper&) = delete;

    // Lifecycle.
    static void setFolderPath(const QString& folder);
    static void releaseFolderPath();
    static QString faceDicPath();
    // The shared helper; null when the store cannot be opened (a later call tries again).
    static std::shared_ptr<MNLHelper> instance();
    void terminate();
    // Deletes the store file; the model-version record beside it stays.
    static void removeFaceDictionaryData();
    std::shared_ptr<MNLWrapper> mnlWrapper() const { return m_mnlWrapper; }
    // Empty when the face identification library runs (started now, if it had not: its
    // weights may be back); else why it cannot, in a sentence for the user.
    QString engineStartError();

    // Model version of the stored features.
    static FeatureRebuild featureRebuildNeeded();
    // The version in use, or -1 when the library cannot tell.
    static int32_t currentModelVersion();
    // Records that every stored feature now comes from the model in use.
    static bool recordFeaturesRebuilt();
    // Where a damaged store was set aside at the last opening; empty when none was.
    static QString setAsideStorePath();

    // External ids.
    static int64_t convertExternalPersonId(int32_t index, int32_t personId);
    static MNLIndexPerson getMnlDataIndexAndPersonId(int64_t externalId);

    // Records and the library.
    static uint32_t activateMnlData(int32_t index);
    static uint32_t createNewMnlData();
    static bool existMnlData(int32_t index);
    static uint32_t saveMnlDictionaryData(int32_t index);
    static int32_t activeMnlDataIndex();

    // Persons and features.
    static int64_t getNewPersonId();
    static uint32_t registerFeature(const QByteArray& feature, int64_t personID, int32_t* featureID, bool* newPerson);
    static uint32_t removeFeature(int64_t personID, int32_t featureId, bool* available);
    static uint32_t removeFeaturesOfPersonalId(int64_t personID);
    // Drops the listed persons whole and the listed [person, feature] pairs, record by record.
    static uint32_t removeFeature(const QList<int64_t>& personIds, const QList<std::pair<int64_t, int32_t>>& featureIds);
    static int32_t getFeatureIdCount(int64_t externalId);
    static int32_t getFeatureIdCount(int32_t index, int32_t personId);
    static std::optional<QList<int32_t>> getFeatureIdList(int64_t externalId);
    static std::optional<QList<int32_t>> getFeatureIdList(int32_t index, int32_t personId);
    // The stored features of a dictionary person, in the order of their ids.
    static std::optional<QList<QByteArray>> getFeatures(int64_t externalId);
    static int32_t getRegisteredPersonIdCount(int32_t index);
    static std::optional<QList<int32_t>> getRegisteredPersonIdList(int32_t index);
    static std::optional<QList<int64_t>> getRegisteredPersonIdList();
    static int32_t searchIndexOfNotMaxPersonIdCount();
    // On the dictionary the library holds now, without loading.
    static uint32_t featureIdCount(int64_t personId, int32_t* count);
    static uint32_t allFeatureCount(int32_t* count);

    // Face matching.
    static uint32_t mnlInfo(const QImage* bitmap, const FacePosition* facePos, QList<MNLWSimilarity>* simiArray,
                            QByteArray* feature, int32_t* personIdCount);
    // The best candidate when it passes its bar (matchBar; `probe`: the face's feature, which
    // tells whether it is small), else kNoPerson.
    static int64_t checkRegisteredPerson(const QList<MNLWSimilarity>* simiArray, int32_t threshold,
                                         const QByteArray& probe = QByteArray());
    // Faces whose eyes lay closer than this in their picture (pixels) are small: the faces
    // group photos give people, in which different people come near one another.
    static constexpr int32_t kSmallFaceEyes = 40;
    // Whether a feature was made of a small face (false when the library cannot tell).
    static bool smallFace(const QByteArray& feature);
    // How much more alike than the threshold two faces seen once each must be to be taken for
    // one person (a face against a dictionary person of one feature, two persons of one
    // feature each when they are regrouped), and two small faces seen once.
    static constexpr int32_t kSingleMargin = 8;
    static constexpr int32_t kSmallSingleMargin = 19;
    // The similarity a dictionary person with `featureCount` stored features must exceed:
    // the threshold, and for a person of one feature the threshold and kSingleMargin, or
    // `smallMargin` when it and the face are small.
    static int64_t matchBar(int32_t threshold, int32_t featureCount, bool bothSmall = false,
                            int32_t smallMargin = kSmallSingleMargin);
    // Whether a face is taken for a dictionary person: its nearest stored feature past
    // matchBar and, for a person of several features, its average similarity to them
    // (`average`, when known) past `joinBar`, as two persons must be to be regrouped as one.
    static bool matchesPerson(int32_t threshold, double joinBar, int32_t nearest, int32_t featureCount, bool bothSmall,
                              std::optional<double> average, int32_t smallMargin = kSmallSingleMargin);
    // The average similarity of `probe` to `features` (featureSimilarity), over those it can be
    // compared with; none when it can be compared with none.
    static std::optional<double> averageSimilarity(const QByteArray& probe, const QList<QByteArray>& features);
    // The average similarity of their stored features that two unnamed persons must exceed to
    // be joined as one (PersonRegrouping) at this threshold: so much below it.
    static constexpr double kJoinMargin = 8.25;
    static double joinBar(int32_t threshold);
    // The bars of the regrouping at this threshold: joinBar, the threshold, the bars of two
    // faces seen once (matchBar of one feature).
    static PersonRegrouping::Bars regroupingBars(int32_t threshold, double joinBar, int32_t smallMargin = kSmallSingleMargin);
    static PersonRegrouping::Bars regroupingBars(int32_t threshold);
    // The similarity of two stored features, below 0 for features farther apart than any
    // match; 10 when the library compares faces only.
    static uint32_t featureSimilarity(const QByteArray& feature, const QByteArray& other, int32_t* similarity);
    static uint32_t calcSimilarity(const MNLfaceImage* face, QList<MNLWSimilarity>* simiArray, int32_t* personalIdCount);
    // The feature mnlInfo makes of the face, made on any thread beside the other calls (a
    // picture's faces described while the pass matches the picture before); MNL_E_UNSUPPORTED
    // (10) when the engine in use cannot, and mnlInfo must. The picture's preparation is kept
    // for its next face on this thread (releasePreparedPicture).
    static uint32_t featureAhead(const QImage* bitmap, const FacePosition* facePos, QByteArray* feature);
    // mnlInfo's similarities for a face whose feature is `feature` (featureAhead's); 10 when the
    // engine in use scores faces only.
    static uint32_t mnlInfoWithFeature(const QByteArray& feature, QList<MNLWSimilarity>* simiArray,
                                       int32_t* personIdCount);
    static uint32_t extractFeature(const MNLfaceImage* face, QByteArray* feature);
    // The feature of one face without the similarity pass, for rebuilding stored features.
    static uint32_t featureWithImage(const QImage* bitmap, const FacePosition* facePos, QByteArray* feature);
    static uint32_t faceImageWithImageRep(const QImage* bitmap, MNLfacePosition* facePos, float scale,
                                          MNLfaceImage** faceImage);
    static MNLimage* convertImage(const QImage* bitmap);
    // Frees the picture the last features of this thread were cut from (it is kept for the
    // picture's next face).
    static void releasePreparedPicture();
    static MNLfacePosition* newPosition(const FacePosition* facePos);
    static void deletePosition(MNLfacePosition* position);
    static void transformFacePositionWithScale(MNLfacePosition* position, float scale);
    static void transformFacePositionWithPosition(MNLfacePosition* position, QPointF offset);
    // The larger similarity first.
    static bool compareSimilarities(const MNLWSimilarity& a, const MNLWSimilarity& b);

    // The store (the face dictionary file).
    static std::optional<MNLDataHeaderEntity> getMnlDataHeaderEntity();
    static bool setMnlDataHeaderEntity(const MNLDataHeaderEntity* header);
    static bool updateMnlDataSeekList();
    static std::optional<QByteArray> readMnlData(int32_t index);
    static bool writeMnlData(int32_t index, const QByteArray& data);
    static int32_t writeAddMnlData(const QByteArray& data);
    static int32_t mnlDataCount();
    static int32_t maxPersonId();

private:
    MNLHelper() = default;
    static bool openStore();
    static void closeStore();
    static bool storeLooksDamaged();
    static bool validateRecords();
    static bool setStoreAside();
    static void checkModelVersion(bool storeIsNew);
    static uint32_t prepareFace(const QImage* bitmap, const FacePosition* facePos, MNLfaceImage** face);
    // The picture made ready for the library on this thread, and the face's box in it.
    static uint32_t preparePicture(const QImage* bitmap, const FacePosition* facePos, MNLfacePosition** position);
    // calcSimilarity of a face, or of a feature when `face` is null.
    static uint32_t similarities(const MNLfaceImage* face, const QByteArray* feature, QList<MNLWSimilarity>* simiArray,
                                 int32_t* personalIdCount);

    std::shared_ptr<MNLWrapper> m_mnlWrapper;
};
