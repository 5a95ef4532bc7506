#include "addons/calendarprint/main/CalendarProposalData.h"

#include "addons/calendarprint/main/CalendarPrintDataManager.h"
#include "addons/calendarprint/main/CalendarWorkPreview.h"

#include "common/contract/IDiraVudeAddOnController.h"
#include "common/contract/IDiraVudeInterface.h"
#include "common/contract/IDiraVudeLiaisonAction.h"
#include "editor/model/EditDataKeys.h"
#include "editor/main/PrintMainBase.h"
#include "platform/core/ClassRegistry.h"
#include "platform/core/MainThread.h"
#include "platform/core/PropertyList.h"
#include "templates/theme/ThemeUtility.h"
#include "workdocs/manager/WorkManager.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>

LUMENO_REGISTER_CLASS(CalendarProposalData, ExecAddOnBase)

namespace {

// An integer parameter: present and a number, not a text.
std::optional<int> integer(const QVariantMap& params, const char* key)
{
    const QVariant v = params.value(QLatin1String(key));
    bool ok = false;
    const int n = v.toInt(&ok);
    if (!v.isValid() || v.typeId() == QMetaType::QString || !ok)
        return std::nullopt;
    return n;
}

} // namespace

CalendarProposalData::CalendarProposalData() = default;

CalendarProposalData::~CalendarProposalData()
{
    cancelAndWait();
}

StatusCode CalendarProposalData::setLiaisonParameters(const QString& actionType, platform::Object* delegate,
                                                      const QVariantList& liaisonParams)
{
    if (actionType.isNull() || !delegate)
        return kStatusInvalidArgument;
    m_actionType = actionType;
    m_delegateObject = delegate;
    m_liaisonParams = liaisonParams;
    return kStatusOK;
}

std::unique_ptr<CalendarPrintDataManager> CalendarProposalData::newDataManager() const
{
    return std::make_unique<CalendarPrintDataManager>();
}

StatusCode CalendarProposalData::execAddOn(QWidget*)
{
    if (m_executing.exchange(true))
        return kStatusFailure;
    m_resultParam = false;
    const QVariantMap params = m_liaisonParams.isEmpty() ? QVariantMap() : m_liaisonParams.front().toMap();
    m_workThread = std::thread([this, params] {
        m_resultParam = !m_liaisonParams.isEmpty() && run(m_actionType, params);
        finish();
    });
    return kStatusOK;
}

void CalendarProposalData::finish()
{
    // The end report and the destruction request go to the main thread, holding the object
    // there; the object's release (which joins this thread) may already be waiting.
    std::shared_ptr<platform::Object> keep = m_printMain ? m_printMain->retainInterface(this) : nullptr;
    PrintMainBase* main = m_printMain;
    platform::Object* delegate = m_delegateObject;
    const bool result = m_resultParam.load();
    if (main && keep) {
        platform::MainThread::run(
            [this, keep, main, delegate, result] {
                IDiraVudeInterface* host = main->diraVudeIF();
                if (!host)
                    return;
                if (auto* liaison = dynamic_cast<IDiraVudeLiaisonAction*>(host->getInterface(QStringLiteral("IDiraVudeLiaisonAction"))))
                    liaison->notifyLiaisonEnd(delegate, QVariant(result), this);
                if (m_cancelled.load())
                    return;
                if (auto* controller = dynamic_cast<IDiraVudeAddOnController*>(host->getInterface(QStringLiteral("IDiraVudeAddOnController"))))
                    controller->requestDestroy(this);
            },
            false);
    }
    m_executing = false;
    platform::MainThread::wake();
}

void CalendarProposalData::cancelAndWait()
{
    if (!m_workThread.joinable())
        return;
    m_cancelled = true;
    platform::MainThread::waitUntil([this] { return !m_executing.load(); });
    m_workThread.join();
}

bool CalendarProposalData::run(const QString& action, const QVariantMap& params)
{
    if (action == kPreviewAction)
        return makePreview(params);
    if (action == kWorkAction)
        return makeWork(params);
    return false;
}

bool CalendarProposalData::makeWork(const QVariantMap& params)
{
    const auto year = integer(params, "year"), month = integer(params, "month"), period = integer(params, "period"),
               perPage = integer(params, "monthPerPage");
    const QString folder = params.value(QStringLiteral("vapPath")).toString();
    if (!year || !month || !period || !perPage || folder.isEmpty() || *month < 1 || *month > 12 || *period < 1
        || *perPage < 1 || !QFileInfo(folder).isDir())
        return false;
    auto data = newDataManager();
    if (!data || !data->init())
        return false;
    WorkManager* work = data->workManager();
    ICalendarPrintWorkManager* calendar = data->calWorkManager();
    if (!work || !calendar)
        return false;
    work->setProjectFolderPath(folder);
    if (!work->loadWork())
        return false;
    QVariantMap settings { { QStringLiteral("baseYear"), *year },         { QStringLiteral("baseMonth"), *month },
                           { QStringLiteral("span"), *period },           { QStringLiteral("calendarType"), *perPage },
                           { QStringLiteral("weekdayDisplayMode"), 0 },   { QStringLiteral("yearDisplayMode"), 0 },
                           { QStringLiteral("monthDisplayMode"), 0 } };
    const QVariantMap style = calendar->calendarInfo().value_or(QVariantMap());
    for (auto it = style.cbegin(); it != style.cend(); ++it)
        settings.insert(it.key(), it.value());
    ThemeUtility themes;
    // The project folder holds the theme it was made from.
    const auto theme = themes.getThemeFromDirectory(folder);
    if (!theme)
        return false;
    const QVariantMap defaults = data->defaultInfoWithTheme(*theme);
    const QVariantMap templateInfo { { QStringLiteral("LayoutWKXFileName"), defaults.value(editkeys::kPageLayoutID) },
                                     { QStringLiteral("BGFileName"), defaults.value(editkeys::kPageBackgroundID) } };
    calendar->createCalendar(&settings, templateInfo, false);
    if (!work->saveWork())
        return false;
    return platform::PropertyList::writeFile(QDir(folder).filePath(QStringLiteral("work/%1").arg(CalendarPrintDataManager::kDetailSettingsFile)),
                                             CalendarPrintDataManager::serializeCalendarInfo(settings));
}

bool CalendarProposalData::makePreview(const QVariantMap& params)
{
    const QString folder = params.value(QStringLiteral("vapPath")).toString();
    const auto size = integer(params, "imageSize");
    const QString target = params.value(QStringLiteral("previewImagePath")).toString();
    if (folder.isEmpty() || !size || target.isEmpty() || *size < 1 || *size > kMaxPreviewSide || !QFileInfo(folder).isDir())
        return false;
    auto data = newDataManager();
    if (!data || !data->init() || !data->workManager())
        return false;
    WorkManager* work = data->workManager();
    work->setProjectFolderPath(folder);
    if (!work->loadWork())
        return false;
    const QImage image = CalendarWorkPreview::imageOfTopPage(*work, *size);
    return !image.isNull() && image.save(target, "PNG");
}
