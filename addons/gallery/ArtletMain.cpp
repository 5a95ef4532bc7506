/*
 * Registers the add-on's entry class under its name and, whenever the base class creates an
 * ArtletView, passes it the host interface before the caller receives it.
 */
#include "addons/gallery/ArtletMain.h"

#include "addons/gallery/ArtletView.h"

#include "platform/core/ClassRegistry.h"

LUMENO_REGISTER_CLASS(ArtletMain, AddOnMainBasic)

ArtletMain::ArtletMain()
{
    initAddOnEntryData(QStringLiteral("Artlet"));
}

platform::Object* ArtletMain::createInterface(const QString& className)
{
    platform::Object* object = AddOnMainBasic::createInterface(className);
    if (auto* view = dynamic_cast<ArtletView*>(object))
        view->setDiraVudeIF(diraVudeInterface());
    return object;
}
