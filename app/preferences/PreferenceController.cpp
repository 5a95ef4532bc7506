/*
 * Runs the preferences window over one set of current settings. openPreferenceWindow loads the
 * parts into the three panes and blocks in exec; the OK handler collects a new set from the panes,
 * compares it with the current one and merges any change before the window ends. Only then are the
 * settings handed to the catalog and the open views notified. Here 0 means OK and 1 means
 * cancelled, the reverse of QDialog's usual codes.
 */
#include "app/preferences/PreferenceController.h"

#include "app/common/DialogLook.h"
#include "app/common/HostBundle.h"
#include "app/controller/DiraVudeController.h"
#include "app/preferences/GeneralSettingsController.h"
#include "app/preferences/ScanSettingsController.h"
#include "app/preferences/ViewSettingsController.h"
#include "app/splitview/FolderViewPlaceholder.h"
#include "app/viewstack/RightPaneViewStack.h"

#include "catalog/db/DBManager.h"
#include "common/contract/IAddOnView.h"
#include "common/settings/PreferenceSettings.h"
#include "common/ui/ModalWindowController.h"

#include "platform/core/SecureFile.h"

#include <QDialog>
#include <QDebug>
#include <QDir>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Escape arrives at reject too. QDialog's own reject would end with 0, which openPreferenceWindow
// takes as OK, so the override is what keeps a dismissed window from counting as confirmed.
class PreferenceWindow : public QDialog {
public:
    explicit PreferenceWindow(PreferenceController* owner)
        : m_owner(owner)
    {
    }
    // The window's close button behaves as Cancel.
    void reject() override { m_owner->cancelButtonClick(); }

private:
    PreferenceController* m_owner;
};

} // namespace

PreferenceController::PreferenceController(DiraVudeController& host)
    : m_host(host)
{
    auto* window = new PreferenceWindow(this);
    m_prefWindow = window;
    window->setObjectName(QStringLiteral("Preference"));
    window->setWindowTitle(HostBundle::text("Preference_Title"));
    DialogLook::apply(window);
    window->resize(620, 470);
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(14, 14, 14, 12);
    m_tabView = new QTabWidget(window);
    m_tabView->setObjectName(QStringLiteral("oPreferenceTabView"));
    m_tabView->tabBar()->setAccessibleName(QStringLiteral("Preference Panes"));
    // The panes are made without a parent; addTab places them under the tab widget, so they are
    // deleted together with the window.
    m_viewSettingsController = new ViewSettingsController(host);
    m_scanSettingsController = new ScanSettingsController(host);
    m_generalSettingsController = new GeneralSettingsController(host);
    m_tabView->addTab(m_viewSettingsController, HostBundle::text("Preference_ViewTab"));
    m_tabView->addTab(m_scanSettingsController, HostBundle::text("Preference_ScanTab"));
    m_tabView->addTab(m_generalSettingsController, HostBundle::text("Preference_GeneralTab"));
    m_controllerArray = { m_viewSettingsController, m_scanSettingsController, m_generalSettingsController };
    layout->addWidget(m_tabView, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* cancel = new QPushButton(HostBundle::text("DiraVude_00186"), window);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    auto* ok = new QPushButton(HostBundle::text("DiraVude_00185"), window);
    ok->setObjectName(QStringLiteral("okButton"));
    ok->setDefault(true);
    buttons->addWidget(cancel);
    buttons->addWidget(ok);
    layout->addLayout(buttons);
    QObject::connect(ok, &QPushButton::clicked, window, [this] { okButtonClick(); });
    QObject::connect(cancel, &QPushButton::clicked, window, [this] { cancelButtonClick(); });
}

PreferenceController::~PreferenceController()
{
    delete m_prefWindow.data();
}

void PreferenceController::setViewItems(const PreferenceSettings& settings)
{
    m_viewSettingsController->setViewItemElements(settings.viewSettings());
    m_scanSettingsController->setViewItemElements(settings.scanSettings());
    m_generalSettingsController->setViewItemElements(settings.generalSettings());
}

std::unique_ptr<PreferenceSettings> PreferenceController::viewItems()
{
    auto settings = std::make_unique<PreferenceSettings>();
    // Each pane returns the common base type, and the cast brings back its own settings class; a
    // part of another class would become null.
    settings->setViewSettings(std::dynamic_pointer_cast<ViewSettings>(m_viewSettingsController->viewItemElements()));
    settings->setScanSettings(std::dynamic_pointer_cast<ScanSettings>(m_scanSettingsController->viewItemElements()));
    settings->setGeneralSettings(
        std::dynamic_pointer_cast<GeneralSettings>(m_generalSettingsController->viewItemElements()));
    return settings;
}

int PreferenceController::openPreferenceWindow()
{
    // Without settings there is nothing to show, and the caller gets the same code as for a
    // cancel. This comes before the catalog is stopped, so that an early return does not leave it
    // stopped.
    if (!m_currentSettings)
        return 1;
    DBManager* catalog = DBManager::instance();
    // Paired with the start call at the end, which is reached after OK and cancel alike.
    catalog->stopRegisterDBInfo();
    setViewItems(*m_currentSettings);
    if (m_defaultSettings) {
        m_viewSettingsController->setDefaultSettings(m_defaultSettings->viewSettings());
        m_scanSettingsController->setDefaultSettings(m_defaultSettings->scanSettings());
        m_generalSettingsController->setDefaultSettings(m_defaultSettings->generalSettings());
    }
    for (SettingsBaseController* pane : std::as_const(m_controllerArray))
        pane->setPreferenceDialogWindow(m_prefWindow);
    // Centred on the main window, within the free area of its screen; when no screen is known, the
    // main window's own frame serves as that area.
    if (QWidget* main = m_host.mainWindow())
        m_prefWindow->move(ModalWindowController::centeredFrame(main->frameGeometry(), m_prefWindow->size(),
                                                               main->screen() ? main->screen()->availableGeometry()
                                                                              : main->frameGeometry())
                               .topLeft());
    m_prefWindow->setWindowModality(Qt::ApplicationModal);
    // By the time this returns 0, okButtonClick has already merged the edits, so the code below
    // works with the new settings.
    const int code = m_prefWindow->exec();
    if (code == 0) {
        // The catalog gets the settings after every OK, even an unchanged one; only the
        // notifications depend on m_isEdited.
        catalog->setPreferenceSettings(m_currentSettings.get());
        if (m_isEdited) {
            // The folder view first, then the add-on views on the stack.
            if (FolderViewPlaceholder* folder = m_host.folderView())
                folder->notifyPreferencesChanged();
            for (const ViewStackEntryPtr& entry : m_host.viewStack().stackRightViewInfoArray()) {
                if (!entry || entry->viewType != ViewStackEntry::kAddOnView || !entry->addOnIFInfo)
                    continue;
                // The cast yields null for a null instance or one that does not implement
                // IAddOnView, and such an entry is passed over.
                if (auto* view = dynamic_cast<IAddOnView*>(entry->addOnIFInfo->instance))
                    view->notifyPreferencesChanged();
            }
        }
    }
    catalog->startRegisterDBInfoWithWaitTime(5);
    return code;
}

void PreferenceController::okButtonClick()
{
    std::unique_ptr<PreferenceSettings> collected = viewItems();
    // Worked out afresh at each OK, so an earlier edit does not count again. m_currentSettings
    // must be set here, which openPreferenceWindow checks before it shows the window.
    m_isEdited = !collected->isEqualToPreferenceSettings(*m_currentSettings);
    if (m_isEdited) {
        const auto current = m_currentSettings->scanSettings();
        const auto edited = collected->scanSettings();
        // The displayed location decides whether the folder has changed, not the actual path,
        // which is a separate value.
        if (edited->displayAppTemporaryPath() == current->displayAppTemporaryPath()) {
            // The same location: the temporary folder in use stays.
            edited->setAppTemporaryPath(current->appTemporaryPath());
            // The collected set is a new object made from the panes alone, so the history has to
            // be carried over before the set is merged.
            collected->setTempFolderHistory(m_currentSettings->tempFolderHistory());
            m_currentSettings->setPreferenceSettings(*collected);
        } else {
            QStringList history = m_currentSettings->tempFolderHistory();
            // The new folder goes to the end and earlier ones stay listed: a history of A and B
            // with a new folder C becomes A, B, C.
            history.append(edited->appTemporaryPath());
            collected->setTempFolderHistory(history);
            // The values go into the existing settings object rather than replacing it, so the
            // catalog is later handed the same object as before.
            m_currentSettings->setPreferenceSettings(*collected);
            // Made for this user alone, as every temporary folder is.
            QString error;
            // An empty path makes no folder. A failure is only logged: the new settings are
            // already merged and the window still closes as confirmed.
            if (!edited->appTemporaryPath().isEmpty() && !platform::SecureFile::makeFolders(edited->appTemporaryPath(), &error))
                qWarning().noquote() << "the temporary folder cannot be made:" << error;
        }
    }
    // Must come after the merge, since this code makes openPreferenceWindow pass the settings on.
    m_prefWindow->done(0);
    closePreferenceWindow();
}

void PreferenceController::cancelButtonClick()
{
    // The current settings are untouched, and the next opening loads them into the panes again
    // over whatever was left there.
    m_prefWindow->done(1);
    closePreferenceWindow();
}

void PreferenceController::closePreferenceWindow()
{
    // done has hidden the window already; it is kept and reused until the destructor deletes it.
    m_prefWindow->hide();
}
