#include "addons/presentation/ScenarioManager.h"

#include "addons/presentation/ScenarioDefine.h"

#include <QDir>
#include <QFileInfo>

ScenarioManager::ScenarioManager(const QString& presentationFolder, const QString& addOnFolder)
    : m_scenarioSettingFilePath(QDir(addOnFolder).filePath(QStringLiteral("ScenarioSettings.xml")))
    , m_historyPath(QDir(presentationFolder).filePath(QStringLiteral("ProposalHistory.xml")))
    , m_reader(&ProposalCatalog::read)
{
}

const ProposalPhoto* ScenarioManager::fileById(qint64 id) const
{
    const auto it = m_fileIndex.constFind(id);
    return it == m_fileIndex.constEnd() ? nullptr : &m_catalog.files.at(*it);
}

quint32 ScenarioManager::initScenarioManager(QList<ScenarioSettings>* scenarios)
{
    if (!m_processDate.isValid())
        m_processDate = QDateTime::currentDateTime();
    if (const quint32 status = ScenarioSettingMain::loadScenarioSettings(m_scenarioSettingFilePath, scenarios))
        return status;
    QList<ProposalHistory> records;
    if (ProposalHistorySettingMain::loadProposalHistorySettings(m_historyPath, &records) != 0)
        return kNoCatalogData;
    if (QFileInfo::exists(m_historyPath))
        m_history = records;

    if (m_reader(&m_catalog) != 0)
        return kNoCatalogData;
    if (!m_catalog.hasCatalog)
        return 0;
    ProposalPhotoList targets;
    for (const ProposalPhoto& f : std::as_const(m_catalog.files)) {
        if (f.isTarget())
            targets.append(f);
    }
    m_catalog.files = targets;
    if (m_catalog.files.isEmpty())
        return kNoCatalogData;
    for (qsizetype i = 0; i < m_catalog.files.size(); ++i)
        m_fileIndex.insert(m_catalog.files.at(i).fileId, i);
    for (const ProposalPerson& p : std::as_const(m_catalog.persons))
        m_personsById.insert(p.personId, p);
    return 0;
}

qint32 ScenarioManager::createPrintMaterialsProposal()
{
    QList<ScenarioSettings> scenarios;
    quint32 status = initScenarioManager(&scenarios);
    if (status == 0 && m_language.isEmpty())
        status = kNoRegion;
    if (status == 0 && m_addOnThemeFolderPath.isEmpty())
        status = kNoThemeFolder;
    if (status != 0)
        return kNothingProposed;

    for (const ScenarioSettings& settings : std::as_const(scenarios)) {
        if (m_cancelled && m_cancelled()) {
            status = kCancelled;
            break;
        }
        const int kind = ScenarioDefine::getArtifactType(settings.artifactType);
        const bool free = kind == ScenarioDefine::kCalendar ? !m_calendar
                        : kind == ScenarioDefine::kCard     ? !m_card
                                                            : m_collages.size() < 2;
        if (!free)
            continue;
        auto scenario = std::make_shared<Scenario>();
        scenario->setData(this, settings);
        // A scenario that cannot search (no target, unsupported trigger, no usable theme)
        // proposes nothing; the others still run.
        if (scenario->checkConditions() != 0 || !scenario->isAccepted())
            continue;
        if (kind == ScenarioDefine::kCalendar)
            m_calendar = scenario;
        else if (kind == ScenarioDefine::kCard)
            m_card = scenario;
        else
            m_collages.append(scenario);
        if (m_calendar && m_card && m_collages.size() == 2)
            break;
    }
    if (m_collages.isEmpty() && !m_card && !m_calendar)
        return kNothingProposed;
    return qint32(status);
}

void ScenarioManager::updateProposalHistory(const Scenario& scenario)
{
    if (!scenario.proposalHistoryNew())
        return;
    QList<ProposalHistory> records = m_history.value_or(QList<ProposalHistory>());
    ProposalHistorySettingMain::updateProposalHistory(&records, *scenario.proposalHistoryNew());
    m_history = records;
    m_historyChanged = true;
}

bool ScenarioManager::saveProposalHistory() const
{
    if (!m_historyChanged || !m_history)
        return true;
    return ProposalHistorySettingMain::saveProposalHistorySettings(*m_history, m_historyPath);
}
