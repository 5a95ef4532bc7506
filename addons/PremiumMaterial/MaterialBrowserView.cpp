/*
 * Hosts the premium material web page as an add-on view and accepts addresses handed over at
 * launch. setExecParameters only remembers the address and the request; createView later stores
 * the address for the controller and loads it, and notifyViewAdded selects the menu node. The
 * controller and its web view are reached through static calls and shared between views, so the
 * first view sets the controller up and the last one to go takes it down.
 */
#include "addons/PremiumMaterial/MaterialBrowserView.h"

#include "addons/PremiumMaterial/controller/PremiumMaterialController.h"
#include "addons/PremiumMaterial/model/PremiumMaterialDefaults.h"
#include "addons/PremiumMaterial/model/PremiumMaterialResourceProvider.h"
#include "addons/PremiumMaterial/view/MaterialWebViewController.h"

#include "common/launch/AnalyzeOption.h"
#include "platform/core/ClassRegistry.h"
#include "platform/core/SecureFile.h"
#include "platform/core/StandardFolders.h"
#include "platform/core/TemporaryFolder.h"
#include "platform/core/TrustedPath.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>

LUMENO_REGISTER_CLASS(MaterialBrowserView, AddOnView)

namespace {

// An address file is a line of text; anything longer is not one.
constexpr qint64 kMaxAddressFileSize = 8192;

// Strict parsing makes a malformed address invalid, where Qt's tolerant mode would try to repair
// it.
bool isWebAddress(const QString& text)
{
    return PremiumMaterialResourceProvider::isWebAddress(QUrl(text, QUrl::StrictMode));
}

} // namespace

void MaterialBrowserView::initialize()
{
    AddOnView::initialize();
    PremiumMaterialController::setActiveAddOnView(this);
}

StatusCode MaterialBrowserView::createView(QWidget* ownerWindow, QWidget** addOnView, QWidget** controlView, QMenu** menu)
{
    const StatusCode status = AddOnView::createView(ownerWindow, addOnView, controlView, menu);
    if (status != kStatusOK)
        return status;
    MaterialWebViewController* web = PremiumMaterialController::webViewController();
    web->setIsEnable(true);
    // Read once before the controller is set up, because both the set-up and the load below depend
    // on the state found on entry.
    const bool wasActive = PremiumMaterialController::hasActiveView();
    if (!wasActive)
        PremiumMaterialController::initializeController();
    // The address must be stored before the load, and is cleared so that it's used once. Without
    // one, only the first view loads the controller; a further view joins what is already there.
    if (!m_externalURL.isEmpty()) {
        PremiumMaterialDefaults::setObject(m_externalURL, QStringLiteral("url"));
        PremiumMaterialController::loadController();
        m_externalURL.clear();
    } else if (!wasActive) {
        PremiumMaterialController::loadController();
    }
    // Without the agreement the page isn't loaded, but the view is still entered and returned, so
    // destroyView can always pair its leave with this enter.
    if (checkLocalStatus())
        web->loadWebView();
    web->enter();
    PremiumMaterialController::incrementSurveyCountForTextKey("LaunchDXR");
    PremiumMaterialController::flashSurveyLog();
    *addOnView = web;
    if (controlView)
        *controlView = web->controlView();
    if (menu)
        *menu = web->cloneMenu();
    return kStatusOK;
}

void MaterialBrowserView::notifyViewAdded()
{
    PremiumMaterialController::setShowInfoView(false);
    // The flag is dropped after one use, so a view added later without a request leaves the menu
    // selection alone.
    if (m_externalRequest) {
        PremiumMaterialController::selectGlobalMenuNodeWithKey(QStringLiteral("MaterialBrowser"));
        m_externalRequest = false;
    }
}

void MaterialBrowserView::destroyView()
{
    PremiumMaterialController::setShowInfoView(true);
    AddOnView::destroyView();
    PremiumMaterialController::webViewController()->leave();
    // Asked only after the base class has torn this view down, and after leave, which still needs
    // the web view.
    if (!PremiumMaterialController::hasActiveView())
        PremiumMaterialController::uninitializeController();
}

StatusCode MaterialBrowserView::updateView()
{
    PremiumMaterialController::webViewController()->refresh();
    return kStatusOK;
}

// An agreement already stored passes without a question. A refusal hides and disables the web
// view; createView enables it again, so the next view asks once more.
bool MaterialBrowserView::checkLocalStatus()
{
    if (PremiumMaterialDefaults::objectForKey(QStringLiteral("legalAgreementWeb")).toBool())
        return true;
    MaterialWebViewController* web = PremiumMaterialController::webViewController();
    if (web->showLegalAgreementWindow())
        return true;
    PremiumMaterialController::showErrorDialog(PremiumMaterialController::kCanNotDisplayDownloadView);
    web->setHiddenWebView(true);
    web->setIsEnable(false);
    return false;
}

StatusCode MaterialBrowserView::setExecParameters(const QString& launchOptions)
{
    // Refused until initialize has run.
    if (initializeCounter() <= 0)
        return 0x80000002;
    const QStringList items = AnalyzeOption::divideExecOption(launchOptions);
    if (items.isEmpty())
        return kStatusOK;
    const QString function = AnalyzeOption::optionParameter(items, QStringLiteral("f"));
    if (function == QLatin1String("QDK_DispDXRContents")) {
        const QString file = AnalyzeOption::optionParameter(items, QStringLiteral("d"));
        const QFileInfo info(file);
        // A missing, relative or non-file path ends here with a normal status and records no
        // request.
        if (file.isEmpty() || !info.isAbsolute() || !info.isFile())
            return kStatusOK;
        QFile source(file);
        // A file of 8192 bytes is read, one of 8193 is not. Skipping it, or rejecting its text,
        // still leads to the clean-up and the request below, so the browser opens without a
        // handed-over address.
        if (info.size() <= kMaxAddressFileSize && source.open(QIODevice::ReadOnly)) {
            // A line break at the end is how text files end, not part of the address.
            const QString text = QString::fromUtf8(source.readAll()).trimmed();
            // The address goes into the web view that may start downloads: web addresses only.
            if (!text.isEmpty() && isWebAddress(text))
                m_externalURL = text;
            // Closed before the removal, since Windows won't delete a file that is held open.
            source.close();
        }
        // The path comes from whoever started us: only our own hand-off files are deleted.
        if (isHandOffFile(file))
            QFile::remove(file);
        m_externalRequest = true;
    } else if (function == QLatin1String("QDK_DXR")) {
        m_externalRequest = true;
    }
    return kStatusOK;
}

// Creates the folder if needed, so even a mere question about a path can make it. Callers must
// handle the empty answer, given when it can't be made or fails the trust check.
QString MaterialBrowserView::handOffFolder()
{
    const QString folder = platform::StandardFolders::runtimeFolder() + QStringLiteral("/Lumeno-dxr-")
        + platform::StandardFolders::userName();
    if (!platform::SecureFile::makeFolders(folder) || !platform::TrustedPath::isTrusted(folder))
        return {};
    return folder;
}

bool MaterialBrowserView::isHandOffFile(const QString& path)
{
    static const QRegularExpression ours(QStringLiteral("^DXR(_\\d{4})?\\.txt$"));
    const QFileInfo info(path);
    // DXR.txt and DXR_0042.txt match, DXR_42.txt doesn't. Links are turned down whatever their
    // name.
    if (!info.isFile() || info.isSymLink() || !ours.match(info.fileName()).hasMatch())
        return false;
    // Both sides are resolved to canonical paths, so a folder reached through a link still
    // compares equal.
    const QString parent = QFileInfo(info.absolutePath()).canonicalFilePath();
    const QString folder = handOffFolder();
    if (!folder.isEmpty() && parent == QFileInfo(folder).canonicalFilePath())
        return true;
    return platform::TemporaryFolder::contains(path);
}
