#include "app/preferences/SettingsBaseController.h"

#include "app/controller/DiraVudeController.h"

#include "platform/core/Object.h"

SettingsBaseController::SettingsBaseController(DiraVudeController& host, QWidget* parent)
    : QWidget(parent)
    , m_host(host)
{
}

void SettingsBaseController::setViewItemElements(const std::shared_ptr<platform::Object>&)
{
}

std::shared_ptr<platform::Object> SettingsBaseController::viewItemElements()
{
    return nullptr;
}

void SettingsBaseController::revertDefaultSettings(const std::shared_ptr<platform::Object>& settings)
{
    setViewItemElements(settings);
}

int SettingsBaseController::showMessageWithID(qint32 messageID)
{
    return m_host.showMessageWithID(messageID, preferenceDialogWindowHandle());
}
