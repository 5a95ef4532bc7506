/*
 * Creates the add-on's objects and hands the host interface to a view or liaison object before
 * returning it.
 */
#include "addons/mendra/MendraMain.h"

#include "addons/mendra/MendraLiaisonExec.h"
#include "addons/mendra/MendraView.h"

#include "platform/core/ClassRegistry.h"

LUMENO_REGISTER_CLASS(MendraMain, AddOnMainBasic)

MendraMain::MendraMain()
{
    initAddOnEntryData(QStringLiteral("Mendra"));
}

platform::Object* MendraMain::createInterface(const QString& className)
{
    platform::Object* object = AddOnMainBasic::createInterface(className);
    // A null object fails both casts and is returned as it is.
    if (auto* view = dynamic_cast<MendraView*>(object))
        view->setDiraVudeIF(diraVudeInterface());
    else if (auto* liaison = dynamic_cast<MendraLiaisonExec*>(object))
        liaison->setDiraVudeIF(diraVudeInterface());
    return object;
}
