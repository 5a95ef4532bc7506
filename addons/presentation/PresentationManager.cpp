#include "addons/presentation/PresentationManager.h"

#include "addons/presentation/ProposalWorkDelegate.h"
#include "addons/presentation/ScenarioDefine.h"
#include "addons/presentation/ScenarioTemplate.h"
#include "addons/presentation/ShowcaseLists.h"
#include "catalog/db/CORVEXHelper.h"
#include "common/counters/SurveyWrapper.h"
#include "common/settings/PreferenceSettings.h"
#include "platform/xml/NSXMLDocument.h"
#include "platform/xml/NSXMLElement.h"
#include "templates/layoutinfo/PersonGroupInfo.h"
#include "templates/layoutinfo/TimeInfo.h"
#include "templates/theme/ThemeUtility.h"
#include "templates/utility/TemplateUtility.h"
#include "shared/autolayout/AutoLayouter.h"
#include "templates/utility/WKXNamespaces.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStorageInfo>

#include <algorithm>

namespace {

constexpr char kCounterFile[] = "Presentation.srv";

bool createDirectory(const QString& path)
{
    return QFileInfo(path).isDir() || QDir().mkpath(path);
}

// Parsed and written indented, through a temporary file.
bool saveXmlFile(const QString& xml, const QString& path)
{
    auto doc = platform::NSXMLDocument::fromData(xml.toUtf8());
    return doc && doc->writeToFile(path);
}

CorvexObjectList catalogFiles(const QStringList& paths, bool* ok)
{
    *ok = false;
    CORVEXHelper* helper = CORVEXHelper::existingInstance();
    if (!helper)
        return {};
    OptionalCorvexObjectList files;
    if (helper->getFileObjectsFromPaths(paths, true, &files) != kCatalogSuccess || !files)
        return {};
    *ok = true;
    return *files;
}

QStringList pathsOf(const ProposalPhotoList& photos)
{
    QStringList out;
    for (const ProposalPhoto& p : photos)
        out.append(p.path);
    return out;
}

} // namespace

PresentationManager::PresentationManager(const QString& userDataFolder, const QString& presentAddOnFolder)
    : m_userDataFolder(userDataFolder)
    , m_showcaseFolder(QDir(userDataFolder).filePath(QStringLiteral("Showcase")))
    , m_presentationFolder(QDir(userDataFolder).filePath(QStringLiteral("AddOn/Presentation")))
    , m_addOnFolder(QFileInfo(presentAddOnFolder).absolutePath())
    , m_presentAddOnFolder(presentAddOnFolder)
    , m_reader(&ProposalCatalog::read)
    , m_survey(std::make_unique<SurveyWrapper>())
{
    createDirectory(m_showcaseFolder);
    createDirectory(m_presentationFolder);
    if (m_survey->initialize())
        m_survey->initializeCounterInfo(kCounterFile, nullptr, 0);
}

PresentationManager::~PresentationManager()
{
    m_survey->terminate();
}

void PresentationManager::countUp(const char* name)
{
    m_survey->incrementCounterInfo(name);
}

bool PresentationManager::createSlideshowList()
{
    ProposalCatalogData data;
    if (m_reader(&data) != 0)
        return false;
    return ShowcaseLists(m_showcaseFolder).createSlideshowList(data.files);
}

bool PresentationManager::saveProposalHistory()
{
    return m_scenarioManager && m_scenarioManager->saveProposalHistory();
}

bool PresentationManager::createPresentationData()
{
    m_madeWorks.clear();
    // The works go to the Showcase folder, so its volume is the one that must have room.
    const QStorageInfo volume(m_showcaseFolder);
    if (!m_delegate || !volume.isValid() || volume.bytesAvailable() <= m_requiredFreeBytes)
        return false;

    m_scenarioManager = std::make_unique<ScenarioManager>(m_presentationFolder, m_presentAddOnFolder);
    m_scenarioManager->setCancelCheck(m_cancelled);
    m_scenarioManager->setCatalogReader(m_reader);
    if (m_processDate.isValid())
        m_scenarioManager->setProcessDate(m_processDate);
    const QString region = m_region.isNull() ? PreferenceSettings::countryOrAreaWithContentsOfResidencePlist() : m_region;
    m_scenarioManager->setLanguage(region == u"JP" || region == u"US" ? region : QStringLiteral("Other"));
    m_scenarioManager->setAddOnThemeFolderPath(m_addOnFolder);
    m_scenarioManager->setUserDownloadFolderPath(QDir(m_userDataFolder).filePath(QStringLiteral("AddOn")));
    if (m_scenarioManager->createPrintMaterialsProposal() != 0)
        return false;

    m_workListManager = std::make_unique<WorkListManager>(m_presentationFolder, m_showcaseFolder);
    m_workListManager->load();
    if (m_cancelled && m_cancelled())
        return false;

    struct Job {
        int type;
        const Scenario* scenario;
        const char* counter;
    };
    QList<Job> jobs;
    for (const auto& collage : m_scenarioManager->collages())
        jobs.append({ScenarioDefine::kCollage, collage.get(), "MakeRW02"});
    if (m_scenarioManager->card())
        jobs.append({ScenarioDefine::kCard, m_scenarioManager->card().get(), "MakeRW01"});
    if (m_scenarioManager->calendar())
        jobs.append({ScenarioDefine::kCalendar, m_scenarioManager->calendar().get(), "MakeRW05"});

    int made = 0;
    bool failed = false;
    bool cancelled = false;
    for (const Job& job : std::as_const(jobs)) {
        m_isSkip = false;
        WorkInfo* work = nullptr;
        if (createWorkList(job.type, *job.scenario, &work)) {
            m_scenarioManager->updateProposalHistory(*job.scenario);
            countUp(job.counter);
            m_madeWorks.append(*work);
            ++made;
        } else if (m_isSkip) {
            m_workListManager->cancel(work);
        } else {
            failed = true;
            break;
        }
        if (m_cancelled && m_cancelled()) {
            cancelled = true;
            break;
        }
    }
    if (failed) {
        // Nothing of this run stays, and the history does not count works that are gone.
        m_workListManager->cancel();
        m_madeWorks.clear();
        m_scenarioManager = std::make_unique<ScenarioManager>(m_presentationFolder, m_presentAddOnFolder);
        return false;
    }
    if (cancelled)
        return made > 0;
    if (!m_workListManager->save() || made == 0)
        return made > 0;
    countUp("MakeRW");
    m_survey->writeCounterInfo(kCounterFile);
    return true;
}

bool PresentationManager::createWorkList(int workType, const Scenario& scenario, WorkInfo** workInfo)
{
    WorkInfo* work = m_workListManager->createWorkInfo(scenario.settings().priority);
    *workInfo = work;
    if (!work)
        return false;
    work->createTime = QDateTime::currentDateTime();
    const QString workFolder = QDir(work->workPath).filePath(QStringLiteral("work"));
    if (!createDirectory(workFolder + QStringLiteral("/wkx")) || !createDirectory(workFolder + QStringLiteral("/srcimage")))
        return false;

    ThemeUtility themes;
    const auto theme = themes.getThemeFromDirectory(ScenarioTemplateChoice::themeFolderOfPage(scenario.templatePath()));
    quint32 error = 0;
    if (!theme || !themes.copyTheme(&*theme, work->workPath, &error))
        return false;

    QVariantList completion;
    if (workType == ScenarioDefine::kCalendar) {
        const unsigned months = ScenarioTemplateChoice::getCalendarMonthPerPage(scenario.templatePath());
        if (months == 0)
            return false;
        completion.append(QVariantMap{{QStringLiteral("year"), scenario.calendarYear()},
                                      {QStringLiteral("month"), scenario.calendarMonth()},
                                      {QStringLiteral("period"), scenario.calendarPeriod()},
                                      {QStringLiteral("monthPerPage"), months},
                                      {QStringLiteral("vapPath"), work->workPath}});
    }

    ProposalPhotoList used;
    const std::optional<QStringList> pages = executeAutoLayout(scenario, workType, workFolder, &used);
    if (!pages || pages->isEmpty())
        return false;
    if (!m_delegate->completeWorkData(workType, workType == ScenarioDefine::kCalendar ? completion : QVariantList()))
        return false;
    const QVariantList preview{QVariantMap{{QStringLiteral("vapPath"), work->workPath},
                                           {QStringLiteral("imageSize"), kPreviewSize},
                                           {QStringLiteral("previewImagePath"), work->previewPath}}};
    if (!m_delegate->createWorkPreviewImage(workType, preview))
        return false;

    const bool noImage = scenario.proposedTarget() == ScenarioDefine::kNoImage;
    const QDateTime workDate = noImage || used.isEmpty() ? m_scenarioManager->processDate() : used.last().takenDateTime;
    QStringList names;
    for (const ProposalPerson& p : scenario.personObjectList())
        names.append(p.name);
    const QString eventName = scenario.eventMaster() ? scenario.eventMaster()->name : QString();
    return ShowcaseLists(m_showcaseFolder).createWorkListXml(*work, workType, noImage, used, names, eventName, workDate);
}

std::optional<QStringList> PresentationManager::executeAutoLayout(const Scenario& scenario, int workType,
                                                                  const QString& workFolder, ProposalPhotoList* usedFiles)
{
    usedFiles->clear();
    const QString page = scenario.templatePath();
    const qint32 category = workType == 1 || workType == 2 ? workType : 0;
    std::optional<QStringList> designs = TemplateUtility::createDesignXmlList(page, category, 0, 0);
    if (!designs || designs->isEmpty())
        return std::nullopt;
    if (workType == ScenarioDefine::kCalendar) {
        const unsigned months = ScenarioTemplateChoice::getCalendarMonthPerPage(page);
        const unsigned repeat = months == 0 ? 0 : scenario.calendarPeriod() / months / unsigned(designs->size());
        QStringList repeated;
        for (unsigned i = 0; i < repeat; ++i)
            repeated.append(*designs);
        designs = repeated;
        if (designs->isEmpty())
            return std::nullopt;
    }

    const ProposalPhotoList& photos = scenario.fileObjectList();
    const bool noImage = scenario.proposedTarget() == ScenarioDefine::kNoImage;
    AutoLayouter::ImageInfoXmlList pool;
    for (qsizetype at = 0; at < photos.size(); at += kImageInfoBatch) {
        bool ok = false;
        const CorvexObjectList files = catalogFiles(pathsOf(photos.mid(at, kImageInfoBatch)), &ok);
        const std::optional<QString> info = ok ? TemplateUtility::createImageInfoXml(page, files) : std::nullopt;
        if (!info)
            return std::nullopt;
        pool.append(*info);
    }

    std::optional<TimeInfo> timeInfo;
    const std::optional<QStringList> slices = TemplateUtility::getTimeSliceNameList(page);
    if (slices && !slices->isEmpty() && scenario.baseDate() && scenario.baseDate()->baseDate.isValid()) {
        const ScenarioBaseDateInfo& base = *scenario.baseDate();
        const QDate d = base.baseDate.date();
        timeInfo.emplace();
        for (const QString& name : *slices)
            timeInfo->addTimeInfo(name, TimeFormat::initWithData(quint32(d.year()), quint32(d.month()), quint32(d.day()), 0, 0, 0),
                                  TimeFormat::initWithData(base.year, base.month, base.day, 0, 0, 0));
    }
    const QHash<qint64, ProposalPerson>& persons = m_scenarioManager->personsById();
    const auto groupsOf = [&](const ProposalPhotoList& over) {
        QList<qint64> mainPersons, subPersons;
        getPersonGroupInfo(scenario.personObjectList(), over, persons, &mainPersons, &subPersons);
        PersonGroupInfo groups;
        for (qint64 id : mainPersons)
            groups.addMainPerson(quint32(id));
        for (qint64 id : subPersons)
            groups.addSubPerson(quint32(id));
        return groups;
    };
    const PersonGroupInfo groups = groupsOf(photos);
    const std::optional<QString> layoutInfo =
        TemplateUtility::createLayoutInfoXml(page, timeInfo ? &*timeInfo : nullptr, &groups);
    if (!layoutInfo)
        return std::nullopt;

    const QString project = QFileInfo(workFolder).absolutePath();
    QStringList result;
    TemplateUtility::FileNameMap renames;
    if (noImage) {
        result = *designs;
        if (!TemplateUtility::copyFaceImage({}, project, 1)) {
            m_isSkip = true;
            return std::nullopt;
        }
    } else {
        const qint32 selectId = qint32(QRandomGenerator::global()->bounded(11));
        std::optional<QStringList> laidOut;
        if (AutoLayouter::executeAutoLayout(&*designs, selectId, &pool, &*layoutInfo, &laidOut) != AutoLayouter::kResultSuccess
            || !laidOut) {
            m_isSkip = true;
            return std::nullopt;
        }
        result = *laidOut;
        const QStringList usedPaths = TemplateUtility::getUsedImagesPathList(result).value_or(QStringList());
        bool ok = false;
        const CorvexObjectList usedObjects = catalogFiles(usedPaths, &ok);
        if (!ok)
            return std::nullopt;
        for (const QString& path : usedPaths) {
            const auto it = std::find_if(photos.begin(), photos.end(), [&](const ProposalPhoto& p) { return p.path == path; });
            if (it != photos.end())
                usedFiles->append(*it);
        }
        const std::optional<QStringList> copied = copyUsedFile(workFolder, usedPaths);
        if (!copied) {
            m_isSkip = true;
            return std::nullopt;
        }
        for (qsizetype i = 0; i < usedPaths.size(); ++i)
            renames.insert(usedPaths.at(i), copied->at(i));

        const QString imageInfoPath = QDir(workFolder).filePath(QStringLiteral("imageinfo.xml"));
        const std::optional<QString> usedInfo = TemplateUtility::createImageInfoXml(page, usedObjects);
        if (!usedInfo || !saveXmlFile(*usedInfo, imageInfoPath))
            return std::nullopt;
        TemplateUtility::pickupImageInfoXml(imageInfoPath, usedPaths, true);
        TemplateUtility::renameFileNameImageInfoXml(imageInfoPath, renames, true);
        TemplateUtility::updatePathImageInfoXml(imageInfoPath, QStringLiteral("./srcimage"), true);
        const PersonGroupInfo usedGroups = groupsOf(*usedFiles);
        if (!saveXmlFile(TemplateUtility::createLayoutInfoXml(usedGroups), QDir(workFolder).filePath(QStringLiteral("layoutinfo.xml"))))
            return std::nullopt;
        QList<TemplateUtility::ImageEntry> entries;
        for (qsizetype i = 0; i < usedPaths.size(); ++i)
            entries.append({{TemplateUtility::kOriginalFilePath, usedPaths.at(i)},
                            {TemplateUtility::kWorkingFilePath, copied->at(i)}});
        if (!TemplateUtility::copyFaceImage(entries, project, 1)) {
            m_isSkip = true;
            return std::nullopt;
        }
        TemplateUtility::createLayoutInfo(project);
    }

    if (!createDocSeqXml(QDir(workFolder).filePath(QStringLiteral("docseq.wkx")), int(result.size())))
        return std::nullopt;
    QStringList pagePaths;
    for (qsizetype n = 0; n < result.size(); ++n) {
        const QString path = QStringLiteral("%1/wkx/WorkPageID%2.wkx").arg(workFolder).arg(n + 1);
        if (!saveXmlFile(result.at(n), path))
            return std::nullopt;
        pagePaths.append(path);
    }
    if (!renames.isEmpty()) {
        TemplateUtility::renameFileNameWorkXmlList(pagePaths, renames, true);
        TemplateUtility::updatePathWorkXmlList(pagePaths, QStringLiteral("../srcimage"), true);
    }
    return result;
}

std::optional<QStringList> PresentationManager::copyUsedFile(const QString& workFolder, const QStringList& usedPaths)
{
    for (const QString& path : usedPaths) {
        if (!QFileInfo(path).isFile())
            return std::nullopt;
    }
    const QString folder = QDir(workFolder).filePath(QStringLiteral("srcimage"));
    QStringList names;
    for (const QString& path : usedPaths) {
        const QFileInfo source(path);
        QString name = source.fileName();
        if (QFileInfo::exists(QDir(folder).filePath(name))) {
            const QString base = name.section(u'.', 0, 0);
            const QString extension = source.suffix();
            for (int n = 1;; ++n) {
                name = QStringLiteral("%1_%2.%3").arg(base).arg(n).arg(extension);
                if (!QFileInfo::exists(QDir(folder).filePath(name)))
                    break;
            }
        }
        if (!QFile::copy(path, QDir(folder).filePath(name)))
            return std::nullopt;
        names.append(name);
    }
    return names;
}

bool PresentationManager::createDocSeqXml(const QString& path, int pageCount)
{
    if (!createDirectory(QFileInfo(path).absolutePath()))
        return false;
    auto root = std::make_unique<platform::NSXMLElement>(QStringLiteral("wkx"));
    root->setAttribute(QStringLiteral("xmlns"), WKXNamespaces::kFormatURI);
    root->setAttribute(QStringLiteral("xmlns:xlink"), WKXNamespaces::kXLinkURI);
    auto contents = std::make_unique<platform::NSXMLElement>(QStringLiteral("contents"));
    for (int n = 1; n <= pageCount; ++n) {
        const QString id = QStringLiteral("WorkPageID%1").arg(n);
        auto page = std::make_unique<platform::NSXMLElement>(QStringLiteral("page"));
        page->setAttribute(QStringLiteral("id"), id);
        page->setAttribute(QStringLiteral("xlink:href"), QStringLiteral("wkx/%1.wkx").arg(id));
        contents->addChild(std::move(page));
    }
    root->addChild(std::move(contents));
    platform::NSXMLDocument doc;
    doc.setRootElement(std::move(root));
    return doc.writeToFile(path);
}

void PresentationManager::getPersonGroupInfo(const QList<ProposalPerson>& proposed, const ProposalPhotoList& photos,
                                             const QHash<qint64, ProposalPerson>& persons, QList<qint64>* mainPersons,
                                             QList<qint64>* subPersons)
{
    mainPersons->clear();
    subPersons->clear();
    QList<qint64> onPhotos;
    QHash<qint64, int> faces;
    int allFaces = 0;
    for (const ProposalPhoto& p : photos) {
        for (qint64 id : p.personIds) {
            if (!onPhotos.contains(id))
                onPhotos.append(id);
            ++faces[id];
            ++allFaces;
        }
    }
    const auto registered = [&persons](qint64 id) { return persons.value(id).personState == 2; };
    if (!proposed.isEmpty()) {
        for (const ProposalPerson& p : proposed) {
            if (onPhotos.contains(p.personId))
                mainPersons->append(p.personId);
        }
        for (qint64 id : std::as_const(onPhotos)) {
            if (registered(id) && !mainPersons->contains(id))
                subPersons->append(id);
        }
        return;
    }
    for (qint64 id : std::as_const(onPhotos)) {
        if (registered(id))
            mainPersons->append(id);
    }
    if (!mainPersons->isEmpty() || allFaces == 0)
        return;
    for (qint64 id : std::as_const(onPhotos)) {
        if (faces.value(id) * 100 / allFaces >= 30)
            mainPersons->append(id);
    }
}
