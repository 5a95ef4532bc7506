/*
 * Supplies the parts the preference panes share: inert versions of the settings calls, messages
 * placed over the preferences window, and the Defaults button. Panes override the virtual methods,
 * and the code here reaches them through those overrides.
 */
#include "app/preferences/SettingsBaseController.h"

#include "app/common/HostBundle.h"
#include "app/controller/DiraVudeController.h"

#include "platform/core/Object.h"

#include <QHBoxLayout>
#include <QPushButton>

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

// The call is virtual, so a pane that can show settings can also revert to defaults without
// overriding this.
void SettingsBaseController::revertDefaultSettings(const std::shared_ptr<platform::Object>& settings)
{
    setViewItemElements(settings);
}

int SettingsBaseController::showMessageWithID(qint32 messageID)
{
    return m_host.showMessageWithID(messageID, preferenceDialogWindowHandle());
}

void SettingsBaseController::addDefaultsButtonRow(QBoxLayout* layout)
{
    // The stretch takes up the spare height and keeps the button at the bottom, so call this after
    // the pane's other rows are added.
    layout->addStretch(1);
    auto* defaults = new QPushButton(HostBundle::text("Preference_Defaults"), this);
    defaults->setObjectName(QStringLiteral("defaultsButton"));
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(defaults);
    layout->addLayout(bottom);
    QObject::connect(defaults, &QPushButton::clicked, this, [this] { defaultsButtonClick(); });
}
