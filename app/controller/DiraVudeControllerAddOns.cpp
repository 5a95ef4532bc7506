// Add-ons as the host runs them: the registry and the action controls it offers, the launch of
// an add-on by exec type (and the usage counters a launch counts), and what a running add-on
// asks of the host (its end, its destruction, the interfaces of the others).
#include "app/controller/DiraVudeController.h"

#include "app/addon/AddOnManager.h"
#include "app/addon/DiraVudeInterface.h"
#include "app/addon/ExecAddOnHost.h"
#include "app/launch/AddOnLauncher.h"

#include "common/contract/AddOnEntry.h"
#include "common/counters/SurveyWrapper.h"

void DiraVudeController::createAddOnManager(const QString& addOnFolder)
{
    m_actionControlList.clear();
    m_addOnManager.reset();
    m_addOnManager = std::make_unique<AddOnManager>(addOnFolder, m_diraVudeInterface.get());
}

void DiraVudeController::collectActionControl()
{
    m_actionControlList.clear();
    if (!m_addOnManager)
        return;
    for (const auto& record : m_addOnManager->addOnDataList()) {
        if (!record->availableUnit() || !record->addOnEntry())
            continue;
        m_actionControlList.append(record->addOnEntry()->getActionControls());
    }
    createSupportedLiaisonList();
}

StatusCode DiraVudeController::enumActionControl(QList<std::shared_ptr<ActionControl>>* out)
{
    if (!out)
        return kStatusInvalidArgument;
    // The same control objects the host keeps, not copies of them.
    *out = m_actionControlList;
    return kStatusOK;
}

StatusCode DiraVudeController::requestDestroy(platform::Object* instance)
{
    return m_execAddOnHost->requestDestroy(instance);
}

StatusCode DiraVudeController::notifyAddOnEnd(platform::Object* execObject, const QVariant& result)
{
    return m_execAddOnHost->notifyAddOnEnd(execObject, result);
}

StatusCode DiraVudeController::getAddOnIdWithInterface(QStringList* out, const QString& interfaceName)
{
    return m_execAddOnHost->getAddOnIdWithInterface(out, interfaceName);
}

StatusCode DiraVudeController::requestCreateInterface(platform::Object** out, const QString& addOnId,
                                                      const QString& interfaceName)
{
    return m_execAddOnHost->requestCreateInterface(out, addOnId, interfaceName);
}

StatusCode DiraVudeController::requestReleaseInterface(platform::Object* instance)
{
    return m_execAddOnHost->requestReleaseInterface(instance);
}

StatusCode DiraVudeController::execExecAddOn(platform::Object* execObject, AddOnData& record, int execType,
                                             platform::Object* delegate)
{
    return m_execAddOnHost->execExecAddOn(execObject, record, execType, delegate);
}

StatusCode DiraVudeController::launchAddOn(const std::shared_ptr<ExecOptions>& execOptions,
                                           const std::shared_ptr<AddOnData>& record, int execType)
{
    return m_launcher->launchAddOn(execOptions, record, execType);
}

void DiraVudeController::incrementUsageCounter(const char* name)
{
    static constexpr const char* kCounterFile = "Main.srv";
    if (!m_survey) {
        m_survey = std::make_unique<SurveyWrapper>();
        if (m_survey->initialize())
            m_survey->initializeCounterInfo(kCounterFile, nullptr, 0);
    }
    m_survey->incrementCounterInfo(name);
    m_survey->writeCounterInfo(kCounterFile);
}

StatusCode DiraVudeController::loadAndExecAddOn(const QString& addOnId, const std::shared_ptr<ActionControl>& actionControl,
                                                int execType, platform::Object* delegate)
{
    return m_launcher->loadAndExecAddOn(addOnId, actionControl, execType, delegate);
}

