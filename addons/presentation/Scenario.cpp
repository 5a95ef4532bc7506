/*
 * Decides whether one scenario yields a proposal on the run date, and with which photos, template
 * and dates. setData has to come first; checkConditions then picks one select function by the
 * scenario's target. That function tries the conditions in their listed order, leaves out those
 * refused by timing or history, and stops at the first one that succeeds. Photo-based targets pass
 * their candidates to accept, which fills the result members, while the target without photos
 * fills them itself. A return of 0 means no error, not that something was chosen: a successful
 * selection shows in m_fileObjectList being set.
 */
#include "addons/presentation/Scenario.h"

#include "addons/presentation/ProposalReference.h"
#include "addons/presentation/ScenarioDefine.h"
#include "addons/presentation/ScenarioFileOperation.h"
#include "addons/presentation/ScenarioManager.h"
#include "addons/presentation/ScenarioTemplate.h"

#include <QSet>

#include <algorithm>

namespace {

// Entries that are not whole numbers are dropped without an error: "1, x,3" gives 1 and 3.
QList<int> numbersOf(const QString& text)
{
    QList<int> out;
    for (const QString& part : text.split(u',', Qt::SkipEmptyParts)) {
        bool ok = false;
        const int v = part.trimmed().toInt(&ok);
        if (ok)
            out.append(v);
    }
    return out;
}

bool isBirthdayCode(const QString& part)
{
    return part.size() == 5 && part.startsWith(u"120");
}

} // namespace

quint32 Scenario::setData(const ScenarioManager* manager, const ScenarioSettings& settings)
{
    if (!manager)
        return kNoManager;
    // Only the pointer is kept, so the manager has to outlive its use here; the settings are
    // copied.
    m_manager = manager;
    m_settings = settings;
    return 0;
}

int Scenario::artifactType() const
{
    return ScenarioDefine::getArtifactType(m_settings.artifactType);
}

int Scenario::proposedTarget() const
{
    return ScenarioDefine::getProposedTarget(m_settings.proposedTarget);
}

const ProposalPhotoList& Scenario::fileObjectList() const
{
    // The static empty list gives the returned reference something lasting to refer to when
    // nothing was selected. A selection without photos also looks empty through this accessor.
    static const ProposalPhotoList kNone;
    return m_fileObjectList ? *m_fileObjectList : kNone;
}

quint32 Scenario::checkConditions()
{
    if (!m_manager)
        return kNoManager;
    // Worked out before any selection because dateForHistory reads it. It covers all conditions,
    // including those that will not fire, and the last non-zero timing wins.
    m_proposedTiming = 0;
    for (const ScenarioCondition& c : std::as_const(m_settings.conditionSettings)) {
        for (const QString& part : ProposalReference::parts(c.conditionValue)) {
            if (const int timing = ScenarioDefine::getProposedTiming(part))
                m_proposedTiming = timing;
        }
    }
    switch (proposedTarget()) {
    case ScenarioDefine::kPerson:
        if (m_settings.targetPerson.isEmpty())
            return kNoTargetPerson;
        return selectPerson();
    case ScenarioDefine::kEvent: {
        if (m_settings.targetEvent.isEmpty())
            return kNoTargetEvent;
        // An empty sub type means events of every sub type are accepted.
        const bool matchSub = !m_settings.targetEventSub.isEmpty();
        // 2 proposes single events and 1 works on event masters; with other values the scenario
        // ends without a selection.
        if (m_settings.targetEventDB == 2)
            return selectEvent(matchSub);
        if (m_settings.targetEventDB == 1)
            return selectEventMaster(matchSub);
        return 0;
    }
    case ScenarioDefine::kPeriod:
        return selectPeriod();
    case ScenarioDefine::kDirectory:
        return selectDirectory();
    case ScenarioDefine::kFamily:
        if (m_settings.targetFamilyType.isEmpty())
            return kNoTargetFamily;
        return selectFamily();
    case ScenarioDefine::kNoImage:
        return selectNoImage();
    default:
        return 0;
    }
}

bool Scenario::fires(const ScenarioCondition& condition) const
{
    // Uses the manager without a check, as the other helpers do; checkConditions has already
    // refused a null one.
    return ProposalReference::checkTiming(m_manager->processDate(), condition.conditionValue);
}

// Timing 14 covers December and January, which lie in two calendar years. With the yearly key
// (period 2), a run in January 2025 is dated 2024-12-01, so it shares the key "2024" with the
// December runs. Otherwise the key would change to "2025" in mid-season and the repeat count would
// start again. Both reading and writing the history go through this date, so the keys agree.
QDateTime Scenario::dateForHistory() const
{
    const QDateTime run = m_manager->processDate();
    if (ScenarioDefine::getProposedPeriod(m_settings.proposalPeriod) == 2 && m_proposedTiming == 14
        && run.date().month() != 12)
        return ProposalReference::startOfDay(QDate(run.date().year() - 1, 12, 1));
    return run;
}

QList<ProposalHistory> Scenario::pickupProposalHistory(unsigned conditionId) const
{
    QList<ProposalHistory> out;
    if (!m_manager->proposalHistoryList())
        return out;
    const QString key = ProposalReference::getProposedPeriod(m_settings.proposalPeriod, dateForHistory());
    for (const ProposalHistory& h : *m_manager->proposalHistoryList()) {
        if (h.scenarioId.value_or(QString()) != m_settings.scenarioId || h.conditionId != conditionId)
            continue;
        // An empty key turns the period test off, and records from all periods then count towards
        // the limit.
        if (!key.isEmpty() && h.proposalPeriod.value_or(QString()) != key)
            continue;
        out.append(h);
    }
    return out;
}

// Checks the condition as a whole, for selections whose history record names no person or event;
// where it does, filterByHistory checks each id instead.
bool Scenario::passesHistory(const ScenarioCondition& condition) const
{
    const int limit = ProposalReference::getProposalLimit(condition.conditionValue);
    const auto& history = m_manager->proposalHistoryList();
    // Limit 0 means the condition may repeat freely.
    if (limit == 0 || !history || history->isEmpty())
        return true;
    for (const ProposalHistory& h : pickupProposalHistory(condition.conditionId)) {
        // The stored number is how often the proposal was already made: with limit 2, a record at
        // 1 still passes and one at 2 refuses.
        if (h.proposalNumber >= unsigned(limit))
            return false;
    }
    return true;
}

// Keeps the ids that may still be proposed. The member pointer chooses which id of the record is
// compared, so one function serves persons, events and event masters.
QList<qint64> Scenario::filterByHistory(const QList<qint64>& ids, unsigned conditionId, int limit,
                                        std::optional<QString> ProposalHistory::*field) const
{
    const auto& history = m_manager->proposalHistoryList();
    QList<qint64> out;
    const QList<ProposalHistory> current =
        history && !history->isEmpty() ? pickupProposalHistory(conditionId) : QList<ProposalHistory>();
    for (qint64 id : ids) {
        bool seen = false;
        bool allowed = false;
        for (const ProposalHistory& h : current) {
            // The history stores ids as text. A missing one reads as 0 and thus does not match an
            // ordinary non-zero id.
            if ((h.*field).value_or(QStringLiteral("0")).toLongLong() != id)
                continue;
            seen = true;
            if (h.proposalNumber < unsigned(limit))
                allowed = true;
        }
        // An id passes when it has no record in the current period, or at least one record below
        // the limit. With limit 2, an id recorded at 1 stays and one recorded only at 2 goes.
        // Repeated ids are kept once.
        if ((!seen || allowed) && !out.contains(id))
            out.append(id);
    }
    std::sort(out.begin(), out.end());
    return out;
}

// Reads m_persons, m_eventMaster and m_event, so a select function has to set them before it calls
// accept.
void Scenario::createProposalHistoryData(unsigned conditionId, int limit)
{
    // Reset first, so that a condition without a limit leaves no record from an earlier attempt.
    m_historyNew.reset();
    if (limit == 0)
        return;
    ProposalHistory h;
    h.scenarioId = m_settings.scenarioId;
    h.conditionId = conditionId;
    // Limited to the person target because the family selection fills m_persons as well, and its
    // history is checked per condition without a person id.
    if (proposedTarget() == ScenarioDefine::kPerson && !m_persons.isEmpty())
        h.personId = QString::number(m_persons.first().personId);
    if (m_eventMaster)
        h.eventMasterId = QString::number(m_eventMaster->eventMasterId);
    if (m_event)
        h.eventId = QString::number(m_event->eventId);
    if (!m_settings.proposalPeriod.isEmpty())
        h.proposalPeriod = ProposalReference::getProposedPeriod(m_settings.proposalPeriod, dateForHistory());
    // Only a starting value: updateProposalHistory replaces it with the count that follows from
    // the stored record.
    h.proposalNumber = 1;
    m_historyNew = h;
}

ProposalPhotoList Scenario::filesOf(const QList<qint64>& fileIds) const
{
    ProposalPhotoList out;
    for (qint64 id : fileIds) {
        // Ids the manager does not find are skipped, so the result can be shorter than the input;
        // the order is kept.
        if (const ProposalPhoto* f = m_manager->fileById(id))
            out.append(*f);
    }
    return out;
}

// The common last step of the photo-based selections. All tests come before the first result
// member is written, so a refusal changes nothing here and the caller can go on to its next
// candidate.
bool Scenario::accept(const ProposalPhotoList& files, int rankingTarget, const ScenarioCondition& condition)
{
    if (files.isEmpty())
        return false;
    // One file without sensing data refuses the whole set rather than being left out of it.
    for (const ProposalPhoto& f : files) {
        if (!f.hasSensingData)
            return false;
    }
    // Ranking comes before the template choice, because the template is looked up by the number of
    // photos that remain after ranking.
    const ProposalPhotoList ranked =
        ScenarioFileOperation::getSortFileDetailInfo(files, rankingTarget, m_settings.usingPhotosLimit);
    if (ranked.isEmpty())
        return false;
    QString path;
    // Success needs both a 0 return and a path: a 0 with an empty path still counts as no
    // template.
    if (ScenarioTemplateChoice::getTemplateFilePath(m_settings, unsigned(ranked.size()), m_manager->language(),
                                                    m_manager->addOnThemeFolderPath(),
                                                    m_manager->userDownloadFolderPath(), &path)
            != 0
        || path.isEmpty())
        return false;
    m_templatePath = path;
    m_conditionId = condition.conditionId;
    createProposalHistoryData(condition.conditionId, ProposalReference::getProposalLimit(condition.conditionValue));
    createCalendarInfo();
    createBaseDateInfo();
    m_fileObjectList = ranked;
    return true;
}

int Scenario::ageAt(const QDate& birthday, const QDate& when)
{
    int age = when.year() - birthday.year();
    // One less until the birthday is reached: born 2000-06-15, the age on 2024-06-14 is 24 - 1 =
    // 23. Someone born on 29 February turns a year older on 1 March in other years.
    if (when.month() < birthday.month() || (when.month() == birthday.month() && when.day() < birthday.day()))
        --age;
    return age;
}

// True from the day after the birthday on which the person reaches the age, up to and including
// the next birthday. Born 2000-06-15 with age 5, that is 2005-06-16 to 2006-06-15.
bool Scenario::isInBirthdayWindow(const QDate& birthday, int age, const QDate& when)
{
    const auto next = [&birthday](int k) {
        const bool leapDay = birthday.month() == 2 && birthday.day() == 29;
        // Qt's addYears moves 29 February to the 28th in a common year. Two days are then added,
        // so 1 March takes the place of the birthday: born 2000-02-29, the window for age 5 opens
        // on 2005-03-02.
        const int extra = leapDay && !ProposalReference::isLeapYear(birthday.year() + k) ? 2 : 1;
        return birthday.addYears(k).addDays(extra);
    };
    return when >= next(age) && when < next(age + 1);
}

quint32 Scenario::selectPerson()
{
    // Without an age limit there is nothing to select by, and the scenario ends without an error.
    if (m_settings.ageLimit.trimmed().isEmpty())
        return 0;
    const QList<int> relations = numbersOf(m_settings.targetPerson);
    const int ageLimit = ScenarioDefine::codeValue(m_settings.ageLimit);
    // Boundary 0 means "at most the limit", other values "at least". Text that is not a number is
    // read as 0 before the lookup.
    const bool atMost = ScenarioDefine::getAgeBoundary(unsigned(m_settings.ageBoundary.trimmed().toUInt())) == 0;
    const QDate today = m_manager->processDate().date();

    QList<ProposalPerson> candidates;
    for (const ProposalPerson& p : m_manager->catalog().persons) {
        if (p.personState != 2 || !relations.contains(p.relationshipType) || !p.birthday.isValid())
            continue;
        const int age = ageAt(p.birthday, today);
        if (atMost ? age <= ageLimit : age >= ageLimit)
            candidates.append(p);
    }
    if (candidates.isEmpty())
        return 0;
    // Sorting by id fixes the order of the attempts: the lowest id with an acceptable photo set
    // wins, whatever the catalog's order.
    std::sort(candidates.begin(), candidates.end(),
              [](const ProposalPerson& a, const ProposalPerson& b) { return a.personId < b.personId; });

    for (const ScenarioCondition& condition : std::as_const(m_settings.conditionSettings)) {
        if (!fires(condition))
            continue;
        // Each condition starts from the full candidate list, since the filters below remove
        // persons for this condition only.
        QList<ProposalPerson> persons = candidates;
        const QStringList parts = ProposalReference::parts(condition.conditionValue);
        if (std::any_of(parts.begin(), parts.end(), isBirthdayCode)) {
            // The window is tested against the scenario's age limit, not the person's current age.
            // With limit 5, only those between their fifth and sixth birthday stay, even if the
            // boundary lets in others.
            persons.removeIf([&](const ProposalPerson& p) { return !isInBirthdayWindow(p.birthday, ageLimit, today); });
            if (persons.isEmpty())
                continue;
        }
        const auto& history = m_manager->proposalHistoryList();
        if (history && !history->isEmpty()) {
            QList<qint64> ids;
            for (const ProposalPerson& p : std::as_const(persons))
                ids.append(p.personId);
            const QList<qint64> kept =
                filterByHistory(ids, condition.conditionId, ProposalReference::getProposalLimit(condition.conditionValue),
                                &ProposalHistory::personId);
            persons.removeIf([&](const ProposalPerson& p) { return !kept.contains(p.personId); });
            if (persons.isEmpty())
                continue;
        }
        for (const ProposalPerson& person : std::as_const(persons)) {
            ProposalPhotoList photos;
            for (const ProposalPhoto& f : m_manager->catalog().files) {
                if (f.personIds.contains(person.personId))
                    photos.append(f);
            }
            const std::optional<ProposalPhotoList> own = ScenarioFileOperation::createPersonFileList(
                photos, m_manager->processDate(), condition.conditionValue, person);
            // No list at all means this person does not suit the condition; the next one is tried.
            if (!own)
                continue;
            // Set before accept, which takes the history's person id and a birthday base date from
            // it. It is cleared again on refusal, so a failed candidate does not stay behind in
            // the results.
            m_persons = {person};
            if (accept(*own, ScenarioFileOperation::kRankPerson, condition))
                return 0;
            m_persons.clear();
        }
    }
    return 0;
}

QList<ProposalEventMaster> Scenario::candidateMasters(bool matchSubType) const
{
    const int type = ScenarioDefine::codeValue(m_settings.targetEvent);
    const int sub = ScenarioDefine::codeValue(m_settings.targetEventSub);
    QList<ProposalEventMaster> out;
    for (const ProposalEventMaster& m : m_manager->catalog().masters) {
        // Types are compared by code value rather than as text, so two spellings with the same
        // value match.
        if (ScenarioDefine::codeValue(m.eventType) != type)
            continue;
        if (matchSubType && ScenarioDefine::codeValue(m.eventSubType) != sub)
            continue;
        out.append(m);
    }
    std::sort(out.begin(), out.end(), [](const ProposalEventMaster& a, const ProposalEventMaster& b) {
        return a.eventMasterId < b.eventMasterId;
    });
    return out;
}

quint32 Scenario::selectEventMaster(bool matchSubType)
{
    const QList<ProposalEventMaster> masters = candidateMasters(matchSubType);
    if (masters.isEmpty())
        return 0;
    const int trigger = ScenarioDefine::getEventTrigger(m_settings.eventTrigger);
    for (const ScenarioCondition& condition : std::as_const(m_settings.conditionSettings)) {
        if (!fires(condition))
            continue;
        // Reported only once a condition fires; if none does, the function returns 0 even for an
        // unsupported trigger.
        if (trigger == ScenarioDefine::kUnsupportedTrigger)
            return kUnsupportedTrigger;
        // Here the photos of all matching masters form one pool, limited to the condition's
        // period. m_eventMaster stays unset, so the history record names no master and the limit
        // is checked for the condition as a whole.
        if (trigger == ScenarioDefine::kPeriodOfAllMasters) {
            const int period = ProposalReference::getSelectPeriodPhotos(condition.conditionValue);
            if (period == 0 || !passesHistory(condition))
                continue;
            QList<qint64> ids;
            for (const ProposalEventMaster& m : masters)
                ids.append(m.fileIds);
            const ProposalPhotoList files =
                ScenarioFileOperation::getPeriodFileList(filesOf(ids), m_manager->processDate(), period);
            if (accept(files, ScenarioFileOperation::kRankEvent, condition))
                return 0;
            continue;
        }
        QList<qint64> ids;
        for (const ProposalEventMaster& m : masters)
            ids.append(m.eventMasterId);
        const auto& history = m_manager->proposalHistoryList();
        if (history && !history->isEmpty())
            ids = filterByHistory(ids, condition.conditionId,
                                  ProposalReference::getProposalLimit(condition.conditionValue),
                                  &ProposalHistory::eventMasterId);
        for (const ProposalEventMaster& m : masters) {
            if (!ids.contains(m.eventMasterId))
                continue;
            // Set before accept so that the history record gets the master's id. The reset below
            // keeps a refused master out of later attempts.
            m_eventMaster = m;
            if (accept(filesOf(m.fileIds), ScenarioFileOperation::kRankEvent, condition))
                return 0;
            m_eventMaster.reset();
        }
    }
    return 0;
}

quint32 Scenario::selectEvent(bool matchSubType)
{
    const QList<ProposalEventMaster> masters = candidateMasters(matchSubType);
    // The pairs point into the masters list, which therefore has to stay unchanged and alive until
    // the function ends.
    QList<std::pair<ProposalEvent, const ProposalEventMaster*>> events;
    for (const ProposalEventMaster& m : masters) {
        for (const ProposalEvent& e : m.events)
            events.append({e, &m});
    }
    if (events.isEmpty())
        return 0;
    // Sorted across masters, so events are tried by their own id and not grouped by master.
    std::sort(events.begin(), events.end(),
              [](const auto& a, const auto& b) { return a.first.eventId < b.first.eventId; });
    for (const ScenarioCondition& condition : std::as_const(m_settings.conditionSettings)) {
        if (!fires(condition))
            continue;
        QList<qint64> ids;
        for (const auto& e : events)
            ids.append(e.first.eventId);
        const auto& history = m_manager->proposalHistoryList();
        if (history && !history->isEmpty())
            ids = filterByHistory(ids, condition.conditionId,
                                  ProposalReference::getProposalLimit(condition.conditionValue), &ProposalHistory::eventId);
        for (const auto& [event, master] : events) {
            // An event lacking a valid start or end has no usable range and is passed over.
            if (!ids.contains(event.eventId) || !event.start.isValid() || !event.end.isValid())
                continue;
            // Whole days at both ends: an event from 3 to 5 May includes photos from 3 May
            // 00:00:00 to 5 May 23:59:59.
            const DateRange range{ProposalReference::startOfDay(event.start), ProposalReference::endOfDay(event.end)};
            // Both are set, so the history record carries the event's id and its master's id; both
            // have to be reset together on refusal.
            m_eventMaster = *master;
            m_event = event;
            if (accept(ScenarioFileOperation::pickupFileObjListByRange(filesOf(master->fileIds), range),
                       ScenarioFileOperation::kRankEvent, condition))
                return 0;
            m_eventMaster.reset();
            m_event.reset();
        }
    }
    return 0;
}

quint32 Scenario::selectPeriod()
{
    for (const ScenarioCondition& condition : std::as_const(m_settings.conditionSettings)) {
        const int period = ProposalReference::getSelectPeriodPhotos(condition.conditionValue);
        // A condition that names no photo period cannot select anything for this target.
        if (period == 0 || !fires(condition) || !passesHistory(condition))
            continue;
        const ProposalPhotoList files =
            ScenarioFileOperation::getPeriodFileList(m_manager->catalog().files, m_manager->processDate(), period);
        if (accept(files, ScenarioFileOperation::kRankPeriod, condition))
            return 0;
    }
    return 0;
}

quint32 Scenario::selectDirectory()
{
    for (const ScenarioCondition& condition : std::as_const(m_settings.conditionSettings)) {
        if (!fires(condition) || !passesHistory(condition))
            continue;
        QHash<QString, ProposalPhotoList> byFolder;
        // Holds each folder once, in the order first met, because a QHash has no dependable order
        // of its own. It must be filled before the photo is appended below, as that call creates
        // the entry the test looks for.
        QStringList folders;
        for (const ProposalPhoto& f : m_manager->catalog().files) {
            const QString folder = f.folder();
            if (!byFolder.contains(folder))
                folders.append(folder);
            byFolder[folder].append(f);
        }
        const int period = ProposalReference::getSelectPeriodPhotos(condition.conditionValue);
        // Folders are tried in the order shuffle returns, and the first accepted one wins.
        for (const QString& folder : ScenarioSettingMain::shuffle(folders)) {
            ProposalPhotoList files = byFolder.value(folder);
            // The period is optional for this target: without one, all photos of the folder are
            // candidates.
            if (period != 0)
                files = ScenarioFileOperation::getPeriodFileList(files, m_manager->processDate(), period);
            if (accept(files, ScenarioFileOperation::kRankDirectory, condition))
                return 0;
        }
    }
    return 0;
}

quint32 Scenario::selectFamily()
{
    const int familyType = ScenarioDefine::getFamilyType(m_settings.targetFamilyType);
    // Ends early when the catalog has no person counted for this family type, which saves
    // searching the photos for each condition.
    if (ScenarioFileOperation::getPersonRelationCount(m_manager->catalog().persons, familyType) == 0)
        return 0;
    for (const ScenarioCondition& condition : std::as_const(m_settings.conditionSettings)) {
        const int period = ProposalReference::getSelectPeriodPhotos(condition.conditionValue);
        if (period == 0 || !fires(condition) || !passesHistory(condition))
            continue;
        const ProposalPhotoList inPeriod =
            ScenarioFileOperation::getPeriodFileList(m_manager->catalog().files, m_manager->processDate(), period);
        const ProposalPhotoList family = ScenarioFileOperation::createFamilyPhotoInfo(
            inPeriod, familyType, m_settings.usingPhotosLimit, m_manager->personsById());
        if (family.isEmpty())
            continue;
        // Taken from all photos in the period, not only from the chosen family photos. It has to
        // be set before accept, because the base date can come from the first person's birthday.
        m_persons = ScenarioFileOperation::getFamilyPrincipalPersonObject(inPeriod, familyType, m_manager->personsById());
        if (accept(family, ScenarioFileOperation::kRankFamily, condition))
            return 0;
        m_persons.clear();
    }
    return 0;
}

quint32 Scenario::selectNoImage()
{
    for (const ScenarioCondition& condition : std::as_const(m_settings.conditionSettings)) {
        if (!fires(condition) || !passesHistory(condition))
            continue;
        QString path;
        // Asks for a template for 0 photos. When none is found, the next condition gets its turn.
        if (ScenarioTemplateChoice::getTemplateFilePath(m_settings, 0, m_manager->language(),
                                                        m_manager->addOnThemeFolderPath(),
                                                        m_manager->userDownloadFolderPath(), &path)
                != 0
            || path.isEmpty())
            continue;
        m_templatePath = path;
        m_conditionId = condition.conditionId;
        createProposalHistoryData(condition.conditionId, ProposalReference::getProposalLimit(condition.conditionValue));
        createCalendarInfo();
        createBaseDateInfo();
        // An empty list is stored rather than left unset, so this selection still counts as made
        // although it has no photos.
        m_fileObjectList = ProposalPhotoList();
        return 0;
    }
    return 0;
}

// The year and month follow from the run date, while the period depends only on the artifact and
// calendar types.
void Scenario::createCalendarInfo()
{
    const int kind = artifactType();
    const int calendarType = ScenarioDefine::getCalendarType(m_settings.calendarType);
    m_calendarYear = ScenarioTemplateChoice::getCreateCalendarYear(m_manager->processDate(), kind, calendarType);
    m_calendarMonth = ScenarioTemplateChoice::getCreateCalendarMonth(m_manager->processDate(), kind, calendarType);
    m_calendarPeriod = ScenarioTemplateChoice::getCreateCalendarPeriod(kind, calendarType);
}

void Scenario::createBaseDateInfo()
{
    // Reset first, so every early return below leaves no base date.
    m_baseDate.reset();
    if (m_settings.baseDateSettings.isEmpty())
        return;
    // Only the first base date setting is used, and it is copied so that the scenario's settings
    // stay unchanged.
    ScenarioBaseDateInfo info = m_settings.baseDateSettings.first();
    switch (ScenarioDefine::getBaseDateCondition(info.condition)) {
    case 2:
        // Without a person or a valid birthday there is no base date, but the proposal itself
        // still stands.
        if (m_persons.isEmpty() || !m_persons.first().birthday.isValid())
            return;
        info.baseDate = ProposalReference::startOfDay(m_persons.first().birthday);
        break;
    case 1:
        // The time of day is kept, and a run on 2024-02-29 gives 2023-02-28.
        info.baseDate = m_manager->processDate().addYears(-1);
        break;
    default:
        return;
    }
    m_baseDate = info;
}
