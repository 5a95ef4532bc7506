/*
 * Registers the add-on's main object and extends the base class's factory, so that views and
 * liaison objects already know the host when they are handed out.
 */
#include "addons/scan/main/ScanMain.h"

#include "addons/scan/main/ExecLiaisonScan.h"
#include "addons/scan/main/ScanView.h"

#include "platform/core/ClassRegistry.h"

LUMENO_REGISTER_CLASS(ScanMain, AddOnMainBasic)

ScanMain::ScanMain()
{
    initAddOnEntryData(QStringLiteral("Scan"));
}

platform::Object* ScanMain::createInterface(const QString& className)
{
    platform::Object* object = AddOnMainBasic::createInterface(className);
    // A null object fails both casts and is returned as it is.
    if (auto* view = dynamic_cast<ScanView*>(object))
        view->setDiraVudeIF(diraVudeInterface());
    else if (auto* liaison = dynamic_cast<ExecLiaisonScan*>(object))
        liaison->setDiraVudeIF(diraVudeInterface());
    return object;
}
