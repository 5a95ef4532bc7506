#include "addons/moviecapture/MovieCaptureMain.h"

#include "addons/moviecapture/MovieCaptureSettings.h"
#include "addons/moviecapture/MovieCaptureUtility.h"
#include "addons/moviecapture/MovieCaptureView.h"

#include "platform/core/ClassRegistry.h"

LUMENO_REGISTER_CLASS(MovieCaptureMain, AddOnMainBasic)

MovieCaptureMain::MovieCaptureMain()
{
    initAddOnEntryData(QStringLiteral("MovieCapture"));
}

qint32 MovieCaptureMain::initialize(IDiraVudeInterface* host)
{
    MovieCaptureUtility::setDiraVudeIF(host);
    MovieCaptureSettings::writeDefaultSettingsIfMissing();
    return AddOnMainBasic::initialize(host);
}

platform::Object* MovieCaptureMain::createInterface(const QString& className)
{
    platform::Object* object = AddOnMainBasic::createInterface(className);
    if (auto* view = dynamic_cast<MovieCaptureView*>(object))
        view->setDiraVudeIF(diraVudeInterface());
    return object;
}
