/*
 * Loads the content site and works off the downloads its page asks for, one at a time.
 * executeDownload() appends to m_queue; for the head a thread fetches the description,
 * descriptionDidArrive() checks it and starts the archive, and downloadDidEnd() takes the head off
 * and starts the next. The queue is touched on the main thread only, so results from other threads
 * come back as queued calls. m_isLoadedURL keeps loadWebView() from loading twice; refresh(), a
 * changed address or a failed load clears it.
 */
#include "addons/PremiumMaterial/view/MaterialWebViewController.h"

#include "addons/PremiumMaterial/controller/PremiumMaterialController.h"
#include "addons/PremiumMaterial/model/MaterialWebViewModel.h"
#include "addons/PremiumMaterial/model/PremiumMaterialDefaults.h"
#include "addons/PremiumMaterial/model/PremiumMaterialResourceProvider.h"
#include "addons/PremiumMaterial/view/MaterialProgressWindowController.h"
#include "addons/PremiumMaterial/view/MaterialWebLegalAgreementWindow.h"

#include "common/ui/ModalWindowController.h"
#include "controls/appearance/GXPartsImage.h"
#include "controls/hud/GXHUDButton.h"
#include "controls/hud/GXHUDSlider.h"
#include "platform/core/Bundle.h"

#include <QDesktopServices>
#include <QHBoxLayout>
#include <QMenu>
#include <QSlider>
#include <QWebEngineNewWindowRequest>
#include <QWebEnginePage>
#include <QWebEngineView>

using Resources = PremiumMaterialResourceProvider;

namespace {

// The tags are stored as the actions' data; cloneMenu() and setIsEnable() find the items by them,
// since the texts are localised.
constexpr int kMenuTag = 300;
constexpr int kReloadTag = 301;

// Builds scheme, host and port in the form in which origins are compared. The scheme's usual port
// is left out: https with port 443 or with none gives the same text, while https with port 8443
// ends in ":8443".
QString originOf(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    const int port = url.port(scheme == QLatin1String("https") ? 443 : 80);
    const bool usual = (scheme == QLatin1String("https") && port == 443) || (scheme == QLatin1String("http") && port == 80);
    QString host = url.host().toLower();
    // QUrl gives an IPv6 host without its brackets; they are put back so that its colons cannot be
    // mistaken for the one before the port.
    if (host.contains(QLatin1Char(':')))
        host = QLatin1Char('[') + host + QLatin1Char(']');
    return scheme + QStringLiteral("://") + host + (usual ? QString() : QLatin1Char(':') + QString::number(port));
}

} // namespace

MaterialWebViewController::MaterialWebViewController(MaterialWebViewModel* model, QWidget* parent)
    : GXWebViewController(parent)
    , m_model(model)
{
    setObjectName(QStringLiteral("materialWebView"));
    webView()->hide();
    webView()->setContextMenuPolicy(Qt::NoContextMenu);
    webView()->setAcceptDrops(false);
    // Only a load that loadWebView() has counted as started is reported. loadDidFail() clears the
    // flag, so a second failure signal for it shows no second dialog.
    connect(webView(), &QWebEngineView::loadFinished, this, [this](bool ok) {
        if (!ok && m_isLoadedURL)
            loadDidFail();
    });
    // This only marks the page as out of date; the new address is fetched at the next
    // loadWebView().
    connect(m_model, &MaterialWebViewModel::requestURLChanged, this, [this] { m_isLoadedURL = false; });
    // A link the page opens in a new window goes to the desktop's browser (web addresses only);
    // the view keeps its page.
    connect(webView()->page(), &QWebEnginePage::newWindowRequested, this, [](QWebEngineNewWindowRequest& request) {
        // Windows that a script opens without a user's action are dropped, as the request is not
        // taken up anywhere else.
        if (request.isUserInitiated() && Resources::isWebAddress(request.requestedUrl()))
            QDesktopServices::openUrl(request.requestedUrl());
    });

    m_menu = new QMenu(QStringLiteral("MaterialBrowserMenu"), this);
    QMenu* sub = m_menu->addMenu(QStringLiteral("MaterialBrowserMenu_View"));
    sub->menuAction()->setData(kMenuTag);
    QAction* reload = sub->addAction(QStringLiteral("MaterialBrowserMenu_Reload"));
    reload->setData(kReloadTag);
    Resources::assignLocalizedStringForMenu(m_menu);
    buildControlView();
}

MaterialWebViewController::~MaterialWebViewController()
{
    // The delegate is taken away before the cancel, so that an ending operation does not call back
    // into an object being destroyed.
    for (const Download& download : m_queue) {
        download.operation->setDelegate(nullptr);
        download.operation->cancel();
    }
    // The thread uses this object to post its result and must end first; destroying a std::thread
    // that is still joinable would also end the program.
    if (m_descriptionFetch.joinable())
        m_descriptionFetch.join();
    // The control bar has no parent of its own. If the host's widget has already deleted it, the
    // QPointer is null and the delete does nothing.
    delete m_controlView;
}

void MaterialWebViewController::buildControlView()
{
    m_controlView = new QWidget;
    m_controlView->setObjectName(QStringLiteral("materialWebControlView"));
    m_controlView->setFixedHeight(36);
    auto* layout = new QHBoxLayout(m_controlView);
    layout->setContentsMargins(10, 4, 10, 4);
    layout->addStretch();
    m_zoomOutButton = Resources::zoomButton(m_controlView, "BottomView_ScaleSlider_Min");
    m_zoomOutButton->setToolTip(Resources::localizedStringForKey(QStringLiteral("DiraVude_00196")));
    m_slider = new GXHUDSlider(m_controlView);
    m_slider->setOrientation(Qt::Horizontal);
    m_slider->setObjectName(QStringLiteral("zoomSlider"));
    // The values are percentages: 50 to 200 become zoom factors 0.5 to 2.0. The start value of 100
    // is set before the signal is connected and matches the view's default factor of 1.0.
    m_slider->setRange(50, 200);
    m_slider->setValue(100);
    m_slider->setFixedWidth(140);
    m_slider->setToolTip(Resources::localizedStringForKey(QStringLiteral("DiraVude_00197")));
    m_zoomInButton = Resources::zoomButton(m_controlView, "BottomView_ScaleSlider_Max");
    m_zoomInButton->setToolTip(Resources::localizedStringForKey(QStringLiteral("DiraVude_00198")));
    layout->addWidget(m_zoomOutButton);
    layout->addWidget(m_slider);
    layout->addWidget(m_zoomInButton);
    connect(m_slider, &QSlider::valueChanged, this, [this](int value) { webView()->setZoomFactor(value / 100.0); });
    // The slider clamps to its range, so a step needs no check: from 60 the button asks for 35 and
    // gets 50.
    connect(m_zoomOutButton, &GXHUDButton::clicked, this, [this] { m_slider->setValue(m_slider->value() - 25); });
    connect(m_zoomInButton, &GXHUDButton::clicked, this, [this] { m_slider->setValue(m_slider->value() + 25); });
}

// Deletes the copy handed out before, so the host must not go on using it. Only submenus and their
// items are copied; a top-level action without a submenu would be left out.
QMenu* MaterialWebViewController::cloneMenu()
{
    delete m_cloneMenu;
    m_cloneMenu = new QMenu(m_menu->title());
    for (QAction* action : m_menu->actions()) {
        if (QMenu* source = action->menu()) {
            QMenu* copy = m_cloneMenu->addMenu(source->title());
            copy->menuAction()->setData(action->data());
            for (QAction* item : source->actions()) {
                QAction* made = copy->addAction(item->text());
                made->setData(item->data());
            }
        }
    }
    // The inner lookup is used without a null check: it relies on the constructor having put the
    // tagged submenu into m_menu and on the loop above copying its tag.
    if (QAction* reload = Resources::actionWithTag(Resources::actionWithTag(m_cloneMenu, kMenuTag)->menu(), kReloadTag)) {
        reload->setEnabled(m_isEnable);
        connect(reload, &QAction::triggered, this, [this] { refresh(); });
    }
    return m_cloneMenu;
}

bool MaterialWebViewController::showLegalAgreementWindow()
{
    MaterialWebLegalAgreementWindow window(ModalWindowController::applicationMainWindow());
    window.setDefaultKey(QStringLiteral("legalAgreementWeb"));
    // Only result 1 counts as consent; any other way of ending the window is a refusal.
    return PremiumMaterialController::runModalForWindow(&window) == 1;
}

// Counts instead of storing a flag: after two enters and one leave the view is still active. A
// leave too many stops at 0, so the next enter still makes it active.
void MaterialWebViewController::setIsActive(bool active)
{
    if (active)
        ++m_activeCount;
    else if (m_activeCount > 0)
        --m_activeCount;
}

// While the view is disabled nothing is loaded, but the cleared flag remains, so the first
// loadWebView() after enabling fetches the page.
void MaterialWebViewController::refresh()
{
    m_isLoadedURL = false;
    loadWebView();
}

void MaterialWebViewController::loadWebView()
{
    if (m_isLoadedURL || !m_isEnable)
        return;
    const platform::URLRequest request = m_model->requestURL();
    // Only the configured site's pages may start downloads; a site reached through the
    // redirect service is named by the setting "contentSite".
    QStringList origins { originOf(request.url) };
    const QUrl contentSite(PremiumMaterialDefaults::objectForKey(QStringLiteral("contentSite")).toString());
    if (Resources::isWebAddress(contentSite))
        origins.append(originOf(contentSite));
    // The origins are set before the load, so that they are in force when the page's scripts
    // start. If the address is not a web address, the list is emptied instead of keeping that of
    // an earlier page.
    setScriptBridgeOrigins(Resources::isWebAddress(request.url) ? origins : QStringList());
    if (Resources::isWebAddress(request.url) && loadRequest(request, true)) {
        m_isLoadedURL = true;
        return;
    }
    setHiddenWebView(true);
    PremiumMaterialController::showErrorDialog(PremiumMaterialController::kCanNotDisplayDownloadView);
}

void MaterialWebViewController::loadDidFail()
{
    setHiddenWebView(true);
    m_isLoadedURL = false;
    PremiumMaterialController::showErrorDialog(PremiumMaterialController::kCanNotDisplayDownloadView);
}

void MaterialWebViewController::setHiddenWebView(bool hidden)
{
    webView()->setVisible(!hidden);
}

// Starts no load by itself. Only an existing copy of the menu is brought up to date here; a later
// copy reads m_isEnable when it is made.
void MaterialWebViewController::setIsEnable(bool enable)
{
    m_isEnable = enable;
    if (m_cloneMenu) {
        if (QAction* menu = Resources::actionWithTag(m_cloneMenu, kMenuTag); menu && menu->menu()) {
            if (QAction* reload = Resources::actionWithTag(menu->menu(), kReloadTag))
                reload->setEnabled(enable);
        }
    }
}

void MaterialWebViewController::wasInvokedFromJavascript(const QVariant& argument1, const QVariant& argument2)
{
    if (argument1.toString() == QLatin1String("executeDownload"))
        return;
    executeDownload(argument2.toString());
}

// Takes "archive,description". A comma inside either address makes three parts and is refused, so
// the page has to percent-encode it. A refused request leaves the queue and the sheet untouched.
void MaterialWebViewController::executeDownload(const QString& argument)
{
    const QStringList parts = argument.split(QLatin1Char(','));
    const QUrl page = webView()->page()->url();
    // value() gives an empty string for a missing part, so both can be read before the count is
    // checked.
    const QUrl archive(parts.value(0));
    const QUrl description(parts.value(1));
    // Both addresses must be web addresses on the page's own site: its scheme, host and port.
    const auto onSite = [&](const QUrl& url) {
        return Resources::isWebAddress(url) && (page.isEmpty() || MaterialDownloadOperation::isOnTheSite(page, url));
    };
    if (parts.size() != 2 || !onSite(archive) || !onSite(description)) {
        PremiumMaterialController::showErrorDialog(PremiumMaterialController::kFailedDownload);
        return;
    }
    const auto requestFor = [this](const QUrl& url) {
        platform::URLRequest request(url, m_model->receiveTimeout());
        request.cachePolicy = platform::URLRequest::kReloadIgnoringLocalCacheData;
        return request;
    };
    platform::URLRequest descriptionRequest = requestFor(description);
    // A description is small: it need not be waited for as long as an archive.
    descriptionRequest.timeoutInterval = std::min(descriptionRequest.timeoutInterval, 60.0);
    // The test comes before the append: an empty queue means that no sheet is up. Further
    // downloads join the one already shown.
    if (m_queue.empty()) {
        m_progress = std::make_unique<MaterialProgressWindowController>(ModalWindowController::applicationMainWindow());
        m_progress->setDelegate([this] { materialProgressWindowControllerDidCancel(); });
        m_progress->beginSheet();
    }
    m_queue.push_back({ MaterialDownloadOperation::operationWithRequest(requestFor(archive), this), descriptionRequest });
    // With more than one entry a download is under way, and its end starts the next. Starting here
    // as well would run two at once.
    if (m_queue.size() == 1)
        startNextDownload();
}

void MaterialWebViewController::startNextDownload()
{
    if (m_queue.empty())
        return;
    // Assigning to a std::thread that is still joinable ends the program, so the previous one is
    // joined first.
    if (m_descriptionFetch.joinable())
        m_descriptionFetch.join();
    // The description first, away from the window; its check follows on the main thread.
    m_descriptionFetch = std::thread([this, operation = m_queue.front().operation, request = m_queue.front().description] {
        operation->fetchDescription(request);
        // The posted call holds its own reference to the operation, so the pointer stays valid
        // until descriptionDidArrive() has run, even if the queue has let go of it.
        QMetaObject::invokeMethod(this, [this, operation] { descriptionDidArrive(operation.get()); }, Qt::QueuedConnection);
    });
}

void MaterialWebViewController::descriptionDidArrive(MaterialDownloadOperation* operation)
{
    // Posting this call was the thread's last step, so the join hardly waits.
    if (m_descriptionFetch.joinable())
        m_descriptionFetch.join();
    if (m_queue.empty() || m_queue.front().operation.get() != operation)
        return;
    // A cancelled download also gets code 0, so that no error is shown for it; that is why the
    // next test asks for the cancel again before starting.
    const int code = operation->isCancelRequested() ? 0 : operation->checkDescription();
    if (!operation->isCancelRequested() && code == 0) {
        operation->start();
        return;
    }
    // The head goes first, so that after the last download the sheet is gone before an error
    // appears.
    finishHead();
    if (code != 0)
        PremiumMaterialController::showErrorDialog(code);
    startNextDownload();
}

// Marks the operations but leaves the queue as it is. With three queued, the first leaves when it
// ends; the second and third each still pass through startNextDownload() and are dropped in
// descriptionDidArrive(). The sheet closes with the third.
void MaterialWebViewController::materialProgressWindowControllerDidCancel()
{
    for (const Download& download : m_queue)
        download.operation->cancel();
}

void MaterialWebViewController::operationCompleted(GXURLConnectionOperation* operation)
{
    // On the operation's thread: the rest happens on the main thread.
    QMetaObject::invokeMethod(this, [this, operation] { downloadDidEnd(static_cast<MaterialDownloadOperation*>(operation)); },
                              Qt::QueuedConnection);
}

// Needs a queue that is not empty, since pop_front() on an empty deque is undefined; both callers
// have compared the head before.
void MaterialWebViewController::finishHead()
{
    m_queue.pop_front();
    if (m_queue.empty() && m_progress) {
        m_progress->endSheet();
        m_progress.reset();
    }
}

void MaterialWebViewController::downloadDidEnd(MaterialDownloadOperation* operation)
{
    // Only the pointer is compared here, so a late call for an operation no longer at the head is
    // ignored without touching it.
    if (m_queue.empty() || m_queue.front().operation.get() != operation)
        return;
    // finishHead() drops the queue's reference; this copy keeps the operation alive for the status
    // checks below.
    const std::shared_ptr<MaterialDownloadOperation> ended = m_queue.front().operation;
    finishHead();
    if (ended->status() == MaterialDownloadOperation::kFailed) {
        PremiumMaterialController::showErrorDialog(PremiumMaterialController::kFailedDownload);
    } else if (ended->status() == MaterialDownloadOperation::kDone) {
        // Only a completed download is counted. One that neither failed nor completed ends
        // silently, and the queue moves on.
        PremiumMaterialController::incrementSurveyCountForTextKey("DownloadDXR");
        PremiumMaterialController::flashSurveyLog();
    }
    startNextDownload();
}

// This is the pattern that cloneMenu() copies; only a copy's reload item is connected to refresh()
// and follows isEnable().
QMenu* MaterialWebViewController::menu() const
{
    return m_menu;
}
