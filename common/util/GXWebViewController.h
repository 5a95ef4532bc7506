// A view around a web page that can test a request before showing it, and a small bridge
// between the page's scripts and the application. A page may call exactly one method,
// window.externalcocoa.InvokeMeFromJavascript(argument1, argument2), and only when the page
// itself (the main frame, not a frame inside it) comes from one of the bridge's origins:
// https origins, or http on this machine's loopback addresses. Subclasses override
// wasInvokedFromJavascript.
//
// This class is in the library kslmqcommonweb, apart from kslmqcommon, because it brings in
// Qt WebEngine, which only the premium-material add-on needs.
#pragma once

#include "platform/net/URLRequest.h"

#include <QStringList>
#include <QVariant>
#include <QWidget>

class QWebChannel;
class QWebEngineView;
class GXWebScriptBridge;

class GXWebViewController : public QWidget {
public:
    static constexpr const char* kBridgeName = "externalcocoa";
    static constexpr const char* kBridgeMethod = "InvokeMeFromJavascript";
    static constexpr const char* kBridgeSelector = "wasInvokedFromJavascript:withArgument:";

    explicit GXWebViewController(QWidget* parent = nullptr);
    ~GXWebViewController() override;

    QWebEngineView* webView() const { return m_webView; }

    // Sends a copy of the request (reloading, past any cache) and waits for the answer: true
    // for an HTTP status of 100 to 399, false for any other status or an error.
    virtual bool checkRequest(const platform::URLRequest& request);
    // With checking on and a failed check the web view is hidden and the answer is false;
    // otherwise the web view is shown, loads the request and the answer is true.
    bool loadRequest(const platform::URLRequest& request, bool withChecking);

    bool acceptsFirstResponder() const { return true; }
    bool becomeFirstResponder() { return true; }
    bool resignFirstResponder() { return true; }

    // Properties and functions of the page's window object; nothing without a page. These wait
    // (at most `kScriptTimeoutMs`) for the page's answer.
    static constexpr int kScriptTimeoutMs = 5000;
    QVariant webScriptObjectForKey(const QString& key);
    void setWebScriptObject(const QVariant& object, const QString& key);
    QVariant callWebScriptMethod(const QString& name, const QVariantList& arguments);

    // What page scripts call; nothing here.
    virtual void wasInvokedFromJavascript(const QVariant& argument1, const QVariant& argument2);

    static bool isSelectorExcludedFromWebScript(const QString& selector);
    static QString webScriptNameForSelector(const QString& selector);

    // Origins ("https://host[:port]") whose pages may use the bridge; none unless set.
    // Refused entries (other schemes, plain http off the loopback) are left out.
    void setScriptBridgeOrigins(const QStringList& origins);
    QStringList scriptBridgeOrigins() const { return m_origins; }
    // Whether a page at `url` may use the bridge.
    bool isBridgeAllowedForURL(const QUrl& url) const;

private:
    void installScripts();
    QVariant runScript(const QString& source);
    void bridgeCalled(const QVariant& argument1, const QVariant& argument2);

    QWebEngineView* m_webView = nullptr;
    QWebChannel* m_channel = nullptr;
    GXWebScriptBridge* m_bridge = nullptr;
    QStringList m_origins;
};
