/*
 * Checks the caller's settings, builds the frame controller from them and returns its two views in
 * a map. Later requests go to that controller and give a default or a failure value when there is
 * none. The controller and the settings are held until unInitialize() finds the base class's
 * counter at zero, or until the frame itself is destroyed.
 */
#include "addons/viewer/frame/DetailViewFrame.h"

#include "addons/viewer/frame/DetailViewCallback.h"
#include "addons/viewer/frame/DetailViewFrameController.h"
#include "addons/viewer/frame/DetailViewNotifications.h"

#include "common/contract/DetailViewSettings.h"

#include "platform/core/ClassRegistry.h"
#include "platform/core/NotificationCenter.h"

#include <QMenu>
#include <QWidget>

LUMENO_REGISTER_CLASS(DetailViewFrame, AddOnView)

DetailViewFrame::DetailViewFrame() = default;

DetailViewFrame::~DetailViewFrame()
{
    // Members are destroyed in reverse order, which would take the settings first; this lets the
    // controller go while the frame still holds them.
    releaseController();
}

QVariantMap DetailViewFrame::createDetailViewWithSettings(const std::shared_ptr<DetailViewSettings>& settings)
{
    if (!settings)
        return {};
    // The caller's own settings object is changed here, so it reports 0 from now on.
    if (settings->selectedIndex() == DetailViewSettings::kNoSelection)
        settings->setSelectedIndex(0);
    const QStringList paths = settings->pathList();
    // With 3 files the indexes 0 to 2 pass and 3 is refused. A close target and action are
    // required, while an update action is optional.
    if (paths.isEmpty() || settings->selectedIndex() >= quint32(paths.size()) || !settings->closeTarget()
        || !settings->closeAction())
        return {};

    setDetailViewSettings(settings);
    initialize();
    QWidget* detailView = nullptr;
    QWidget* controlView = nullptr;
    QMenu* menu = nullptr;
    // Just the status of this call matters; the views it may hand out are replaced by the
    // controller's below.
    if (AddOnView::createView(settings->ownerWindow(), &detailView, &controlView, &menu) != kStatusOK)
        return {};
    // Assigning alone would build the new controller before destroying the old one, and for a
    // moment both would observe the notifications.
    releaseController();
    m_detailViewFrameController = std::make_unique<DetailViewFrameController>(settings);
    // This already sends the caller's update action, so the caller can be called back before it
    // has received the views.
    m_detailViewFrameController->create();
    detailView = m_detailViewFrameController->view();
    controlView = m_detailViewFrameController->oControlView();

    // Built in order and ended at the first missing value; the frame has no menu.
    QVariantMap result;
    if (!detailView)
        return result;
    result.insert(QLatin1String(kDetailViewKey), QVariant::fromValue<QWidget*>(detailView));
    if (!controlView)
        return result;
    result.insert(QLatin1String(kControlViewKey), QVariant::fromValue<QWidget*>(controlView));
    return result;
}

quint32 DetailViewFrame::updateDetailView()
{
    if (!m_detailViewSettings || !m_detailViewFrameController)
        return kUpdateRefused;
    const QStringList paths = m_detailViewSettings->pathList();
    if (paths.isEmpty() || m_detailViewSettings->selectedIndex() >= quint32(paths.size()))
        return kUpdateRefused;
    m_detailViewFrameController->updateDetailView();
    return 0;
}

quint32 DetailViewFrame::deleteView()
{
    // Asks the caller to close the viewer; this method itself destroys nothing.
    DetailViewCallback::sendClose(m_detailViewSettings.get(), QString(""));
    return 0;
}

quint32 DetailViewFrame::deleteCurrentView()
{
    if (m_detailViewFrameController)
        m_detailViewFrameController->deleteCurrentView();
    return 0;
}

quint32 DetailViewFrame::printCurrentView()
{
    // A print that could not start is a failure, not a silent success.
    return m_detailViewFrameController && m_detailViewFrameController->printCurrentView() ? 0 : kStatusFailure;
}

int DetailViewFrame::getSelectedIndex() const
{
    // 0 also stands for "no controller", so it does not prove that the first file is shown.
    return m_detailViewFrameController ? int(m_detailViewFrameController->selectedIndex()) : 0;
}

void DetailViewFrame::changeModePersonRegist(bool on)
{
    if (m_detailViewFrameController)
        m_detailViewFrameController->changeModePersonRegist(on);
}

bool DetailViewFrame::isPersonRegistMode() const
{
    return m_detailViewFrameController && m_detailViewFrameController->isPersonRegistMode();
}

bool DetailViewFrame::canChangeModePersonRegist() const
{
    return m_detailViewFrameController && m_detailViewFrameController->canChangeModePersonRegist();
}

void DetailViewFrame::unInitialize()
{
    AddOnView::unInitialize();
    // Teardown waits for the counter to reach 0; an earlier call ends here with the viewer intact.
    if (initializeCounter() != 0)
        return;
    if (m_detailViewFrameController) {
        // The controller's observers match on the settings as sender, so this has to be posted
        // before either of them is released.
        platform::NotificationCenter::defaultCenter().postNotification(
            QLatin1String(DetailViewNotifications::kStopTimer), m_detailViewSettings.get());
        releaseController();
    }
    m_detailViewSettings.reset();
}

void DetailViewFrame::releaseController()
{
    m_detailViewFrameController.reset();
}
