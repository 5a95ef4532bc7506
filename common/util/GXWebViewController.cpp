/*
 * Shows a web page and carries calls both ways between its scripts and the application. Outward,
 * runScript evaluates a small function in the page and waits in a local event loop for its value.
 * Inward, a page call travels as a DOM event from the main-world script to the isolated-world
 * script, over QWebChannel to the bridge object, and through bridgeCalled to the overridable
 * wasInvokedFromJavascript. m_origins decides both which pages get the scripts' service and which
 * calls are let through. It starts empty, so setScriptBridgeOrigins has to come before loading a
 * page that needs the bridge.
 */
#include "common/util/GXWebViewController.h"

#include "common/util/GXWebScriptBridge.h"
#include "platform/net/URLConnection.h"

#include <QEventLoop>
#include <QFile>
#include <QHostAddress>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>
#include <QWebChannel>
#include <QWebEngineHttpRequest>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineView>

#include <memory>

#include <unistd.h>

namespace {

// Both injected scripts must use this same event name, or calls from the page find no listener.
constexpr const char* kEventName = "lumeno-externalcocoa";
// The two script names are the keys by which installScripts finds and removes its earlier scripts.
constexpr const char* kChannelScriptName = "lumeno-bridge-channel";
constexpr const char* kWindowScriptName = "lumeno-bridge-window";

// bridgeOrigin fills this with lower-case scheme and host and a real port, so equal origins have
// equal fields however the URL was written.
struct Origin {
    QString scheme;
    QString host;
    int port = -1;
    bool operator==(const Origin&) const = default;
};

bool isLoopback(const QString& host)
{
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    // QHostAddress parses numeric addresses and looks up no names, so any host name other than
    // localhost gives a null address and is refused.
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

// The origin of `url` when a page from there may use the bridge at all.
std::optional<Origin> bridgeOrigin(const QUrl& url)
{
    if (!url.isValid() || url.host().isEmpty())
        return std::nullopt;
    const QString scheme = url.scheme().toLower();
    // port(443) supplies the default when the URL names no port, so a URL with and one without the
    // explicit default port give the same origin.
    if (scheme == QLatin1String("https"))
        return Origin { scheme, url.host().toLower(), url.port(443) };
    if (scheme == QLatin1String("http") && isLoopback(url.host()))
        return Origin { scheme, url.host().toLower(), url.port(80) };
    return std::nullopt;
}

QString originText(const Origin& origin)
{
    const bool defaultPort = (origin.scheme == QLatin1String("https") && origin.port == 443)
        || (origin.scheme == QLatin1String("http") && origin.port == 80);
    QString host = origin.host.contains(QLatin1Char(':')) ? QLatin1Char('[') + origin.host + QLatin1Char(']') : origin.host;
    return origin.scheme + QLatin1String("://") + host + (defaultPort ? QString() : QLatin1Char(':') + QString::number(origin.port));
}

// QJsonDocument holds just an array or an object, so a single value is wrapped in an array and the
// outer brackets are cut off again: the text a becomes ["a"] and then "a", a quoted literal ready
// for script source.
QString json(const QJsonValue& value)
{
    return QString::fromUtf8(QJsonDocument(QJsonArray { value }).toJson(QJsonDocument::Compact)).mid(1).chopped(1);
}

} // namespace

GXWebViewController::GXWebViewController(QWidget* parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    // The web engine will not run sandboxed as root and would end the program: root alone runs
    // it without the sandbox (said before the engine starts with the first view); a user's
    // keeps it.
    if (::geteuid() == 0 && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    m_webView = new QWebEngineView(this);
    m_webView->setObjectName(QStringLiteral("webView"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_webView);
    // The view stays hidden until loadRequest has something to show.
    m_webView->hide();

    // The lambda captures this controller, which is also the parent that deletes the bridge.
    m_bridge = new GXWebScriptBridge([this](const QVariant& a, const QVariant& b) { bridgeCalled(a, b); }, this);
    m_channel = new QWebChannel(this);
    // The channel script looks the object up as channel.objects under this name, so both sides use
    // kBridgeName.
    m_channel->registerObject(QLatin1String(kBridgeName), m_bridge);
    // The channel lives in an isolated world: page scripts reach only the one function that
    // the main-world script below defines.
    m_webView->page()->setWebChannel(m_channel, QWebEngineScript::ApplicationWorld);
    // With no origins set yet this inserts nothing.
    installScripts();
}

GXWebViewController::~GXWebViewController()
{
    // The view, channel and bridge are children and are deleted after this body. Taking the
    // channel off the page first keeps a late page message from reaching a controller that is
    // already being torn down.
    m_webView->page()->setWebChannel(nullptr);
}

bool GXWebViewController::checkRequest(const platform::URLRequest& request)
{
    // The probe takes over the address, timeout and header fields but not the method or body, so
    // posted data goes out with the real load alone.
    platform::URLRequest probe(request.url, request.timeoutInterval);
    probe.cachePolicy = platform::URLRequest::kReloadIgnoringLocalCacheData;
    probe.headerFields = request.headerFields;
    platform::URLResponse response;
    platform::URLError error;
    if (!platform::URLConnection::sendSynchronousRequest(probe, &response, nullptr, &error))
        return false;
    // Redirect statuses (3xx) count as a pass; 400 and above do not.
    return response.statusCode >= 100 && response.statusCode <= 399;
}

bool GXWebViewController::loadRequest(const platform::URLRequest& request, bool withChecking)
{
    // checkRequest blocks until the answer or an error comes. On failure no load starts, so the
    // hidden view still holds whatever page it had.
    if (withChecking && !checkRequest(request)) {
        m_webView->hide();
        return false;
    }
    m_webView->show();
    QWebEngineHttpRequest load(request.url);
    const QByteArray method = request.httpMethod.toUpper();
    // QWebEngineHttpRequest knows just Get and Post, so every method other than POST is loaded as
    // Get.
    load.setMethod(method == "POST" ? QWebEngineHttpRequest::Post : QWebEngineHttpRequest::Get);
    if (method == "POST")
        load.setPostData(request.httpBody);
    for (const auto& field : request.headerFields)
        load.setHeader(field.first, field.second);
    m_webView->load(load);
    return true;
}

QVariant GXWebViewController::webScriptObjectForKey(const QString& key)
{
    // The key goes in as a JSON literal passed as an argument, so quotes in it stay data and do
    // not become code.
    return runScript(QStringLiteral("(function(k){ return window[k]; })(%1)").arg(json(key)));
}

void GXWebViewController::setWebScriptObject(const QVariant& object, const QString& key)
{
    // The script returns true rather than the value, so the stored object is not sent back. The
    // two-argument arg() replaces both markers in one pass, which leaves a "%2" inside the key
    // alone.
    runScript(QStringLiteral("(function(k, v){ window[k] = v; return true; })(%1, %2)")
                  .arg(json(key), json(QJsonValue::fromVariant(object))));
}

QVariant GXWebViewController::callWebScriptMethod(const QString& name, const QVariantList& arguments)
{
    // The name is looked up as one property of window, so a dotted name is not followed into
    // nested objects. A name that is no function gives undefined instead of a script error.
    return runScript(QStringLiteral("(function(n, a){ var f = window[n];"
                                    " return typeof f === 'function' ? f.apply(window, a) : undefined; })(%1, %2)")
                         .arg(json(name), json(QJsonValue::fromVariant(arguments))));
}

void GXWebViewController::wasInvokedFromJavascript(const QVariant&, const QVariant&)
{
}

// True means hidden from scripts: everything but kBridgeSelector is excluded.
bool GXWebViewController::isSelectorExcludedFromWebScript(const QString& selector)
{
    return selector != QLatin1String(kBridgeSelector);
}

QString GXWebViewController::webScriptNameForSelector(const QString& selector)
{
    // An empty string means the selector has no script name.
    return selector == QLatin1String(kBridgeSelector) ? QString::fromLatin1(kBridgeMethod) : QString();
}

void GXWebViewController::setScriptBridgeOrigins(const QStringList& origins)
{
    m_origins.clear();
    for (const QString& text : origins) {
        // Each entry is reduced to its normal form before it is stored: host case, a path and a
        // default port make no difference, so two spellings of one origin are kept once.
        const std::optional<Origin> origin = bridgeOrigin(QUrl(text));
        if (origin && !m_origins.contains(originText(*origin)))
            m_origins.append(originText(*origin));
    }
    installScripts();
}

bool GXWebViewController::isBridgeAllowedForURL(const QUrl& url) const
{
    const std::optional<Origin> origin = bridgeOrigin(url);
    // Both sides went through originText, so a plain text comparison is enough.
    return origin && m_origins.contains(originText(*origin));
}

// Replaces both scripts with ones built from the current m_origins. They run at document creation,
// so a change reaches a page when it next loads; bridgeCalled reads m_origins itself and refuses a
// withdrawn origin at once.
void GXWebViewController::installScripts()
{
    QWebEngineScriptCollection& scripts = m_webView->page()->scripts();
    for (const QWebEngineScript& old : scripts.find(QLatin1String(kChannelScriptName)))
        scripts.remove(old);
    for (const QWebEngineScript& old : scripts.find(QLatin1String(kWindowScriptName)))
        scripts.remove(old);
    if (m_origins.isEmpty())
        return;

    QFile channelSource(QStringLiteral(":/qtwebchannel/qwebchannel.js"));
    // Without the channel library neither script goes in, so a page does not get a function whose
    // calls nobody would receive.
    if (!channelSource.open(QIODevice::ReadOnly))
        return;
    // The list becomes a JavaScript array literal, which both scripts search with indexOf.
    const QString origins = json(QJsonValue::fromVariant(m_origins));

    // Isolated world, main frame only: the channel, fed by events from the main world.
    QWebEngineScript channel;
    channel.setName(QLatin1String(kChannelScriptName));
    channel.setWorldId(QWebEngineScript::ApplicationWorld);
    // At document creation the listener is in place before the page's own scripts can make a first
    // call.
    channel.setInjectionPoint(QWebEngineScript::DocumentCreation);
    channel.setRunsOnSubFrames(false);
    const QString channelLibrary = QString::fromUtf8(channelSource.readAll());
    // arg() applies to the literal alone, so percent signs in the library text are untouched. The
    // two worlds share the document but not their objects, hence the event with a JSON string as
    // its detail. The channel opens asynchronously: earlier calls collect in `waiting` and are
    // delivered in order once `bridge` is set. A detail that is not a two-element array is
    // dropped.
    channel.setSourceCode(channelLibrary + QStringLiteral(R"(
(function () {
    if (%1.indexOf(window.location.origin) < 0 || !window.qt || !qt.webChannelTransport)
        return;
    var bridge = null, waiting = [];
    function deliver(detail) {
        try {
            var call = JSON.parse(detail);
            if (Array.isArray(call) && call.length === 2)
                bridge.%2(call[0], call[1]);
        } catch (e) {}
    }
    document.addEventListener('%3', function (event) {
        if (typeof event.detail !== 'string')
            return;
        if (bridge) deliver(event.detail); else waiting.push(event.detail);
    });
    new QWebChannel(qt.webChannelTransport, function (channel) {
        bridge = channel.objects.%4;
        waiting.splice(0).forEach(deliver);
    });
})();
)").arg(origins, QLatin1String(kBridgeMethod), QLatin1String(kEventName), QLatin1String(kBridgeName)));
    scripts.insert(channel);

    // Main world, main frame only: the one function page scripts may call.
    QWebEngineScript window;
    window.setName(QLatin1String(kWindowScriptName));
    window.setWorldId(QWebEngineScript::MainWorld);
    window.setInjectionPoint(QWebEngineScript::DocumentCreation);
    window.setRunsOnSubFrames(false);
    // A call with the single argument 'a' is sent as ["a",null], which keeps the length of 2 that
    // the channel script demands. The object is frozen and its property fixed, so later page
    // scripts can neither change nor replace the function.
    window.setSourceCode(QStringLiteral(R"(
(function () {
    if (%1.indexOf(window.location.origin) < 0)
        return;
    function invoke(argument1, argument2) {
        var call = [argument1 === undefined ? null : argument1, argument2 === undefined ? null : argument2];
        document.dispatchEvent(new CustomEvent('%2', { detail: JSON.stringify(call) }));
    }
    var bridge = Object.freeze({ %3: invoke });
    Object.defineProperty(window, '%4', { value: bridge, writable: false, configurable: false });
})();
)").arg(origins, QLatin1String(kEventName), QLatin1String(kBridgeMethod), QLatin1String(kBridgeName)));
    scripts.insert(window);
}

void GXWebViewController::bridgeCalled(const QVariant& argument1, const QVariant& argument2)
{
    // The scripts check the origin too; this is the check that counts.
    if (!isBridgeAllowedForURL(m_webView->page()->url()))
        return;
    wasInvokedFromJavascript(argument1, argument2);
}

// Turns the asynchronous runJavaScript into a blocking call. Other events of the application are
// handled during the wait, so callers must expect their state to change meanwhile. A timeout gives
// an invalid QVariant.
QVariant GXWebViewController::runScript(const QString& source)
{
    if (m_webView->page()->url().isEmpty())
        return {};
    struct Answer {
        QVariant value;
        bool done = false;
        QPointer<QEventLoop> loop;
    };
    // Shared with the callback, which may come after the timeout, when this function has long
    // returned.
    auto answer = std::make_shared<Answer>();
    m_webView->page()->runJavaScript(source, QWebEngineScript::MainWorld, [answer](const QVariant& value) {
        answer->value = value;
        answer->done = true;
        if (answer->loop)
            answer->loop->quit();
    });
    // An answer that arrived already needs no loop; waiting for it would last the full timeout.
    if (!answer->done) {
        QEventLoop loop;
        answer->loop = &loop;
        // With the loop as context object the timer is dropped when the loop is destroyed.
        QTimer::singleShot(kScriptTimeoutMs, &loop, &QEventLoop::quit);
        loop.exec();
        // A late answer must not reach for the loop, which ends with this block.
        answer->loop = nullptr;
    }
    return answer->value;
}
