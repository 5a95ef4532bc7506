// The one object the web view publishes to its page's scripts over QWebChannel. It lives in
// an isolated script world, reached only by the controller's own injected script; its one
// method hands the call to the controller, which checks the page's origin first.
#pragma once

#include <QObject>
#include <QVariant>

#include <functional>

class GXWebScriptBridge : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<void(const QVariant& argument1, const QVariant& argument2)>;

    explicit GXWebScriptBridge(Handler handler, QObject* parent = nullptr);

    Q_INVOKABLE void InvokeMeFromJavascript(const QVariant& argument1, const QVariant& argument2);

private:
    Handler m_handler;
};
