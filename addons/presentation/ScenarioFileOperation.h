// The photo operations of the proposals: photos of a period, of every year's same quarter or
// half-year, of a person up to an age, of a family; family counts; ranking and cutting to a
// scenario's photo limit.
#pragma once

#include "addons/presentation/ProposalPhoto.h"
#include "addons/presentation/ProposalReference.h"

#include <QHash>

#include <optional>

class ScenarioFileOperation {
public:
    enum RankingTarget { kRankPerson = 0, kRankEvent = 1, kRankPeriod = 2, kRankDirectory = 3, kRankFamily = 4 };

    static ProposalPhotoList targetPhotos(const ProposalPhotoList& files);
    // Images taken from `from` to `to`, both included, in input order.
    static ProposalPhotoList pickupFileObjListByRange(const ProposalPhotoList& files, const DateRange& range);
    static ProposalPhotoList pickupFileObjByPeriod(const ProposalPhotoList& files, const QDateTime& date, int period);
    // Periods 10 and 11: the same quarter or half-year of every year from the oldest photo's.
    static ProposalPhotoList getCumulativeFileObjList(const ProposalPhotoList& files, const QDateTime& date, int period);
    // Periods 1 to 12.
    static ProposalPhotoList getPeriodFileList(const ProposalPhotoList& files, const QDateTime& date, int period);
    // A person's photos for a condition: from birth to an age ("151NN"), or of the condition's
    // period; nullopt when the condition names neither.
    static std::optional<ProposalPhotoList> createPersonFileList(const ProposalPhotoList& files, const QDateTime& date,
                                                                 const QString& condition, const ProposalPerson& person);
    // The birthday plus some years; 29 February lands on 1 March in a common year.
    static QDateTime getBirthDayDate(const QDate& birthday, int years);
    // Sorted for the ranking target and cut to `maxNumber`.
    static ProposalPhotoList getSortFileDetailInfo(const ProposalPhotoList& files, int rankingTarget, unsigned maxNumber);

    struct RelationCounts {
        int child = 0;
        int parent = 0;
        int self = 0;
        int couple = 0;
    };
    enum RelationGroup { kNoGroup, kChild, kParent, kSelf, kCouple };
    static RelationGroup groupOf(int relationshipType);
    static RelationCounts getCountByRelation(const QList<ProposalPerson>& persons);
    // Family type 0 children with parents, 1 children with self or couple, 2 self and couple
    // without children: the members counted, or 0 when the persons are no such family.
    static int getPersonRelationCount(const QList<ProposalPerson>& persons, int familyType);
    // The photos showing the family, most members first, cut to `maxNumber`.
    static ProposalPhotoList createFamilyPhotoInfo(const ProposalPhotoList& files, int familyType, unsigned maxNumber,
                                                   const QHash<qint64, ProposalPerson>& persons);
    // The family's registered persons on the photos: children then parents (type 0), children,
    // self, couple (1), self and couple (2).
    static QList<ProposalPerson> getFamilyPrincipalPersonObject(const ProposalPhotoList& files, int familyType,
                                                                const QHash<qint64, ProposalPerson>& persons);
};
