// The proposal run's file work: the slideshow list, and for each chosen proposal a print work
// in a Showcase slot (the theme, the photos, the laid-out pages and the side files, a preview
// from the work's own print add-on) with its Showcase list file, the work list and the history.
#pragma once

#include "addons/presentation/ProposalPhoto.h"
#include "addons/presentation/ScenarioManager.h"
#include "addons/presentation/WorkListManager.h"

#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class ProposalWorkDelegate;
class SurveyWrapper;

class PresentationManager {
public:
    static constexpr qint64 kRequiredFreeBytes = 1073741824;
    static constexpr int kPreviewSize = 210;
    static constexpr int kImageInfoBatch = 100;

    PresentationManager(const QString& userDataFolder, const QString& presentAddOnFolder);
    ~PresentationManager();
    PresentationManager(const PresentationManager&) = delete;
    PresentationManager& operator=(const PresentationManager&) = delete;

    void setDelegate(ProposalWorkDelegate* delegate) { m_delegate = delegate; }
    void setCancelCheck(std::function<bool()> cancelled) { m_cancelled = std::move(cancelled); }
    // The region ("JP", "US", anything else is "Other"); the residence setting unless set.
    void setRegion(const QString& region) { m_region = region; }
    void setCatalogReader(ScenarioManager::CatalogReader reader) { m_reader = std::move(reader); }
    void setProcessDate(const QDateTime& date) { m_processDate = date; }
    // The free space the Showcase folder's volume must have beyond this.
    void setRequiredFreeBytes(qint64 bytes) { m_requiredFreeBytes = bytes; }

    // The slideshow list of the catalog's photos.
    bool createSlideshowList();
    // The proposal step: true when at least one work was made and nothing failed hard.
    bool createPresentationData();
    // Writes the history when works were made.
    bool saveProposalHistory();

    const QString& showcaseFolder() const { return m_showcaseFolder; }
    const QString& presentationFolder() const { return m_presentationFolder; }
    // The works made by the last proposal step.
    const QList<WorkInfo>& madeWorks() const { return m_madeWorks; }

    // Copies the photos into `srcimage`, a name already taken there getting "_1", "_2"...
    // after the part before its first dot. The copied names, in order, or none.
    static std::optional<QStringList> copyUsedFile(const QString& workFolder, const QStringList& usedPaths);
    // Writes the page sequence file for `pageCount` pages.
    static bool createDocSeqXml(const QString& path, int pageCount);
    // Main persons: the proposed ones on the photos (or, with none proposed, the registered
    // persons on them, else those with at least 30 % of the faces); sub persons: the other
    // registered persons on the photos.
    static void getPersonGroupInfo(const QList<ProposalPerson>& proposed, const ProposalPhotoList& photos,
                                   const QHash<qint64, ProposalPerson>& persons, QList<qint64>* mainPersons,
                                   QList<qint64>* subPersons);

private:
    bool createWorkList(int workType, const Scenario& scenario, WorkInfo** workInfo);
    std::optional<QStringList> executeAutoLayout(const Scenario& scenario, int workType, const QString& workFolder,
                                                 ProposalPhotoList* usedFiles);
    void countUp(const char* name);

    QString m_userDataFolder;
    QString m_showcaseFolder;
    QString m_presentationFolder;
    QString m_addOnFolder;
    QString m_presentAddOnFolder;
    QString m_region;
    QDateTime m_processDate;
    qint64 m_requiredFreeBytes = kRequiredFreeBytes;
    ProposalWorkDelegate* m_delegate = nullptr;
    std::function<bool()> m_cancelled;
    ScenarioManager::CatalogReader m_reader;
    std::unique_ptr<ScenarioManager> m_scenarioManager;
    std::unique_ptr<WorkListManager> m_workListManager;
    std::unique_ptr<SurveyWrapper> m_survey;
    QList<WorkInfo> m_madeWorks;
    bool m_isSkip = false;
};
