// One scenario's search for something to propose now: a person, an event, a period, a folder,
// a family or no photos at all, with the ranked photos and the theme page to lay them out on.
#pragma once

#include "addons/presentation/ProposalHistory.h"
#include "addons/presentation/ProposalPhoto.h"
#include "addons/presentation/ScenarioSettings.h"

#include <optional>

class ScenarioManager;

class Scenario {
public:
    // Statuses of a search.
    static constexpr quint32 kNoManager = 99;
    static constexpr quint32 kNoTargetPerson = 7;
    static constexpr quint32 kNoTargetEvent = 8;
    static constexpr quint32 kNoTargetFamily = 9;
    static constexpr quint32 kUnsupportedTrigger = 14;

    quint32 setData(const ScenarioManager* manager, const ScenarioSettings& settings);
    // Runs the target's search; afterwards `isAccepted` tells whether it proposes something.
    quint32 checkConditions();

    bool isAccepted() const { return m_fileObjectList.has_value(); }
    const ScenarioSettings& settings() const { return m_settings; }
    int artifactType() const;
    int proposedTarget() const;
    const ProposalPhotoList& fileObjectList() const;
    const QList<ProposalPerson>& personObjectList() const { return m_persons; }
    const std::optional<ProposalEventMaster>& eventMaster() const { return m_eventMaster; }
    const std::optional<ProposalEvent>& event() const { return m_event; }
    unsigned conditionId() const { return m_conditionId; }
    const QString& templatePath() const { return m_templatePath; }
    unsigned calendarYear() const { return m_calendarYear; }
    unsigned calendarMonth() const { return m_calendarMonth; }
    unsigned calendarPeriod() const { return m_calendarPeriod; }
    const std::optional<ScenarioBaseDateInfo>& baseDate() const { return m_baseDate; }
    int proposedTiming() const { return m_proposedTiming; }
    const std::optional<ProposalHistory>& proposalHistoryNew() const { return m_historyNew; }

    // The date the history keys are formed from.
    QDateTime dateForHistory() const;
    // The records of this scenario and condition in the current period key.
    QList<ProposalHistory> pickupProposalHistory(unsigned conditionId) const;
    void createProposalHistoryData(unsigned conditionId, int limit);

    // Age in whole years at `when`.
    static int ageAt(const QDate& birthday, const QDate& when);
    // True when `when` lies in the year after the person's birthday of age `age`.
    static bool isInBirthdayWindow(const QDate& birthday, int age, const QDate& when);

private:
    quint32 selectPerson();
    quint32 selectEventMaster(bool matchSubType);
    quint32 selectEvent(bool matchSubType);
    quint32 selectPeriod();
    quint32 selectDirectory();
    quint32 selectFamily();
    quint32 selectNoImage();

    bool fires(const ScenarioCondition& condition) const;
    // False when the condition reached its limit in the current period.
    bool passesHistory(const ScenarioCondition& condition) const;
    // Candidates whose history still allows a proposal, by ascending id.
    QList<qint64> filterByHistory(const QList<qint64>& ids, unsigned conditionId, int limit,
                                  std::optional<QString> ProposalHistory::*field) const;
    QList<ProposalEventMaster> candidateMasters(bool matchSubType) const;
    ProposalPhotoList filesOf(const QList<qint64>& fileIds) const;
    bool accept(const ProposalPhotoList& files, int rankingTarget, const ScenarioCondition& condition);
    void createCalendarInfo();
    void createBaseDateInfo();

    const ScenarioManager* m_manager = nullptr;
    ScenarioSettings m_settings;
    std::optional<ProposalPhotoList> m_fileObjectList;
    QList<ProposalPerson> m_persons;
    std::optional<ProposalEventMaster> m_eventMaster;
    std::optional<ProposalEvent> m_event;
    unsigned m_conditionId = 0;
    QString m_templatePath;
    unsigned m_calendarYear = 0;
    unsigned m_calendarMonth = 0;
    unsigned m_calendarPeriod = 0;
    std::optional<ScenarioBaseDateInfo> m_baseDate;
    int m_proposedTiming = 0;
    std::optional<ProposalHistory> m_historyNew;
};
