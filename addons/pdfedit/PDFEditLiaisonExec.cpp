/*
 * Takes paths from another add-on, adds them as pages to the shared controller and registers
 * itself there, so that the controller can reach it. The source delegate is kept from the start,
 * and notifyEnd passes it to the host with the result stored meanwhile.
 */
#include "addons/pdfedit/PDFEditLiaisonExec.h"

#include "addons/pdfedit/PDFEditViewController.h"

#include "common/contract/IDiraVudeInterface.h"
#include "common/contract/IDiraVudeLiaisonAction.h"

#include "platform/core/ClassRegistry.h"

LUMENO_REGISTER_CLASS(PDFEditLiaisonExec, PDFEditView)

PDFEditLiaisonExec::~PDFEditLiaisonExec()
{
    // Asks whether a controller exists before fetching it, and clears the link only if it still
    // points here, so a newer liaison keeps its own.
    if (PDFEditViewController::hasSharedController() && PDFEditViewController::sharedController()->pdfEditLiaisonExec() == this)
        PDFEditViewController::sharedController()->setPdfEditLiaisonExec(nullptr);
}

StatusCode PDFEditLiaisonExec::setLiaisonParameters(const QString& actionType, platform::Object* delegate,
                                                    const QVariantList& liaisonParams)
{
    QStringList paths;
    // Values of other types are passed over: "a.pdf" and 3 give one path.
    for (const QVariant& value : liaisonParams)
        if (value.typeId() == QMetaType::QString)
            paths.append(value.toString());
    // The paths may also come as one list.
    if (paths.isEmpty() && liaisonParams.size() == 1)
        paths = liaisonParams.first().toStringList();
    if (actionType.isNull() || !delegate || paths.isEmpty())
        return kStatusInvalidArgument;
    const bool existed = PDFEditViewController::hasSharedController();
    PDFEditViewController* controller = PDFEditViewController::sharedController();
    m_liaisonSrcDelegate = delegate;
    if (!controller->addPage(paths, true)) {
        // Only a controller that this call brought into being is released; an earlier one stays.
        if (!existed)
            PDFEditViewController::sharedRelease();
        m_liaisonSrcDelegate = nullptr;
        return kStatusInvalidArgument;
    }
    settleInitialFiles();
    controller->setPdfEditLiaisonExec(this);
    return kStatusOK;
}

void PDFEditLiaisonExec::notifyEnd()
{
    auto* liaison = diraVudeIF() ? diraVudeIF()->queryInterface<IDiraVudeLiaisonAction>(QStringLiteral("IDiraVudeLiaisonAction"))
                                 : nullptr;
    if (liaison)
        liaison->notifyLiaisonEnd(m_liaisonSrcDelegate, m_resultParam, this);
}
