/*
 * Serves a correction request from another add-on as one run of the engine. setLiaisonParameters
 * checks and keeps the request, execAddOn hands it to MendraManager with this object as delegate,
 * and the manager's calls then gather the saved files in m_results and send that list to the
 * requester. The parameters must therefore be set before execAddOn, and this object must live
 * until the run has ended.
 */
#include "addons/mendra/MendraLiaisonExec.h"

#include "addons/mendra/MendraManager.h"
#include "addons/mendra/MendraView.h"

#include "common/contract/IDiraVudeInterface.h"
#include "common/contract/IDiraVudeLiaisonAction.h"

#include "platform/core/ClassRegistry.h"

LUMENO_REGISTER_CLASS(MendraLiaisonExec, ExecAddOnBase)

void MendraLiaisonExec::initialize()
{
    ExecAddOnBase::initialize();
    m_results.clear();
}

void MendraLiaisonExec::unInitialize()
{
    m_results.clear();
    ExecAddOnBase::unInitialize();
}

// Members change only after all the checks, so a refused request leaves the previous one in place.
// Only the first map of liaisonParams is read.
StatusCode MendraLiaisonExec::setLiaisonParameters(const QString& actionType, platform::Object* delegate,
                                                   const QVariantList& liaisonParams)
{
    if (actionType.isNull() || !delegate || liaisonParams.isEmpty())
        return kStatusInvalidArgument;
    uint32_t flag = 0;
    if (actionType == QLatin1String("Mendra"))
        flag = kMendraFlagCorrect;
    else if (actionType == QLatin1String("Effect"))
        flag = kMendraFlagEffect;
    else if (actionType == QLatin1String("MendraWS"))
        flag = kMendraFlagCorrectWS;
    else if (actionType == QLatin1String("EffectWS"))
        flag = kMendraFlagEffectWS;
    else
        return kStatusInvalidArgument;
    const QVariantMap parameters = liaisonParams.first().toMap();
    const QVariant target = parameters.value(QStringLiteral("TargetPath"));
    if (!target.isValid() || !target.canConvert<QStringList>())
        return kStatusInvalidArgument;
    m_flag = flag;
    m_liaisonSrcDelegate = delegate;
    m_srcPathArray = target.toStringList();
    // Names the requester knows the files by, one a path; any other list is left aside.
    m_shownNames.clear();
    // Three paths with two names leave the table empty, and the manager then gives each file's own
    // name; an empty name in a matching list does the same for its path alone.
    if (const QStringList names = parameters.value(QStringLiteral("TargetName")).toStringList(); names.size() == m_srcPathArray.size())
        for (qsizetype i = 0; i < names.size(); ++i)
            if (!names.at(i).isEmpty())
                m_shownNames.insert(m_srcPathArray.at(i), names.at(i));
    return kStatusOK;
}

StatusCode MendraLiaisonExec::execAddOn(QWidget* ownerWindow)
{
    ExecAddOnBase::execAddOn(ownerWindow);
    MendraParameter parameter;
    parameter.filePathArray = m_srcPathArray;
    parameter.shownNames = m_shownNames;
    parameter.owner = ownerWindow;
    parameter.settingsFilePath = propertyFilePath();
    parameter.flag = m_flag;
    parameter.delegate = this;
    parameter.diraVudeIF = m_host;
    return MendraManager::imageProcessStartUp(parameter);
}

QString MendraLiaisonExec::propertyFilePath() const
{
    return MendraView::propertyFilePathOf(m_host);
}

void MendraLiaisonExec::mendraManagerDidSaveImage(const QString& sourcePath, const QString& savePath)
{
    // One map a save, so a source saved twice keeps both copies, in the order of saving.
    m_results.append(QVariantMap { { sourcePath, savePath } });
}

void MendraLiaisonExec::mendraManagerDidImageProcessEnd()
{
    if (auto* liaison = m_host ? m_host->queryInterface<IDiraVudeLiaisonAction>(QStringLiteral("IDiraVudeLiaisonAction")) : nullptr)
        liaison->notifyLiaisonEnd(m_liaisonSrcDelegate, m_results, this);
}
