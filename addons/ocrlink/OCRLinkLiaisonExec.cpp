/*
 * Runs text recognition for another view. setLiaisonParameters() must come first: it builds the
 * controller and gives it the checked paths, execAddOn() then runs it, and getLiaisonResult()
 * reads the outcome from the same controller. The host has to be set before the parameters,
 * because it is handed on at that point.
 */
#include "addons/ocrlink/OCRLinkLiaisonExec.h"

#include "addons/ocrlink/OCRLinkController.h"
#include "addons/ocrlink/OCRLinkUtility.h"

#include "common/contract/IDiraVudeInterface.h"
#include "common/contract/IDiraVudeMessage.h"

#include "platform/core/ClassRegistry.h"

LUMENO_REGISTER_CLASS(OCRLinkLiaisonExec, ExecAddOnBase)

OCRLinkLiaisonExec::OCRLinkLiaisonExec() = default;
OCRLinkLiaisonExec::~OCRLinkLiaisonExec() = default;

StatusCode OCRLinkLiaisonExec::setLiaisonParameters(const QString& actionType, platform::Object*,
                                                    const QVariantList& liaisonParams)
{
    // Only a null action type is refused; its text is not looked at.
    if (actionType.isNull())
        return kStatusInvalidArgument;
    QStringList paths;
    for (const QVariant& path : liaisonParams)
        paths.append(path.toString());
    if (paths.isEmpty()) {
        if (auto* message = m_host ? m_host->queryInterface<IDiraVudeMessage>(QStringLiteral("IDiraVudeMessage")) : nullptr)
            message->showMessage(OCRLinkUtility::localizedStringForKey(QStringLiteral("IDS_ERROR_MSG_READ_ERROR")),
                                 OCRLinkUtility::localizedStringForKey(QStringLiteral("GX_OCR_UI0001")), QString(), QString(), 1);
        return kStatusInvalidArgument;
    }
    // A new controller for each call, so results of an earlier run are not carried over.
    m_controller = std::make_unique<OCRLinkController>();
    m_controller->setDiraVudeIF(m_host);
    QStringList usable;
    if (!m_controller->checkImageFiles(paths, &usable))
        return kStatusFailure;
    m_controller->setImagePathArray(usable);
    return kStatusOK;
}

QVariant OCRLinkLiaisonExec::getLiaisonResult()
{
    // A null value means no run yet or a failed launch; a list, even an empty one, means neither
    // happened.
    if (!m_controller || !m_controller->hasResult())
        return {};
    return m_controller->resultOCRPathArray();
}

StatusCode OCRLinkLiaisonExec::execAddOn(QWidget* ownerWindow)
{
    ExecAddOnBase::execAddOn(ownerWindow);
    if (m_controller) {
        m_controller->setParentWindow(ownerWindow);
        m_controller->execOCR();
    }
    return kStatusOK;
}
