// The selection of one proposal run: the scenarios tried in their order against the catalog
// until two collages, a card and a calendar are chosen, and the history of what was proposed.
#pragma once

#include "addons/presentation/ProposalCatalog.h"
#include "addons/presentation/ProposalHistory.h"
#include "addons/presentation/Scenario.h"

#include <QHash>

#include <functional>
#include <memory>
#include <optional>

class ScenarioManager {
public:
    static constexpr quint32 kNoCatalogData = 2;
    static constexpr quint32 kNoRegion = 11;
    static constexpr quint32 kNoThemeFolder = 12;
    static constexpr quint32 kCancelled = 99;
    static constexpr qint32 kNothingProposed = -1;

    using CatalogReader = std::function<quint32(ProposalCatalogData*)>;

    ScenarioManager(const QString& presentationFolder, const QString& addOnFolder);

    void setLanguage(const QString& language) { m_language = language; }
    void setAddOnThemeFolderPath(const QString& path) { m_addOnThemeFolderPath = path; }
    void setUserDownloadFolderPath(const QString& path) { m_userDownloadFolderPath = path; }
    void setCancelCheck(std::function<bool()> cancelled) { m_cancelled = std::move(cancelled); }
    // The catalog source; the open catalog unless set.
    void setCatalogReader(CatalogReader reader) { m_reader = std::move(reader); }
    // The run date; now unless set before the selection.
    void setProcessDate(const QDateTime& date) { m_processDate = date; }

    // 0 when proposals were chosen; -1 when none was; 99 when cancelled after one was.
    qint32 createPrintMaterialsProposal();

    const QList<std::shared_ptr<Scenario>>& collages() const { return m_collages; }
    const std::shared_ptr<Scenario>& card() const { return m_card; }
    const std::shared_ptr<Scenario>& calendar() const { return m_calendar; }

    // Records an accepted scenario's proposal once its work was made.
    void updateProposalHistory(const Scenario& scenario);
    // Writes the history when a work was recorded in this run.
    bool saveProposalHistory() const;

    const QDateTime& processDate() const { return m_processDate; }
    const QString& language() const { return m_language; }
    const QString& addOnThemeFolderPath() const { return m_addOnThemeFolderPath; }
    const QString& userDownloadFolderPath() const { return m_userDownloadFolderPath; }
    const QString& proposalHistoryFilePath() const { return m_historyPath; }
    const std::optional<QList<ProposalHistory>>& proposalHistoryList() const { return m_history; }
    const ProposalCatalogData& catalog() const { return m_catalog; }
    const QHash<qint64, ProposalPerson>& personsById() const { return m_personsById; }
    const ProposalPhoto* fileById(qint64 id) const;

private:
    quint32 initScenarioManager(QList<ScenarioSettings>* scenarios);

    QString m_scenarioSettingFilePath;
    QString m_historyPath;
    QString m_language;
    QString m_addOnThemeFolderPath;
    QString m_userDownloadFolderPath;
    QDateTime m_processDate;
    std::function<bool()> m_cancelled;
    CatalogReader m_reader;
    std::optional<QList<ProposalHistory>> m_history;
    bool m_historyChanged = false;
    ProposalCatalogData m_catalog;
    QHash<qint64, ProposalPerson> m_personsById;
    QHash<qint64, qsizetype> m_fileIndex;
    QList<std::shared_ptr<Scenario>> m_collages;
    std::shared_ptr<Scenario> m_card;
    std::shared_ptr<Scenario> m_calendar;
};
