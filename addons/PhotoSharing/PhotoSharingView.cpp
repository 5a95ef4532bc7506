#include "addons/PhotoSharing/PhotoSharingView.h"

#include "common/ui/AddOnMenuBar.h"
#include "addons/PhotoSharing/queue/HTTPLIBWrapper.h"
#include "addons/PhotoSharing/view/PhotoSharingViewController.h"

#include "online/interface/IPXQLIB.h"
#include "platform/core/Bundle.h"
#include "platform/core/ClassRegistry.h"

#include <QFileInfo>

LUMENO_REGISTER_CLASS(PhotoSharingView, AddOnView)

PhotoSharingView::PhotoSharingView() = default;

PhotoSharingView::~PhotoSharingView() = default;

void PhotoSharingView::initialize()
{
    AddOnView::initialize();
    PhotoSharingViewController* controller = PhotoSharingViewController::sharedController();
    controller->setDiraVudeIF(m_host);
    if (!m_pxqlibPlugin) {
        const auto own = platform::Bundle::bundleForClass(QStringLiteral("PhotoSharingMain"));
        const QString path = own ? QFileInfo(own->bundlePath()).absolutePath() + QLatin1String("/kslmqpxqlib.plugin") : QString();
        const auto bundle = path.isEmpty() ? nullptr : platform::Bundle::open(path);
        if (bundle && bundle->load())
            m_pxqlibPlugin = platform::ClassRegistry::createAs<IPXQLIB>(QStringLiteral("PXQLIB"));
    }
    controller->setPxqlibPlugin(m_pxqlibPlugin.get());
}

StatusCode PhotoSharingView::createView(QWidget* ownerWindow, QWidget** addOnView, QWidget** controlView, QMenu** menu)
{
    const StatusCode status = AddOnView::createView(ownerWindow, addOnView, controlView, menu);
    if (status != kStatusOK)
        return status;
    PhotoSharingViewController* controller = PhotoSharingViewController::sharedController();
    controller->restoreViewState();
    *addOnView = controller->view();
    *controlView = controller->controlView();
    *menu = AddOnMenuBar::holding(controller->menu());
    return kStatusOK;
}

void PhotoSharingView::unInitialize()
{
    const bool last = initializeCounter() == 1;
    AddOnView::unInitialize();
    if (!last)
        return;
    PhotoSharingViewController::sharedController()->saveViewState();
    PhotoSharingViewController::sharedRelease();
    m_pxqlibPlugin.reset();
    HTTPLIBWrapper::sharedRelease();
}
