/*
 * Keeps the add-on's shared state in a single object made on first use, and reaches the host
 * through interfaces looked up by name at each call. Loading fills the material dictionary from
 * the catalog. Registering, rolling back and deleting change the dictionary or an entry's alive
 * flag, then materialsDidChange() gives the manager's model a new list of the alive materials.
 * Folders are removed through one helper, which refuses any path that isn't a material folder.
 */
#include "addons/PremiumMaterial/controller/PremiumMaterialController.h"

#include "addons/PremiumMaterial/download/MaterialDownloadOperation.h"
#include "addons/PremiumMaterial/model/PremiumMaterialDefaults.h"
#include "addons/PremiumMaterial/model/PremiumMaterialResourceProvider.h"
#include "addons/PremiumMaterial/view/MaterialManagerViewController.h"
#include "addons/PremiumMaterial/view/MaterialWebViewController.h"

#include "catalog/db/CORVEXHelper.h"
#include "catalog/objects/CorvexFileObject.h"
#include "common/contract/DiraVudeGlobalMenuNodeInfo.h"
#include "common/contract/IDiraVudeGlobalMenu.h"
#include "common/contract/IDiraVudeInfoView.h"
#include "common/contract/IDiraVudeInterface.h"
#include "common/contract/IDiraVudeLiaisonAction.h"
#include "common/contract/IDiraVudeMessage.h"
#include "common/contract/IDiraVudePreferences.h"
#include "common/contract/IDiraVudeViewController.h"
#include "common/counters/SurveyWrapper.h"
#include "common/settings/PreferenceSettings.h"
#include "common/ui/ModalWindowController.h"

#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>

namespace {

// Guards the initialized flag and the creation of the shared object. It isn't recursive: code that
// holds it must not call sharedController() or anything that leads there.
std::mutex& classLock()
{
    static std::mutex lock;
    return lock;
}

bool g_isInitialize = false;

// Null without a host, so callers test the result. The name must belong to the interface given as
// I.
template <class I>
I* hostInterface(const char* name)
{
    IDiraVudeInterface* host = PremiumMaterialController::diraVudeInterface();
    return host ? host->queryInterface<I>(QLatin1String(name)) : nullptr;
}

// A folder that is already gone counts as removed, so an undo can be repeated. Otherwise true
// means that nothing is left at the path.
bool removeFolder(const QString& path)
{
    const QFileInfo info(path);
    // exists() follows links and is false for a dangling one; the second test sends such a link on
    // to isMaterialFolder(), which refuses it.
    if (!info.exists() && !info.isSymLink())
        return true;
    if (!PremiumMaterialController::isMaterialFolder(path))
        return false;
    return QDir(path).removeRecursively() && !QFileInfo::exists(path);
}

} // namespace

PremiumMaterialController* PremiumMaterialController::sharedController()
{
    std::lock_guard guard(classLock());
    static PremiumMaterialController* instance = new PremiumMaterialController;
    return instance;
}

PremiumMaterialController::PremiumMaterialController()
    : m_surveyController(std::make_unique<SurveyWrapper>())
{
    m_surveyController->initialize();
    m_surveyController->initializeCounterInfo("PremiumMaterial.srv", nullptr, 0);
}

PremiumMaterialController::~PremiumMaterialController() = default;

void PremiumMaterialController::initializeController()
{
    {
        // The lock covers only the flag. Undoing a download calls rollbackRegisterMaterial(),
        // which takes the same lock in sharedController() and would hang if it were still held
        // here.
        std::lock_guard guard(classLock());
        if (g_isInitialize)
            return;
        g_isInitialize = true;
    }
    PremiumMaterialDefaults::loadDefaults();
    MaterialDownloadOperation::rollbackDownload();
}

void PremiumMaterialController::uninitializeController()
{
    {
        std::lock_guard guard(classLock());
        if (!g_isInitialize)
            return;
        // Cleared before saving, so a second call in a row saves nothing; the next
        // initializeController() loads the settings afresh.
        g_isInitialize = false;
    }
    PremiumMaterialDefaults::saveDefaults();
}

bool PremiumMaterialController::isInitialized()
{
    std::lock_guard guard(classLock());
    return g_isInitialize;
}

IDiraVudeInterface* PremiumMaterialController::diraVudeInterface()
{
    return sharedController()->m_baseInterface;
}

void PremiumMaterialController::setDiraVudeInterface(IDiraVudeInterface* host)
{
    sharedController()->m_baseInterface = host;
}

platform::Object* PremiumMaterialController::activeAddOnView()
{
    return sharedController()->m_activeAddOnView;
}

void PremiumMaterialController::setActiveAddOnView(platform::Object* view)
{
    sharedController()->m_activeAddOnView = view;
}

MaterialWebViewController* PremiumMaterialController::webViewController()
{
    PremiumMaterialController* self = sharedController();
    // The QPointer turns null when the screen's owner deletes it. The next call then builds a new
    // screen on the same model, which outlives it.
    if (!self->m_webViewController)
        self->m_webViewController = new MaterialWebViewController(&self->m_webViewModel);
    return self->m_webViewController;
}

MaterialManagerViewController* PremiumMaterialController::managerViewController()
{
    PremiumMaterialController* self = sharedController();
    if (!self->m_managerViewController)
        self->m_managerViewController = new MaterialManagerViewController(&self->m_managerViewModel);
    return self->m_managerViewController;
}

void PremiumMaterialController::loadController()
{
    PremiumMaterialController* self = sharedController();
    self->loadURL();
    self->loadMaterialDictionary();
}

void PremiumMaterialController::releaseViews()
{
    PremiumMaterialController* self = sharedController();
    // The host keeps its screens by weak pointers: the holder of the right pane lets it go.
    delete self->m_webViewController.data();
    // A manager screen with a parent is left to that parent, which deletes it along with its other
    // children.
    if (self->m_managerViewController && !self->m_managerViewController->parent())
        delete self->m_managerViewController;
}

// Reads the pointers directly, since webViewController() and managerViewController() would create
// a screen just to answer the question.
bool PremiumMaterialController::hasActiveView()
{
    PremiumMaterialController* self = sharedController();
    if (self->m_webViewController && self->m_webViewController->isActive())
        return true;
    return self->m_managerViewController && self->m_managerViewController->isActive();
}

int PremiumMaterialController::showErrorDialog(int code)
{
    const char* key = nullptr;
    int icon = 0;
    switch (code) {
    case kInternalError:
        key = "InternalError";
        icon = 1;
        break;
    case kFailedDownload:
        key = "FailedDownload";
        break;
    case kMultipleSelection:
        key = "MultipleSelection";
        break;
    case kAlreadyDownloaded:
        key = "AlreadyDownloaded";
        break;
    case kCanNotDisplayDownloadView:
        key = "CanNotDisplayDownloadView";
        break;
    case kCanNotStartWork:
        key = "CanNotStartWork";
        break;
    // Ends here without a message for other codes, including the 0 by which checkDescription()
    // says that a material can be downloaded.
    default:
        return 0;
    }
    auto* message = hostInterface<IDiraVudeMessage>("IDiraVudeMessage");
    if (!message)
        return 0;
    return message->showMessage(PremiumMaterialResourceProvider::localizedStringForKey(QLatin1String(key)),
                                PremiumMaterialResourceProvider::localizedStringForKey(QStringLiteral("OK")), QString(),
                                QString(), icon);
}

int PremiumMaterialController::showMessage(const QString& text, const QString& defaultButton,
                                           const QString& alternateButton, int iconType)
{
    auto* message = hostInterface<IDiraVudeMessage>("IDiraVudeMessage");
    return message ? message->showMessage(text, defaultButton, alternateButton, QString(), iconType) : 0;
}

int PremiumMaterialController::runModalForWindow(QDialog* window)
{
    if (!window)
        return 0;
    QRect reference;
    if (QWidget* main = ModalWindowController::applicationMainWindow())
        reference = main->frameGeometry();
    // Without a main window the rectangle is still empty, and the dialog is centred on the
    // screen's usable area instead.
    if (reference.isEmpty()) {
        QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
        if (screen)
            reference = screen->availableGeometry();
    }
    const QSize size = window->size();
    // With the main window at (100, 50) and 1200 x 800 in size, a 400 x 300 dialog goes to x = 100
    // + 800 / 2 = 500 and y = 50 + 500 / 2 = 300. A larger dialog gets a negative offset and
    // sticks out equally on both sides.
    window->move(reference.x() + (reference.width() - size.width()) / 2,
                 reference.y() + (reference.height() - size.height()) / 2);
    window->setWindowModality(Qt::ApplicationModal);
    window->raise();
    window->activateWindow();
    return window->exec();
}

void PremiumMaterialController::setShowInfoView(bool show)
{
    if (auto* view = hostInterface<IDiraVudeViewController>("IDiraVudeViewController"))
        view->requestDisplayMode(show ? 0 : 1);
}

void PremiumMaterialController::showInfoViewWithList(const QVariantList& rows)
{
    if (auto* info = hostInterface<IDiraVudeInfoView>("IDiraVudeInfoView"))
        info->displayInfoView(rows);
}

// Null when the host or its preferences interface is absent, so callers must test it.
std::unique_ptr<PreferenceSettings> PremiumMaterialController::preferenceSettings()
{
    std::unique_ptr<PreferenceSettings> settings;
    if (auto* preferences = hostInterface<IDiraVudePreferences>("IDiraVudePreferences"))
        preferences->getPreferences(&settings);
    return settings;
}

bool PremiumMaterialController::isMaterialFolder(const QString& path)
{
    const QString root = PremiumMaterialResourceProvider::addOnDataRoot();
    // The added slash keeps out siblings: with the root "/data", "/database/x" doesn't match. An
    // empty root must fail first, or every absolute path would pass this test.
    if (root.isEmpty() || !path.startsWith(root + QLatin1Char('/')))
        return false;
    const QStringList parts = path.mid(root.size() + 1).split(QLatin1Char('/'));
    // Exactly three parts: "A/template/b.lmq" passes if "A" is a print add-on, while a deeper
    // path, a doubled slash or a trailing slash gives a fourth part and is refused.
    if (parts.size() != 3 || parts[1] != QLatin1String("template") || !parts[2].endsWith(QLatin1String(".lmq")))
        return false;
    // Cuts off ".lmq": "b.lmq" gives "b", ".lmq" gives an empty id and "...lmq" gives "..", of
    // which only the first is accepted. A link is refused too, because removing it recursively
    // would empty the folder it points to.
    const QString id = parts[2].chopped(4);
    return PremiumMaterialResourceProvider::isPrintAddOnName(parts[0]) && !id.isEmpty() && id != QLatin1String(".")
        && id != QLatin1String("..") && !QFileInfo(path).isSymLink();
}

// ---- Materials ------------------------------------------------------------------------------

QList<PremiumMaterialItemPtr> PremiumMaterialController::materials() const
{
    std::lock_guard guard(m_materialLock);
    // The list is a copy, so callers can walk it without the lock while the download thread
    // inserts. The items in it are shared with the dictionary.
    return m_materialDictionary.values();
}

PremiumMaterialItemPtr PremiumMaterialController::materialForThemeId(const QString& themeId) const
{
    std::lock_guard guard(m_materialLock);
    return m_materialDictionary.value(themeId);
}

void PremiumMaterialController::reset()
{
    {
        std::lock_guard guard(m_materialLock);
        m_materialDictionary.clear();
    }
    m_managerViewModel.setItems({});
}

void PremiumMaterialController::loadURL()
{
    platform::URLRequest request(PremiumMaterialResourceProvider::currentAccessURL(),
                                 PremiumMaterialResourceProvider::currentConnectTimeout());
    // The connect timeout travels in the request, while the receive timeout is set on the model.
    request.setValueForHTTPHeaderField("QVLMQ", "User-Agent");
    m_webViewModel.setReceiveTimeout(PremiumMaterialResourceProvider::currentGETTimeout());
    m_webViewModel.setRequestURL(request);
}

// Only adds to the dictionary: a theme already known keeps its entry and its alive flag. With no
// open catalog nothing is read, but the manager still gets the current list.
void PremiumMaterialController::loadMaterialDictionary()
{
    CORVEXHelper* catalog = CORVEXHelper::existingInstance();
    if (catalog && catalog->isCatalogOpen()) {
        // Background registering is paused while the catalog is read. Nothing may return between
        // here and the restart below, or it would stay stopped.
        catalog->stopBackgroundRegistering();
        QStringList paths;
        if (catalog->getPremiumObjectPaths(&paths) == kCatalogSuccess) {
            std::lock_guard guard(m_materialLock);
            for (const QString& path : paths) {
                CorvexObjectPtr object;
                catalog->getPremiumObject(path, &object);
                const auto* file = dynamic_cast<const CorvexFileObject*>(object.get());
                // Covers both a missing object and one of another type; either is passed over.
                if (!file)
                    continue;
                const QString themeId = PremiumMaterialItem::themeIdFromPath(path);
                // When two paths give the same theme id, the first one wins.
                if (themeId.isEmpty() || m_materialDictionary.contains(themeId))
                    continue;
                PremiumMaterialItemPtr item = PremiumMaterialItem::materialWithPath(path);
                item->setDownloadDateTime(file->createDateTime().toDateTime());
                // A material whose folder is gone is still recorded, but as not alive, which keeps
                // it out of the manager's list.
                item->setAlive(QFileInfo(path).isDir());
                m_materialDictionary.insert(themeId, item);
            }
        }
        catalog->startBackgroundRegistering();
    }
    materialsDidChange();
}

bool PremiumMaterialController::registerMaterial(const PremiumMaterialItemPtr& item)
{
    return item && sharedController()->registerMaterialInstance(item);
}

bool PremiumMaterialController::registerMaterialInstance(const PremiumMaterialItemPtr& item)
{
    const QString themeId = item->themeId();
    if (themeId.isNull())
        return false;
    PremiumMaterialItemPtr entry = materialForThemeId(themeId);
    // A known theme, such as one deleted earlier, has its existing entry revived without a second
    // catalog registration. A new one enters the dictionary only after the catalog has accepted
    // it.
    if (!entry) {
        CORVEXHelper* catalog = CORVEXHelper::existingInstance();
        if (!catalog || !catalog->isCatalogOpen())
            return false;
        catalog->stopBackgroundRegistering();
        const quint32 result = catalog->registerPremiumObject(item->path(), item->downloadDateTime());
        // Restarted before the result is examined, so that a failed registration doesn't leave it
        // stopped.
        catalog->startBackgroundRegistering();
        if (result != kCatalogSuccess)
            return false;
        entry = item;
    }
    entry->setAlive(true);
    {
        std::lock_guard guard(m_materialLock);
        m_materialDictionary.insert(themeId, entry);
    }
    // Called with the lock released, so that the download thread doesn't hold it while the model
    // passes its change to the main thread.
    materialsDidChange();
    return true;
}

bool PremiumMaterialController::rollbackRegisterMaterial(const PremiumMaterialItemPtr& item)
{
    return item && sharedController()->rollbackInstance(item);
}

// Undoes a failed or cancelled download, and at activation one named in the journal, when the
// dictionary may hold no such entry. The folder is removed either way and alone decides the
// result: on false the journal entry is kept and the next activation tries again.
bool PremiumMaterialController::rollbackInstance(const PremiumMaterialItemPtr& item)
{
    bool removed = false;
    {
        std::lock_guard guard(m_materialLock);
        removed = m_materialDictionary.remove(item->themeId()) > 0;
    }
    if (removed)
        materialsDidChange();
    return removeFolder(item->path());
}

bool PremiumMaterialController::deleteMaterials(const QList<PremiumMaterialItemPtr>& items)
{
    return sharedController()->deleteInstance(items);
}

// Works through the items in order and stops at the first failure, without restoring earlier ones.
// If the second of three is refused, the first is gone, the other two stay and the result is
// false.
bool PremiumMaterialController::deleteInstance(const QList<PremiumMaterialItemPtr>& items)
{
    auto* liaison = hostInterface<IDiraVudeLiaisonAction>("IDiraVudeLiaisonAction");
    if (!liaison) {
        materialsDidChange();
        return false;
    }
    QVariantList paths;
    for (const PremiumMaterialItemPtr& item : items)
        paths.append(item->path());
    // Announces all the paths at once, before any folder is touched. The answer isn't used, and
    // responseLiaisonResult() ignores its result as well.
    liaison->requestLiaison(QStringLiteral("ArrangeDXRData"), QStringLiteral("Liaison"), this, paths, nullptr, nullptr);
    bool done = true;
    for (const PremiumMaterialItemPtr& item : items) {
        // The add-on's name comes from a downloaded description: only our print add-ons.
        const QString addOn = item->addOnName();
        if (!PremiumMaterialResourceProvider::isPrintAddOnName(addOn)) {
            done = false;
            break;
        }
        const QVariantList parameters { QVariantMap { { QStringLiteral("theme"), item->themeId() } } };
        // The print add-on is asked first, through its name plus "Delete". The folder is removed
        // only once it agrees, so a refusal leaves the files in place.
        if (liaison->requestLiaison(addOn + QStringLiteral("Delete"), QStringLiteral("Modal"), nullptr, parameters,
                                    nullptr, nullptr)
            != kStatusOK) {
            done = false;
            break;
        }
        if (!removeFolder(item->path())) {
            done = false;
            break;
        }
        // Looked up by id because the caller's item may be a different object. The entry stays in
        // the dictionary, so registering the theme again can revive it.
        if (PremiumMaterialItemPtr entry = materialForThemeId(item->themeId()))
            entry->setAlive(false);
    }
    // Reached after a break too, so that items deleted before the failure leave the manager's
    // list.
    materialsDidChange();
    return done;
}

// True only when the print add-on accepted the theme and paper size and the host then agreed to
// close the current view. A refused move returns early and leaves the view open.
bool PremiumMaterialController::createWorkshopWithMaterial(const PremiumMaterialItemPtr& item,
                                                           const QString& paperSizeId)
{
    if (!item || !PremiumMaterialResourceProvider::isPrintAddOnName(item->addOnName()))
        return false;
    auto* liaison = hostInterface<IDiraVudeLiaisonAction>("IDiraVudeLiaisonAction");
    if (!liaison)
        return false;
    const QVariantList parameters { QVariantMap { { QStringLiteral("theme"), item->themeId() },
                                                  { QStringLiteral("paperSizeId"), paperSizeId } } };
    if (liaison->requestLiaison(item->addOnName(), QStringLiteral("Move"), nullptr, parameters, nullptr, nullptr)
        != kStatusOK)
        return false;
    auto* view = hostInterface<IDiraVudeViewController>("IDiraVudeViewController");
    return view && view->requestDestroyAddOnView(activeAddOnView()) == kStatusOK;
}

// Builds the whole list anew at each change, in the unspecified order of the hash. It also runs on
// the download thread, when a material is registered or rolled back.
void PremiumMaterialController::materialsDidChange()
{
    QList<PremiumMaterialItemPtr> alive;
    for (const PremiumMaterialItemPtr& item : materials()) {
        if (!item->alive())
            continue;
        // A download writes its description file before it registers the material, so the file is
        // in place by now.
        item->loadThemeExInfoXML();
        alive.append(item);
    }
    m_managerViewModel.setItems(alive);
}

// ---- Counters, navigation, liaison answers ----------------------------------------------------

void PremiumMaterialController::incrementSurveyCountForTextKey(const char* key)
{
    sharedController()->m_surveyController->incrementCounterInfo(key);
}

void PremiumMaterialController::flashSurveyLog()
{
    // The constructor passes the same file name; change both together.
    sharedController()->m_surveyController->writeCounterInfo("PremiumMaterial.srv");
}

void PremiumMaterialController::selectGlobalMenuNodeWithKey(const QString& key)
{
    auto* menu = hostInterface<IDiraVudeGlobalMenu>("IDiraVudeGlobalMenu");
    if (!menu)
        return;
    DiraVudeGlobalMenuNodeInfo node;
    const QVariantMap attributes { { QStringLiteral("AddOnId"), QStringLiteral("PremiumMaterial") },
                                   { QStringLiteral("Uniquekey"), key } };
    // The node gets a pointer to the local map, which therefore has to live until selectNode()
    // returns.
    node.setAttribute(&attributes);
    menu->selectNode(&node);
}

StatusCode PremiumMaterialController::responseLiaisonResult(const QVariant&)
{
    return kStatusOK;
}
