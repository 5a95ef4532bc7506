/*
 * Stores a handler and passes both script arguments to it unchanged; an empty handler drops the
 * call.
 */
#include "common/util/GXWebScriptBridge.h"

GXWebScriptBridge::GXWebScriptBridge(Handler handler, QObject* parent)
    : QObject(parent)
    , m_handler(std::move(handler))
{
}

void GXWebScriptBridge::InvokeMeFromJavascript(const QVariant& argument1, const QVariant& argument2)
{
    if (m_handler)
        m_handler(argument1, argument2);
}
