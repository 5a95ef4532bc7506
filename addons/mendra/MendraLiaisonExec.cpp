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
    return kStatusOK;
}

StatusCode MendraLiaisonExec::execAddOn(QWidget* ownerWindow)
{
    ExecAddOnBase::execAddOn(ownerWindow);
    MendraParameter parameter;
    parameter.filePathArray = m_srcPathArray;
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
    m_results.append(QVariantMap { { sourcePath, savePath } });
}

void MendraLiaisonExec::mendraManagerDidImageProcessEnd()
{
    if (auto* liaison = m_host ? m_host->queryInterface<IDiraVudeLiaisonAction>(QStringLiteral("IDiraVudeLiaisonAction")) : nullptr)
        liaison->notifyLiaisonEnd(m_liaisonSrcDelegate, m_results, this);
}
