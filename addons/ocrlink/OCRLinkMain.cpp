/*
 * Creates the add-on's objects, gives them the host and clears up around their lifetime. The view,
 * the liaison and the option run each receive the host right after the base class has created
 * them, before a caller can use them.
 */
#include "addons/ocrlink/OCRLinkMain.h"

#include "addons/ocrlink/OCRLinkController.h"
#include "addons/ocrlink/OCRLinkLiaisonExec.h"
#include "addons/ocrlink/OCRLinkView.h"
#include "addons/ocrlink/OCROptionExec.h"

#include "platform/core/ClassRegistry.h"

#include <QDir>

LUMENO_REGISTER_CLASS(OCRLinkMain, AddOnMainBasic)

OCRLinkMain::OCRLinkMain()
{
    initAddOnEntryData(QStringLiteral("OCRLink"));
}

qint32 OCRLinkMain::initialize(IDiraVudeInterface* host)
{
    QDir(OCRLinkController::workingFolderPath()).removeRecursively();
    return AddOnMainBasic::initialize(host);
}

platform::Object* OCRLinkMain::createInterface(const QString& className)
{
    // When the base class returns null, none of the casts match and null is passed on.
    platform::Object* object = AddOnMainBasic::createInterface(className);
    if (auto* view = dynamic_cast<OCRLinkView*>(object))
        view->setDiraVudeIF(diraVudeInterface());
    else if (auto* liaison = dynamic_cast<OCRLinkLiaisonExec*>(object))
        liaison->setDiraVudeIF(diraVudeInterface());
    else if (auto* option = dynamic_cast<OCROptionExec*>(object))
        option->setDiraVudeIF(diraVudeInterface());
    return object;
}

StatusCode OCRLinkMain::releaseInterface(platform::Object* object)
{
    if (!object || !isContainsInstance(object))
        return kStatusInvalidArgument;
    if (auto* option = dynamic_cast<OCROptionExec*>(object)) {
        // Read before the wait, because the flag is false once the thread has ended;
        // unInitialize() is called just for a run that was still going.
        const bool executing = option->isExecuting();
        option->cancelAndWait();
        if (executing)
            option->unInitialize();
    }
    return AddOnMainBasic::releaseInterface(object);
}
