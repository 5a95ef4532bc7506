/*
 * Gathers the file paths the host hands over, starts a correction run on them and passes the
 * outcome back. execAddOn packs the paths, the owner window and the view itself, as delegate, into
 * a MendraParameter for MendraManager. Saved files then pile up in the view until the end of the
 * run sends them to the host's controller. The paths have to be set before execAddOn, which copies
 * the list as it stands.
 */
#include "addons/mendra/MendraView.h"

#include "addons/mendra/MendraManager.h"

#include "common/contract/IDiraVudeAddOnController.h"
#include "common/contract/IDiraVudeInterface.h"
#include "common/contract/IDiraVudePreferences.h"
#include "common/settings/PreferenceSettings.h"

#include "platform/core/ClassRegistry.h"

#include <QDir>

LUMENO_REGISTER_CLASS(MendraView, ExecAddOnBase)

void MendraView::initialize()
{
    ExecAddOnBase::initialize();
    m_filePathArray.clear();
    m_results.clear();
}

void MendraView::unInitialize()
{
    m_filePathArray.clear();
    m_results.clear();
    ExecAddOnBase::unInitialize();
}

StatusCode MendraView::setDataSource(const QVariantList& dataSource)
{
    // Paths are added to those already there, so two calls before a run give one list; initialize
    // and unInitialize empty it.
    for (const QVariant& path : dataSource)
        m_filePathArray.append(path.toString());
    return ExecAddOnBase::setDataSource(dataSource);
}

StatusCode MendraView::setExecParameters(const QString&)
{
    return kStatusOK;
}

uint32_t MendraView::mendraFlag() const
{
    return kMendraFlagCorrect;
}

QString MendraView::propertyFilePathOf(IDiraVudeInterface* host)
{
    auto* preferences = host ? host->queryInterface<IDiraVudePreferences>(QStringLiteral("IDiraVudePreferences")) : nullptr;
    std::unique_ptr<PreferenceSettings> settings;
    if (!preferences || preferences->getPreferences(&settings) != kStatusOK || !settings)
        return {};
    return QDir(settings->addOnDataRoot()).filePath(QStringLiteral("Mendra/MendraSettings.plist"));
}

StatusCode MendraView::execAddOn(QWidget* ownerWindow)
{
    ExecAddOnBase::execAddOn(ownerWindow);
    MendraParameter parameter;
    parameter.filePathArray = m_filePathArray;
    parameter.owner = ownerWindow;
    parameter.settingsFilePath = propertyFilePath();
    parameter.flag = mendraFlag();
    // This is a plain pointer that keeps nothing alive, so the view has to last until the run has
    // reported its end.
    parameter.delegate = this;
    parameter.diraVudeIF = m_host;
    return MendraManager::imageProcessStartUp(parameter);
}

void MendraView::mendraManagerDidSaveImage(const QString& sourcePath, const QString& savePath)
{
    m_results.append(QVariantMap { { sourcePath, savePath } });
}

void MendraView::mendraManagerDidImageProcessEnd()
{
    if (auto* controller = m_host ? m_host->queryInterface<IDiraVudeAddOnController>(QStringLiteral("IDiraVudeAddOnController"))
                                  : nullptr)
        controller->notifyAddOnEnd(this, m_results);
}
