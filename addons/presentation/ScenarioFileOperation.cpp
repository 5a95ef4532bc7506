#include "addons/presentation/ScenarioFileOperation.h"

#include <QSet>

#include <algorithm>

ProposalPhotoList ScenarioFileOperation::targetPhotos(const ProposalPhotoList& files)
{
    ProposalPhotoList out;
    for (const ProposalPhoto& f : files) {
        if (f.isTarget())
            out.append(f);
    }
    return out;
}

ProposalPhotoList ScenarioFileOperation::pickupFileObjListByRange(const ProposalPhotoList& files, const DateRange& range)
{
    ProposalPhotoList out;
    if (!range.isValid())
        return out;
    for (const ProposalPhoto& f : files) {
        if (f.fileType == 1 && range.contains(f.takenDateTime))
            out.append(f);
    }
    return out;
}

ProposalPhotoList ScenarioFileOperation::pickupFileObjByPeriod(const ProposalPhotoList& files, const QDateTime& date,
                                                               int period)
{
    return pickupFileObjListByRange(files, ProposalReference::getRangeDate(date, period));
}

ProposalPhotoList ScenarioFileOperation::getCumulativeFileObjList(const ProposalPhotoList& files, const QDateTime& date,
                                                                  int period)
{
    ProposalPhotoList out;
    if (files.isEmpty() || (period != 10 && period != 11))
        return out;
    ProposalPhotoList sorted = files;
    std::stable_sort(sorted.begin(), sorted.end(), [](const ProposalPhoto& a, const ProposalPhoto& b) {
        return a.takenDateTime < b.takenDateTime;
    });
    const QDate oldest = sorted.first().takenDateTime.date();
    if (!oldest.isValid())
        return out;
    const QDate runDay = date.date();
    // The run date moved into the oldest photo's year, then a year on at a time.
    QDate d(oldest.year(), runDay.month(), 1);
    d = d.addDays(std::min(runDay.day(), d.daysInMonth()) - 1);
    const QDateTime runTime = date;
    for (QDateTime step(d, date.time()); step <= runTime; step = step.addYears(1))
        out.append(pickupFileObjByPeriod(files, step, period == 10 ? 5 : 6));
    return out;
}

ProposalPhotoList ScenarioFileOperation::getPeriodFileList(const ProposalPhotoList& files, const QDateTime& date,
                                                           int period)
{
    if (period == 12)
        return files;
    if (period == 10 || period == 11)
        return getCumulativeFileObjList(files, date, period);
    return pickupFileObjByPeriod(files, date, period);
}

QDateTime ScenarioFileOperation::getBirthDayDate(const QDate& birthday, int years)
{
    if (!birthday.isValid())
        return {};
    const int year = birthday.year() + years;
    QDate day = birthday.addYears(years);
    if (birthday.month() == 2 && birthday.day() == 29 && !ProposalReference::isLeapYear(year))
        day = QDate(year, 3, 1);
    return ProposalReference::startOfDay(day);
}

std::optional<ProposalPhotoList> ScenarioFileOperation::createPersonFileList(const ProposalPhotoList& files,
                                                                            const QDateTime& date,
                                                                            const QString& condition,
                                                                            const ProposalPerson& person)
{
    for (const QString& part : ProposalReference::parts(condition)) {
        if (part.size() != 5 || !part.startsWith(u"151"))
            continue;
        const int years = part.right(2).toInt();
        if (years == 0)
            break;
        if (!person.birthday.isValid())
            return ProposalPhotoList();
        return pickupFileObjListByRange(files, {ProposalReference::startOfDay(person.birthday),
                                                getBirthDayDate(person.birthday, years)});
    }
    const int period = ProposalReference::getSelectPeriodPhotos(condition);
    if (period == 0)
        return std::nullopt;
    // Periods beyond the range table take the whole period pick.
    return getPeriodFileList(files, date, period);
}

ProposalPhotoList ScenarioFileOperation::getSortFileDetailInfo(const ProposalPhotoList& files, int rankingTarget,
                                                              unsigned maxNumber)
{
    ProposalPhotoList sorted = files;
    const bool byDate = rankingTarget == kRankPerson || rankingTarget == kRankEvent || rankingTarget == kRankFamily;
    std::stable_sort(sorted.begin(), sorted.end(), [byDate](const ProposalPhoto& a, const ProposalPhoto& b) {
        if (a.rating != b.rating)
            return a.rating > b.rating;
        if (a.printCount != b.printCount)
            return a.printCount > b.printCount;
        if (a.browseCount != b.browseCount)
            return a.browseCount > b.browseCount;
        return byDate && a.takenDateTime < b.takenDateTime;
    });
    if (sorted.size() > qsizetype(maxNumber))
        sorted.resize(maxNumber);
    return sorted;
}

ScenarioFileOperation::RelationGroup ScenarioFileOperation::groupOf(int type)
{
    switch (type) {
    case 2: case 3: case 4: case 5: return kChild;
    case 8: case 9: case 11: case 12: return kParent;
    case 1: return kSelf;
    case 6: case 7: return kCouple;
    default: return kNoGroup;
    }
}

ScenarioFileOperation::RelationCounts ScenarioFileOperation::getCountByRelation(const QList<ProposalPerson>& persons)
{
    RelationCounts c;
    for (const ProposalPerson& p : persons) {
        switch (groupOf(p.relationshipType)) {
        case kChild: ++c.child; break;
        case kParent: ++c.parent; break;
        case kSelf: ++c.self; break;
        case kCouple: ++c.couple; break;
        case kNoGroup: break;
        }
    }
    return c;
}

int ScenarioFileOperation::getPersonRelationCount(const QList<ProposalPerson>& persons, int familyType)
{
    const RelationCounts c = getCountByRelation(persons);
    switch (familyType) {
    case 0: return c.child > 0 && c.parent > 0 ? c.child + c.parent : 0;
    case 1: return c.child > 0 && (c.self > 0 || c.couple > 0) ? c.child + c.self + c.couple : 0;
    case 2: return c.child == 0 && c.self > 0 && c.couple > 0 ? c.self + c.couple : 0;
    default: return 0;
    }
}

namespace {

QList<ProposalPerson> personsOf(const ProposalPhoto& file, const QHash<qint64, ProposalPerson>& persons)
{
    QList<ProposalPerson> out;
    for (const qint64 id : file.personIds) {
        const auto it = persons.constFind(id);
        if (it != persons.constEnd())
            out.append(*it);
    }
    return out;
}

} // namespace

ProposalPhotoList ScenarioFileOperation::createFamilyPhotoInfo(const ProposalPhotoList& files, int familyType,
                                                              unsigned maxNumber,
                                                              const QHash<qint64, ProposalPerson>& persons)
{
    struct Entry {
        ProposalPhoto file;
        int personCount;
    };
    QList<Entry> entries;
    for (const ProposalPhoto& f : files) {
        const int count = getPersonRelationCount(personsOf(f, persons), familyType);
        if (count > 0)
            entries.append({f, count});
    }
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        if (a.personCount != b.personCount)
            return a.personCount > b.personCount;
        if (a.file.rating != b.file.rating)
            return a.file.rating > b.file.rating;
        if (a.file.printCount != b.file.printCount)
            return a.file.printCount > b.file.printCount;
        if (a.file.browseCount != b.file.browseCount)
            return a.file.browseCount > b.file.browseCount;
        return a.file.takenDateTime < b.file.takenDateTime;
    });
    ProposalPhotoList out;
    for (const Entry& e : entries) {
        if (out.size() >= qsizetype(maxNumber))
            break;
        out.append(e.file);
    }
    return out;
}

QList<ProposalPerson> ScenarioFileOperation::getFamilyPrincipalPersonObject(const ProposalPhotoList& files,
                                                                           int familyType,
                                                                           const QHash<qint64, ProposalPerson>& persons)
{
    QList<ProposalPerson> groups[5];
    QSet<qint64> seen;
    for (const ProposalPhoto& f : files) {
        for (const ProposalPerson& p : personsOf(f, persons)) {
            if (p.personState != 2 || seen.contains(p.personId))
                continue;
            const RelationGroup g = groupOf(p.relationshipType);
            if (g == kNoGroup)
                continue;
            seen.insert(p.personId);
            groups[g].append(p);
        }
    }
    switch (familyType) {
    case 0: return groups[kChild] + groups[kParent];
    case 1: return groups[kChild] + groups[kSelf] + groups[kCouple];
    case 2: return groups[kSelf] + groups[kCouple];
    default: return {};
    }
}
