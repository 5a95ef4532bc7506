#include "app/controller/DiraVudeController.h"

#include "app/addon/AddOnLog.h"
#include "app/addon/AddOnManager.h"
#include "app/addon/DiraVudeInterface.h"
#include "app/addon/ExecAddOnHost.h"

#include "common/contract/AddOnEntry.h"
#include "common/contract/IPrintOrderManager.h"
#include "common/settings/GXFolderPath.h"
#include "common/settings/PreferenceSettings.h"
#include "common/ui/MessageUtility.h"

#include "platform/core/Bundle.h"
#include "platform/core/ClassRegistry.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/SecureFile.h"
#include "platform/core/StandardFolders.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMetaObject>
#include <QSet>

#include <mutex>

namespace {

// The print dialogs' entry points in the print plug-in, and the user's settings folder for
// them; none when either is missing.
std::unique_ptr<IPrintOrderManager> printOrderManager(const QString& plugInsFolder, QString* settingsFolder)
{
    const QString path = plugInsFolder + QLatin1String("/kslmqprinthelper.plugin");
    QString error;
    const auto bundle = platform::Bundle::open(path, &error);
    if (!bundle || !bundle->load(&error)) {
        qCWarning(lcAddOn).noquote() << "no print dialogs:" << error;
        return nullptr;
    }
    const QString common = GXFolderPath::usersCommonFolderPath();
    if (common.isEmpty())
        return nullptr;
    *settingsFolder = common + QLatin1String("/PrintSettings");
    if (!QFileInfo(*settingsFolder).isDir() && !platform::SecureFile::makeFolders(*settingsFolder, &error)) {
        qCWarning(lcAddOn).noquote() << "the print settings folder cannot be made:" << error;
        return nullptr;
    }
    // The class by name, and only from the print plug-in itself.
    const QString className = QStringLiteral("PrintOrderManager");
    if (QFileInfo(platform::ClassRegistry::libraryPathOfClass(className)).canonicalFilePath()
        != QFileInfo(bundle->executablePath()).canonicalFilePath()) {
        qCWarning(lcAddOn).noquote() << path << "does not define" << className;
        return nullptr;
    }
    return platform::ClassRegistry::createAs<IPrintOrderManager>(className);
}

} // namespace

DiraVudeController::DiraVudeController()
    : m_diraVudeInterface(std::make_unique<DiraVudeInterface>())
    , m_execAddOnHost(std::make_unique<ExecAddOnHost>(*this))
{
    m_diraVudeInterface->setDiraVudeController(this);
}

DiraVudeController::~DiraVudeController()
{
    // Add-ons may still call the host while they go; they find nothing behind it.
    m_diraVudeInterface->setDiraVudeController(nullptr);
    m_actionControlList.clear();
    m_addOnManager.reset();
}

void DiraVudeController::createAddOnManager(const QString& addOnFolder)
{
    m_actionControlList.clear();
    m_addOnManager.reset();
    m_addOnManager = std::make_unique<AddOnManager>(addOnFolder, m_diraVudeInterface.get());
}

void DiraVudeController::collectActionControl()
{
    m_actionControlList.clear();
    if (!m_addOnManager)
        return;
    for (const auto& record : m_addOnManager->addOnDataList()) {
        if (!record->availableUnit() || !record->addOnEntry())
            continue;
        m_actionControlList.append(record->addOnEntry()->getActionControls());
    }
}

QString DiraVudeController::defaultSettingsFilePath() const
{
    return m_defaultSettingsFilePath.isEmpty() ? GXFolderPath::appDefaultSettingsPlistFilePath() : m_defaultSettingsFilePath;
}

QString DiraVudeController::builtInPlugInsFolder() const
{
    if (!m_builtInPlugInsFolder.isEmpty())
        return m_builtInPlugInsFolder;
    const QString program = platform::StandardFolders::programFolder();
    return program.isEmpty() ? QString() : program + QLatin1String("/PlugIns");
}

void DiraVudeController::quitApplication()
{
    if (m_quitHandler) {
        m_quitHandler();
        return;
    }
    if (QCoreApplication* app = QCoreApplication::instance())
        QMetaObject::invokeMethod(app, &QCoreApplication::quit, Qt::QueuedConnection);
}

StatusCode DiraVudeController::runWaitingLaunchRequest()
{
    // Nothing holds launch requests back yet, so none can be waiting.
    return kStatusOK;
}

void DiraVudeController::notYetAvailable(const char* operation) const
{
    static std::mutex lock;
    static QSet<QString> told;
    std::lock_guard guard(lock);
    const QString name = QLatin1String(operation);
    if (!told.contains(name)) {
        told.insert(name);
        qCInfo(lcAddOn).noquote() << "the host does not offer" << name << "yet";
    }
}

// --- IDiraVudePrint --------------------------------------------------------------------------

bool DiraVudeController::filePrintDialog(const QStringList& paths, quint32 focusIndex)
{
    QString folder;
    const auto manager = printOrderManager(builtInPlugInsFolder(), &folder);
    return manager && manager->filePrintDialog(mainWindow(), folder, paths, focusIndex);
}

bool DiraVudeController::workshopPrintDialog(platform::Object* printData)
{
    QString folder;
    const auto manager = printOrderManager(builtInPlugInsFolder(), &folder);
    return manager && manager->workshopPrintDialog(mainWindow(), folder, printData);
}

// --- IDiraVudePreferences --------------------------------------------------------------------

StatusCode DiraVudeController::getPreferences(std::unique_ptr<PreferenceSettings>* out)
{
    if (!out || !m_preferenceSettings)
        return kStatusFailure;
    *out = m_preferenceSettings->mutableCopy();
    return *out ? kStatusOK : kStatusFailure;
}

// --- IDiraVudeInfoView -----------------------------------------------------------------------

void DiraVudeController::displayInfoView(const QVariantList& rows)
{
    platform::NotificationCenter::defaultCenter().postNotification(QLatin1String(kInfoViewNotification), this,
                                                                   { { QLatin1String(kInfoViewRowsKey), rows } });
}

// --- IDiraVudeViewController: the main window's panes and view stack --------------------------

void DiraVudeController::showLeftView()
{
    notYetAvailable("showLeftView");
}

void DiraVudeController::hideLeftView()
{
    notYetAvailable("hideLeftView");
}

StatusCode DiraVudeController::requestDestroyAddOnView(platform::Object*)
{
    notYetAvailable("requestDestroyAddOnView");
    return kStatusNotImplemented;
}

void DiraVudeController::requestDisplayMode(int)
{
    notYetAvailable("requestDisplayMode");
}

void DiraVudeController::setEnabledMainWindow(bool)
{
    notYetAvailable("setEnabledMainWindow");
}

bool DiraVudeController::displayApplicationManual()
{
    notYetAvailable("displayApplicationManual");
    return false;
}

bool DiraVudeController::lockViewManagerIfNeeded()
{
    // No lock was taken, so the caller must not release one.
    notYetAvailable("lockViewManagerIfNeeded");
    return false;
}

void DiraVudeController::unlockViewManager()
{
    notYetAvailable("unlockViewManager");
}

// --- IDiraVudeLiaisonAction ------------------------------------------------------------------

StatusCode DiraVudeController::requestLiaison(const QString&, const QString&, platform::Object*, const QVariantList&,
                                              QVariant*, QWidget*)
{
    notYetAvailable("requestLiaison");
    return kStatusNotImplemented;
}

StatusCode DiraVudeController::notifyLiaisonEnd(platform::Object*, const QVariant&, platform::Object*)
{
    notYetAvailable("notifyLiaisonEnd");
    return kStatusNotImplemented;
}

StatusCode DiraVudeController::enumLiaisonAction(QVariantList*)
{
    notYetAvailable("enumLiaisonAction");
    return kStatusNotImplemented;
}

StatusCode DiraVudeController::enumActionControl(QList<std::shared_ptr<ActionControl>>* out)
{
    if (!out)
        return kStatusInvalidArgument;
    // The same control objects the host keeps, not copies of them.
    *out = m_actionControlList;
    return kStatusOK;
}

// --- IDiraVudeGlobalMenu: the navigation tree -----------------------------------------------

StatusCode DiraVudeController::createNode(const IDiraVudeGlobalMenuNodeInfo*, const IDiraVudeGlobalMenuNodeInfo*)
{
    notYetAvailable("createNode");
    return kStatusNotImplemented;
}

StatusCode DiraVudeController::deleteNode(const IDiraVudeGlobalMenuNodeInfo*)
{
    notYetAvailable("deleteNode");
    return kStatusNotImplemented;
}

StatusCode DiraVudeController::updateNode(const IDiraVudeGlobalMenuNodeInfo*)
{
    notYetAvailable("updateNode");
    return kStatusNotImplemented;
}

StatusCode DiraVudeController::updateGroupNode(const IDiraVudeGlobalMenuNodeInfo*)
{
    notYetAvailable("updateGroupNode");
    return kStatusNotImplemented;
}

StatusCode DiraVudeController::selectNode(const IDiraVudeGlobalMenuNodeInfo*)
{
    notYetAvailable("selectNode");
    return kStatusNotImplemented;
}

StatusCode DiraVudeController::selectExecuteNode(const IDiraVudeGlobalMenuNodeInfo*)
{
    notYetAvailable("selectExecuteNode");
    return kStatusNotImplemented;
}

StatusCode DiraVudeController::selectFolderNode(const QString&)
{
    notYetAvailable("selectFolderNode");
    return kStatusNotImplemented;
}

// --- IDiraVudeAddOnController ----------------------------------------------------------------

StatusCode DiraVudeController::requestDestroy(platform::Object* instance)
{
    return m_execAddOnHost->requestDestroy(instance);
}

StatusCode DiraVudeController::notifyAddOnEnd(platform::Object* execObject, const QVariant& result)
{
    return m_execAddOnHost->notifyAddOnEnd(execObject, result);
}

StatusCode DiraVudeController::getAddOnIdWithInterface(QStringList* out, const QString& interfaceName)
{
    return m_execAddOnHost->getAddOnIdWithInterface(out, interfaceName);
}

StatusCode DiraVudeController::requestCreateInterface(platform::Object** out, const QString& addOnId,
                                                      const QString& interfaceName)
{
    return m_execAddOnHost->requestCreateInterface(out, addOnId, interfaceName);
}

StatusCode DiraVudeController::requestReleaseInterface(platform::Object* instance)
{
    return m_execAddOnHost->requestReleaseInterface(instance);
}

StatusCode DiraVudeController::execExecAddOn(platform::Object* execObject, AddOnData& record, int execType,
                                             platform::Object* delegate)
{
    return m_execAddOnHost->execExecAddOn(execObject, record, execType, delegate);
}

// --- IDiraVudeNotifyAddOnView ----------------------------------------------------------------

void DiraVudeController::notifyChangeView()
{
    // Only a launch request held back for the shown view could run now; none is held yet.
    runWaitingLaunchRequest();
}

// --- IDiraVudeMessage ------------------------------------------------------------------------

int DiraVudeController::showMessage(const QString& text, const QString& defaultButton, const QString& alternateButton,
                                    const QString& otherButton, int iconType)
{
    return MessageUtility::showMessage(text, defaultButton, alternateButton, otherButton, iconType, mainWindow());
}
