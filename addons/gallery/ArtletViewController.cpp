/*
 * Builds the gallery's panels and passes messages between them: zoom changes, menu commands and
 * the host's project notices go to the main panel, and a changed selection goes to the function
 * panel. One settings object, obtained in the constructor, is read by the main panel and the zoom
 * bar once the view is added, and both fill it again before destroyView saves it. Starting a new
 * project goes out to the host instead, which is then asked to close the gallery.
 */
#include "addons/gallery/ArtletViewController.h"

#include "addons/gallery/ArtletControlViewController.h"
#include "addons/gallery/ArtletFunctionViewController.h"
#include "addons/gallery/ArtletMainViewController.h"
#include "addons/gallery/ArtletMenuController.h"
#include "addons/gallery/ArtletSettings.h"
#include "addons/gallery/ArtletTopViewController.h"

#include "common/contract/IDiraVudeInterface.h"
#include "common/contract/IDiraVudeLiaisonAction.h"
#include "common/contract/IDiraVudeViewController.h"

namespace {

constexpr int kTopHeight = 90;
constexpr int kBottomHeight = 44;

} // namespace

ArtletViewController::ArtletViewController(IDiraVudeInterface* host)
    : m_host(host)
{
    setObjectName(QStringLiteral("ArtletView"));
    // Without this a child widget does not paint its palette's Window colour.
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor(44, 44, 44));
    setPalette(palette);
    // The three panels are raw pointers owned through their Qt parent; the zoom bar and the menu
    // are handed to the host separately and are held by unique_ptr.
    m_topViewController = new ArtletTopViewController(this);
    m_topViewController->setParent(this);
    m_mainViewController = new ArtletMainViewController(this);
    m_mainViewController->setParent(this);
    m_funcViewController = new ArtletFunctionViewController(this);
    m_funcViewController->setParent(this);
    m_controlViewController = std::make_unique<ArtletControlViewController>(this);
    m_menuController = std::make_unique<ArtletMenuController>(this);
    m_settings = ArtletSettings::newSettings();
    resize(900, 600);
}

ArtletViewController::~ArtletViewController() = default;

void ArtletViewController::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_topViewController->setGeometry(0, 0, width(), kTopHeight);
    // The middle takes what the fixed strips leave: at 900 x 600 it gets 600 - 90 - 44 = 466, from
    // y 90 down to the bottom strip at y 556.
    m_mainViewController->setGeometry(0, kTopHeight, width(), height() - kTopHeight - kBottomHeight);
    m_funcViewController->setGeometry(0, height() - kBottomHeight, width(), kBottomHeight);
}

QMenu* ArtletViewController::menu() const
{
    return m_menuController->menu();
}

void ArtletViewController::notifyViewAdded()
{
    m_mainViewController->notifyViewAdded();
    m_mainViewController->restoreSettings(m_settings.get());
    m_controlViewController->restoreSettings(m_settings.get());
}

void ArtletViewController::destroyView()
{
    // Both write into the shared object first; a save() ahead of them would store the old values.
    m_mainViewController->saveSettings(m_settings.get());
    m_controlViewController->saveSettings(m_settings.get());
    m_settings->save();
}

void ArtletViewController::sliderValueDidChange(double exponent)
{
    m_mainViewController->sliderValueChanged(exponent);
}

void ArtletViewController::itemDidSelectionChange(const std::vector<std::shared_ptr<ArtletMainViewItemInfo>>& items)
{
    m_funcViewController->itemDidSelectionChange(items);
}

void ArtletViewController::didDeleteProject(const QString& projectId, const QString& addOnId)
{
    m_mainViewController->didDeleteProject(projectId, addOnId);
}

void ArtletViewController::didRenameProject(const QString& projectId, const QString& addOnId)
{
    m_mainViewController->didRenameProject(projectId, addOnId);
}

void ArtletViewController::didDuplicateProject(const QString& projectId, const QString& addOnId)
{
    m_mainViewController->didDuplicateProject(projectId, addOnId);
}

bool ArtletViewController::validateMenuItem(quint32 tag, bool ownTarget, bool* checked) const
{
    return m_mainViewController->validateMenuItem(tag, ownTarget, checked);
}

void ArtletViewController::menuItemActionWithTag(quint32 tag)
{
    m_mainViewController->menuItemActionWithTag(tag);
}

void ArtletViewController::performMoveLiaison(const QString& addOnId)
{
    auto* liaison = m_host ? m_host->queryInterface<IDiraVudeLiaisonAction>(QStringLiteral("IDiraVudeLiaisonAction")) : nullptr;
    if (!liaison)
        return;
    // One parameter map with an empty image list, so the request carries no pictures.
    const QVariantList parameters { QVariantMap { { QStringLiteral("images"), QStringList() } } };
    // A non-zero answer leaves the gallery open, so a refused request does not take the screen
    // away.
    if (liaison->requestLiaison(addOnId, QStringLiteral("Move"), nullptr, parameters, nullptr, m_mainViewController) != 0)
        return;
    // m_host cannot be null here, since the liaison was found through it.
    if (auto* views = m_host->queryInterface<IDiraVudeViewController>(QStringLiteral("IDiraVudeViewController")))
        views->requestDestroyAddOnView(m_addOnView);
}
