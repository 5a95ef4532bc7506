#include "addons/PhotoSharing/PhotoSharingMain.h"

#include "addons/PhotoSharing/PhotoSharingView.h"
#include "addons/PhotoSharing/model/PhotoSharingTemporarySettings.h"

#include "platform/core/ClassRegistry.h"

LUMENO_REGISTER_CLASS(PhotoSharingMain, AddOnMainBasic)

PhotoSharingMain::PhotoSharingMain()
{
    initAddOnEntryData(QStringLiteral("PhotoSharing"));
}

platform::Object* PhotoSharingMain::createInterface(const QString& className)
{
    platform::Object* object = AddOnMainBasic::createInterface(className);
    if (auto* view = dynamic_cast<PhotoSharingView*>(object))
        view->setDiraVudeIF(diraVudeInterface());
    return object;
}

qint32 PhotoSharingMain::unInitialize()
{
    // The view state lives for one run. A view never shown has none to remove, which is no
    // reason to keep the add-on initialised.
    PhotoSharingTemporarySettings().remove();
    return AddOnMainBasic::unInitialize();
}
