// The person add-on's gateway for changing the catalog's persons and faces. Instance
// operations work on a model of all persons (items with their faces and each face's file)
// that personObjects() builds and that the manager's own writes keep in step; class
// operations go straight to the catalog. Every write pauses the catalog's background
// registration around its catalog calls (pauses nest) and answers whether the catalog took
// it; the catalog's change notification, posted inside the write, refreshes the screens.
//
// The model is used by one thread at a time; the class reads may run on any thread.
#pragma once

#include "addons/person/data/PersonViewDataItem.h"

#include "catalog/objects/CorvexObjectTypes.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

#include <memory>
#include <optional>

class CORVEXHelper;
class PersonService;
class FileInformation;
class SurveyWrapper;

class PersonViewDataManager {
public:
    // Keys and the type of the registered-person records of makeEnumDictionaryArrayWithSort.
    static constexpr const char* kTypeKey = "Type";
    static constexpr const char* kIdentifierKey = "Identifier";
    static constexpr const char* kNameKey = "Name";
    static constexpr const char* kImageKey = "Image";
    static constexpr const char* kRegisteredPersonGroup = "RegisteredPersonGroup";
    static constexpr const char* kUnregisteredPersonGroup = "UnregisteredPersonGroup";

    PersonViewDataManager();

    // The usage counters (none: counting is skipped).
    std::shared_ptr<SurveyWrapper> survey() const { return m_survey; }
    void setSurvey(std::shared_ptr<SurveyWrapper> survey) { m_survey = std::move(survey); }

    // --- The model ---
    // Rebuilds the model; the catalog's code (0 success), the model unchanged on a failure.
    quint32 personObjects();
    const QList<PersonViewDataItemPtr>& personDataList() const { return m_personDataList; }
    PersonViewDataItemPtr newPersonObject(const CorvexObjectPtr& person) const;
    PersonViewFaceDataPtr newFaceObject(const CorvexObjectPtr& face, PersonViewDataItem* item) const;
    std::unique_ptr<PersonViewFileData> newFileObject(const CorvexObjectPtr& file, PersonViewFaceData* face) const;
    QList<PersonViewDataItemPtr> personDataWithPersonState(qint64 state) const;
    // The registered items in list order; none when there are none.
    std::optional<QList<PersonViewDataItemPtr>> enumPersonObjects() const;
    PersonViewDataItemPtr personById(qint64 personId) const;
    std::optional<QList<PersonViewFaceDataPtr>> getFaceDataByPersonId(qint64 personId) const;
    // Asked of the catalog, not of the model.
    CorvexObjectPtr getPersonObjectById(qint64 personId) const;
    void removePersonViewDataItemById(qint64 personId);
    QString getPrimaryFaceThumbnailFilePath(const CorvexObjectPtr& person) const;

    // --- Writes that keep the model in step ---
    // Faces under a name: a new person of that name, or, with permitDifferentPerson, the faces
    // given to the first item of that name.
    bool registPerson(const QString& name, const QList<PersonViewFaceDataPtr>& faces, quint32 primaryFaceIndex,
                      bool permitDifferentPerson);
    // A new registered person of the faces; its id, none when nothing was written.
    std::optional<qint64> registNewPerson(const QString& name, const QList<qint64>& faceIds, quint32 primaryFaceIndex);
    bool setPersonName(qint64 personId, const QString& name);
    // Writes name, relationship, birthday and primary face; true only when the catalog took
    // every part of it (a person without faces keeps its primary face when none is given).
    bool updateProfile(qint64 personId, const QVariant& relationship, const QString& name, const QDateTime& birthday,
                       std::optional<qint64> primaryFaceId);
    bool addFace(const QList<PersonViewFaceDataPtr>& faces, PersonViewDataItem* person);
    bool addFaceObjectsById(const CorvexObjectList& faces, qint64 personId);
    bool addFaceById(const QList<qint64>& faceIds, qint64 personId);

    // --- Class operations ---
    // The catalog's code of naming the person (5 when it is not in the catalog).
    static quint32 namePersonGroup(qint64 personId, const QString& name);
    static quint32 deleteRegisteredFace(const QList<qint64>& faceIds);
    static bool deleteRegisteredPersonGroup(const QList<qint64>& personIds);
    static quint32 integratePersonsByIdFrom(qint64 sourceId, qint64 targetId);
    static quint32 integratePersonsByIdFromArray(const QList<qint64>& sourceIds, qint64 targetId);
    static QVariantList makeEnumDictionaryArray() { return makeEnumDictionaryArrayWithSort(false); }
    static QVariantList makeEnumDictionaryArrayWithSort(bool sort);
    static bool personIdExists(const QString& identifier);
    // The mean rating of the catalogued files among the paths (truncated); -1 for no paths,
    // 0 when none of them is catalogued.
    static int favoriteValueOfPathArray(const QStringList& paths);
    // The catalog's code; 0 when none of the paths is catalogued.
    static quint32 setFavoriteValue(int rating, const QStringList& paths);
    static quint32 getFileInformation(const CorvexObjectPtr& file, std::shared_ptr<FileInformation>* info);
    static quint32 getFileInformationAtPath(const QString& path, std::shared_ptr<FileInformation>* info);
    static bool getPersonObjectsFromIds(const QList<qint64>& ids, CorvexObjectList* persons);
    static quint32 getFaceObjectsFromIds(const QList<qint64>& ids, CorvexObjectList* faces);
    static std::optional<CorvexObjectList> getFaceObjectsByPersonId(qint64 personId);
    static quint32 getPersonObject(const CorvexObjectPtr& face, CorvexObjectPtr* person);
    static CorvexObjectPtr getFaceFileObject(const CorvexObjectPtr& face);
    // Ascending person id of two registered-person records.
    static int personIdCompareFunc(const QVariantMap& a, const QVariantMap& b);

    // The counters of profile changes by relationship, searched in this order.
    struct RelationshipCounter {
        qint32 relationship;
        const char* counter;
    };
    static const RelationshipCounter relTypeTable[4];

private:
    void count(const char* counter) const;

    CORVEXHelper* m_helper;
    PersonService* m_persons;
    QList<PersonViewDataItemPtr> m_personDataList;
    std::shared_ptr<SurveyWrapper> m_survey;
};
